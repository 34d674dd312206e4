#include "kuz/commands/edit/object_editors_qt.h"

#include "base/ui/decimal_field.h"
#include "base/ui/dialog_buttons.h"
#include "kuz/commands/edit/edit_commands.h"
#include "kuz/commands/info/info_text_commands.h"
#include "kuz/commands/port_texts_qt.h"
#include "kuz/commands/selection/selection_commands.h"
#include "kuz/model/model.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zov::kuz::window {

using namespace platform::literals;
using platform::fromQString;
using platform::toQString;

namespace {

// The code's description, hidden when the code is not in the table.
void showDescription(QLabel* label, const std::string& description) {
    label->setText(q(description));
    label->setVisible(!description.empty());
}

QPushButton* button(const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption);
    b->setToolTip(hint);
    return b;
}

} // namespace

// ---- "Info linier" ----

TpktInfoFrm::TpktInfoFrm(QWidget* parent, const QString& caption,
                         const std::vector<std::string>& lines, bool showKeep)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName("Memo1");
    QStringList text;
    for (const std::string& line : lines)
        text << q(line);
    m_memo->setPlainText(text.join('\n'));
    m_memo->setMinimumSize(420, 200);
    layout->addWidget(m_memo);
    m_keep = new QCheckBox(q("Gem eksisterende info"));
    m_keep->setVisible(showKeep);
    layout->addWidget(m_keep);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row, {}, base::OkDefault::No);
    layout->addLayout(row);
}

std::vector<std::string> TpktInfoFrm::lines() const {
    std::vector<std::string> out;
    for (const QString& line : m_memo->toPlainText().split('\n'))
        if (!line.trimmed().isEmpty())
            out.push_back(fromQString(line));
    return out;
}

bool TpktInfoFrm::keepExisting() const {
    return m_keep->isChecked();
}

// ---- "Punkt Info" ----

