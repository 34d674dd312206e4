#include "base/ui/vent_form.h"

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zov::base {

namespace {
// A Windows colour value (blue in the high byte) as a Qt colour.
QColor fromWindowsColour(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
constexpr int dots = 12;
} // namespace

TActivityIndicator::TActivityIndicator(QWidget* parent)
    : QWidget(parent), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("indicator"));
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % dots;
        update();
    });
}

void TActivityIndicator::start() {
    m_timer->start();
}
void TActivityIndicator::stop() {
    m_timer->stop();
}
bool TActivityIndicator::isAnimating() const {
    return m_timer->isActive();
}

void TActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) * 0.36;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < dots; ++i) {
        const double angle = 2 * pi * i / dots;
        const int age = (m_step - i + dots) % dots;
        QColor colour(40, 40, 40);
        colour.setAlphaF(1.0 - age / static_cast<double>(dots));
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)),
                            3.0, 3.0);
    }
}

TVentFrm::TVentFrm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_indicator(new TActivityIndicator(this)) {
    setObjectName(QStringLiteral("TVentFrm"));
    setWindowTitle(QStringLiteral("KUZ INFO"));
    setFixedSize(48, 48);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_indicator);
    // The drawing background colour, so the window sits on the map unnoticed.
    QPalette shade = palette();
    shade.setColor(QPalette::Window,
                   fromWindowsColour(indexToColor(editorSettings().backgroundColorIndex)));
    setPalette(shade);
}

void TVentFrm::showEvent(QShowEvent* event) {
    m_cancelRequested = false;
    QRect area = m_centre;
    if (!area.isValid() && QGuiApplication::primaryScreen())
        area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
    m_indicator->start();
    QWidget::showEvent(event);
}

void TVentFrm::hideEvent(QHideEvent* event) {
    m_indicator->stop();
    QWidget::hideEvent(event);
}

void TVentFrm::mousePressEvent(QMouseEvent*) {
    m_cancelRequested = true;
    hide();
}

} // namespace zov::base
