#include "kuz/selection/ui/kuz_param_form.h"

#include "base/core/code_table.h"
#include "base/core/colour_tables.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/project_settings_values.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/ui/code_grid.h"
#include "base/ui/colour_table_editor.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/file_win.h"
#include "base/ui/font_table_editor.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/windows_colour.h"
#include "kuz/model/startup_files.h"
#include "kuz/selection/ui/form_text.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <map>

namespace zov::kuz::selection {

using base::checkChosenFolder;
using base::folderWithSeparator;
using base::TableFileField;
using base::tableFileField;

namespace {

using K = EditorSettingKind;
using namespace platform::literals;

using form_text::utf8;

// The table fields: their control, history key and open dialog. The code tables share
// the history of every code-table field of the suite.
struct TableField {
    const char* name;
    const char* historyKey;
    const char* openTitle; // UTF-8; nullptr: no open button
    bool newButton;
};
constexpr TableField tableFields[] = {
    {"KUZkodefil1", "\\Software\\zov\\hist\\kod", "Åbn kodetabel", true},
    {"KUZFarveTabel1", "\\Software\\zov\\hist\\col", "Åbn Farvetabel", false},
    {"SkriftType1", "\\Software\\zov\\hist\\fnt", nullptr, false},
    {"RegComboBox1", "\\Software\\zov\\hist\\kod", "Åbn materiale-/kodetabel", false},
};

const TableField* tableFieldOf(const QString& name) {
    for (const TableField& f : tableFields)
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

bool isFolderField(const EditorSettingControl& c) {
    return c.projectEntry && (c.entry == 238 || c.entry == 239 || c.entry == 248);
}

QString textOf(const QWidget* w) {
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    return {};
}

void setTextOf(QWidget* w, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
}

// A picture of a list file: a missing one keeps its place as an empty square, so the
// symbol numbers of the code table still meet their pictures.
QImage listedPicture(const QString& file) {
    QImage picture = TKUZParamForm::symbolPicture(file, false);
    if (picture.isNull()) {
        picture =
            QImage(TKUZParamForm::symbolSize, TKUZParamForm::symbolSize, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
    }
    return picture;
}

} // namespace

bool tableFileExists(const std::string& name) {
    return tableFileField(name).exists;
}

// ---- SymbolPictureBox -----------------------------------------------------------------

SymbolPictureBox::SymbolPictureBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox1"));
    setMinimumHeight(TKUZParamForm::symbolSize);
}

void SymbolPictureBox::setPictures(const QList<QImage>& pictures) {
    m_pictures = pictures;
    updateGeometry();
    resize(sizeHint());
    update();
}

int SymbolPictureBox::pictureAt(int x) const {
    const int index = x / TKUZParamForm::symbolSize;
    return x >= 0 && index < m_pictures.size() ? index : -1;
}

QSize SymbolPictureBox::sizeHint() const {
    return {std::max<int>(1, static_cast<int>(m_pictures.size())) * TKUZParamForm::symbolSize,
            TKUZParamForm::symbolSize};
}

void SymbolPictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < m_pictures.size(); ++i)
        painter.drawImage(i * TKUZParamForm::symbolSize, 0, m_pictures[i]);
}

void SymbolPictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const int index = pictureAt(event->position().toPoint().x());
    if (index >= 0)
        emit released(index);
}

// ---- TKUZParamForm --------------------------------------------------------------------

