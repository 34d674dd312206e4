#include "platform/code_page_text.h"

#include "platform/cp1252.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>

namespace zov::platform {

namespace {

// The leading decimal integer of a text, as atoi reads it (0 when there is none).
long long leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    long long value = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range)
        return text[i] == '-' ? INT32_MIN : INT32_MAX;
    return r.ec == std::errc() ? value : 0;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

CodePageText::CodePageText(std::string codePage) : m_codePage(std::move(codePage)) {
    m_source = sourceCharset(m_codePage);
    if (m_source.empty() || m_source == "CP1252")
        return;
    if (m_source != "UTF-8") {
        m_iconv = iconv_open("UTF-8", m_source.c_str());
        if (m_iconv == reinterpret_cast<iconv_t>(-1)) {
            m_unknown = true;
            m_source.clear();
        }
    }
}

CodePageText::~CodePageText() {
    if (m_iconv != reinterpret_cast<iconv_t>(-1))
        iconv_close(m_iconv);
}

std::string CodePageText::convert(std::string_view text) {
    if (m_source.empty() || m_source == "CP1252")
        return std::string(text);
    bool lossy = false;
    std::string result =
        utf8ToCp1252(m_source == "UTF-8" ? std::string(text) : toUtf8(text), &lossy);
    m_lossy = m_lossy || lossy;
    return result;
}

// The iconv name of a code page text; empty for none (the bytes are taken as they are).
std::string CodePageText::sourceCharset(std::string_view codePage) {
    std::string upper;
    for (char c : trimmed(codePage))
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (upper.empty())
        return {};
    if (upper.rfind("LDID/", 0) == 0) {
        switch (leadingInteger(std::string_view(upper).substr(5))) {
        case 0:
            return {}; // not stated
        case 1:
            return "CP437";
        case 2:
            return "CP850";
        case 3:
            return "CP1252";
        case 87:
            return "CP1252"; // "ANSI": the system's code page, on our Windows 1252
        case 100:
            return "CP852";
        case 101:
            return "CP866";
        case 102:
            return "CP865";
        case 200:
            return "CP1250";
        case 201:
            return "CP1251";
        default:
            return "LDID/" + std::to_string(leadingInteger(std::string_view(upper).substr(5)));
        }
    }
    if (upper == "UTF-8" || upper == "UTF8" || upper == "65001")
        return "UTF-8";
    if (upper == "1252" || upper == "ANSI 1252" || upper == "CP1252" || upper == "WINDOWS-1252" ||
        upper == "ISO-8859-1" || upper == "ISO8859-1" || upper == "ISO88591" || upper == "88591" ||
        upper == "LATIN1")
        return "CP1252";
    if (upper.find_first_not_of("0123456789") == std::string::npos)
        return "CP" + upper;
    if (upper.rfind("8859", 0) == 0)
        return "ISO-" + upper;
    return upper;
}

// A single-byte code page to UTF-8; a byte it does not define becomes '?'.
std::string CodePageText::toUtf8(std::string_view text) {
    std::string out;
    std::array<char, 256> buffer{};
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t r = iconv(m_iconv, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), outPtr);
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += '?';
            m_lossy = true;
            ++in;
            --inLeft;
        }
    }
    return out;
}

} // namespace zov::platform
