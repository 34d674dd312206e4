#pragma once
// How the map and picture windows show the editor's Windows-1252 texts: through UTF-8.

#include "platform/cp1252.h"

#include <QString>

#include <string_view>

namespace zov::kuz::window {

inline QString qs(std::string_view cp1252) {
    return QString::fromStdString(platform::cp1252ToUtf8(cp1252));
}

} // namespace zov::kuz::window