QLineEdit* TredPunkt::edit(const std::string& text, int maxLength) {
    auto* e = new QLineEdit(q(text));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    base::typedCommaBecomesPeriod(e);
    connect(e, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    // Enter moves on to the next control.
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    return e;
}

bool TredPunkt::checkField(QLineEdit* field) {
    if (const std::optional<std::string> message =
            checkCoordinateField(fromQString(field->text()))) {
        platform::ui().showError(*message);
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
        return false;
    }
    return true;
}

TredPunkt::TredPunkt(QWidget* parent, Model& model, const punkttype& buffer, int runningNumber,
                     int objectNumber, PointInfoSession* session)
    : QDialog(parent), m_model(model), m_session(session), m_buffer(buffer),
      m_form(fillPointForm(model, buffer, runningNumber, objectNumber)) {
    setWindowTitle(q("Punkt Info"));
    const std::vector<std::string> labels = recordLabels();
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    layout->addWidget(tabs);

    auto* pointPage = new QWidget;
    auto* form = new QFormLayout(pointPage);
    m_number = edit(m_form.number, 13);
    m_code = edit(m_form.code, 10);
    m_c1 = edit(m_form.coordinate1);
    m_c2 = edit(m_form.coordinate2);
    m_height = edit(m_form.height);
    m_number->setObjectName("Edit1");
    m_code->setObjectName("Edit2");
    m_c1->setObjectName("Edit3");
    m_c2->setObjectName("Edit4");
    m_height->setObjectName("Edit5");
    form->addRow(q(labels[0]), m_number);
    form->addRow(q(labels[1]), m_code);
    m_description = new QLabel;
    form->addRow(QString(), m_description);
    // The description follows the code as it is typed (SKEL to FIKS no longer says
    // "Skelpunkt").
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString& code) {
        showDescription(m_description, codeDescription(m_model, fromQString(code)));
    });
    form->addRow(q(labels[2]), m_c1);
    form->addRow(q(labels[3]), m_c2);
    form->addRow(q(labels[4]), m_height);
    m_selected = new QCheckBox(q("&Valgt"));
    m_selected->setToolTip(q("Udvælg/Fravælg"_cp));
    connect(m_selected, &QCheckBox::toggled, this, [this] { m_changed = true; });
    form->addRow(QString(), m_selected);
    tabs->addTab(pointPage, q("Punkt"));
    for (QLineEdit* field : {m_c1, m_c2, m_height})
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            m_changed = true;
            checkField(field);
        });

    auto* suppPage = new QWidget;
    auto* supp = new QFormLayout(suppPage);
    m_origin = edit(m_form.origin, 10);
    supp->addRow(q("Oprindelse"), m_origin);
    m_running = new QLineEdit;
    m_running->setObjectName("Edit7");
    m_running->setReadOnly(true);
    supp->addRow(q("Løbenr."_cp), m_running);
    m_object = new QLineEdit;
    m_object->setObjectName("Edit8");
    m_object->setReadOnly(true);
    supp->addRow(q("Objektnr."), m_object);
    m_block = new QLabel;
    supp->addRow(q("Bloknr."), m_block);
    m_rotation = edit(m_form.rotation);
    m_group = edit(m_form.group);
    supp->addRow(q("Rotation"), m_rotation);
    supp->addRow(q("Gruppe"), m_group);
    m_deleted = new QCheckBox(q("Slet"));
    m_deleted->setEnabled(false);
    supp->addRow(QString(), m_deleted);
    m_frame = new QLabel(q("Rammepunkt"));
    supp->addRow(QString(), m_frame);
    tabs->addTab(suppPage, q("Supp"));

    auto* infoPage = new QWidget;
    auto* infoLayout = new QVBoxLayout(infoPage);
    m_grid = new QTableWidget(0, 2);
    m_grid->setHorizontalHeaderLabels({q("Felt"), q("Værdi"_cp)});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    infoLayout->addWidget(m_grid);
    tabs->addTab(infoPage, q("Info"));

    auto* row = new QHBoxLayout;
    QPushButton* info = button(q("&Info"), q("Vis INFO-linier"));
    connect(info, &QPushButton::clicked, this, [this] {
        const std::string label = fromQString(q(recordLabels()[0]) + " : ").substr(0, 15);
        std::string caption = label + std::string(m_buffer.pktnr.view());
        if (caption.size() > 28)
            caption.resize(28);
        TpktInfoFrm dialog(this, q(caption), infoMemo(m_buffer.info), false);
        if (dialog.exec() == QDialog::Accepted) {
            m_changed = true;
            replaceInfoLines(m_model, m_buffer.info, dialog.lines());
            // The page "Info" shows the new lines; the fields keep what was typed.
            readFields();
            m_form.info = infoRows(m_buffer.info);
            fillFields();
            m_changed = true;
        }
    });
    QPushButton* db = button(q("&DB"), q("Vis DB-INFO"));
    db->setObjectName("Button1");
    connect(db, &QPushButton::clicked, this, [this] {
        if (!m_session) {
            platform::ui().showError(m_model.dbfLinked ? "Ugyldigt Databaselink"
                                                       : "Database er ikke åben"_cp);
            return;
        }
        // The code and origin as they stand in the fields.
        readFields();
        punkttype probe = m_buffer;
        applyPointForm(m_model, m_form, probe);
        m_session->buffer() = probe;
        m_session->showRecord();
    });
    QPushButton* previous = button(q("&<"), q("Forrige"));
    previous->setObjectName("Button6");
    QPushButton* next = button(q("&>"), q("Næste"_cp));
    next->setObjectName("Button7");
    connect(previous, &QPushButton::clicked, this, [this] { stepRecord(-1); });
    connect(next, &QPushButton::clicked, this, [this] { stepRecord(1); });
    for (QPushButton* b : {db, previous, next})
        b->setEnabled(m_session != nullptr);
    row->addWidget(info);
    row->addWidget(db);
    row->addWidget(previous);
    row->addWidget(next);
    base::addOkCancel(this, row);
    layout->addLayout(row);
    fillFields();
    m_changed = false;
}

void TredPunkt::readFields() {
    m_form.number = fromQString(m_number->text());
    m_form.code = fromQString(m_code->text());
    m_form.coordinate1 = fromQString(m_c1->text());
    m_form.coordinate2 = fromQString(m_c2->text());
    m_form.height = fromQString(m_height->text());
    m_form.origin = fromQString(m_origin->text());
    m_form.rotation = fromQString(m_rotation->text());
    m_form.group = fromQString(m_group->text());
    m_form.selected = m_selected->isChecked();
}

void TredPunkt::fillFields() {
    m_number->setText(q(m_form.number));
    m_code->setText(q(m_form.code));
    showDescription(m_description, m_form.description);
    m_c1->setText(q(m_form.coordinate1));
    m_c2->setText(q(m_form.coordinate2));
    m_height->setText(q(m_form.height));
    m_selected->setChecked(m_form.selected);
    m_origin->setText(q(m_form.origin));
    m_running->setText(q(m_form.runningNumber));
    m_object->setText(q(m_form.objectNumber));
    m_block->setText(QString::number(m_form.block));
    m_rotation->setText(q(m_form.rotation));
    m_group->setText(q(m_form.group));
    m_deleted->setChecked(m_form.deleted);
    m_frame->setVisible(m_buffer.plotramme);
    m_grid->setRowCount(static_cast<int>(m_form.info.size()));
    for (int r = 0; r < static_cast<int>(m_form.info.size()); ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(q(m_form.info[r].first)));
        m_grid->setItem(r, 1, new QTableWidgetItem(q(m_form.info[r].second)));
    }
}

