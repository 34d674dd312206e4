#pragma once
// Builds a fixed-column raw line from (column, text) pairs, columns 1-based as the
// instrument formats count them: the fixtures then read like the format's tables.

#include <initializer_list>
#include <string>
#include <utility>

namespace zov::zovconv::testing {

inline std::string columnsLine(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string line;
    for (const auto& [column, text] : fields) {
        const auto start = static_cast<std::size_t>(column - 1);
        if (line.size() < start + text.size())
            line.resize(start + text.size(), ' ');
        line.replace(start, text.size(), text);
    }
    return line;
}

} // namespace zov::zovconv::testing
