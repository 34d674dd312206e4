/*
 * Lets the user type a point in three text fields with a shift beside each, and hands both sets to
 * the owner through onApply. showWorld() fills the fields from outside and apply() reads them back
 * as numbers; nothing is sent while the user types. The event filter handles certain keys before
 * the fields see them, and a text is checked only once editing of its field ends.
 */
#include "viewer3d/ui/target_point_window.h"

#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"
#include "viewer3d/core/target_point_input.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zov::viewer3d {

TgetCoordF::TgetCoordF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Sigtepunkt"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // The spin boxes below take this locale from the dialog, so a shift reads 1234.500 whatever
    // the system's language.
    QLocale point = QLocale::c();
    point.setNumberOptions(QLocale::OmitGroupSeparator);
    setLocale(point);
    auto* layout = new QGridLayout(this);
    const QString hints[3] = {QStringLiteral("Flytning - 1. akse"),
                              QStringLiteral("Flytning - 2. akse"),
                              QStringLiteral("Flytning - 3. akse")};
    for (int i = 0; i < 3; ++i) {
        auto* field = new QLineEdit;
        field->installEventFilter(this);
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            // Checked after the focus has moved on.
            QTimer::singleShot(0, this, [field] {
                const std::string text = zov::platform::fromQString(field->text());
                if (!targetFieldAcceptable(text)) {
                    zov::platform::ui().showError("Ulovligt input");
                    field->setFocus();
                }
            });
        });
        auto* shift = new QDoubleSpinBox;
        shift->setRange(-10000, 10000);
        shift->setDecimals(3);
        shift->setToolTip(hints[i]);
        m_fields[std::size_t(i)] = field;
        m_shifts[std::size_t(i)] = shift;
        layout->addWidget(field, i, 0);
        layout->addWidget(shift, i, 1);
    }
    auto* applyButton = new QPushButton(QStringLiteral("Anvend"));
    auto* zero = new QPushButton(QStringLiteral("Nulstil"));
    connect(applyButton, &QPushButton::clicked, this, &TgetCoordF::apply);
    connect(zero, &QPushButton::clicked, this, [this] {
        for (auto* shift : m_shifts)
            shift->setValue(0);
    });
    layout->addWidget(applyButton, 3, 0);
    layout->addWidget(zero, 3, 1);
}

void TgetCoordF::showWorld(double w1, double w2, double h) {
    const double values[3] = {w1, w2, h};
    for (int i = 0; i < 3; ++i)
        m_fields[std::size_t(i)]->setText(QString::number(values[i], 'f', 6));
}

// The shifts are left standing here, so a second press sends them again. Without a handler in
// onApply the press has no effect.
void TgetCoordF::apply() {
    std::array<double, 3> world{}, shifts{};
    for (std::size_t i = 0; i < 3; ++i) {
        world[i] = targetFieldValue(zov::platform::fromQString(m_fields[i]->text()));
        shifts[i] = m_shifts[i]->value();
    }
    if (onApply)
        onApply(world, shifts);
}

// The length guard comes first and so holds for the comma too. Selected text lifts it, as the key
// then replaces that text. Backspace has no printable character and passes, so a 14-character text
// can be shortened to 11 and typed on.
bool TgetCoordF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* field = qobject_cast<QLineEdit*>(watched);
        // At most 12 characters are typed; the window itself writes longer "%f" texts.
        if (field != nullptr && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !field->hasSelectedText() && field->text().size() >= 12)
            return true;
        if (field != nullptr && key->text() == QLatin1String(",")) {
            // insert() acts as typing does: at the cursor, and over selected text.
            field->insert(QStringLiteral("."));
            return true;
        }
        // Swallowed, as Enter would otherwise reach the dialog and could press its default button.
        // The focus moving on ends the editing and so starts the check.
        if (field != nullptr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zov::viewer3d
