#include "base/ui/bm_spin_edit.h"

#include "base/core/number_format.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zov::base {

namespace {

constexpr int buttonWidth = 13;

bool isDecimalMark(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

} // namespace

// ---- value and text -----------------------------------------------------------------

bool TBMSpinEdit::valueFromText(const QString& text, const QString& unit, double& value) {
    QString s = text;
    if (!unit.isEmpty()) {
        const qsizetype at = s.indexOf(unit);
        if (at >= 0)
            s = s.left(at);
    }
    s = s.trimmed();
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        s = s.left(blank);
    std::string kept;
    for (QChar c : s) {
        if (c.isDigit() && c.unicode() < 128)
            kept += static_cast<char>(c.unicode());
        else if (c == QLatin1Char('-'))
            kept += '-';
        else if (isDecimalMark(c))
            kept += '.';
    }
    if (kept == "-") {
        value = 0;
        return true;
    }
    if (kept.empty())
        return false;
    if (kept.front() == '.')
        kept.insert(kept.begin(), '0');
    else if (kept.size() > 1 && kept[0] == '-' && kept[1] == '.')
        kept.insert(kept.begin() + 1, '0');
    if (kept.back() == '.')
        kept += '0';
    double read = 0;
    const auto result = std::from_chars(kept.data(), kept.data() + kept.size(), read);
    if (result.ec != std::errc() || result.ptr != kept.data() + kept.size())
        return false;
    value = read;
    return true;
}

QString TBMSpinEdit::textOfValue(double value, int precision, const QString& unit) {
    std::string number;
    if (precision >= 0) {
        number = formatReal(value, 0, precision);
    } else {
        char buffer[64];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4);
        number.assign(buffer, written.ptr);
    }
    QString text = QString::fromStdString(number);
    if (!unit.isEmpty())
        text += QLatin1Char(' ') + unit;
    return text;
}

// ---- the control ----------------------------------------------------------------------

TBMSpinEdit::TBMSpinEdit(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("TBMSpinEdit"));
    GuageBeginColor = palette().color(QPalette::Highlight);
    m_panel = new QWidget(this);
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    m_up = new QToolButton(m_panel);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(m_panel);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedWidth(buttonWidth);
        arrows->addWidget(button);
    }
    m_dropDown = new QToolButton(m_panel);
    m_dropDown->setObjectName(QStringLiteral("DropDown"));
    m_dropDown->setArrowType(Qt::DownArrow);
    m_dropDown->setCheckable(true);
    m_dropDown->setFocusPolicy(Qt::NoFocus);
    m_dropDown->setFixedWidth(buttonWidth);
    auto* row = new QHBoxLayout(m_panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addLayout(arrows);
    row->addWidget(m_dropDown);
    connect(m_up, &QToolButton::clicked, this, &TBMSpinEdit::stepUp);
    connect(m_down, &QToolButton::clicked, this, &TBMSpinEdit::stepDown);
    connect(m_dropDown, &QToolButton::clicked, this, [this] {
        if (m_popup && m_popup->isVisible())
            m_popup->hide();
        else
            openDropDown();
    });

    m_gauge = new TBMDGauge(this);
    connect(this, &QLineEdit::textEdited, this, &TBMSpinEdit::textChangedByUser);
    writeValue(0, false);
    layoutParts();
}

TBMSpinEdit::~TBMSpinEdit() {
    delete m_popup;
}

double TBMSpinEdit::clamped(double value) const {
    if (m_min == m_max)
        return value;
    return std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
}

double TBMSpinEdit::Value() {
    double value = 0;
    if (!valueFromText(text(), m_unit, value)) {
        writeValue(m_min, false);
        return m_min;
    }
    return value;
}

void TBMSpinEdit::writeValue(double value, bool keepCaret) {
    const int caret = cursorPosition();
    m_writing = true;
    setText(textOfValue(value, Precision, m_unit));
    m_writing = false;
    if (keepCaret)
        setCursorPosition(std::min(caret, static_cast<int>(text().size())));
    const bool changed = value != m_lastValue;
    m_lastValue = value;
    if (changed) {
        m_gauge->update();
        if (m_popup && m_popup->isVisible())
            m_popup->follow();
        if (!m_loading)
            emit valueChanged(value);
    }
}

void TBMSpinEdit::setValue(double value) {
    writeValue(clamped(value), false);
}

void TBMSpinEdit::setMinValue(double value) {
    m_min = value;
    setValue(Value());
}

