#include "base/ui/splash_screen.h"

#include "base/core/text.h"
#include "base/ui/program_version.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace zov::base {

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TSplashScreen"));
    setWindowTitle(QStringLiteral("KUZ"));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto* title = new QLabel(QStringLiteral("Grafisk Editor"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("version"));
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("date"));
    for (QLabel* label : {m_version, m_date}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    setMinimumSize(360, 220);
}

void TSplashScreen::showEvent(QShowEvent* event) {
    m_version->setText(programVersionText);
    m_date->setText(platform::toQString(currentDateText()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}

} // namespace zov::base
