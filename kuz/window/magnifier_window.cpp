#include "kuz/window/magnifier_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace zov::kuz::window {

TzoomF::TzoomF(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Zoom");
    setObjectName("TzoomF");
    auto* layout = new QVBoxLayout(this);
    m_view = new QLabel(this);
    m_view->setFixedSize(240, 240);
    m_trackBar = new QSlider(Qt::Horizontal, this);
    m_trackBar->setRange(100, 500);
    m_trackBar->setTickInterval(20);
    m_trackBar->setSingleStep(20);
    m_trackBar->setPageStep(20);
    m_trackBar->setTickPosition(QSlider::TicksBelow);
    m_trackBar->setToolTip("Forstørrelse i %");
    layout->addWidget(m_view);
    layout->addWidget(m_trackBar);
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &TzoomF::refresh);
    connect(m_trackBar, &QSlider::valueChanged, this, &TzoomF::refresh);
}

int TzoomF::magnification() const {
    return m_trackBar->value();
}

void TzoomF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_trackBar->setValue(300);
    m_timer->start();
    refresh();
}

void TzoomF::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QWidget::hideEvent(event);
}

void TzoomF::refresh() {
    const QPoint at = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int side = std::max(8, m_view->width() * 100 / magnification());
    const QRect geometry = screen->geometry();
    QPixmap grabbed = screen->grabWindow(0, at.x() - geometry.x() - side / 2,
                                         at.y() - geometry.y() - side / 2, side, side);
    QPixmap shown(m_view->size());
    shown.fill(Qt::white);
    QPainter painter(&shown);
    if (!grabbed.isNull())
        painter.drawPixmap(shown.rect(), grabbed);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(shown.width() / 2, 0, shown.width() / 2, shown.height());
    painter.drawLine(0, shown.height() / 2, shown.width(), shown.height() / 2);
    painter.end();
    m_view->setPixmap(shown);
}

} // namespace zov::kuz::window
