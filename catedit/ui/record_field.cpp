#include "catedit/ui/record_field.h"

#include "base/core/program_services.h"
#include "catedit/core/record_edits.h"
#include "platform/qt/qt_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>

namespace zov::catedit {

RecordField::RecordField(QWidget* parent) : QLineEdit(parent) {}

void RecordField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    if (event->text() == QLatin1String(",")) {
        insert(QStringLiteral("."));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void RecordField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A dialog closing by its buttons or close box reads the fields without testing them.
    if (isTested() && !m_testing && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason)
        QMetaObject::invokeMethod(this, &RecordField::testNumber, Qt::QueuedConnection);
}

void RecordField::testNumber() {
    if (!isVisible() || !window()->isVisible())
        return;
    if (passesNumberTest(platform::fromQString(text())))
        return;
    m_testing = true;
    base::showMessageText(platform::fromQString(m_message));
    setFocus(Qt::OtherFocusReason);
    selectAll();
    m_testing = false;
}

} // namespace zov::catedit
