#pragma once
// Number fields take the comma a Danish keyboard gives as the decimal point: a typed ","
// becomes "." at once, the cursor where it was.

class QLineEdit;

namespace zov::base {

void typedCommaBecomesPeriod(QLineEdit* field);

} // namespace zov::base