QImage TKUZParamForm::symbolPicture(const QString& file, bool inset) {
    const QImage read(file);
    if (read.isNull())
        return {};
    QImage out(symbolSize, symbolSize, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    const int side = inset ? symbolSize - 1 : symbolSize;
    painter.drawImage(QRect(0, 0, side, side), read.convertToFormat(QImage::Format_ARGB32));
    return out;
}

TKUZParamForm::TKUZParamForm(QWidget* parent, EditorSettingsActions actions,
                             EditorRunSwitches switches)
    : QDialog(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("TKUZParamForm"));
    setWindowTitle(QStringLiteral("KUZ Indstillinger"));
    askToSaveChangedCodeTable();
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    std::map<std::string, QFormLayout*> forms;
    for (const char* caption : editorSettingsPages()) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(utf8(caption));
        auto* pageLayout = new QVBoxLayout(page);
        auto* form = new QFormLayout;
        pageLayout->addLayout(form);
        pageLayout->addStretch(1);
        forms[caption] = form;
        m_pages->addTab(page, utf8(caption));
    }
    std::map<std::string, QFormLayout*> groups;
    for (const EditorSettingControl& c : editorSettingsControls()) {
        QFormLayout* form = forms[c.page];
        QWidget* owner = form->parentWidget();
        if (*c.group) {
            const std::string key = std::string(c.page) + "/" + c.group;
            if (!groups.count(key)) {
                auto* box = new QGroupBox(utf8(c.group), owner);
                groups[key] = new QFormLayout(box);
                form->addRow(box);
            }
            form = groups[key];
            owner = form->parentWidget();
        }
        QWidget* w = nullptr;
        switch (c.kind) {
        case K::Check:
        case K::YesNo: {
            auto* box = new QCheckBox(utf8(c.caption), owner);
            form->addRow(box);
            w = box;
            break;
        }
        case K::Spin: {
            auto* spin = new QSpinBox(owner);
            spin->setRange(0, 100);
            auto* row = new QHBoxLayout;
            row->addWidget(spin, 1);
            // Colour indexes show their colour beside them (not the snap distance).
            if (c.entry != 21) {
                auto* sample = new QFrame(owner);
                sample->setFixedSize(22, 22);
                sample->setAutoFillBackground(true);
                const auto paint = [sample](int index) {
                    QPalette palette = sample->palette();
                    palette.setColor(QPalette::Window, base::toQColor(base::indexToColor(
                                                           base::mapColorIndex(index))));
                    sample->setPalette(palette);
                };
                connect(spin, &QSpinBox::valueChanged, sample, paint);
                paint(0);
                row->addWidget(sample);
            } else {
                spin->setToolTip(QStringLiteral("Snap afstand i pixels"));
            }
            form->addRow(utf8(c.caption), row);
            w = spin;
            break;
        }
        case K::Choice: {
            auto* box = new QGroupBox(utf8(c.caption), owner);
            auto* row = new QHBoxLayout(box);
            auto* group = new QButtonGroup(box);
            for (std::size_t i = 0; i < c.items.size(); ++i) {
                auto* radio = new QRadioButton(utf8(c.items[i]), box);
                group->addButton(radio, static_cast<int>(i));
                row->addWidget(radio);
            }
            form->addRow(box);
            w = box;
            break;
        }
        case K::Spacing: {
            auto* combo = new QComboBox(owner);
            combo->setEditable(true);
            for (const char* item : c.items)
                combo->addItem(utf8(item));
            form->addRow(utf8(c.caption), combo);
            w = combo;
            break;
        }
        case K::Integer:
        case K::Real:
        case K::Text: {
            auto* row = new QHBoxLayout;
            if (tableFieldOf(QLatin1String(c.name))) {
                auto* combo = new base::TRegComboBox(owner);
                combo->setEditable(true);
                combo->setMinimumContentsLength(28);
                w = combo;
            } else {
                auto* edit = new QLineEdit(owner);
                if (c.entry == 18 && !c.projectEntry)
                    edit->setMaxLength(10);
                w = edit;
            }
            row->addWidget(w, 1);
            w->setObjectName(QString::fromLatin1(c.name));
            addTableButtons(c, owner, w, row);
            form->addRow(utf8(c.caption), row);
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        m_controls.push_back(w);
        addPageExtras(c, owner, form);
    }
    layout->addWidget(m_pages);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row);
    layout->addLayout(row);
    fill(loadEditorSettings(base::editorSettings(), base::projectParameters()));
    m_codePriority->setChecked(switches.codePriority);
    m_arrowDouble->setChecked(switches.arrowDouble);
    m_arrowLength->setChecked(switches.arrowLength);
    m_tablesChanged = false;
    if (!tableFileField(platform::fromQString(fieldText("KUZkodefil1"))).exists)
        platform::ui().showError("Kodetabel eksisterer ikke !");
    m_pages->setCurrentIndex(0);
    // Wide enough for all ten page tabs.
    resize(std::max(sizeHint().width(), m_pages->tabBar()->sizeHint().width() + 40), 480);
}