void TredPunkt::stepRecord(int direction) {
    if (!m_session)
        return;
    if (m_changed) {
        for (QLineEdit* field : {m_c1, m_c2, m_height})
            if (!checkField(field))
                return;
        readFields();
        applyPointForm(m_model, m_form, m_buffer);
    }
    m_session->buffer() = m_buffer;
    const int stores = m_session->stores();
    // "Nej" on the last point leaves the fields as typed.
    if (!m_session->step(direction, m_changed) && m_session->stores() == stores)
        return;
    m_buffer = m_session->buffer();
    m_form =
        fillPointForm(m_model, m_buffer, m_session->runningNumber(), m_session->objectNumber());
    fillFields();
    m_changed = false;
}

void TredPunkt::accept() {
    for (QLineEdit* field : {m_c1, m_c2, m_height})
        if (!checkField(field))
            return;
    readFields();
    if (m_changed)
        applyPointForm(m_model, m_form, m_buffer);
    m_accepted = true;
    QDialog::accept();
}

std::optional<punkttype> TredPunkt::result() const {
    if (!m_accepted || !m_changed)
        return std::nullopt;
    return m_buffer;
}

// ---- "Rediger tekst" ----

QLineEdit* TredigerText::edit(const std::string& text) {
    auto* e = new QLineEdit(q(text));
    base::typedCommaBecomesPeriod(e);
    connect(e, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    return e;
}

TredigerText::TredigerText(QWidget* parent, Model& model, const txt_type& buffer)
    : QDialog(parent), m_model(model), m_buffer(buffer) {
    setWindowTitle(q("Rediger tekst"));
    const TextForm f = fillTextForm(model, buffer);
    const std::vector<std::string> labels = recordLabels();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_text = edit(f.text);
    m_text->setMinimumWidth(260);
    m_code = edit(f.code);
    m_code->setMaxLength(10);
    m_c1 = edit(f.coordinate1);
    m_c2 = edit(f.coordinate2);
    m_height = edit(f.height);
    m_size = edit(f.size);
    m_size->setToolTip(q("cm"));
    m_angle = new QSpinBox;
    m_angle->setRange(-360, 360);
    m_angle->setValue(f.angle);
    m_angle->setToolTip(q("Grader (180 = vandret)"));
    m_just = new QSpinBox;
    m_just->setRange(0, 15);
    m_just->setValue(f.justification);
    m_just->setToolTip(q("Just 15 = Hævede bogstaver"_cp));
    for (QSpinBox* spin : {m_angle, m_just})
        connect(spin, &QSpinBox::valueChanged, this, [this] { m_changed = true; });
    form->addRow(q("Tekst"), m_text);
    form->addRow(q(labels[1]), m_code);
    auto* description = new QLabel;
    showDescription(description, f.description);
    form->addRow(QString(), description);
    connect(m_code, &QLineEdit::textChanged, this, [this, description](const QString& code) {
        showDescription(description, codeDescription(m_model, fromQString(code)));
    });
    form->addRow(q(labels[2]), m_c1);
    form->addRow(q(labels[3]), m_c2);
    form->addRow(q(labels[4]), m_height);
    form->addRow(q("Vinkel"), m_angle);
    form->addRow(q("Størrelse"_cp), m_size);
    form->addRow(q("Justif."), m_just);
    m_selected = new QCheckBox(q("&Valgt"));
    m_selected->setChecked(f.selected);
    connect(m_selected, &QCheckBox::toggled, this, [this] { m_changed = true; });
    form->addRow(QString(), m_selected);
    for (QLineEdit* field : {m_c1, m_c2, m_height})
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            m_changed = true;
            if (const std::optional<std::string> message =
                    checkCoordinateField(fromQString(field->text()))) {
                platform::ui().showError(*message);
                QTimer::singleShot(0, field, [field] { field->setFocus(); });
            }
        });
    auto* row = new QHBoxLayout;
    QPushButton* info = button(q("&Info"), q("Vis INFO-linier"));
    connect(info, &QPushButton::clicked, this, [this] {
        TpktInfoFrm dialog(this, q("Tekst : " + m_buffer.txt), infoMemo(m_buffer.info), false);
        if (dialog.exec() == QDialog::Accepted) {
            m_changed = true;
            replaceInfoLines(m_model, m_buffer.info, dialog.lines());
        }
    });
    row->addWidget(info);
    base::addOkCancel(this, row);
    layout->addLayout(row);
}

