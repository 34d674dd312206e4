#include "kuz/commands/entry/snap_dialogs_qt.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/commands/entry/snap_entry.h"
#include "kuz/commands/port_texts_qt.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui_port.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

std::string s(const QLineEdit* e) {
    return platform::fromQString(e->text());
}

// A number field: a comma is typed as a period.
QLineEdit* numberField(QWidget* parent, const std::string& text) {
    auto* e = new QLineEdit(q(text), parent);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t.contains(QLatin1Char(','))) {
            const int at = e->cursorPosition();
            e->setText(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
            e->setCursorPosition(at);
        }
    });
    return e;
}

// "&Ja" and "&Nej"; the pointer goes onto "&Ja" when the dialog shows.
QPushButton* yesNo(QDialog& d, QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("&Ja"), &d);
    auto* no = new QPushButton(QStringLiteral("&Nej"), &d);
    yes->setDefault(true);
    row->addStretch();
    row->addWidget(yes);
    row->addWidget(no);
    layout->addLayout(row);
    QObject::connect(no, &QPushButton::clicked, &d, &QDialog::reject);
    platform::pointAtWhenShown(yes);
    return yes;
}

// The marker on the map at the clicked place while a snap dialog is shown; it goes
// however the dialog ends.
class ClickMarker {
public:
    ClickMarker(QWidget* map, PixelPoint pixel) {
        if (!map)
            return;
        m_frame = new QFrame(map);
        m_frame->setObjectName(QStringLiteral("Shape1"));
        m_frame->setFrameShape(QFrame::Box);
        m_frame->setStyleSheet(QStringLiteral("QFrame { border: 2px solid red; }"));
        m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_frame->setGeometry(pixel.x - 8, pixel.y - 8, 17, 17);
        m_frame->show();
    }
    ~ClickMarker() { delete m_frame; }
    ClickMarker(const ClickMarker&) = delete;
    ClickMarker& operator=(const ClickMarker&) = delete;

private:
    QFrame* m_frame = nullptr;
};

} // namespace

QtSnapDialogs::QtSnapDialogs(KuzEditor& editor, QWidget* window, QWidget* map)
    : m_editor(editor), m_window(window), m_map(map) {}

void QtSnapDialogs::place(QDialog& d, PixelPoint pixel) const {
    d.adjustSize();
    ScreenLayout screen;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screen.screenWidth = primary->geometry().width();
        screen.totalWidth = primary->virtualGeometry().width();
    }
    if (QScreen* at = QGuiApplication::screenAt(QCursor::pos()))
        screen.monitor = static_cast<int>(screens.indexOf(at));
    // The pixel in the main window's frame (the map image sits below the tool bar).
    const QPoint inWindow = m_map ? m_map->mapTo(m_window, QPoint(0, 0)) : QPoint();
    const QPoint origin = m_window ? m_window->frameGeometry().topLeft() : QPoint();
    const DialogPlace p =
        snapDialogPlace(origin.x(), origin.y(), {pixel.x + inWindow.x(), pixel.y + inWindow.y()},
                        d.width(), d.height(), screen);
    d.move(p.left, p.top);
}

bool QtSnapDialogs::acceptPoint(const punkttype& candidate, PixelPoint pixel,
                                SnapOptions& options) {
    if (m_editor.autoAccept)
        return true;
    SnapDialogState& state = m_editor.ports.state<SnapDialogState>();
    SnapPointFields f = snapPointFields(candidate, options, state);
    QDialog d(m_window);
    d.setWindowTitle(QStringLiteral("Snap Punkt"));
    auto* layout = new QVBoxLayout(&d);
    auto* top = new QFormLayout;
    auto readOnly = [&](const std::string& text) {
        auto* e = new QLineEdit(q(text), &d);
        e->setReadOnly(true);
        return e;
    };
    // The labels of kelu.par entries 37 to 41 (number, code and the three coordinates).
    const auto& captions = base::settings().listingCaptions;
    auto caption = [&](std::size_t i, const char* fallback) {
        const std::string c = base::trimBlanks(captions[i]);
        return c.empty() ? QString::fromUtf8(fallback) : q(c);
    };
    top->addRow(caption(0, "Punktnr"), readOnly(f.number));
    top->addRow(caption(1, "Kode"), readOnly(f.code));
    top->addRow(caption(4, "Kote"), readOnly(f.height));
    layout->addLayout(top);
    auto* same = new QCheckBox(QStringLiteral("Samme Punktnr"), &d);
    auto* height = new QCheckBox(QStringLiteral("Snap Kote"), &d);
    auto* offsets = new QGroupBox(&d);
    auto* addOffsets = new QCheckBox(QStringLiteral("Forskydning"), &d);
    same->setChecked(f.sameNumber);
    height->setChecked(f.heightSnap);
    layout->addWidget(same);
    layout->addWidget(height);
    layout->addWidget(addOffsets);
    auto* grid = new QFormLayout(offsets);
    const char* names[3] = {"Y", "X", "Z"};
    std::array<QLineEdit*, 3> fields{};
    for (std::size_t i = 0; i < 3; ++i) {
        fields[i] = numberField(offsets, f.offsets[i]);
        grid->addRow(caption(i + 2, names[i]), fields[i]);
    }
    layout->addWidget(offsets);
    auto enable = [&] {
        const auto on = offsetFieldsEnabled(addOffsets->isChecked(), height->isChecked());
        for (std::size_t i = 0; i < 3; ++i)
            fields[i]->setEnabled(on[i]);
    };
    enable();
    QObject::connect(addOffsets, &QCheckBox::toggled, &d, enable);
    QObject::connect(height, &QCheckBox::toggled, &d, enable);
    for (QLineEdit* e : fields) {
        QObject::connect(e, &QLineEdit::editingFinished, &d, [e, &d] {
            if (d.isVisible() && e->isEnabled() && !offsetFieldAcceptable(s(e))) {
                platform::ui().showError("Ulovligt input");
                e->setFocus();
            }
        });
    }
    QPushButton* yes = yesNo(d, layout);
    QObject::connect(yes, &QPushButton::clicked, &d, [&] {
        f.sameNumber = same->isChecked();
        f.heightSnap = height->isChecked();
        f.addOffsets = addOffsets->isChecked();
        for (std::size_t i = 0; i < 3; ++i)
            f.offsets[i] = s(fields[i]);
        if (!storeSnapPoint(f, options, state, m_editor.heightSnap)) {
            platform::ui().showError("Ulovligt input");
            return;
        }
        d.accept();
    });
    place(d, pixel);
    const ClickMarker marker(m_map, pixel);
    m_shown = &d;
    const bool accepted = d.exec() == QDialog::Accepted;
    m_shown = nullptr;
    return accepted;
}

