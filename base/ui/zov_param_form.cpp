#include "base/ui/zov_param_form.h"

#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/file_win.h"
#include "base/ui/reg_combo_box.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace zov::base {

using platform::fromQString;
using platform::toQString;

namespace {

// The form's texts are written in UTF-8 here.
QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The three code-table fields share the history of every code-table field of the suite.
bool isCodeTableField(int entry) {
    return entry == 87 || entry == 160 || entry == 161;
}

// The fields with a folder button.
bool isFolderField(int entry) {
    return entry == 140 || entry == 228 || entry == 229 || entry == 230 || entry == 235;
}

// The folder grid keeps its proportions at every size: the "Data" column a third of the
// grid wide, each row a twelfth of its height.
class FolderGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTableWidget::resizeEvent(event);
        setColumnWidth(0, width() / 3);
        for (int row = 0; row < rowCount(); ++row)
            setRowHeight(row, height() / 12);
    }
};

} // namespace

TZOVParamForm::TZOVParamForm(ProjectParameters& parameters, QWidget* parent)
    : QDialog(parent), m_parameters(parameters) {
    setObjectName(QStringLiteral("TZOVParamForm"));
    setWindowTitle(QStringLiteral("ZOV Indstillinger"));
    m_chooseFolder = [](const QString& caption, const std::string& start) {
        return selectFolder(fromQString(caption), platform::pathFromText(start));
    };
    m_editFile = [](const std::string& path) { openTextFileForEditing(path); };
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages);
    storeCodeSystemType(m_parameters);
    buildPages();
    fill(loadProjectSettings(m_parameters));
    auto* row = new QHBoxLayout;
    addOkCancel(this, row, [this] {
        if (store())
            accept();
    });
    layout->addLayout(row);
    m_pages->setCurrentIndex(0);
    // Every page's tab stays in sight: no scroll arrows at the default size.
    m_pages->setMinimumWidth(m_pages->tabBar()->sizeHint().width() + 24);
}

void TZOVParamForm::buildPages() {
    std::vector<QFormLayout*> forms;
    for (const char* caption : projectSettingsPages()) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(utf8(caption));
        m_pages->addTab(page, utf8(caption));
        if (std::string_view(caption) == "Katalog områder") {
            buildFolderPage(page);
            forms.push_back(nullptr);
        } else if (std::string_view(caption) == "Teknik") {
            buildTechnicalPage(page);
            forms.push_back(nullptr);
        } else {
            forms.push_back(new QFormLayout(page));
        }
    }
    const auto& pages = projectSettingsPages();
    std::map<std::string, QFormLayout*> groups;
    for (const SettingControl& c : projectSettingsControls()) {
        const auto at = std::find_if(pages.begin(), pages.end(),
                                     [&](const char* p) { return std::string_view(p) == c.page; });
        QFormLayout* form = forms[static_cast<std::size_t>(at - pages.begin())];
        QWidget* page = m_pages->widget(static_cast<int>(at - pages.begin()));
        if (*c.group) {
            const std::string key = std::string(c.page) + "/" + c.group;
            auto& group = groups[key];
            if (!group) {
                auto* box = new QGroupBox(utf8(c.group), page);
                box->setObjectName(utf8(c.group));
                group = new QFormLayout(box);
                form->addRow(box);
            }
            form = group;
            page = form->parentWidget();
        }
        QWidget* w = nullptr;
        switch (c.kind) {
        case SettingKind::Choice: {
            auto* box = new QComboBox(page);
            for (const char* item : c.items)
                box->addItem(utf8(item));
            w = box;
            form->addRow(utf8(c.caption), w);
            break;
        }
        case SettingKind::Check:
            w = new QCheckBox(utf8(c.caption), page);
            form->addRow(w);
            break;
        default: {
            if (isCodeTableField(c.entry)) {
                auto* history = new TRegComboBox(page);
                history->setEditable(true);
                history->setMinimumContentsLength(24);
                history->setRegKey("\\Software\\zov\\hist\\kod");
                history->Loaded();
                history->setToolTip(QStringLiteral("Afslut indtastning med <ENTER>"));
                w = history;
            } else {
                w = new QLineEdit(page);
            }
            w->setObjectName(QLatin1String(c.name));
            auto* row = new QHBoxLayout;
            row->addWidget(w, 1);
            addFieldButtons(c, page, w, row);
            form->addRow(utf8(c.caption), row);
        }
        }
        w->setObjectName(QLatin1String(c.name));
        if (*c.hint)
            w->setToolTip(utf8(c.hint));
        m_controls.push_back(w);
        if (c.entry == 2 || c.entry == 114 || c.entry == 241)
            if (auto* box = qobject_cast<QComboBox*>(w))
                connect(box, &QComboBox::currentIndexChanged, this,
                        [this] { showCoordinateSystem(); });
        if (c.entry == 123) {
            // The header switches follow the listings' decimals.
            form = forms[static_cast<std::size_t>(at - pages.begin())];
            page = m_pages->widget(static_cast<int>(at - pages.begin()));
            m_printHeader = new QCheckBox(QStringLiteral("Udskriv hoved"), page);
            m_printHeader->setObjectName(QStringLiteral("CheckBox4"));
            m_firstPageOnly = new QCheckBox(QStringLiteral("Kun hoved på første side"), page);
            m_firstPageOnly->setObjectName(QStringLiteral("CheckBox5"));
            form->addRow(m_printHeader);
            form->addRow(m_firstPageOnly);
        }
    }
    // "Benyt ZOV Editor" disables the external editor's field.
    auto* useOwn = qobject_cast<QCheckBox*>(control("CheckBox8"));
    QWidget* external = control("Edit15");
    QWidget* browse = findChild<QPushButton*>("Edit15Browse");
    connect(useOwn, &QCheckBox::toggled, external, [external, browse](bool on) {
        external->setEnabled(!on);
        browse->setEnabled(!on);
    });
    // The geoid folder is stored at once, whether or not the form ends with OK.
    auto* geoid = qobject_cast<QLineEdit*>(control("Edit1"));
    connect(geoid, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_parameters.setValue(140, fromQString(t)); });
}

