#pragma once
// Windows colour values (blue in the high byte, red in the low one) against Qt colours.

#include <QColor>

namespace zov::base {

inline QColor toQColor(int windowsColour) {
    return QColor(windowsColour & 0xFF, (windowsColour >> 8) & 0xFF, (windowsColour >> 16) & 0xFF);
}

inline int toWindowsColour(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace zov::base
