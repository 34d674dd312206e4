#pragma once
// Point look-up by number that keeps up with points added while it is in use: the
// first entry with a number wins, as a search from the start of the table would. The
// plane network's data control and the height network both look their points up
// through it.

#include <string>
#include <unordered_map>

namespace zov::zovnet {

class PointNumberIndex {
public:
    // The first `count` points of `points` (each with its number in `pktnr`).
    template <class Points> PointNumberIndex(const Points& points, int count) {
        for (int i = count - 1; i >= 0; --i)
            m_first[points[i].pktnr] = i;
    }
    // The position of the first point with `number`; −1 when there is none.
    int find(const std::string& number) const {
        const auto it = m_first.find(number);
        return it == m_first.end() ? -1 : it->second;
    }
    // A point added at `index`; a number already held keeps its first position.
    void add(const std::string& number, int index) { m_first.emplace(number, index); }

private:
    std::unordered_map<std::string, int> m_first;
};

} // namespace zov::zovnet