void TZOVParamForm::addFieldButtons(const SettingControl& c, QWidget* page, QWidget* field,
                                    QHBoxLayout* row) {
    const QString name = QLatin1String(c.name);
    const auto button = [&](const QString& text, const QString& suffix, const QString& hint) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(name + suffix);
        b->setToolTip(hint);
        row->addWidget(b);
        return b;
    };
    const char* key = c.name;
    if (isFolderField(c.entry)) {
        connect(
            button(QStringLiteral("..."), QStringLiteral("Folder"), QStringLiteral("Vælg mappe")),
            &QPushButton::clicked, this, [this, key] { chooseFolderOfField(key); });
    } else if (c.entry == 65) {
        QPushButton* b = button(QStringLiteral("..."), QStringLiteral("Browse"),
                                QStringLiteral("Redigeringsprogram"));
        connect(b, &QPushButton::clicked, this, [this] { chooseExternalEditor(); });
        // The button follows its field ("Benyt ZOV Editor" disables both).
        (void)field;
    } else if (isCodeTableField(c.entry)) {
        const QString title = c.entry == 87 ? QStringLiteral("Åbn standard kodefil")
                                            : QStringLiteral("Åbn DSFL kodefil");
        connect(button(QStringLiteral("Ny"), QStringLiteral("New"), title), &QPushButton::clicked,
                this, [this, key] { openCodeTable(key); });
        connect(button(QStringLiteral("Redigér"), QStringLiteral("Edit"),
                       QStringLiteral("Redigér kodetabellen")),
                &QPushButton::clicked, this, [this, key] { editCodeTable(key); });
        connect(qobject_cast<QComboBox*>(field), &QComboBox::editTextChanged, this,
                [this, field] { testCodeTableField(field); });
    }
}

// The file a code-table field names, qualified by the tables folder: black with its edit
// button while it exists, red and the button disabled while it does not; the full name
// as the hint.
void TZOVParamForm::testCodeTableField(QWidget* field) {
    auto* combo = qobject_cast<QComboBox*>(field);
    if (!combo)
        return;
    const TableFileField f = tableFileField(fromQString(combo->currentText()));
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Text, f.exists ? Qt::black : Qt::red);
    combo->setPalette(palette);
    if (combo->lineEdit())
        combo->lineEdit()->setPalette(palette);
    combo->setToolTip(f.qualified.empty() ? QStringLiteral("Afslut indtastning med <ENTER>")
                                          : toQString(f.qualified));
    if (auto* edit = findChild<QPushButton*>(field->objectName() + "Edit"))
        edit->setEnabled(f.exists);
}

