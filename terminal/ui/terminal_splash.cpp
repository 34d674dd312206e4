#include "terminal/ui/terminal_splash.h"

#include "base/ui/dialog_buttons.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::terminal {

namespace {

QLabel* title(const QString& text, int points) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSize(points);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TerminalSplash::TerminalSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TerminalSplash"));
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(title(QStringLiteral("ZOV Kommunikation"), 20));
    inner->addWidget(title(QStringLiteral("Seriel Import/Export af rådata"), 12));
    auto* version = new QLabel(terminalVersionText);
    version->setAlignment(Qt::AlignCenter);
    inner->addWidget(version);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    resize(420, 200);
}

void TerminalSplash::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        close();
}

TerminalAbout::TerminalAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Om ZOV ..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title(QStringLiteral("ZOV Kommunikation"), 16));
    auto* what = new QLabel(QStringLiteral("Seriel kommunikation via COM-port"));
    what->setAlignment(Qt::AlignCenter);
    layout->addWidget(what);
    auto* version = new QLabel(terminalVersionText);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(base::newOkButton(this));
    row->addStretch();
    layout->addLayout(row);
}

} // namespace zov::terminal
