#pragma once
// How the command families' Qt ports show the editor's Windows-1252 texts.

#include "platform/qt/qt_text.h"

#include <QString>

#include <string_view>

namespace zov::kuz::window {

inline QString q(std::string_view cp1252) {
    return platform::toQString(cp1252);
}

} // namespace zov::kuz::window
