#pragma once
// The one crossing between our Windows-1252 texts and Qt's strings: every text a Qt
// window shows comes through `toQString`, every text a user types goes back through
// `fromQString`. A file-system name crosses through `toQString(SystemPath)` and
// `pathFromQString`, never through the Windows-1252 pair.

#include "platform/system_path.h"

#include <QString>

#include <string>
#include <string_view>

namespace zov::platform {

// Windows-1252 bytes as a QString; total, every byte has its character.
QString toQString(std::string_view cp1252);
// A plain literal is a text here, not a name on disk.
inline QString toQString(const char* cp1252) {
    return toQString(std::string_view(cp1252));
}

// A QString as Windows-1252 bytes. A character the code page lacks (also one outside the
// Basic Multilingual Plane, and a lone surrogate) becomes one '?'; `lossy` (when given)
// tells whether that happened.
std::string fromQString(const QString& text, bool* lossy = nullptr);

// A file-system name as Qt shows it and hands it to its own file calls, and back; every
// name on disk survives both ways, whatever letters it holds.
QString toQString(const SystemPath& path);
SystemPath pathFromQString(const QString& path);

} // namespace zov::platform
