#include "kuz/commands/drawing/drawing_ports_qt.h"

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/text.h"
#include "base/ui/colour_table_editor.h"
#include "base/ui/decimal_field.h"
#include "kuz/commands/port_texts_qt.h"
#include "kuz/construct/ui/coordinate_dialog.h"
#include "kuz/terrain/ui/terrain_3d_dialog.h"
#include "kuz/window/clipboard_keys_qt.h"
#include "kuz/window/editor.h"
#include "kuz/window/map_widget.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

QColor colourOf(int index) {
    const int rgb = base::indexToDrawColor(index);
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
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
    dialog.setWindowTitle(q("Vælg farve"_cp));
    dialog.edt = false;
    dialog.exec();
    if (dialog.selCol < 0)
        return std::nullopt;
    return dialog.selCol;
}

void QtDrawingPorts::enterLineSequence(KuzEditor& e) {
    QDialog d(m_window);
    d.setObjectName(QStringLiteral("TIndtastLinieF"));
    d.setWindowTitle(QStringLiteral("Indtast Linie"));
    auto* layout = new QVBoxLayout(&d);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Punktnr"), &d));
    auto* edit = new QLineEdit(&d);
    edit->setObjectName(QStringLiteral("Edit1"));
    top->addWidget(edit);
    layout->addLayout(top);
    auto* lists = new QHBoxLayout;
    auto* points = new QListWidget(&d);
    points->setObjectName(QStringLiteral("ListBox1"));
    auto* chosenBox = new QVBoxLayout;
    chosenBox->addWidget(new QLabel(QStringLiteral("Liniefølge"), &d));
    auto* chosen = new QListWidget(&d);
    chosen->setObjectName(QStringLiteral("ListBox2"));
    chosenBox->addWidget(chosen);
    auto* add = new QPushButton(QStringLiteral(">>"), &d);
    lists->addWidget(points);
    lists->addWidget(add);
    lists->addLayout(chosenBox);
    layout->addLayout(lists);
    auto* remove = new QPushButton(QStringLiteral("&Fjern punkt"), &d);
    auto* empty = new QPushButton(QStringLiteral("&Tøm liste"), &d);
    auto* create = new QPushButton(QStringLiteral("&Opret liniefølge"), &d);
    auto* deleteOriginals = new QCheckBox(QStringLiteral("Slet oprindelige"), &d);
    auto* close = new QPushButton(QStringLiteral("&Luk"), &d);
    auto* row = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(remove), static_cast<QWidget*>(empty),
                       static_cast<QWidget*>(create), static_cast<QWidget*>(deleteOriginals)})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    create->setEnabled(false);

    bool tooMany = false;
    const std::vector<punkttype*> listed = lineEntryPoints(e.model, tooMany);
    if (tooMany)
        platform::ui().showError("For mange punkter !\n\rMax. " + std::to_string(lineEntryLimit) +
                                 "punkter.");
    for (const punkttype* p : listed)
        points->addItem(q(base::trimBlanks(p->pktnr.view())));
    std::vector<punkttype*> sequence;

    base::typedCommaBecomesPeriod(edit);
    QObject::connect(edit, &QLineEdit::textEdited, &d, [&](const QString& t) {
        const QString upper = t.toUpper();
        if (upper != t)
            edit->setText(upper);
        create->setEnabled(true);
        const auto found = points->findItems(upper.trimmed(), Qt::MatchExactly);
        points->setCurrentItem(found.isEmpty() ? nullptr : found.first());
        if (found.isEmpty())
            points->clearSelection();
    });
    QObject::connect(points, &QListWidget::itemClicked, &d, [&](QListWidgetItem* item) {
        edit->setText(item->text());
        create->setEnabled(true);
    });
    auto append = [&] {
        const int row = points->currentRow();
        if (row < 0 || !points->currentItem() || !points->currentItem()->isSelected() ||
            sequence.size() >= lineEntryLimit)
            return false;
        chosen->addItem(points->item(row)->text());
        sequence.push_back(listed[static_cast<std::size_t>(row)]);
        return true;
    };
    QObject::connect(add, &QPushButton::clicked, &d, [&] { append(); });
    QObject::connect(edit, &QLineEdit::returnPressed, &d, [&] {
        if (append()) {
            edit->clear();
            chosen->clearSelection();
        }
    });
    QObject::connect(remove, &QPushButton::clicked, &d, [&] {
        const int row = chosen->currentRow();
        if (row < 0)
            return;
        delete chosen->takeItem(row);
        sequence.erase(sequence.begin() + row);
    });
    QObject::connect(empty, &QPushButton::clicked, &d, [&] {
        chosen->clear();
        sequence.clear();
    });
    QObject::connect(create, &QPushButton::clicked, &d, [&] {
        std::vector<LineEntry> entries;
        for (int i = 0; i < chosen->count(); ++i)
            entries.push_back({platform::fromQString(chosen->item(i)->text()),
                               sequence[static_cast<std::size_t>(i)]});
        if (createLineFromEntries(e.model, entries, deleteOriginals->isChecked()) > 0)
            e.plotpunkter();
    });
    QObject::connect(close, &QPushButton::clicked, &d, &QDialog::accept);
    // Enter in the number field appends; it never closes the window.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        b->setAutoDefault(false);
    if (onLineSequenceShown)
        QTimer::singleShot(0, &d, [this, &d] { onLineSequenceShown(d); });
    d.exec();
}