void TKUZParamForm::askToSaveChangedCodeTable() {
    if (!base::codeTable().codeTableChanged)
        return;
    if (platform::ui().accept("Kodetabel ændret - Skal den gemmes"_cp))
        base::saveCodeTable(base::trimBlanks(base::projectParameters().value(161)));
}

void TKUZParamForm::addTableButtons(const EditorSettingControl& c, QWidget* owner, QWidget* field,
                                    QLayout* row) {
    const auto button = [&](const QString& text, const QString& name, const QString& hint) {
        auto* b = new QPushButton(text, owner);
        b->setObjectName(name);
        b->setToolTip(hint);
        row->addWidget(b);
        return b;
    };
    if (isFolderField(c)) {
        const char* name = c.name;
        connect(button(QStringLiteral("..."), QString::fromLatin1(name) + "Folder",
                       QStringLiteral("Vælg mappe")),
                &QPushButton::clicked, this, [this, name] { chooseFolder(name); });
        return;
    }
    const TableField* table = tableFieldOf(field->objectName());
    if (!table)
        return;
    auto* combo = static_cast<base::TRegComboBox*>(field);
    combo->setRegKey(table->historyKey);
    combo->Loaded();
    const char* name = table->name;
    if (table->openTitle)
        connect(button(QStringLiteral("Åbn..."), QString::fromLatin1(name) + "Open",
                       utf8(table->openTitle)),
                &QPushButton::clicked, this, [this, name] { openTable(name); });
    QPushButton* edit = button(QStringLiteral("Redigér"), QString::fromLatin1(name) + "Edit",
                               QStringLiteral("Redigér tabellen"));
    connect(edit, &QPushButton::clicked, this, [this, name] { editTable(name); });
    m_editButtons.push_back(edit);
    if (table->newButton)
        connect(button(QStringLiteral("Ny"), QString::fromLatin1(name) + "New",
                       QStringLiteral("Ny kodetabel")),
                &QPushButton::clicked, this, [this] { newCodeTable(); });
    connect(combo, &QComboBox::editTextChanged, this, [this, field] { testTableField(field); });
    if (c.entry == 127) {
        connect(combo, &QComboBox::textActivated, this, [this] { colourOrFontTableChanged(); });
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                [this] { colourOrFontTableChanged(); });
    }
}

