#pragma once
// The rectangle box over the map: which of its eight handles a mouse position is on,
// and the bounds a drag with that handle gives. Pixel coordinates of the box's own
// client area; the widget draws and forwards the mouse.

namespace zov::kuz {

enum class TDragBox {
    dbNone,
    dbDrag,
    dbTopLeft,
    dbTopMid,
    dbTopRight,
    dbMidLeft,
    dbMidRight,
    dbBottomLeft,
    dbBottomMid,
    dbBottomRight
};

enum class TFrameType { ftOuter, ftInner, ftMiddle };

// The cursor the handle shows.
enum class BoxCursor { Default, SizeDiagonalNwSe, SizeDiagonalNeSw, SizeHorizontal, SizeVertical };

struct BoxBounds {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const BoxBounds&, const BoxBounds&) = default;
};

// The handle size: only 2 to 50 are taken, stored odd (value div 2 x 2 + 1). False for
// a refused or unchanged value.
bool setBoxSize(int& boxSize, int value);

// The handle under (x, y) of a box of w x h with handles of `boxSize`; `inside` false
// when the position is outside the box (the handle then stays as it was).
struct HandleHit {
    TDragBox handle = TDragBox::dbNone;
    BoxCursor cursor = BoxCursor::Default;
    bool inside = true;
};
HandleHit handleAt(int x, int y, int w, int h, int boxSize);

// The bounds a held-down move to (x, y) gives with `handle`, pressed at (pressX, pressY).
BoxBounds draggedBounds(TDragBox handle, const BoxBounds& bounds, int x, int y, int pressX,
                        int pressY);
// Applies `wanted` only when both sides are at least 3 x boxSize; true when applied.
bool setBoxBounds(BoxBounds& bounds, const BoxBounds& wanted, int boxSize);

// The frame line's inset by frame type.
int frameInset(TFrameType type, int boxSize);

} // namespace zov::kuz
