#include "catedit/core/text_lines.h"

namespace zov::catedit {

TextLines splitLines(std::string_view text) {
    TextLines lines;
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t i = start;
        while (i < n && text[i] != '\r' && text[i] != '\n')
            ++i;
        TextLine line;
        line.text.assign(text.substr(start, i - start));
        if (i < n) {
            const std::size_t endLength =
                (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            line.end.assign(text.substr(i, endLength));
            i += endLength;
        }
        lines.push_back(std::move(line));
        start = i;
    }
    return lines;
}

std::string joinLines(const TextLines& lines, std::string_view lineEnd) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.text.size() + 2;
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i].text;
        if (!lines[i].end.empty())
            out += lines[i].end;
        else if (i + 1 < lines.size())
            out += lineEnd;
    }
    return out;
}

std::vector<std::string> lineTexts(const TextLines& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const auto& line : lines)
        out.push_back(line.text);
    return out;
}

} // namespace zov::catedit
