#pragma once
// A small code table for tests: entries by key over the table-less code system.

#include "kuz/model/code_lookup.h"

#include <algorithm>
#include <vector>

namespace zov::kuz::testing {

class TableCodes : public NoCodeTable {
public:
    explicit TableCodes(std::vector<CodeEntry> entries) : m_entries(std::move(entries)) {
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const CodeEntry& a, const CodeEntry& b) { return a.kode < b.kode; });
        m_template.kode = "100";
        m_template.beskriv = "Ikke i kodetabel";
    }
    int codeCount() const override { return static_cast<int>(m_entries.size()); }
    int findCode(std::string_view key) const override {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].kode == key)
                return static_cast<int>(i) + 1;
        return 0;
    }
    CodeEntry entry(int index) const override {
        return index >= 1 && index <= codeCount() ? m_entries[static_cast<std::size_t>(index) - 1]
                                                  : m_template;
    }
    bool entryVisible(int index) const override { return entry(index).vis; }
    void setEntryVisible(int index, bool visible) override { mutableEntry(index).vis = visible; }
    int entrySnapActive(int index) const override { return entry(index).snapActive; }
    CodeEntry& mutableEntry(int index) {
        return index >= 1 && index <= codeCount() ? m_entries[static_cast<std::size_t>(index) - 1]
                                                  : m_template;
    }

private:
    std::vector<CodeEntry> m_entries;
    CodeEntry m_template;
};

inline CodeEntry entry(std::string kode, std::string beskriv, int color = 1, int width = 1) {
    CodeEntry e;
    e.kode = std::move(kode);
    e.beskriv = std::move(beskriv);
    e.color = e.symbColor = e.lineColor1 = e.shapeLineColor = e.shapeFillColor = e.textColor =
        color;
    e.lineWidth = e.lineWidth1 = e.shapeLineWidth = width;
    return e;
}

} // namespace zov::kuz::testing
