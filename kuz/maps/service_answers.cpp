#include "kuz/maps/service_answers.h"

#include "base/core/text.h"
#include "platform/cp1252.h"

#include <cpl_vsi.h>
#include <gdal.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <atomic>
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

// The text of a markup page (an HTML error page) without its tags, scripts and styles.
std::string withoutMarkup(std::string_view page) {
    std::string out;
    std::size_t i = 0;
    while (i < page.size()) {
        if (page[i] != '<') {
            out += page[i++];
            continue;
        }
        const std::size_t end = page.find('>', i);
        if (end == std::string_view::npos)
            break;
        std::string tag(page.substr(i + 1, std::min<std::size_t>(end - i - 1, 7)));
        std::transform(tag.begin(), tag.end(), tag.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        i = end + 1;
        for (const char* skipped : {"script", "style"})
            if (tag.rfind(skipped, 0) == 0) {
                const std::size_t close = page.find(std::string("</") + skipped, i);
                i = close == std::string_view::npos ? page.size() : close;
            }
        out += '\n';
    }
    return out;
}

// Walks a document that begins with "<": an exception report's messages, a well-formed
// document, or the line where it breaks.
void readXml(std::string_view bytes, ServiceAnswer& answer) {
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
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
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return {}; // Missing
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readServiceAnswerBytes(bytes);
}

ServiceAnswer readServiceAnswerBytes(std::string_view bytes) {
    ServiceAnswer answer;
    answer.size = bytes.size();
    if (answer.size == 0) {
        answer.kind = ServiceAnswer::Kind::Empty;
        return answer;
    }
    const std::string_view head = bytes.substr(0, 64 * 1024);
    const bool binary = head.find('\0') != std::string_view::npos;
    answer.text = plainLines(platform::utf8ToCp1252(head.substr(0, shownBytes)));
    const std::size_t start = head.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (!binary && start != std::string_view::npos && head[start] == '<') {
        readXml(bytes, answer);
        // A page's words without its markup; a document of markup alone as it stands.
        const std::string words =
            plainLines(platform::utf8ToCp1252(withoutMarkup(head).substr(0, shownBytes)));
        if (answer.kind != ServiceAnswer::Kind::ExceptionReport && !words.empty())
            answer.text = words;
        return answer;
    }
    answer.kind = binary ? ServiceAnswer::Kind::Binary : ServiceAnswer::Kind::Text;
    if (binary)
        answer.text.clear();
    return answer;
}

bool rasterOpens(std::string_view bytes) {
    static const bool registered = [] {
        GDALAllRegister();
        return true;
    }();
    (void)registered;
    if (bytes.empty())
        return false;
    // A name of its own for each call: downloads run on several threads at once.
    static std::atomic<unsigned> counter{0};
    const std::string name = "/vsimem/zov_answer_" + std::to_string(++counter);
    VSILFILE* f = VSIFileFromMemBuffer(name.c_str(),
                                       reinterpret_cast<GByte*>(const_cast<char*>(bytes.data())),
                                       static_cast<vsi_l_offset>(bytes.size()), FALSE);
    if (!f)
        return false;
    VSIFCloseL(f);
    GDALDatasetH ds =
        GDALOpenEx(name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    const bool opens = ds && GDALGetRasterXSize(ds) > 0 && GDALGetRasterYSize(ds) > 0 &&
                       GDALGetRasterCount(ds) > 0;
    if (ds)
        GDALClose(ds);
    VSIUnlink(name.c_str());
    return opens;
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

std::string wcsNoGridText(const ServiceAnswer& answer, const std::string& source) {
    const std::string who = "WCS-serveren " + source;
    switch (answer.kind) {
    case ServiceAnswer::Kind::Missing:
    case ServiceAnswer::Kind::Empty:
        return who + " sendte et tomt svar.";
    case ServiceAnswer::Kind::ExceptionReport:
        return who + std::string(" sendte ingen højdedata, men en fejlmeddelelse:\r\n"_cp) +
               answer.text;
    case ServiceAnswer::Kind::Binary:
        return who + std::string(" sendte ingen højdedata: svaret ("_cp) +
               std::to_string(answer.size) + std::string(" bytes) kan ikke læses."_cp);
    default:
        return who + std::string(" sendte ingen højdedata, men denne tekst:\r\n"_cp) + answer.text;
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