// The controls of a page that hold no entry, placed after the control they follow.
void TKUZParamForm::addPageExtras(const EditorSettingControl& c, QWidget* owner,
                                  QFormLayout* form) {
    const auto button = [&](const QString& text, const char* name, const QString& hint) {
        auto* b = new QPushButton(text, owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        return b;
    };
    if (c.projectEntry && c.entry == 127) {
        // "Skrifttype-tabel": its history and its edit button only.
        auto* row = new QHBoxLayout;
        auto* combo = new base::TRegComboBox(owner);
        combo->setObjectName(QStringLiteral("SkriftType1"));
        combo->setEditable(true);
        combo->setMinimumContentsLength(28);
        combo->setRegKey(tableFields[2].historyKey);
        combo->Loaded();
        row->addWidget(combo, 1);
        QPushButton* edit = button(QStringLiteral("Redigér"), "SkriftType1Edit",
                                   QStringLiteral("Redigér skrift-typer"));
        connect(edit, &QPushButton::clicked, this, [this] { editTable("SkriftType1"); });
        row->addWidget(edit);
        connect(combo, &QComboBox::textActivated, this, [this] { colourOrFontTableChanged(); });
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                [this] { colourOrFontTableChanged(); });
        m_fontTable = combo;
        form->addRow(QStringLiteral("Skrifttype-tabel"), row);
    } else if (!c.projectEntry && c.entry == 41) {
        QPushButton* reset = button(QStringLiteral("Reset menu'er"), "BitBtn5",
                                    QStringLiteral("Gendan placering af menu'er"));
        connect(reset, &QPushButton::clicked, this, [this] {
            if (m_actions.resetMenus)
                m_actions.resetMenus();
        });
        form->addRow(reset);
    } else if (!c.projectEntry && c.entry == 3) {
        m_codePriority = new QCheckBox(QStringLiteral("Vis data kodeprioriteret"), owner);
        m_codePriority->setObjectName(QStringLiteral("CheckBox16"));
        form->addRow(m_codePriority);
    } else if (!c.projectEntry && c.entry == 55) {
        m_arrowDouble = new QCheckBox(QStringLiteral("Dobbelt"), owner);
        m_arrowDouble->setObjectName(QStringLiteral("CheckBox19"));
        m_arrowLength = new QCheckBox(QStringLiteral("Længde"), owner);
        m_arrowLength->setObjectName(QStringLiteral("CheckBox20"));
        auto* row = new QHBoxLayout;
        row->addWidget(m_arrowDouble);
        row->addWidget(m_arrowLength);
        row->addStretch(1);
        form->addRow(row);
    } else if (!c.projectEntry && c.entry == 52) {
        auto* buttons = new QHBoxLayout;
        const auto add = [&](const QString& text, const char* name, auto slot) {
            QPushButton* b = button(text, name, QString());
            connect(b, &QPushButton::clicked, this, slot);
            buttons->addWidget(b);
        };
        add(QStringLiteral("&Hent"), "BitBtn1", [this] { addSymbolPictures(); });
        add(QStringLiteral("Hent Liste"), "BitBtn2", [this] { loadSymbolList(); });
        add(QStringLiteral("Gem Liste"), "BitBtn3", [this] { saveSymbolList(); });
        add(QStringLiteral("&Slet alle"), "BitBtn4", [this] { clearSymbolList(); });
        buttons->addStretch(1);
        form->addRow(buttons);
        auto* scroll = new QScrollArea(owner);
        scroll->setObjectName(QStringLiteral("ScrollBox1"));
        m_symbolBox = new SymbolPictureBox(scroll);
        scroll->setWidget(m_symbolBox);
        scroll->setFixedHeight(symbolSize + 24);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(m_symbolBox, &SymbolPictureBox::released, this,
                [this](int index) { showSymbolPicture(index); });
        form->addRow(scroll);
        m_symbolFolder = new QLabel(owner);
        m_symbolFolder->setObjectName(QStringLiteral("Label13"));
        m_symbolFile = new QLabel(owner);
        m_symbolFile->setObjectName(QStringLiteral("Label14"));
        form->addRow(m_symbolFolder);
        form->addRow(m_symbolFile);
    } else if (c.projectEntry && c.entry == 248) {
        auto* row = new QHBoxLayout;
        QPushButton* files = button(QStringLiteral("DTM-fil adm."), "Button3",
                                    QStringLiteral("Opret/opdatér DTM.PAR"));
        QPushButton* show = button(QStringLiteral("Vis"), "Button4",
                                   QStringLiteral("Vis placering af DTM-filer i mappe."));
        connect(files, &QPushButton::clicked, this, [this] {
            if (const auto folder = dtmFolder(); folder && m_actions.dtmFiles)
                m_actions.dtmFiles(*folder);
        });
        connect(show, &QPushButton::clicked, this, [this] {
            if (const auto folder = dtmFolder(); folder && m_actions.showDtmTiles)
                m_actions.showDtmTiles(*folder);
        });
        row->addWidget(files);
        row->addWidget(show);
        row->addStretch(1);
        form->addRow(row);
    }
}