std::optional<construct::Terrain3DOptions>
QtDrawingPorts::terrain3DOptions(const construct::Terrain3DOptions& start, WorldPoint a,
                                 WorldPoint b) {
    ui::Tdan3DBitmapF dialog(ui::fromExportOptions(start), a.x, a.y, b.x, b.y, m_window);
    if (onTerrain3DShown)
        QTimer::singleShot(0, &dialog, [this, &dialog] { onTerrain3DShown(dialog); });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ui::toExportOptions(dialog.options());
}

// The palettes' connections run in the ports' context, not the palette's: a field loses the
// focus (editingFinished) while the main window closes, when the ports may be gone already.
QDialog* QtDrawingPorts::makePalette(const QString& title, QLineEdit*& field) {
    auto* d = new QDialog(m_window, Qt::Tool);
    d->setWindowTitle(title);
    auto* row = new QHBoxLayout(d);
    row->setContentsMargins(2, 2, 2, 2);
    field = new QLineEdit(d);
    base::typedCommaBecomesPeriod(field);
    // Enter gives the focus back to the main window.
    QObject::connect(field, &QLineEdit::returnPressed, this, [this] {
        if (m_window)
            m_window->activateWindow();
    });
    row->addWidget(field);
    moveClipboardKeysWhileFocused(m_window, field);
    return d;
}

