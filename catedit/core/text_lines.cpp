#include "catedit/core/text_lines.h"

#include <algorithm>
#include <cstring>

namespace zov::catedit {

LineViews splitLineViews(std::string_view text) {
    std::size_t start = 0;
    const std::size_t n = text.size();
    const char* const base = text.data();
    // Counted by memchr too: std::count reads one byte a step.
    std::size_t count = 1;
    for (std::size_t at = 0; at < n;) {
        const void* lf = std::memchr(base + at, '\n', n - at);
        if (lf == nullptr)
            break;
        at = static_cast<std::size_t>(static_cast<const char*>(lf) - base) + 1;
        ++count;
    }
    LineViews lines;
    lines.reserve(count);
    while (start < n) {
        // The line ends by memchr, which reads many bytes a step: a catalogue has a million
        // lines of some hundred bytes.
        const void* lf = std::memchr(base + start, '\n', n - start);
        std::size_t i =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : n;
        if (const void* cr = std::memchr(base + start, '\r', i - start))
            i = static_cast<std::size_t>(static_cast<const char*>(cr) - base);
        LineView line{text.substr(start, i - start), {}};
        if (i < n) {
            const std::size_t endLength =
                (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            line.end = text.substr(i, endLength);
            i += endLength;
        }
        lines.push_back(line);
        start = i;
    }
    return lines;
}

TextLines splitLines(std::string_view text) {
    const LineViews views = splitLineViews(text);
    TextLines lines;
    lines.reserve(views.size());
    for (const auto& view : views)
        lines.push_back({std::string(view.text), std::string(view.end)});
    return lines;
}

std::string joinLinesInOrder(const LineViews& lines, const std::vector<std::size_t>& order,
                             std::string_view lineEnd) {
    const auto endOf = [&](std::size_t place) {
        const LineView& line = lines[order[place]];
        return !line.end.empty() || place + 1 == order.size() ? line.end : lineEnd;
    };
    std::size_t size = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        size += lines[order[i]].text.size() + endOf(i).size();
    // Room for the final size first (not zeroed: every byte is written once), so no growth
    // and no copy of a copy.
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < order.size(); ++i) {
        out.append(lines[order[i]].text);
        out.append(endOf(i));
    }
    return out;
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