void TKUZParamForm::fill(const EditorSettingValues& values) {
    const auto& controls = editorSettingsControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = m_controls[i];
        const QString v = platform::toQString(values[i]);
        switch (controls[i].kind) {
        case K::Check:
        case K::YesNo:
            static_cast<QCheckBox*>(w)->setChecked(v == "1");
            break;
        case K::Spin:
            static_cast<QSpinBox*>(w)->setValue(v.toInt());
            break;
        case K::Choice:
            if (auto* b = w->findChild<QButtonGroup*>()->button(v.toInt()))
                b->setChecked(true);
            break;
        case K::Spacing: {
            auto* combo = static_cast<QComboBox*>(w);
            const auto spacing = platform::parseRealText(values[i]);
            const int item = spacing ? spacingItem(*spacing) : -1;
            if (item >= 0)
                combo->setCurrentIndex(item);
            else
                combo->setEditText(v);
            break;
        }
        case K::Integer:
        case K::Real:
        case K::Text:
            setTextOf(w, v);
            if (tableFieldOf(w->objectName()))
                testTableField(w);
            break;
        }
    }
    // The symbol pictures of the list file the settings name.
    const std::string list = platform::fromQString(fieldText("Edit7").trimmed());
    if (!list.empty()) {
        const std::string path = startupFilePath(list, 2, base::settings().projectFolder);
        if (platform::fileExists(path))
            if (const auto names = readSymbolList(path)) {
                m_symbolNames = *names;
                for (const std::string& name : m_symbolNames) {
                    m_symbolFiles.push_back(symbolPicturePath(name, path));
                    m_symbolPictures.push_back(
                        listedPicture(QString::fromStdString(m_symbolFiles.back())));
                }
            }
    }
    m_symbolBox->setPictures(m_symbolPictures);
}

QString TKUZParamForm::fieldText(const char* name) const {
    if (QLatin1String(name) == QLatin1String("SkriftType1"))
        return m_fontTable->currentText();
    return textOf(control(name));
}

void TKUZParamForm::setFieldText(const char* name, const QString& text) {
    QWidget* w = QLatin1String(name) == QLatin1String("SkriftType1") ? m_fontTable : control(name);
    setTextOf(w, text);
}

// The file a table field names: black with its edit button while it exists, red and
// the button disabled while it does not; its full name as the hint.
void TKUZParamForm::testTableField(QWidget* field) {
    const TableFileField f = tableFileField(platform::fromQString(textOf(field)));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, f.exists ? Qt::black : Qt::red);
    field->setPalette(palette);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        combo->lineEdit()->setPalette(palette);
    field->setToolTip(platform::toQString(f.qualified));
    const QString editName = field->objectName() + "Edit";
    for (QPushButton* b : m_editButtons)
        if (b->objectName() == editName)
            b->setEnabled(f.exists);
}

// The colour table named in its field is the colour table from now on, when it exists.
void TKUZParamForm::colourOrFontTableChanged() {
    const TableFileField f = tableFileField(platform::fromQString(fieldText("KUZFarveTabel1")));
    if (f.exists)
        base::readColorTable(platform::pathFromText(f.qualified));
}

std::vector<std::string> TKUZParamForm::chooseFiles(const platform::FileRequest& request,
                                                    bool several) {
    if (m_actions.chooseFiles)
        return m_actions.chooseFiles(request, several);
    const auto file = platform::ui().selectFile(request);
    if (!file || file->empty())
        return {};
    return {*file};
}

void TKUZParamForm::openTable(const char* name) {
    const TableField* table = tableFieldOf(QLatin1String(name));
    if (!table || !table->openTitle)
        return;
    platform::FileRequest request;
    request.caption = platform::utf8ToCp1252(table->openTitle);
    request.folder = base::kindFolder(2).native();
    request.filter = base::kindFilter(2);
    const auto files = chooseFiles(request, false);
    if (files.empty())
        return;
    setFieldText(name, platform::toQString(platform::pathToText(files.front())));
    if (QLatin1String(name) == QLatin1String("KUZFarveTabel1")) {
        base::readColorTable(files.front());
        m_tablesChanged = true;
    } else if (QLatin1String(name) == QLatin1String("KUZkodefil1")) {
        m_tablesChanged = true;
    }
}

void TKUZParamForm::editTable(const char* name) {
    const TableFileField f = tableFileField(platform::fromQString(fieldText(name)));
    const QLatin1String which(name);
    if (which == QLatin1String("KUZFarveTabel1")) {
        if (!f.exists)
            return;
        base::TedtcolF editor(this);
        editor.setWindowTitle(QStringLiteral("Redigér farver"));
        editor.edt = true;
        editor.setTableFile(platform::pathFromText(f.qualified));
        editor.exec();
        m_tablesChanged = true;
        return;
    }
    if (which == QLatin1String("SkriftType1")) {
        const std::string path =
            platform::pathFromText(f.qualified.empty() ? std::string() : f.qualified);
        base::TedtFntF editor(this);
        editor.loadFontTable();
        if (editor.exec() == QDialog::Accepted) {
            editor.storeFontTable();
            if (!path.empty() && !base::writeFontTable(path))
                base::showCannotSave(path);
        }
        if (!path.empty() && platform::fileExists(path))
            base::readFontTable(path);
        m_tablesChanged = true;
        colourOrFontTableChanged();
        return;
    }
    if (!f.exists)
        return;
    if (m_actions.editFile)
        m_actions.editFile(platform::pathFromText(f.qualified));
    if (which == QLatin1String("KUZkodefil1"))
        m_tablesChanged = true;
}

