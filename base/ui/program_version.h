#pragma once
// The version text of the desktop programs, shown by the splash window and the about box.

#include <QString>

namespace zov::base {

inline const QString programVersionText = QStringLiteral("ZOV Version 6.23 (2017.03.01)");

} // namespace zov::base
