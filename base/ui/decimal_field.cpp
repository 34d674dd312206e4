#include "base/ui/decimal_field.h"

#include <QLineEdit>

namespace zov::base {

void typedCommaBecomesPeriod(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& typed) {
        if (!typed.contains(QLatin1Char(',')))
            return;
        const int at = field->cursorPosition();
        field->setText(QString(typed).replace(QLatin1Char(','), QLatin1Char('.')));
        field->setCursorPosition(at);
    });
}

} // namespace zov::base
