#include "kuz/window/mode_table.h"

#include <string>

#include <utility>

namespace zov::kuz::window {

const char* cursorResourceName(MapCursor cursor) {
    static constexpr const char* names[mapCursorCount] = {
        "RECENTRE",    "XHAIR1",   "PNTCIRC",  "ZOOMIN",    "ZOOMOUT",  "SELECT",  "WIND",
        "TEXT",        "MEASURE",  "DRAW",     "DRAWTEXT",  "DRAWPOLY", "DRAWARC", "DRAWSPLINE",
        "DRAWLINESTR", "DRAWCIRC", "DRAWRECT", "DRAWPOINT", "DRAWLINE", "PNTRED",  "SNAPRED"};
    const int i = static_cast<int>(cursor) - 1;
    return i >= 0 && i < mapCursorCount ? names[i] : "XHAIR1";
}

void ModeTable::add(ModeRow row) {
    for (ModeRow& r : m_rows) {
        if (r.mode == row.mode) {
            m_replaced.push_back(toText(r.mode) + ": " + r.name + " | " + row.name);
            r = std::move(row);
            return;
        }
    }
    m_rows.push_back(std::move(row));
}

const ModeRow* ModeTable::find(ModePair pair) const {
    const ModeRow* any = nullptr;
    for (const ModeRow& r : m_rows) {
        if (r.mode.state != pair.state)
            continue;
        if (r.mode.substate == pair.substate)
            return &r;
        if (r.mode.substate == anySubstate)
            any = &r;
    }
    return any;
}

} // namespace zov::kuz::window
