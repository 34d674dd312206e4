#pragma once
// What the viewer's window sources convert between the core's values and Qt's: texts in
// Windows-1252 and colours as Windows COLORREF (red in the low byte). One copy, because the
// unity build compiles several of them in one unit.

#include "platform/qt/qt_text.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <string_view>

namespace zov::viewer3d {

inline QString q(std::string_view cp1252) {
    return platform::toQString(cp1252);
}

inline QColor qColour(std::uint32_t windows) {
    return QColor(int(windows & 0xFF), int((windows >> 8) & 0xFF), int((windows >> 16) & 0xFF));
}
inline std::uint32_t windowsColour(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
           (std::uint32_t(c.blue()) << 16);
}

} // namespace zov::viewer3d