void TBMSpinEdit::setMaxValue(double value) {
    m_max = value;
    setValue(Value());
}

void TBMSpinEdit::setValueUnit(const QString& unit) {
    const double value = Value();
    m_unit = unit;
    writeValue(value, false);
}

void TBMSpinEdit::stepUp() {
    const double value = Value();
    if (m_min == m_max || value < m_max - Increment)
        setValue(value + Increment);
    else
        setValue(Wrap ? m_min : m_max);
    if (AutoSelect)
        selectAll();
}

void TBMSpinEdit::stepDown() {
    const double value = Value();
    if (m_min == m_max || value > m_min + Increment)
        setValue(value - Increment);
    else
        setValue(Wrap ? m_max : m_min);
    if (AutoSelect)
        selectAll();
}

void TBMSpinEdit::textChangedByUser(const QString& typed) {
    if (m_writing)
        return;
    double value = 0;
    if (!m_unit.isEmpty() && !typed.isEmpty() && typed.back().isDigit() &&
        valueFromText(typed, m_unit, value)) {
        writeValue(value, true);
        return;
    }
    if (valueFromText(typed, m_unit, value) && value != m_lastValue) {
        m_lastValue = value;
        m_gauge->update();
        if (!m_loading)
            emit valueChanged(value);
    }
}

void TBMSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        stepUp();
        return;
    case Qt::Key_Down:
        stepDown();
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
        if (!m_editorEnabled || isReadOnly())
            return;
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const bool control = typed.isEmpty() || typed.at(0).unicode() < 32 ||
                         typed.at(0).unicode() == 127 || (event->modifiers() & Qt::ControlModifier);
    if (!m_editorEnabled)
        return;
    if (!control) {
        const QChar c = typed.at(0);
        if (!(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || isDecimalMark(c)))
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void TBMSpinEdit::focusOutEvent(QFocusEvent* event) {
    const double value = Value();
    const double within = clamped(value);
    if (within != value)
        setValue(within);
    QLineEdit::focusOutEvent(event);
}

double TBMSpinEdit::gaugeMin() const {
    return GaugeMinValue == 0 && GaugeMaxValue == 0 ? m_min : GaugeMinValue;
}
double TBMSpinEdit::gaugeMax() const {
    return GaugeMinValue == 0 && GaugeMaxValue == 0 ? m_max : GaugeMaxValue;
}

double TBMSpinEdit::snapped(double value) const {
    if (IncrementGauge > 0)
        value = std::round(value / IncrementGauge) * IncrementGauge;
    return value;
}

QSize TBMSpinEdit::minimumSizeHint() const {
    QSize size = QLineEdit::minimumSizeHint();
    size.setHeight(std::max(size.height(), fontMetrics().height() + 6 + GuageHeight + 3));
    return size;
}

QSize TBMSpinEdit::sizeHint() const {
    QSize size = QLineEdit::sizeHint();
    size.setHeight(minimumSizeHint().height());
    return size;
}

void TBMSpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    layoutParts();
}

void TBMSpinEdit::layoutParts() {
    const int gaugeHeight = GuageHeight + 2;
    const int panelWidth = 2 * buttonWidth;
    m_panel->setGeometry(width() - panelWidth - 2, 2, panelWidth,
                         std::max(4, height() - gaugeHeight - 4));
    m_gauge->setGeometry(2, height() - gaugeHeight - 2, std::max(4, width() - 4), gaugeHeight);
    setTextMargins(0, 0, panelWidth + 2, gaugeHeight);
}

void TBMSpinEdit::openDropDown() {
    if (!TrackBarEnabled)
        return;
    if (!m_popup) {
        m_popup = new TPopupForm(this, TrackBarOrientation, TrackBarWidth);
        connect(m_popup, &TPopupForm::closed, this, [this] { m_dropDown->setChecked(false); });
    }
    m_popup->follow();
    const QPoint below = m_dropDown->mapToGlobal(QPoint(0, m_dropDown->height()));
    if (TrackBarOrientation == Qt::Horizontal)
        m_popup->move(below.x() + m_dropDown->width() - m_popup->width(), below.y());
    else
        m_popup->move(m_dropDown->mapToGlobal(QPoint(m_dropDown->width(), 0)));
    m_popup->show();
    m_dropDown->setChecked(true);
}

// ---- gauge -------------------------------------------------------------------------------

TBMDGauge::TBMDGauge(TBMSpinEdit* edit) : QWidget(edit), m_edit(edit) {
    setObjectName(QStringLiteral("TBMDGauge"));
    setCursor(Qt::SizeHorCursor);
}

