#include "kuz/commands/info/info_text_ports_qt.h"

#include "base/ui/decimal_field.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/reg_combo_box.h"
#include "kuz/commands/edit/object_editors_qt.h"
#include "kuz/commands/info/info_text_commands.h"
#include "kuz/commands/port_texts_qt.h"
#include "kuz/commands/selection/dbase_record_window_qt.h"
#include "kuz/model/model.h"
#include "kuz/selection/ui/code_table_dialogs.h"
#include "kuz/window/clipboard_keys_qt.h"
#include "kuz/window/editor.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace zov::kuz::window {

using namespace platform::literals;
using platform::fromQString;
using platform::toQString;

namespace {

class QtInfoTextPort : public QObject, public InfoTextPort {
public:
    explicit QtInfoTextPort(TKuzMainForm& form) : QObject(&form), m_form(form) {}
    // No uninstall on destruction: the form's editor goes before the form's children.

    bool showPointInfo(PointInfoSession& session) override {
        TredPunkt dialog(&m_form, m_form.editor().model, session.buffer(), session.runningNumber(),
                         session.objectNumber(), &session);
        if (session.pixel)
            placeBeside(dialog, *session.pixel);
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (const std::optional<punkttype> edited = dialog.result()) {
            session.buffer() = *edited;
            session.store();
        } else {
            session.buffer() = dialog.current();
            session.discard();
        }
        return ok;
    }

    void showPointRecord(DbaseRecordState& state) override {
        // A child of the open "Punkt Info", so that the modal dialog leaves it usable.
        QWidget* parent = QApplication::activeModalWidget();
        auto* window = new TdBaseNF(m_form.editor(), state, parent ? parent : &m_form);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->open();
        window->show();
        window->raise();
    }

    void markPoint(double xp, double yp, const std::string& number) override {
        MapWidget* map = m_form.map();
        if (!map || map->image().isNull())
            return;
        const PixelPoint p = m_form.editor().model.view.worldToScreen(xp, yp);
        {
            QPainter painter(&map->image());
            painter.setPen(QPen(Qt::red, 2));
            painter.drawRect(p.x - 5, p.y - 5, 10, 10);
        }
        map->setToolTip(q(number));
        map->update();
    }

    std::optional<std::vector<std::string>>
    typeInfoLines(const std::string& caption, const std::vector<std::string>& lines) override {
        TpktInfoFrm dialog(&m_form, q(caption), lines, false);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.lines();
    }

    void showNewText(const TextForm& form) override {
        if (!m_newText)
            m_newText = new TnyTekstFrm(m_form.editor(), &m_form);
        m_newText->fill(form);
        m_newText->adjustSize();
        const QRect frame = m_form.frameGeometry();
        m_newText->move(frame.center() - m_newText->rect().center());
        m_newText->show();
        m_newText->raise();
        m_newText->activateWindow();
    }

    bool askCodeInfoTable() override {
        selection::TedtCodeInfoF dialog(&m_form);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    // Bottom 30 pixels below the point, left 20 pixels right of it, kept on the screen
    // the point is on.
    void placeBeside(QWidget& dialog, PixelPoint pixel) {
        MapWidget* map = m_form.map();
        if (!map)
            return;
        dialog.adjustSize();
        const QPoint at = map->mapToGlobal(QPoint(pixel.x, pixel.y));
        const QScreen* screen = QGuiApplication::screenAt(at);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect room = screen->availableGeometry();
        const QSize size = dialog.frameGeometry().size();
        int left = at.x() + 20;
        const int top = std::max(room.top(), at.y() - size.height() + 30);
        if (left + size.width() > room.right())
            left = std::max(room.left(), room.right() - size.width());
        dialog.move(left, top);
    }

    TKuzMainForm& m_form;
    TnyTekstFrm* m_newText = nullptr;
};

} // namespace

TnyTekstFrm::TnyTekstFrm(KuzEditor& editor, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_editor(editor) {
    setObjectName("TnyTekstFrm");
    setWindowTitle(q("Ny tekst"));
    const std::vector<std::string> labels = recordLabels();
    auto* layout = new QVBoxLayout(this);
    text = new base::TRegComboBox;
    text->setObjectName("ComboBox1");
    text->setEditable(true);
    text->setRegKey("\\Software\\zov\\kuz\\newtext1");
    text->Loaded();
    text->setMinimumWidth(300);
    // Enter keeps the text in the history and moves on.
    connect(text->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        text->Save();
        focusNextChild();
    });
    // Leaving the box gives the template its text at once, so that the clicks of
    // "Udpeg placering" place the text as it now reads.
    connect(text->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        std::string typed = fromQString(text->currentText());
        while (!typed.empty() && typed.back() == ' ')
            typed.pop_back();
        m_editor.model.textTemplate.txt = typed;
    });
    // Ctrl+V and Ctrl+C paste and copy in the text while it has the focus.
    moveClipboardKeysWhileFocused(parent, text);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto field = [this](const char* name) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        base::typedCommaBecomesPeriod(e);
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        return e;
    };
    code = field("Edit2");
    code->setMaxLength(10);
    coordinate1 = field("Edit3");
    coordinate2 = field("Edit4");
    height = field("Edit5");
    size = field("Edit6");
    size->setToolTip(q("cm"));
    description = new QLabel;
    description->setObjectName("Label8");
    angle = new QSpinBox;
    angle->setObjectName("SpinEdit2");
    angle->setRange(0, 360);
    angle->setSingleStep(15);
    angle->setToolTip(q("Grader (180 = vandret)"));
    justification = new QSpinBox;
    justification->setObjectName("SpinEdit1");
    justification->setRange(0, 15);
    form->addRow(q(labels[1]), code);
    form->addRow(QString(), description);
    form->addRow(q(labels[2]), coordinate1);
    form->addRow(q(labels[3]), coordinate2);
    form->addRow(q(labels[4]), height);
    form->addRow(q("Vinkel"), angle);
    form->addRow(q("Størrelse"_cp), size);
    form->addRow(q("Justif."), justification);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* place = new QPushButton(q("&Placér"_cp));
    place->setObjectName("Button1");
    auto* close = new QPushButton(q("&Luk"));
    close->setObjectName("Button2");
    // Enter in a field moves on; it never places a text.
    place->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(place, &QPushButton::clicked, this, &TnyTekstFrm::placeClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(place);
    row->addWidget(close);
    layout->addLayout(row);
}

TnyTekstFrm::~TnyTekstFrm() {
    text->lineEdit()->disconnect(this);
}

void TnyTekstFrm::fill(const TextForm& form) {
    text->setEditText(q(form.text));
    code->setText(q(form.code));
    description->setText(q(form.description));
    description->setVisible(!form.description.empty());
    coordinate1->setText(q(form.coordinate1));
    coordinate2->setText(q(form.coordinate2));
    height->setText(q(form.height));
    angle->setValue(form.angle);
    size->setText(q(form.size));
    justification->setValue(form.justification);
}

TextForm TnyTekstFrm::form() const {
    TextForm f;
    f.text = fromQString(text->currentText());
    f.code = fromQString(code->text());
    f.coordinate1 = fromQString(coordinate1->text());
    f.coordinate2 = fromQString(coordinate2->text());
    f.height = fromQString(height->text());
    f.angle = angle->value();
    f.size = fromQString(size->text());
    f.justification = justification->value();
    return f;
}

void TnyTekstFrm::placeClick() {
    text->Save();
    placeNewText(m_editor, form());
}

void installInfoTextPorts(TKuzMainForm& form) {
    form.editor().ports.install<InfoTextPort>(new QtInfoTextPort(form));
}

} // namespace zov::kuz::window
