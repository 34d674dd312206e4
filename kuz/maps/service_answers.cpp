#include "kuz/maps/service_answers.h"

#include "base/core/text.h"
#include "platform/cp1252.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace zov::kuz {

using namespace platform::literals;

namespace {

// The part of an answer shown as text.
constexpr std::size_t shownBytes = 2000;

std::string localUpper(const xmlChar* name) {
    std::string text = name ? reinterpret_cast<const char*>(name) : "";
    const auto colon = text.find(':');
    if (colon != std::string::npos)
        text.erase(0, colon + 1);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The lines of a text, each trimmed, blank ones left out, joined by "\r\n".
std::string plainLines(std::string_view text) {
    std::string out, line;
    auto flush = [&] {
        const std::string t = base::trimBlanks(line);
        if (!t.empty())
            out += (out.empty() ? "" : "\r\n") + t;
        line.clear();
    };
    for (char c : text) {
        if (c == '\n' || c == '\r')
            flush();
        else
            line += c == '\t' ? ' ' : c;
    }
    flush();
    return out;
}

// Walks a document that begins with "<": an exception report's messages, a well-formed
// document, or the line where it breaks.
void readXml(const std::string& file, ServiceAnswer& answer) {
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForFile(file.c_str(), nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeTextReader);
    if (!reader) {
        answer.kind = ServiceAnswer::Kind::BrokenXml;
        return;
    }
    xmlTextReaderPtr r = reader.get();
    bool first = true, report = false;
    int inMessage = 0;
    std::string messages;
    int status = 0;
    while ((status = xmlTextReaderRead(r)) == 1) {
        const int type = xmlTextReaderNodeType(r);
        if (type == XML_READER_TYPE_ELEMENT) {
            const std::string name = localUpper(xmlTextReaderConstName(r));
            if (first)
                report = name == "SERVICEEXCEPTIONREPORT" || name == "EXCEPTIONREPORT" ||
                         name == "SERVICEEXCEPTION"; // a report of one exception, bare
            first = false;
            if (report && (name == "SERVICEEXCEPTION" || name == "EXCEPTIONTEXT") &&
                !xmlTextReaderIsEmptyElement(r))
                ++inMessage;
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            const std::string name = localUpper(xmlTextReaderConstName(r));
            if (inMessage > 0 && (name == "SERVICEEXCEPTION" || name == "EXCEPTIONTEXT")) {
                --inMessage;
                messages += '\n';
            }
        } else if (inMessage > 0 &&
                   (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA)) {
            const xmlChar* v = xmlTextReaderConstValue(r);
            messages += v ? reinterpret_cast<const char*>(v) : "";
        }
    }
    if (report) {
        answer.kind = ServiceAnswer::Kind::ExceptionReport;
        answer.text = platform::utf8ToCp1252(plainLines(messages));
        return;
    }
    if (status != 0) {
        answer.kind = ServiceAnswer::Kind::BrokenXml;
        answer.line = xmlTextReaderGetParserLineNumber(r);
        return;
    }
    answer.kind = ServiceAnswer::Kind::Xml;
}

} // namespace

ServiceAnswer readServiceAnswer(const std::string& file) {
    ServiceAnswer answer;
    std::error_code ec;
    answer.size = std::filesystem::file_size(file, ec);
    if (ec)
        return answer; // Missing
    if (answer.size == 0) {
        answer.kind = ServiceAnswer::Kind::Empty;
        return answer;
    }
    std::ifstream in(file, std::ios::binary);
    std::string head(std::min<std::uintmax_t>(answer.size, 64 * 1024), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const bool binary = head.find('\0') != std::string::npos;
    std::string shown = head.substr(0, shownBytes);
    shown = platform::utf8ToCp1252(shown);
    answer.text = plainLines(shown);
    const std::size_t start = head.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (!binary && start != std::string::npos && head[start] == '<') {
        readXml(file, answer);
        return answer;
    }
    answer.kind = binary ? ServiceAnswer::Kind::Binary : ServiceAnswer::Kind::Text;
    if (binary)
        answer.text.clear();
    return answer;
}

std::string wmsNoPictureText(const ServiceAnswer& answer, const std::string& source) {
    const std::string who = "WMS-serveren " + source;
    switch (answer.kind) {
    case ServiceAnswer::Kind::Missing:
    case ServiceAnswer::Kind::Empty:
        return who + " sendte et tomt svar.";
    case ServiceAnswer::Kind::ExceptionReport:
        return who + " sendte intet billede, men en fejlmeddelelse:\r\n" + answer.text;
    case ServiceAnswer::Kind::Binary:
        return who + " sendte intet billede: svaret (" + std::to_string(answer.size) +
               std::string(" bytes) kan ikke læses."_cp);
    default:
        return who + " sendte intet billede, men denne tekst:\r\n" + answer.text;
    }
}

std::optional<std::string> wfsAnswerProblem(const ServiceAnswer& answer,
                                            const std::string& source) {
    const std::string who = "WFS-serveren " + source;
    switch (answer.kind) {
    case ServiceAnswer::Kind::Xml:
        return std::nullopt;
    case ServiceAnswer::Kind::Missing:
    case ServiceAnswer::Kind::Empty:
        return who + " sendte et tomt svar.";
    case ServiceAnswer::Kind::ExceptionReport:
        return who + " sendte ingen data, men en fejlmeddelelse:\r\n" + answer.text;
    case ServiceAnswer::Kind::BrokenXml:
        return "Svaret fra " + who + " er ikke gyldig XML (linie " + std::to_string(answer.line) +
               ").";
    default:
        return who + " sendte ingen GML-data.";
    }
}

} // namespace zov::kuz
