#include "base/ui/warning_box.h"

#include "base/ui/dialog_buttons.h"

#include <QMessageBox>
#include <QPushButton>

namespace zov::base {

void showWarning(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Advarsel"));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setDefaultButton(box.addButton(okCaption(), QMessageBox::AcceptRole));
    box.exec();
}

} // namespace zov::base
