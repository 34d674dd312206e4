#pragma once
// Count of design-file elements per type and of catalogue records in one
// conversion, and the element summary that ends the result listing of both
// conversion directions.

#include <array>
#include <string>
#include <vector>

namespace zov::cadconv {

class DgnElementCounts {
public:
    // Types 1 to 48 are counted; other values are ignored.
    void add(int type);
    // `n` elements of one type at once.
    void add(int type, int n);
    void clear();
    int count(int type) const;
    int records = 0;

    // The summary lines, in Windows-1252, without line ends.
    std::vector<std::string> summaryLines() const;

private:
    std::array<int, 49> m_counts{};
};

} // namespace zov::cadconv
