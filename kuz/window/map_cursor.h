#pragma once
// The 21 map cursors by the numbers the editor has always given them, and the map's
// pop-up menus. The window turns them into Qt cursors and menus; the mode machine only
// names them.

namespace zov::kuz::window {

enum class MapCursor : int {
    Recentre = 1,
    XHair1 = 2,
    PntCirc = 3,
    ZoomIn = 4,
    ZoomOut = 5,
    Select = 6,
    Wind = 7,
    Text = 8,
    Measure = 9,
    Draw = 10,
    DrawText = 11,
    DrawPoly = 12,
    DrawArc = 13,
    DrawSpline = 14,
    DrawLineStr = 15,
    DrawCirc = 16,
    DrawRect = 17,
    DrawPoint = 18,
    DrawLine = 19,
    PntRed = 20,
    SnapRed = 21,
};
inline constexpr int mapCursorCount = 21;

// The resource name of a cursor ("RECENTRE" ... "SNAPRED").
const char* cursorResourceName(MapCursor cursor);

// The pop-up menu the map offers on a right click.
enum class MapMenu { None, Map, Drawing, Hover };

// The tool buttons that show the mode by their down state.
enum class ModeButton { None, ZoomIn, ZoomOut, Pan, Info };

} // namespace zov::kuz::window
