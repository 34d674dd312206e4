#pragma once
// The hover list: after the mouse rests for 100 ms the points under the cursor are listed
// ("<number>,<code>", up to nine, a tenth line "Flere ...." when there are more) and the
// cursor shows a point (20 "PNTRED") or a snappable point (21 "SNAPRED"). Also the
// cursor read-out of status panel 2 while the mouse moves.

#include "kuz/model/records.h"
#include "kuz/window/map_cursor.h"

#include <array>
#include <string>

namespace zov::kuz::window {

class KuzEditor;

inline constexpr int hoverSlots = 9;

struct HoverResult {
    bool scanned = false; // false in the modes without a hover (1/1, 4/1, 933)
    int found = 0;        // points under the cursor
    std::array<const punkttype*, hoverSlots + 1> listed{}; // slots 1 to 9
    std::string label;      // the label's lines, LF CR between them (Windows-1252)
    PixelPoint labelAt;     // 15 pixels right of and 10 above the first point
    bool cursorSet = false; // the scan chose the cursor
    MapCursor cursor = MapCursor::XHair1;
};

// One scan at the map pixel `at`: the shown, undeleted points drawn at this scale whose
// pixel lies strictly inside the pick square (half-side pickRadius), in list order, far
// blocks skipped first when more than 5000 points are loaded. Sets hoverOwnsCursor.
HoverResult hoverScan(KuzEditor& editor, PixelPoint at);

// Status panel 2 while the mouse moves: "[<first> , <second> , <height>][V=<rotation>]",
// in the zoom window after its first corner followed by "[<dx>x<dy>m]".
std::string cursorReadout(const KuzEditor& editor, PixelPoint at);

} // namespace zov::kuz::window