void TredigerText::accept() {
    for (QLineEdit* field : {m_c1, m_c2, m_height})
        if (checkCoordinateField(fromQString(field->text())))
            return;
    TextForm f;
    f.text = fromQString(m_text->text());
    f.code = fromQString(m_code->text());
    f.coordinate1 = fromQString(m_c1->text());
    f.coordinate2 = fromQString(m_c2->text());
    f.height = fromQString(m_height->text());
    f.angle = m_angle->value();
    f.size = fromQString(m_size->text());
    f.justification = m_just->value();
    f.selected = m_selected->isChecked();
    if (m_changed)
        applyTextForm(m_model, f, m_buffer);
    m_accepted = true;
    QDialog::accept();
}

std::optional<txt_type> TredigerText::result() const {
    if (!m_accepted || !m_changed)
        return std::nullopt;
    return m_buffer;
}

// ---- the ports ----

namespace {

class QtEditPorts : public QObject, public ObjectEditorPort, public SelectionPort {
public:
    QtEditPorts(KuzEditor& editor, QWidget* parent)
        : QObject(parent), m_editor(editor), m_parent(parent) {}
    // No uninstall on destruction: the form's editor goes before the form's children.

    std::optional<punkttype> editPoint(const punkttype& buffer, int runningNumber,
                                       int objectNumber) override {
        TredPunkt dialog(m_parent, m_editor.model, buffer, runningNumber, objectNumber);
        dialog.exec();
        return dialog.result();
    }
    std::optional<txt_type> editText(const txt_type& buffer) override {
        TredigerText dialog(m_parent, m_editor.model, buffer);
        dialog.exec();
        return dialog.result();
    }
    std::optional<std::vector<std::string>> infoLines(std::string_view caption,
                                                      bool* keepExisting) override {
        TpktInfoFrm dialog(m_parent, q(caption), {}, keepExisting != nullptr);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        if (keepExisting)
            *keepExisting = dialog.keepExisting();
        return dialog.lines();
    }

    void showMethodWindow(SelectionFamilyState& state) override {
        const std::optional<int> chosen = platform::ui().choose(
            "Valg", {"Overlap", "Indenfor", "Helt indenfor"}, static_cast<int>(state.method));
        if (chosen)
            state.method = static_cast<WindowMethod>(*chosen);
    }
    std::optional<std::string> chooseGroup(const std::vector<std::string>& groups,
                                           std::string_view proposed,
                                           std::string_view countLabel) override {
        QDialog dialog(m_parent);
        dialog.setWindowTitle(q("Aktiv Gruppe"));
        auto* layout = new QVBoxLayout(&dialog);
        auto* combo = new QComboBox;
        combo->setEditable(true);
        for (const std::string& g : groups)
            combo->addItem(q(g));
        combo->setEditText(q(proposed));
        layout->addWidget(combo);
        layout->addWidget(new QLabel(q(countLabel)));
        auto* row = new QHBoxLayout;
        base::addOkCancel(&dialog, row);
        layout->addLayout(row);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return fromQString(combo->currentText());
    }
    std::optional<std::string> chooseCode(const std::vector<std::string>& items) override {
        QDialog dialog(m_parent);
        dialog.setWindowTitle(q("Kode"));
        auto* layout = new QVBoxLayout(&dialog);
        auto* list = new QListWidget;
        for (const std::string& item : items)
            list->addItem(q(item));
        if (!items.empty())
            list->setCurrentRow(0);
        layout->addWidget(list);
        auto* row = new QHBoxLayout;
        base::addOkCancel(&dialog, row);
        layout->addLayout(row);
        connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
        if (dialog.exec() != QDialog::Accepted || !list->currentItem())
            return std::nullopt;
        return fromQString(list->currentItem()->text());
    }

private:
    KuzEditor& m_editor;
    QWidget* m_parent;
};

} // namespace

void installEditPorts(KuzEditor& editor, QWidget* parent) {
    auto* ports = new QtEditPorts(editor, parent);
    editor.ports.install<ObjectEditorPort>(ports);
    editor.ports.install<SelectionPort>(ports);
}

} // namespace zov::kuz::window
