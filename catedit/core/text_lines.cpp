#include "catedit/core/text_lines.h"

#include <algorithm>
#include <cstring>

namespace zov::catedit {

TextLines splitLines(std::string_view text) {
    TextLines lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        // The line ends by memchr, which reads many bytes a step: a catalogue has a million
        // lines of some hundred bytes.
        const char* base = text.data();
        const void* lf = std::memchr(base + start, '\n', n - start);
        std::size_t i =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : n;
        if (const void* cr = std::memchr(base + start, '\r', i - start))
            i = static_cast<std::size_t>(static_cast<const char*>(cr) - base);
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
