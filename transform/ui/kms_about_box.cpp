#include "transform/ui/kms_about_box.h"

#include "base/core/project_settings.h"
#include "platform/qt/qt_text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::transform {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("ZOV ..."));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("KMSTrans"), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Version: 2014.06.01"), this));
    layout->addWidget(new QLabel(QStringLiteral("ZOV Version 6.21"), this));
    layout->addWidget(new QLabel(
        QStringLiteral("Projekt: ") + platform::toQString(base::settings().projectFolder), this));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::mousePressEvent(QMouseEvent*) {
    accept();
}

} // namespace zov::transform