void TZOVParamForm::openCodeTable(const char* name) {
    auto* combo = qobject_cast<QComboBox*>(control(name));
    if (!combo)
        return;
    platform::FileRequest request;
    request.caption = platform::utf8ToCp1252(
        std::string_view(name) == "stdKodeFil1" ? "Åbn standard kodefil" : "Åbn DSFL kodefil");
    request.folder = kindFolder(2).native();
    request.filter = "Kodetabeller|*.kod|Alle filer|*.*";
    request.defaultExtension = "kod";
    const auto chosen = platform::ui().selectFile(request);
    if (!chosen || chosen->empty())
        return;
    combo->setEditText(toQString(platform::pathToText(*chosen)));
}

void TZOVParamForm::editCodeTable(const char* name) {
    auto* combo = qobject_cast<QComboBox*>(control(name));
    if (!combo || !m_editFile)
        return;
    const TableFileField f = tableFileField(fromQString(combo->currentText()));
    if (f.exists)
        m_editFile(platform::pathFromText(f.qualified));
}

void TZOVParamForm::chooseFolderOfField(const char* name) {
    auto* edit = qobject_cast<QLineEdit*>(control(name));
    if (!edit || !m_chooseFolder)
        return;
    QString caption;
    for (const SettingControl& c : projectSettingsControls())
        if (std::string_view(c.name) == name)
            caption = utf8(c.caption);
    const std::string start = fromQString(edit->text().trimmed());
    const auto chosen =
        m_chooseFolder(caption, start.empty() ? settings().projectFolder.text() : start);
    if (!chosen)
        return;
    if (const auto refused = checkChosenFolder(*chosen)) {
        platform::ui().showError(*refused);
        return;
    }
    edit->setText(toQString(folderWithSeparator(platform::pathToText(*chosen))));
}

void TZOVParamForm::chooseExternalEditor() {
    auto* edit = qobject_cast<QLineEdit*>(control("Edit15"));
    if (!edit || !edit->isEnabled())
        return;
    platform::FileRequest request;
    request.caption = "Redigeringsprogram";
    request.folder = settings().programFolder.native();
    request.filter = "Programfiler|*|Alle filer|*";
    const auto chosen = platform::ui().selectFile(request);
    if (chosen && !chosen->empty())
        edit->setText(toQString(platform::pathToText(*chosen)));
}

void TZOVParamForm::chooseExtensionOfKind(int kind) {
    QTableWidgetItem* cell = m_folders->item(kind - 1, 2);
    TParExtension dialog(m_folders->item(kind - 1, 0)->text(), cell->text(), this);
    if (dialog.exec() == QDialog::Accepted)
        cell->setText(dialog.edit->text());
}

void TZOVParamForm::buildFolderPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    m_folders = new FolderGrid(19, 3, page);
    m_folders->setObjectName(QStringLiteral("Katalog"));
    m_folders->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Mappe"), QStringLiteral("Ext")});
    m_folders->verticalHeader()->setVisible(false);
    m_folders->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_folders->setMinimumSize(640, 420);
    connect(m_folders, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 1)
            chooseFolderOfKind(row + 1);
        else if (column == 2)
            chooseExtensionOfKind(row + 1);
    });
    layout->addWidget(m_folders);
    auto* extension = new QPushButton(QStringLiteral("&Ext"), page);
    extension->setObjectName(QStringLiteral("Button2"));
    connect(extension, &QPushButton::clicked, this,
            [this] { chooseExtensionOfKind(std::max(0, m_folders->currentRow()) + 1); });
    layout->addWidget(extension, 0, Qt::AlignLeft);
}

