#include "base/ui/dialog_buttons.h"

#include "base/ui/stock_texts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace zov::base {

// The stock texts carry the keyboard letters.
QString okCaption() {
    return danishStockText(QStringLiteral("OK"));
}

QString cancelCaption() {
    return danishStockText(QStringLiteral("Cancel"));
}

QPushButton* newOkButton(QDialog* dialog) {
    auto* ok = new QPushButton(okCaption(), dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

QPushButton* newCancelButton(QDialog* dialog) {
    auto* cancel = new QPushButton(cancelCaption(), dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return cancel;
}

OkCancelButtons addOkCancel(QDialog* dialog, QBoxLayout* row, std::function<void()> onOk,
                            OkDefault okDefault) {
    row->addStretch();
    auto* ok = new QPushButton(okCaption(), dialog);
    if (okDefault == OkDefault::Yes)
        ok->setDefault(true);
    if (onOk)
        QObject::connect(ok, &QPushButton::clicked, dialog, std::move(onOk));
    else
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QPushButton* cancel = newCancelButton(dialog);
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel};
}

} // namespace zov::base
