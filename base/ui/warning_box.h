#pragma once
// A warning box ("Advarsel") with "OK", for the warnings of the project windows.

#include <QString>

class QWidget;

namespace zov::base {

void showWarning(QWidget* parent, const QString& text);

} // namespace zov::base