void TZOVParamForm::buildTechnicalPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* explorer = new QPushButton(QStringLiteral("Start fra stifinder..."), page);
    explorer->setToolTip(
        QStringLiteral("Klik for at installere ZOV i Windows Stifinder højreklik menu"));
    explorer->setEnabled(false); // there is no Explorer folder command on this system
    layout->addWidget(explorer);
    auto* screens = new QPushButton(QStringLiteral("Skærme"), page);
    screens->setObjectName(QStringLiteral("Button4"));
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    connect(screens, &QPushButton::clicked, memo, [memo] {
        memo->clear();
        const auto list = QGuiApplication::screens();
        memo->appendPlainText(QStringLiteral("Antal skærme: %1").arg(list.size()));
        // The monitor nearest to a 100 by 100 square at the mouse pointer.
        const QPoint mouse = QCursor::pos();
        const QRect square(mouse, QSize(100, 100));
        int nearest = 0;
        qint64 best = -1;
        for (int i = 0; i < list.size(); ++i) {
            const QRect overlap = list[i]->geometry().intersected(square);
            const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
            if (area > best) {
                best = area;
                nearest = i;
            }
        }
        const QRect whole = QGuiApplication::primaryScreen()
                                ? QGuiApplication::primaryScreen()->virtualGeometry()
                                : QRect();
        for (int i = 0; i < list.size(); ++i) {
            const QRect g = list[i]->geometry();
            memo->appendPlainText(QStringLiteral("Screen.Width: %1").arg(whole.width()));
            memo->appendPlainText(QStringLiteral("Monitor: %1").arg(i));
            memo->appendPlainText(QStringLiteral("Top: %1").arg(g.top()));
            memo->appendPlainText(QStringLiteral("Left: %1").arg(g.left()));
            memo->appendPlainText(QStringLiteral("Width: %1").arg(g.width()));
            memo->appendPlainText(QStringLiteral("Height: %1").arg(g.height()));
            memo->appendPlainText(QStringLiteral("MonitorFromRect(mdNearest): %1").arg(nearest));
            memo->appendPlainText(
                QStringLiteral("Mouse.CursorPos: %1 %2").arg(mouse.x()).arg(mouse.y()));
        }
    });
    layout->addWidget(screens);
    layout->addWidget(memo, 1);
}

QWidget* TZOVParamForm::control(const char* name) const {
    return findChild<QWidget*>(QLatin1String(name));
}

void TZOVParamForm::fill(const ProjectSettingsValues& v) {
    const auto& controls = projectSettingsControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QString value = toQString(v.controls[i]);
        QWidget* w = m_controls[i];
        if (auto* box = qobject_cast<QComboBox*>(w); box && box->isEditable()) {
            box->setEditText(value.trimmed());
            testCodeTableField(box);
        } else if (box) {
            const QString trimmed = value.trimmed();
            int at = box->findText(trimmed);
            if (at < 0 && controls[i].entry == 241)
                continue; // the hemisphere is taken only when it reads "n" or "s"
            if (at < 0 && !trimmed.isEmpty()) {
                // A value the list lacks is shown and kept, never replaced by an item.
                box->addItem(trimmed);
                at = box->count() - 1;
            }
            box->setCurrentIndex(at < 0 ? 0 : at);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(value == QLatin1String("1"));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(value);
        }
    }
    m_printHeader->setChecked(v.header.printHeader);
    m_firstPageOnly->setChecked(v.header.firstPageOnly);
    for (int kind = 1; kind <= 19; ++kind) {
        const FolderRow& row = v.folders[kind];
        auto* data = new QTableWidgetItem(toQString(row.data));
        data->setFlags(data->flags() & ~Qt::ItemIsEditable);
        m_folders->setItem(kind - 1, 0, data);
        m_folders->setItem(kind - 1, 1, new QTableWidgetItem(toQString(row.folder)));
        m_folders->setItem(kind - 1, 2, new QTableWidgetItem(toQString(row.extension)));
    }
    const bool external = !qobject_cast<QCheckBox*>(control("CheckBox8"))->isChecked();
    control("Edit15")->setEnabled(external);
    findChild<QPushButton*>("Edit15Browse")->setEnabled(external);
    showCoordinateSystem();
}

