#include "zovconv/raw_fields.h"

#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_texts.h"
#include "zovconv/instrument_texts.h"

#include <algorithm>

namespace zov::zovconv {

using namespace complib;

std::string_view columns(std::string_view line, int first, int last) {
    if (first < 1 || last < first || static_cast<std::size_t>(first) > line.size())
        return {};
    const auto start = static_cast<std::size_t>(first - 1);
    return line.substr(start, std::min(line.size(), static_cast<std::size_t>(last)) - start);
}

double realField(std::string_view line, int first, int last) {
    double value = 0;
    int cursor = 1;
    int status = 0;
    _rdrtas_(columns(line, first, last), value, cursor, status);
    return value;
}

std::int32_t integerField(std::string_view line, int first, int last) {
    std::int32_t value = 0;
    int cursor = 1;
    int status = 0;
    _rditas_(columns(line, first, last), value, cursor, status);
    return value;
}

std::string strippedField(std::string_view line, int first, int last, std::size_t width) {
    std::string_view field = columns(line, first, last);
    const auto start = field.find_first_not_of(' ');
    field = start == std::string_view::npos ? std::string_view() : field.substr(start);
    return fixedText(field, width);
}

std::string printable(std::string_view line) {
    std::string out(line);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            c = '?';
    }
    return out;
}

std::string paddedLine(std::string_view line, std::size_t width) {
    return fixedText(line, width);
}

std::string_view nthToken(std::string_view text, std::size_t index) {
    auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    std::size_t at = 0;
    for (std::size_t n = 0;; ++n) {
        while (at < text.size() && separator(text[at]))
            ++at;
        if (at == text.size())
            return {};
        std::size_t end = at;
        while (end < text.size() && !separator(text[end]))
            ++end;
        if (n == index)
            return text.substr(at, end - at);
        at = end;
    }
}

std::string cutNote(std::string_view field, std::size_t width, bool pointNumber) {
    const auto start = field.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    const std::string_view text = trimRight(field.substr(start));
    if (text.size() <= width)
        return {};
    return std::string(pointNumber ? texts::kNumberCut : texts::kCodeCut) + std::string(text);
}

std::string lineMessage(int lineNumber, std::string_view text) {
    return std::string(texts::kLinePrefix) + std::to_string(lineNumber) + std::string(text);
}

} // namespace zov::zovconv