int TBMDGauge::position(double value, double gaugeMin, double gaugeMax, int width) {
    double range = gaugeMax - gaugeMin;
    if (range <= 0)
        range = 100;
    const long p = std::lround((value - gaugeMin) * (width - 1) / range + 1);
    return static_cast<int>(std::clamp<long>(p, 0, std::max(0, width - 1)));
}

QColor TBMDGauge::fillColor(const QColor& begin, const QColor& end, int t) {
    t = std::clamp(t, 0, 256);
    const auto mix = [t](int a, int b) { return a + (b - a) * t / 256; };
    return QColor(mix(begin.red(), end.red()), mix(begin.green(), end.green()),
                  mix(begin.blue(), end.blue()));
}

void TBMDGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Button));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    double read = m_edit->MinValue();
    if (!TBMSpinEdit::valueFromText(m_edit->text(), m_edit->ValueUnit(), read))
        read = m_edit->MinValue();
    const double value = std::clamp(read, std::min(m_edit->gaugeMin(), m_edit->gaugeMax()),
                                    std::max(m_edit->gaugeMin(), m_edit->gaugeMax()));
    const double gMin = m_edit->gaugeMin();
    const double gMax = m_edit->gaugeMax();
    double range = gMax - gMin;
    if (range <= 0)
        range = 100;
    const int inner = area.width() - 2;
    const int at = position(value, gMin, gMax, inner);
    const double centre = m_edit->GaugeAroundCenter;
    if (centre > gMin && centre < gMax) {
        const int from = position(centre, gMin, gMax, inner);
        const double span = value >= centre ? gMax - centre : centre - gMin;
        const int t = span > 0 ? static_cast<int>(std::abs(value - centre) * 256 / span) : 0;
        painter.fillRect(QRect(QPoint(1 + std::min(from, at), 1),
                               QPoint(1 + std::max(from, at), area.height() - 2)),
                         fillColor(m_edit->GuageBeginColor, m_edit->GuageEndColor, t));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawLine(1 + from, 0, 1 + from, area.height() - 1);
    } else {
        const int t = static_cast<int>((value - gMin) * 256 / range + 1);
        painter.fillRect(QRect(1, 1, at, area.height() - 2),
                         fillColor(m_edit->GuageBeginColor, m_edit->GuageEndColor, t));
    }
}

void TBMDGauge::setFromX(int x) {
    const double range = m_edit->gaugeMax() - m_edit->gaugeMin();
    const int width = std::max(3, this->width());
    m_edit->setValue(m_edit->snapped(m_edit->gaugeMin() + range * x / (width - 2)));
}

void TBMDGauge::mousePressEvent(QMouseEvent* event) {
    setFromX(event->position().toPoint().x());
}

void TBMDGauge::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        setFromX(event->position().toPoint().x());
}

// ---- drop-down ---------------------------------------------------------------------------

TPopupForm::TPopupForm(TBMSpinEdit* edit, Qt::Orientation orientation, int length)
    : QFrame(nullptr, Qt::Popup | Qt::FramelessWindowHint), m_edit(edit) {
    setObjectName(QStringLiteral("TPopupForm"));
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_slider = new QSlider(orientation, this);
    m_slider->setRange(0, 1000);
    m_slider->setTickInterval(50);
    m_slider->setTickPosition(orientation == Qt::Horizontal ? QSlider::TicksAbove
                                                            : QSlider::TicksLeft);
    if (orientation == Qt::Horizontal)
        m_slider->setFixedWidth(length);
    else
        m_slider->setFixedHeight(length);
    layout->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this, orientation](int position) {
        if (m_following)
            return;
        const int offset = orientation == Qt::Vertical ? 1000 - position : position;
        const double span = m_edit->MaxValue() - m_edit->MinValue();
        m_edit->setValue(m_edit->snapped(m_edit->MinValue() + offset * span / 1000.0));
    });
    adjustSize();
}

void TPopupForm::follow() {
    double span = m_edit->MaxValue() - m_edit->MinValue();
    if (span == 0)
        span = 100;
    int position =
        static_cast<int>(std::lround((m_edit->Value() - m_edit->MinValue()) * 1000 / span));
    position = std::clamp(position, 0, 1000);
    if (m_slider->orientation() == Qt::Vertical)
        position = 1000 - position;
    m_following = true;
    m_slider->setValue(position);
    m_following = false;
}

void TPopupForm::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    emit closed();
}

} // namespace zov::base