void TZOVParamForm::showCoordinateSystem() {
    auto* system = qobject_cast<QComboBox*>(control("ComboBox2"));
    if (!system)
        return;
    const QString s = system->currentText();
    const bool local = s == QLatin1String("LOK") || s == QLatin1String("LOKXY");
    const bool utm = s == QLatin1String("UTM");
    const bool ntm = s == QLatin1String("NTM");
    // The whole row: a text field stands in a row layout with its buttons, for which the
    // form has no label of the field itself, so hiding the field alone left its caption.
    const auto show = [this](const char* name, bool on) {
        QWidget* w = control(name);
        auto* page = w->parentWidget();
        auto* form = page ? qobject_cast<QFormLayout*>(page->layout()) : nullptr;
        for (int row = 0; form && row < form->rowCount(); ++row) {
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            if (field &&
                (field->widget() == w || (field->layout() && field->layout()->indexOf(w) >= 0))) {
                form->setRowVisible(row, on);
                return;
            }
        }
        w->setVisible(on);
    };
    show("Edit28", local);
    show("BMSpinEdit1", utm || ntm);
    show("ComboBox11", utm);
    control("BMSpinEdit1")
        ->setToolTip(utm ? QStringLiteral("UTM-Zone (1-60)")
                         : (ntm ? QStringLiteral("UTM-Zone (5-30)") : QStringLiteral("UTM-Zone")));
}

ProjectSettingsValues TZOVParamForm::values() const {
    ProjectSettingsValues v;
    for (QWidget* w : m_controls) {
        if (auto* box = qobject_cast<QComboBox*>(w))
            v.controls.push_back(fromQString(box->currentText()));
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            v.controls.push_back(check->isChecked() ? "1" : "0");
        else
            v.controls.push_back(fromQString(qobject_cast<QLineEdit*>(w)->text()));
    }
    v.header.printHeader = m_printHeader->isChecked();
    v.header.firstPageOnly = m_firstPageOnly->isChecked();
    for (int kind = 1; kind <= 19; ++kind) {
        v.folders[kind].data = fromQString(m_folders->item(kind - 1, 0)->text());
        v.folders[kind].folder = fromQString(m_folders->item(kind - 1, 1)->text().trimmed());
        v.folders[kind].extension = fromQString(m_folders->item(kind - 1, 2)->text().trimmed());
    }
    return v;
}

bool TZOVParamForm::store() {
    const ProjectSettingsValues v = values();
    if (const auto message = checkProjectSettings(v)) {
        platform::ui().showError(*message);
        return false;
    }
    // The three share one history: each is read again before its name goes on top, so
    // that the last one saved keeps the names the others saved.
    for (const char* name : {"stdKodeFil1", "dsflKodeFil1", "KuzKodeFil1"})
        if (auto* history = qobject_cast<TRegComboBox*>(control(name))) {
            history->Loaded();
            history->Save();
        }
    storeProjectSettings(v, m_parameters);
    applyProjectParameters(m_parameters);
    if (&m_parameters == &projectParameters())
        return writeProjectParameters() == WriteResult::Written;
    return true;
}

void TZOVParamForm::chooseFolderOfKind(int kind) {
    QTableWidgetItem* cell = m_folders->item(kind - 1, 1);
    std::string start = fromQString(cell->text());
    if (start.empty())
        start = fromQString(m_folders->item(0, 1)->text());
    if (start.empty())
        start = settings().projectFolder.text();
    const auto chosen = m_chooseFolder(m_folders->item(kind - 1, 0)->text(), start);
    if (!chosen)
        return;
    if (const auto refused = checkChosenFolder(*chosen)) {
        platform::ui().showError(*refused);
        return;
    }
    cell->setText(toQString(folderWithSeparator(platform::pathToText(*chosen))));
}

TParExtension::TParExtension(const QString& rowName, const QString& extension, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TParExtension"));
    setWindowTitle(QStringLiteral("Vælg extension (fil-type)"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(rowName, this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    edit = new QLineEdit(extension, this);
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->setMaxLength(40);
    edit->setToolTip(QStringLiteral("Benyt komma mellem flere extensions"));
    layout->addWidget(edit);
    auto* row = new QHBoxLayout;
    addOkCancel(this, row);
    layout->addLayout(row);
}

} // namespace zov::base