bool QtSnapDialogs::acceptLine(const punkttype& from, const punkttype& to, SnapOptions& options) {
    SnapDialogState& state = m_editor.ports.state<SnapDialogState>();
    state.angleTaken = false;
    struct ClearPlacing {
        SnapDialogState& s;
        ~ClearPlacing() { s.placingText = false; }
    } clear{state};
    if (m_editor.autoAccept)
        return true;
    const bool offered = angleOffered(m_editor, state);
    SnapLineFields f = snapLineFields(from, to, options, state, offered);
    QDialog d(m_window);
    d.setWindowTitle(QStringLiteral("Snap Linie"));
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(q("Linie " + f.from + " - " + f.to), &d));
    auto* split = new QCheckBox(QStringLiteral("Del linie"), &d);
    auto* mid = new QCheckBox(QStringLiteral("Snap midtpunkt"), &d);
    auto* height = new QCheckBox(QStringLiteral("Snap kote (interpoleret)"), &d);
    split->setChecked(f.splitLine);
    mid->setChecked(f.midPoint);
    height->setChecked(f.heightSnap);
    layout->addWidget(split);
    layout->addWidget(mid);
    layout->addWidget(height);
    auto* grid = new QGridLayout;
    auto* angleSnap = new QCheckBox(QStringLiteral("Snap vinkel"), &d);
    auto* angle = numberField(&d, f.angle);
    auto* plus90 = new QToolButton(&d);
    plus90->setText(QStringLiteral("+90"));
    angleSnap->setChecked(f.angleSnap);
    grid->addWidget(angleSnap, 0, 0);
    grid->addWidget(angle, 0, 1);
    grid->addWidget(plus90, 0, 2);
    for (QWidget* w : {static_cast<QWidget*>(angleSnap), static_cast<QWidget*>(angle),
                       static_cast<QWidget*>(plus90)})
        w->setVisible(offered);
    auto* ortho = new QCheckBox(QStringLiteral("Ortogonal afstand"), &d);
    auto* distance = numberField(&d, f.orthoDistance);
    ortho->setChecked(f.orthoDistanceSnap);
    grid->addWidget(ortho, 1, 0);
    grid->addWidget(distance, 1, 1);
    layout->addLayout(grid);
    QObject::connect(plus90, &QToolButton::clicked, &d, [&] {
        addRightAngle(f, options);
        angle->setText(q(f.angle));
    });
    QPushButton* yes = yesNo(d, layout);
    QObject::connect(yes, &QPushButton::clicked, &d, [&] {
        f.splitLine = split->isChecked();
        f.midPoint = mid->isChecked();
        f.heightSnap = height->isChecked();
        f.angleSnap = angleSnap->isChecked();
        f.angle = s(angle);
        f.orthoDistanceSnap = ortho->isChecked();
        f.orthoDistance = s(distance);
        if (!storeSnapLine(f, options, state, m_editor.heightSnap)) {
            platform::ui().showError("Ulovligt input");
            return;
        }
        d.accept();
    });
    const PixelPoint pixel = m_editor.mousePixel;
    place(d, pixel);
    const ClickMarker marker(m_map, pixel);
    m_shown = &d;
    const bool accepted = d.exec() == QDialog::Accepted;
    m_shown = nullptr;
    state.angleTaken = accepted && offered && state.angleSnap;
    return accepted;
}

void installSnapDialogs(KuzEditor& editor, QWidget* window, QWidget* map) {
    // Owned by the window: it lives as long as the editor it serves.
    struct Holder : QObject {
        explicit Holder(QObject* parent) : QObject(parent) {}
        std::unique_ptr<QtSnapDialogs> dialogs;
    };
    auto* holder = new Holder(window);
    holder->dialogs = std::make_unique<QtSnapDialogs>(editor, window, map);
    editor.setSnapDialogs(holder->dialogs.get());
}

} // namespace zov::kuz::window
