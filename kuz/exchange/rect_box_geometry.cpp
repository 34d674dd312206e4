#include "kuz/exchange/rect_box_geometry.h"

namespace zov::kuz {

namespace {

// Strictly between p and q, in either order.
bool between(int v, int p, int q) {
    return (v > p && v < q) || (v > q && v < p);
}

} // namespace

bool setBoxSize(int& boxSize, int value) {
    if (value < 2 || value > 50)
        return false;
    const int odd = value / 2 * 2 + 1;
    if (odd == boxSize)
        return false;
    boxSize = odd;
    return true;
}

HandleHit handleAt(int x, int y, int w, int h, int b) {
    const int midX = (w - b) / 2, midY = (h - b) / 2;
    const bool top = between(y, 0, b), middle = between(y, midY, midY + b),
               bottom = between(y, h - b, h);
    HandleHit hit;
    if (between(x, 0, b)) {
        if (top)
            hit = {TDragBox::dbTopLeft, BoxCursor::SizeDiagonalNwSe, true};
        else if (middle)
            hit = {TDragBox::dbMidLeft, BoxCursor::SizeHorizontal, true};
        else if (bottom)
            hit = {TDragBox::dbBottomLeft, BoxCursor::SizeDiagonalNeSw, true};
    } else if (between(x, w - b, w)) {
        if (top)
            hit = {TDragBox::dbTopRight, BoxCursor::SizeDiagonalNeSw, true};
        else if (middle)
            hit = {TDragBox::dbMidRight, BoxCursor::SizeHorizontal, true};
        else if (bottom)
            hit = {TDragBox::dbBottomRight, BoxCursor::SizeDiagonalNwSe, true};
    } else if (between(x, midX, midX + b)) {
        if (top)
            hit = {TDragBox::dbTopMid, BoxCursor::SizeVertical, true};
        else if (bottom)
            hit = {TDragBox::dbBottomMid, BoxCursor::SizeVertical, true};
    } else if (between(x, 0, w) && between(y, 0, h)) {
        hit = {TDragBox::dbDrag, BoxCursor::Default, true};
    } else {
        hit.inside = false;
    }
    return hit;
}

BoxBounds draggedBounds(TDragBox handle, const BoxBounds& b, int x, int y, int pressX, int pressY) {
    const int l = b.left, t = b.top, w = b.width, h = b.height;
    switch (handle) {
    case TDragBox::dbDrag:
        return {l + x - pressX, t + y - pressY, w, h};
    case TDragBox::dbTopLeft:
        return {l + x, t + y, w - x, h - y};
    case TDragBox::dbTopMid:
        return {l, t + y, w, h - y};
    case TDragBox::dbTopRight:
        return {l, t + y, x, h - y};
    case TDragBox::dbMidLeft:
        return {l + x, t, w - x, h};
    case TDragBox::dbMidRight:
        return {l, t, x, h};
    case TDragBox::dbBottomLeft:
        return {l + x, t, w - x, y};
    case TDragBox::dbBottomMid:
        return {l, t, w, y};
    case TDragBox::dbBottomRight:
        return {l, t, x, y};
    case TDragBox::dbNone:
        break;
    }
    return b;
}

bool setBoxBounds(BoxBounds& bounds, const BoxBounds& wanted, int boxSize) {
    if (wanted.width < 3 * boxSize || wanted.height < 3 * boxSize)
        return false;
    bounds = wanted;
    return true;
}

int frameInset(TFrameType type, int boxSize) {
    switch (type) {
    case TFrameType::ftOuter:
        return 0;
    case TFrameType::ftInner:
        return boxSize;
    case TFrameType::ftMiddle:
        return boxSize / 2;
    }
    return 0;
}

} // namespace zov::kuz
