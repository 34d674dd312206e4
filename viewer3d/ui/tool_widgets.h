#pragma once
// The small widgets the viewer's tool tabs share: a button with its hint, a number field,
// the check mark of the buttons that apply a field's value.

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QString>

namespace zov::viewer3d {

// The buttons that apply a field's value show a check mark: the Windows form drew it as
// the letter "ü" in a symbol font, which any other font shows as the letter.
inline QString applyMark() {
    return QStringLiteral("\u2713");
}

inline QPushButton* toolButton(const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption);
    b->setToolTip(hint);
    return b;
}

inline QDoubleSpinBox* numberField(double low, double high, double value, int decimals,
                                   double step) {
    auto* box = new QDoubleSpinBox;
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

} // namespace zov::viewer3d
