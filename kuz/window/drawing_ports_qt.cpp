#include "kuz/window/drawing_ports_qt.h"

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/ui/colour_table_editor.h"
#include "kuz/construct/ui/coordinate_dialog.h"
#include "kuz/window/editor.h"
#include "kuz/window/map_widget.h"
#include "platform/qt/qt_text.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QToolButton>

namespace zov::kuz::window {

namespace {

QString q(std::string_view cp1252) {
    return platform::toQString(cp1252);
}

QColor colourOf(int index) {
    const int rgb = base::indexToDrawColor(index);
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

// A comma typed into a number field becomes a period.
void commaAsPeriod(QLineEdit* e) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t.contains(QLatin1Char(','))) {
            const int at = e->cursorPosition();
            e->setText(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
            e->setCursorPosition(at);
        }
    });
}

} // namespace

QtDrawingPorts::QtDrawingPorts(KuzEditor& editor, QWidget* window, MapWidget* map)
    : QObject(window), m_editor(editor), m_window(window), m_map(map) {}

std::optional<std::array<double, 3>>
QtDrawingPorts::typeCoordinates(std::string_view caption, const std::array<std::string, 3>& labels,
                                const std::array<double, 3>& start, PixelPoint pointer) {
    construct::CoordinateEntry entry{start[0], start[1], start[2]};
    construct::TgetCoordF dialog(entry, {q(labels[0]), q(labels[1]), q(labels[2])}, m_window);
    dialog.setWindowTitle(q(caption));
    dialog.adjustSize();
    // Bottom 30 pixels below the pointer, 20 pixels right of it, kept on the screen.
    const QPoint at = m_map ? m_map->mapToGlobal(QPoint(pointer.x, pointer.y)) : QCursor::pos();
    ScreenLayout screen;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screen.screenWidth = primary->geometry().width();
        screen.totalWidth = primary->virtualGeometry().width();
    }
    if (QScreen* s = QGuiApplication::screenAt(at))
        screen.monitor = static_cast<int>(QGuiApplication::screens().indexOf(s));
    const DialogPlace p =
        snapDialogPlace(0, 0, {at.x(), at.y()}, dialog.width(), dialog.height(), screen);
    dialog.move(p.left, p.top);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::array<double, 3>{entry.first, entry.second, entry.height};
}

void QtDrawingPorts::ensureSketch() {
    if (!m_map)
        return;
    if (m_sketch.size() != m_map->image().size()) {
        m_sketch = QImage(m_map->image().size(), QImage::Format_RGB32);
        m_sketch.fill(Qt::white);
    }
}

void QtDrawingPorts::spray(PixelPoint pixel, int size, int colour) {
    ensureSketch();
    if (m_sketch.isNull())
        return;
    // An air brush: dots scattered over a disc of the brush's size.
    const QColor c = colourOf(colour);
    auto* random = QRandomGenerator::global();
    const double r = size / 2.0;
    QPainter onSketch(&m_sketch);
    QPainter onMap(&m_map->image());
    for (int i = 0; i < size * 2; ++i) {
        const double a = random->generateDouble() * 6.283185307179586;
        const double d = r * std::sqrt(random->generateDouble());
        const QPointF dot(pixel.x + d * std::cos(a), pixel.y + d * std::sin(a));
        onSketch.setPen(c);
        onMap.setPen(c);
        onSketch.drawPoint(dot);
        onMap.drawPoint(dot);
    }
    m_map->update();
}

bool QtDrawingPorts::saveSketch(const std::string& file) {
    ensureSketch();
    if (m_sketch.isNull())
        return false;
    return m_sketch.save(QString::fromStdString(file));
}

void QtDrawingPorts::clearSketch() {
    if (!m_sketch.isNull())
        m_sketch.fill(Qt::white);
}

std::optional<int> QtDrawingPorts::chooseColour(int) {
    base::TedtcolF dialog(m_window);
    dialog.setWindowTitle(q("Vælg farve"));
    dialog.edt = false;
    dialog.exec();
    if (dialog.selCol < 0)
        return std::nullopt;
    return dialog.selCol;
}