void QtDrawingPorts::showNumberEntry(std::string_view label, std::string_view text) {
    if (!m_number) {
        QLineEdit* field = nullptr;
        m_number = makePalette(QStringLiteral("Indtast"), field);
        m_numberField = field;
        m_numberLabel = new QLabel(m_number);
        static_cast<QHBoxLayout*>(m_number->layout())->insertWidget(0, m_numberLabel);
        QObject::connect(field, &QLineEdit::textEdited, this, [this](const QString& t) {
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
        QObject::connect(field, &QLineEdit::textEdited, this, [this](const QString& t) {
            const FieldRead r = heightEntryChanged(platform::fromQString(t));
            if (!r.replaced.empty())
                m_heightField->setText(q(r.replaced));
        });
        QObject::connect(field, &QLineEdit::editingFinished, this, [this] {
            m_heightField->setText(q(heightEntryText(base::editorSettings().activeHeight)));
        });
        QObject::connect(missing, &QToolButton::clicked, this, [this] {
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
        QObject::connect(field, &QLineEdit::textEdited, this, [this](const QString& t) {
            const FieldRead r = rotationEntryChanged(m_editor, platform::fromQString(t));
            if (!r.replaced.empty())
                m_rotationField->setText(q(r.replaced));
        });
        QObject::connect(zero, &QToolButton::clicked, this, [this] {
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

namespace {

// The swatch shows the brush's colour.
void paintSwatch(QToolButton* swatch, int colour) {
    QPixmap pixmap(swatch->iconSize().isValid() ? swatch->iconSize() : QSize(16, 16));
    pixmap.fill(colourOf(colour));
    swatch->setIcon(QIcon(pixmap));
}

// Refreshes the palette's spin and swatch from the brush whenever the palette shows.
class SketchPaletteShow : public QObject {
public:
    SketchPaletteShow(KuzEditor& editor, QSpinBox* size, QToolButton* swatch, QObject* parent)
        : QObject(parent), m_editor(editor), m_size(size), m_swatch(swatch) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            const DrawingSession& s = m_editor.ports.state<DrawingSession>();
            m_size->setValue(s.brushSize);
            paintSwatch(m_swatch, s.brushColour);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    KuzEditor& m_editor;
    QSpinBox* m_size;
    QToolButton* m_swatch;
};

} // namespace

void completeSketchPalette(KuzEditor& editor, QWidget* mainWindow) {
    auto* palette =
        mainWindow ? mainWindow->findChild<QWidget*>(QStringLiteral("menusp1")) : nullptr;
    auto* layout = palette ? qobject_cast<QHBoxLayout*>(palette->layout()) : nullptr;
    if (!layout)
        return;
    const QList<QToolButton*> buttons = palette->findChildren<QToolButton*>();
    // The buttons run the sketch's own commands (by id: the palette table); short texts.
    for (QToolButton* b : buttons) {
        if (b->toolTip() == QStringLiteral("Tegn i billede"))
            b->setText(QStringLiteral("Tegn"));
        else if (b->toolTip() == QStringLiteral("Gem som billede"))
            b->setText(QStringLiteral("Gem"));
    }
    DrawingSession& s = editor.ports.state<DrawingSession>();
    auto* size = new QSpinBox(palette);
    size->setObjectName(QStringLiteral("SpinEdit1"));
    size->setRange(10, 100);
    size->setValue(s.brushSize);
    size->setToolTip(QStringLiteral("Størrelse"));
    auto* swatch = new QToolButton(palette);
    swatch->setObjectName(QStringLiteral("Farve"));
    swatch->setToolTip(QStringLiteral("Farve"));
    paintSwatch(swatch, s.brushColour);
    // Between "Tegn" and "Gem".
    const int at = buttons.isEmpty() ? layout->count() : layout->indexOf(buttons.first()) + 1;
    layout->insertWidget(at, size);
    layout->insertWidget(at + 1, swatch);
    QObject::connect(size, &QSpinBox::valueChanged, palette,
                     [&editor](int v) { editor.ports.state<DrawingSession>().brushSize = v; });
    QObject::connect(swatch, &QToolButton::clicked, palette, [&editor, swatch] {
        DrawingSession& session = editor.ports.state<DrawingSession>();
        if (auto* port = editor.ports.find<DrawingPort>())
            if (const auto colour = port->chooseColour(session.brushColour)) {
                session.brushColour = *colour;
                paintSwatch(swatch, *colour);
            }
    });
    palette->installEventFilter(new SketchPaletteShow(editor, size, swatch, palette));
    // On screens of more than 1.5 x 96 dpi: buttons 70 by 50, the swatch 50 by 50, the spin
    // 95 by 50, texts of 9 points.
    if (mainWindow->screen() && mainWindow->screen()->logicalDotsPerInch() / 96 > 1.5) {
        const auto large = [](QWidget* w, int width) {
            w->setFixedSize(width, 50);
            QFont font = w->font();
            font.setPointSize(9);
            w->setFont(font);
        };
        for (QToolButton* b : buttons)
            large(b, 70);
        large(size, 95);
        swatch->setFixedSize(50, 50);
    }
}

QtDrawingPorts* installDrawingPorts(KuzEditor& editor, QWidget* window, MapWidget* map) {
    auto* ports = new QtDrawingPorts(editor, window, map);
    editor.ports.install<DrawingPort>(ports);
    editor.ports.install<EntryPalettePort>(ports);
    return ports;
}

} // namespace zov::kuz::window