void TKUZParamForm::newCodeTable() {
    const auto name = selection::newCodeTable(m_actions.usedCodes);
    if (!name)
        return;
    setFieldText("KUZkodefil1", platform::toQString(*name));
    m_tablesChanged = true;
}

void TKUZParamForm::addSymbolPictures() {
    platform::FileRequest request;
    request.caption = "Hent billeder";
    request.folder = base::kindFolder(17).native();
    request.filter = "Billeder|*.bmp;*.png;*.gif;*.jpg;*.jpeg;*.tif;*.tiff|Alle filer|*.*";
    for (const std::string& file : chooseFiles(request, true)) {
        const QImage picture = symbolPicture(QString::fromStdString(file), true);
        if (picture.isNull()) {
            platform::ui().showError("Fejl i fil:\r\n" + platform::pathToText(file));
            continue;
        }
        m_symbolNames.push_back(platform::pathToText(file));
        m_symbolFiles.push_back(file);
        m_symbolPictures.push_back(picture);
    }
    m_symbolBox->setPictures(m_symbolPictures);
}

void TKUZParamForm::loadSymbolList() {
    platform::FileRequest request;
    request.caption = "Hent Liste: ";
    request.folder = base::kindFolder(2).native();
    request.filter = "Lister|*.lst;*.txt|Alle filer|*.*";
    const auto files = chooseFiles(request, false);
    if (files.empty())
        return;
    const auto names = readSymbolList(files.front());
    if (!names)
        return;
    m_symbolNames = *names;
    m_symbolFiles.clear();
    m_symbolPictures.clear();
    for (const std::string& name : m_symbolNames) {
        m_symbolFiles.push_back(symbolPicturePath(name, files.front()));
        m_symbolPictures.push_back(listedPicture(QString::fromStdString(m_symbolFiles.back())));
    }
    m_symbolBox->setPictures(m_symbolPictures);
    setFieldText("Edit7", platform::toQString(platform::pathToText(files.front())));
}

void TKUZParamForm::saveSymbolList() {
    if (m_symbolNames.empty()) {
        platform::ui().showError("Listen er tom");
        return;
    }
    platform::FileRequest request;
    request.caption = "Gem Liste: ";
    request.folder = base::kindFolder(2).native();
    request.filter = "Lister|*.lst;*.txt|Alle filer|*.*";
    request.defaultExtension = "lst";
    request.save = true;
    const auto file = platform::ui().selectFile(request);
    if (!file || file->empty())
        return;
    if (writeSymbolList(*file, m_symbolNames))
        setFieldText("Edit7", platform::toQString(platform::pathToText(*file)));
}

void TKUZParamForm::setSymbolList(const std::vector<std::string>& names,
                                  const std::vector<std::string>& files) {
    if (names.size() != files.size())
        return;
    m_symbolNames = names;
    m_symbolFiles = files;
    m_symbolPictures.clear();
    for (const std::string& file : m_symbolFiles)
        m_symbolPictures.push_back(listedPicture(QString::fromStdString(file)));
    m_symbolBox->setPictures(m_symbolPictures);
}

void TKUZParamForm::clearSymbolList() {
    m_symbolNames.clear();
    m_symbolFiles.clear();
    m_symbolPictures.clear();
    m_symbolBox->setPictures(m_symbolPictures);
    setFieldText("Edit7", QString());
}