QDialog* QtDrawingPorts::makePalette(const QString& title, QLineEdit*& field) {
    auto* d = new QDialog(m_window, Qt::Tool);
    d->setWindowTitle(title);
    auto* row = new QHBoxLayout(d);
    row->setContentsMargins(2, 2, 2, 2);
    field = new QLineEdit(d);
    commaAsPeriod(field);
    // Enter gives the focus back to the main window.
    QObject::connect(field, &QLineEdit::returnPressed, d, [this] {
        if (m_window)
            m_window->activateWindow();
    });
    row->addWidget(field);
    return d;
}

void QtDrawingPorts::showNumberEntry(std::string_view label, std::string_view text) {
    if (!m_number) {
        QLineEdit* field = nullptr;
        m_number = makePalette(QStringLiteral("Indtast"), field);
        m_numberField = field;
        m_numberLabel = new QLabel(m_number);
        static_cast<QHBoxLayout*>(m_number->layout())->insertWidget(0, m_numberLabel);
        QObject::connect(field, &QLineEdit::textEdited, m_number, [this](const QString& t) {
            const FieldRead r = numberEntryChanged(m_editor, platform::fromQString(t));
            m_numberField->setStyleSheet(r.error ? QStringLiteral("color: red") : QString());
        });
    }
    m_numberLabel->setText(q(label));
    m_numberField->setText(q(text));
    m_number->show();
}

void QtDrawingPorts::hideNumberEntry() {
    if (m_number)
        m_number->hide();
}

void QtDrawingPorts::showHeightEntry() {
    if (!m_height) {
        QLineEdit* field = nullptr;
        m_height = makePalette(QStringLiteral("Kote"), field);
        m_heightField = field;
        field->setToolTip(QStringLiteral("Aktiv kote"));
        auto* missing = new QToolButton(m_height);
        missing->setText(QStringLiteral("Sæt til mangler"));
        m_height->layout()->addWidget(missing);
        QObject::connect(field, &QLineEdit::textEdited, m_height, [this](const QString& t) {
            const FieldRead r = heightEntryChanged(platform::fromQString(t));
            if (!r.replaced.empty())
                m_heightField->setText(q(r.replaced));
        });
        QObject::connect(field, &QLineEdit::editingFinished, m_height, [this] {
            m_heightField->setText(q(heightEntryText(base::editorSettings().activeHeight)));
        });
        QObject::connect(missing, &QToolButton::clicked, m_height, [this] {
            m_heightField->setText(QStringLiteral("-"));
            heightEntryChanged("-");
        });
    }
    m_heightField->setText(q(heightEntryText(base::editorSettings().activeHeight)));
    m_height->show();
}

void QtDrawingPorts::showRotationEntry() {
    if (!m_rotation) {
        QLineEdit* field = nullptr;
        m_rotation = makePalette(QStringLiteral("Symbol rotation"), field);
        m_rotationField = field;
        auto* zero = new QToolButton(m_rotation);
        zero->setText(QStringLiteral("0"));
        m_rotation->layout()->addWidget(zero);
        QObject::connect(field, &QLineEdit::textEdited, m_rotation, [this](const QString& t) {
            const FieldRead r = rotationEntryChanged(m_editor, platform::fromQString(t));
            if (!r.replaced.empty())
                m_rotationField->setText(q(r.replaced));
        });
        QObject::connect(zero, &QToolButton::clicked, m_rotation, [this] {
            m_rotationField->setText(QStringLiteral("0"));
            rotationEntryChanged(m_editor, "0");
        });
    }
    m_rotationField->setText(QString::number(m_editor.model.activeRotation));
    m_rotation->show();
}

void QtDrawingPorts::rotationChanged(int rotation) {
    if (m_rotation && m_rotation->isVisible())
        m_rotationField->setText(QString::number(rotation));
}

QtDrawingPorts* installDrawingPorts(KuzEditor& editor, QWidget* window, MapWidget* map) {
    auto* ports = new QtDrawingPorts(editor, window, map);
    editor.ports.install<DrawingPort>(ports);
    editor.ports.install<EntryPalettePort>(ports);
    return ports;
}

} // namespace zov::kuz::window
