/*
 * Lets the user edit two coordinates and, if it was defined on opening, a height. The fields hold
 * text copies: the caller's entry is written only in accept(), after every field in use has passed
 * its check, so cancelling leaves it untouched. An event filter on the fields handles Enter and
 * comma and checks a field when it loses focus.
 */
#include "kuz/construct/ui/coordinate_dialog.h"

#include "base/ui/dialog_buttons.h"
#include "kuz/construct/field_values.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zov::kuz::construct {

// The entry is kept by reference and must outlive the dialog. Whether there is a height is decided
// once, here.
TgetCoordF::TgetCoordF(CoordinateEntry& entry, const std::array<QString, 3>& labels,
                       QWidget* parent)
    : QDialog(parent), m_entry(entry), m_heightDefined(entry.height != undefinedReal) {
    setWindowTitle(QStringLiteral("Koordinat"));
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    auto field = [&](double value, bool height) {
        auto* e = new QLineEdit(box);
        e->setMaxLength(12);
        e->setText(platform::toQString(height ? heightField(value) : coordinateField(value)));
        e->installEventFilter(this);
        return e;
    };
    Edit3 = field(entry.first, false);
    Edit4 = field(entry.second, false);
    Edit5 = field(entry.height, true);
    auto* label3 = new QLabel(labels[0], box);
    auto* label4 = new QLabel(labels[1], box);
    Label5 = new QLabel(labels[2], box);
    form->addRow(label3, Edit3);
    form->addRow(label4, Edit4);
    form->addRow(Label5, Edit5);
    // An undefined height is hidden and also skipped in accept(), so it stays undefined.
    Label5->setVisible(m_heightDefined);
    Edit5->setVisible(m_heightDefined);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row, {}, base::OkDefault::No);
    layout->addLayout(row);
}

// Anything but Invalid passes. On failure the focus returns to the field, after the message is
// closed.
bool TgetCoordF::checkField(QLineEdit* field) {
    if (readField(platform::fromQString(field->text())).kind != FieldKind::Invalid)
        return true;
    platform::ui().showError(illegalInputText);
    field->setFocus();
    return false;
}

bool TgetCoordF::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter moves on to the next field; consuming the key keeps it from reaching the dialog's
        // own handling.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // A typed comma becomes a point, so "12,5" is entered as "12.5"; pasted text does not pass
        // through here.
        if (key->text() == QStringLiteral(",")) {
            field->insert(QStringLiteral("."));
            return true;
        }
    }
    if (field && event->type() == QEvent::FocusOut && isVisible()) {
        // The check runs after the focus change has completed, as the posted message did.
        QTimer::singleShot(0, this, [this, field] {
            // Tested again because the dialog may have been closed in the meantime. Passing `this`
            // to the timer cancels the call if the dialog is destroyed first.
            if (isVisible() && result() == 0)
                checkField(field);
        });
    }
    return QDialog::eventFilter(watched, event);
}

// All checks come before the first assignment, so the entry is never left half updated.
void TgetCoordF::accept() {
    for (QLineEdit* f : {Edit3, Edit4})
        if (!checkField(f))
            return;
    if (m_heightDefined && !checkField(Edit5))
        return;
    m_entry.first = readField(platform::fromQString(Edit3->text())).value;
    m_entry.second = readField(platform::fromQString(Edit4->text())).value;
    if (m_heightDefined)
        m_entry.height = readField(platform::fromQString(Edit5->text())).value;
    QDialog::accept();
}

} // namespace zov::kuz::construct
