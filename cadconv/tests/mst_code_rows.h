#pragma once
// Catalogue texts and code-table rows that the ZOV2MST and MST2ZOV tests write as input.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>

namespace zov::cadconv::test {

inline std::string pad(std::string s, std::size_t n) {
    s.resize(std::max(s.size(), n), ' ');
    return s;
}

inline std::string num(double v, int decimals = 3) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
    return std::string(b, r.ptr);
}

// One code-table row in the layout the code-table writer uses.
inline std::string codeRow(const std::string& code, int level, int colour, int style, int weight,
                           int font, const std::string& cell = "-", double size = 1.0) {
    std::string l(85, ' ');
    auto put = [&](std::size_t col, const std::string& t) { l.replace(col - 1, t.size(), t); };
    auto right = [](const std::string& t, std::size_t w) {
        return std::string(w > t.size() ? w - t.size() : 0, ' ') + t;
    };
    put(1, code);
    put(5, "P");
    put(8, "-");
    put(17, "  0");
    put(21, right(std::to_string(level), 2));
    put(24, right(std::to_string(colour), 3));
    put(28, std::to_string(style));
    put(30, right(std::to_string(weight), 2));
    put(33, right(std::to_string(font), 3));
    put(37, cell);
    put(44, right(num(size, 2), 7));
    put(52, right(num(size, 2), 7));
    put(60, "-");
    put(80, "-");
    return l;
}

} // namespace zov::cadconv::test