void TKUZParamForm::showSymbolPicture(int index) {
    if (index < 0 || index >= static_cast<int>(m_symbolNames.size()))
        return;
    const QFileInfo info(QString::fromStdString(m_symbolFiles[static_cast<std::size_t>(index)]));
    m_symbolFolder->setText(info.path());
    m_symbolFile->setText(QStringLiteral("Nr.: %1, Fil: %2").arg(index).arg(info.fileName()));
}

// The folder of "Mappe for DTM-filer" (a blank field: the project folder, where the
// terrain commands look); a file, a missing folder or one without rights is refused.
std::optional<platform::SystemPath> TKUZParamForm::dtmFolder() const {
    const std::string text = platform::fromQString(fieldText("Edit4").trimmed());
    const platform::SystemPath folder =
        text.empty() ? base::settings().projectFolder : platform::SystemPath::fromText(text);
    if (const auto refused = checkChosenFolder(folder.native())) {
        platform::ui().showError(*refused);
        return std::nullopt;
    }
    return folder;
}

void TKUZParamForm::chooseFolder(const char* name) {
    if (!m_actions.chooseFolder)
        return;
    const QLatin1String which(name);
    const QString caption = which == QLatin1String("Edit11")   ? "Mappe for billeder/teksturer"
                            : which == QLatin1String("Edit12") ? "Mappe for 3D-symboler"
                                                               : "Mappe for DTM-filer";
    std::string start = platform::pathFromText(platform::fromQString(fieldText(name).trimmed()));
    std::error_code ec;
    if (start.empty() || !std::filesystem::is_directory(start, ec))
        start = base::settings().projectFolder.native();
    const auto chosen = m_actions.chooseFolder(caption, start);
    if (!chosen)
        return;
    // A file, a missing folder or one without rights is refused; the name keeps its
    // letter case.
    if (const auto refused = checkChosenFolder(*chosen)) {
        platform::ui().showError(*refused);
        return;
    }
    setFieldText(name, platform::toQString(folderWithSeparator(platform::pathToText(*chosen))));
}

EditorSettingValues TKUZParamForm::values() const {
    EditorSettingValues out;
    const auto& controls = editorSettingsControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = m_controls[i];
        switch (controls[i].kind) {
        case K::Check:
        case K::YesNo:
            out.push_back(static_cast<QCheckBox*>(w)->isChecked() ? "1" : "0");
            break;
        case K::Spin:
            out.push_back(std::to_string(static_cast<QSpinBox*>(w)->value()));
            break;
        case K::Choice:
            out.push_back(std::to_string(w->findChild<QButtonGroup*>()->checkedId()));
            break;
        case K::Spacing:
            out.push_back(platform::fromQString(static_cast<QComboBox*>(w)->currentText()));
            break;
        case K::Integer:
        case K::Real:
        case K::Text:
            out.push_back(platform::fromQString(textOf(w)));
            break;
        }
    }
    return out;
}

EditorRunSwitches TKUZParamForm::runSwitches() const {
    return {m_codePriority->isChecked(), m_arrowDouble->isChecked(), m_arrowLength->isChecked()};
}

QWidget* TKUZParamForm::control(const char* name) const {
    for (QWidget* w : m_controls)
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

void TKUZParamForm::accept() {
    const EditorSettingValues typed = values();
    if (const auto error = checkEditorSettings(typed)) {
        platform::ui().showError(*error);
        return;
    }
    for (const TableField& f : tableFields) {
        auto* combo = f.name == std::string_view("SkriftType1")
                          ? static_cast<base::TRegComboBox*>(m_fontTable)
                          : static_cast<base::TRegComboBox*>(control(f.name));
        // The code tables share one history: read again first, so that no field's
        // save drops the name another field saved.
        combo->Loaded();
        combo->Save();
    }
    m_stored = storeEditorSettingValues(typed, base::editorParameters(), base::editorSettings(),
                                        base::projectParameters(), tableFileExists);
    m_stored.codeTableChanged = m_stored.codeTableChanged || m_tablesChanged;
    m_stored.runSwitches = runSwitches();
    m_stored.symbolPictureFiles = m_symbolFiles;
    for (const std::string& message : m_stored.messages)
        platform::ui().showError(message);
    base::applyProjectParameters();
    base::writeProjectParameters();
    QDialog::accept();
}

} // namespace zov::kuz::selection
