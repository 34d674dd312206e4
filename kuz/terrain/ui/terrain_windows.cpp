#include "kuz/terrain/ui/terrain_windows.h"

#include "base/core/text_file.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/file_win.h"
#include "base/ui/reg_combo_box.h"
#include "kuz/terrain/grid_tiles.h"
#include "kuz/terrain/terrain_menu.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zov::kuz::ui {

namespace {

std::vector<std::string> linesOf(const QPlainTextEdit* memo) {
    std::vector<std::string> lines;
    const QStringList parts = memo->toPlainText().split(QLatin1Char('\n'));
    for (const QString& part : parts)
        lines.push_back(platform::fromQString(part));
    // A final line end does not start another line.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void setLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QStringList parts;
    for (const std::string& line : lines)
        parts << platform::toQString(line);
    memo->setPlainText(parts.join(QLatin1Char('\n')));
}

QPlainTextEdit* memo(QWidget* parent, const char* name) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedHeight(52);
    return edit;
}

} // namespace

// ---- TCalcExp -------------------------------------------------------------------------

TCalcExp::TCalcExp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TCalcExp"));
    setWindowTitle(QStringLiteral("Parametrisk objekt"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("Edit1"));
    m_x = new QLineEdit(this);
    m_x->setObjectName(QStringLiteral("XEdit"));
    m_y = new QLineEdit(this);
    m_y->setObjectName(QStringLiteral("YEdit"));
    m_z = new QLineEdit(this);
    m_z->setObjectName(QStringLiteral("ZEdit"));
    form->addRow(QStringLiteral("Beskrivelse"), m_description);
    form->addRow(QStringLiteral("X udtryk"), m_x);
    form->addRow(QStringLiteral("Y udtryk"), m_y);
    form->addRow(QStringLiteral("Z udtryk"), m_z);
    layout->addLayout(form);
    auto* memos = new QGridLayout;
    m_vars = memo(this, "Vars");
    m_min = memo(this, "ValuesMin");
    m_max = memo(this, "ValuesMax");
    m_delta = memo(this, "ValuesDelta");
    const QString labels[4] = {QStringLiteral("Variable:"), QStringLiteral("Variable min:"),
                               QStringLiteral("Variable max:"), QStringLiteral("Variable delta:")};
    QPlainTextEdit* edits[4] = {m_vars, m_min, m_max, m_delta};
    for (int i = 0; i < 4; ++i) {
        memos->addWidget(new QLabel(labels[i], this), 0, i);
        memos->addWidget(edits[i], 1, i);
    }
    layout->addLayout(memos);
    auto* type = new QGroupBox(QStringLiteral("Type"), this);
    type->setObjectName(QStringLiteral("RadioGroup1"));
    auto* typeLayout = new QHBoxLayout(type);
    const QString types[3] = {QStringLiteral("Flade"), QStringLiteral("Linie"),
                              QStringLiteral("Punkt")};
    for (int i = 0; i < 3; ++i) {
        m_types[i] = new QRadioButton(types[i], type);
        typeLayout->addWidget(m_types[i]);
    }
    layout->addWidget(type);
    auto* buttons = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("Hent"), this);
    load->setObjectName(QStringLiteral("Button1"));
    auto* save = new QPushButton(QStringLiteral("Gem"), this);
    save->setObjectName(QStringLiteral("Button2"));
    auto* place = new QPushButton(QStringLiteral("&Placér"), this);
    place->setObjectName(QStringLiteral("CalcBtn"));
    auto* close = new QPushButton(QStringLiteral("&Luk"), this);
    close->setObjectName(QStringLiteral("Button3"));
    for (QPushButton* b : {load, save})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(place);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(place, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        platform::SystemPath name;
        base::SelectFileOptions options;
        options.save = true;
        options.optionVariant = 2;
        if (base::selectFile(name, platform::SystemPath("*.frm"), "Gem", 0, options))
            saveTo(name.native());
    });
    connect(load, &QPushButton::clicked, this, [this] {
        platform::SystemPath name;
        base::SelectFileOptions options;
        options.optionVariant = 2;
        if (base::selectFile(name, platform::SystemPath("*.frm"), "Hent", 0, options))
            loadFrom(name.native());
    });
    setObject(ParametricObject{});
}

ParametricObject TCalcExp::object() const {
    ParametricObject o;
    o.description = platform::fromQString(m_description->text());
    o.xFormula = platform::fromQString(m_x->text());
    o.yFormula = platform::fromQString(m_y->text());
    o.zFormula = platform::fromQString(m_z->text());
    o.variables = linesOf(m_vars);
    o.minima = linesOf(m_min);
    o.maxima = linesOf(m_max);
    o.steps = linesOf(m_delta);
    o.type = m_types[1]->isChecked()   ? ParametricType::line
             : m_types[2]->isChecked() ? ParametricType::points
                                       : ParametricType::surface;
    return o;
}

void TCalcExp::setObject(const ParametricObject& o) {
    m_description->setText(platform::toQString(o.description));
    m_x->setText(platform::toQString(o.xFormula));
    m_y->setText(platform::toQString(o.yFormula));
    m_z->setText(platform::toQString(o.zFormula));
    setLines(m_vars, o.variables);
    setLines(m_min, o.minima);
    setLines(m_max, o.maxima);
    setLines(m_delta, o.steps);
    m_types[int(o.type)]->setChecked(true);
}

bool TCalcExp::saveTo(const std::string& path) const {
    return saveFormulaFile(path, object());
}

bool TCalcExp::loadFrom(const std::string& path) {
    ParametricObject o = object();
    const bool ok = loadFormulaFile(path, o);
    setObject(o); // the lines read before a fault stay changed
    return ok;
}

// ---- TdtmFiles ------------------------------------------------------------------------

TdtmFiles::TdtmFiles(const platform::SystemPath& folder, const std::vector<std::string>& codes,
                     const std::string& activeCode,
                     std::function<void(const std::string&, const std::string&)> show,
                     QWidget* parent)
    : QDialog(parent), m_folder(folder), m_show(std::move(show)) {
    setObjectName(QStringLiteral("TdtmFiles"));
    setWindowTitle(QStringLiteral("Opret DTM-liste (DTM.PAR)"));
    auto* layout = new QVBoxLayout(this);
    auto* folderEdit = new QLineEdit(platform::toQString(folder), this);
    folderEdit->setObjectName(QStringLiteral("Edit1"));
    folderEdit->setReadOnly(true);
    layout->addWidget(folderEdit);
    m_mask = new QComboBox(this);
    m_mask->setObjectName(QStringLiteral("ComboBox1"));
    m_mask->addItems({QStringLiteral("*.asc"), QStringLiteral("*.tif")});
    m_mask->setCurrentText(QStringLiteral("*.tif"));
    layout->addWidget(m_mask);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(m_list);
    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("lblNumberFound"));
    layout->addWidget(m_found);
    m_code = new QComboBox(this);
    m_code->setObjectName(QStringLiteral("ComboBox3"));
    m_code->setEditable(true);
    for (const std::string& code : codes)
        m_code->addItem(platform::toQString(code));
    m_code->setCurrentText(platform::toQString(activeCode));
    layout->addWidget(m_code);
    auto* buttons = new QHBoxLayout;
    m_create = new QPushButton(QStringLiteral("&Opret"), this);
    m_create->setObjectName(QStringLiteral("opretButton"));
    auto* show_ = new QPushButton(QStringLiteral("&Vis"), this);
    show_->setObjectName(QStringLiteral("Button4"));
    show_->setToolTip(QStringLiteral("Vis placering af DTM-filer i mappe."));
    auto* close = new QPushButton(QStringLiteral("&Luk"), this);
    close->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(m_create);
    buttons->addWidget(show_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_mask, &QComboBox::currentTextChanged, this, [this] { refresh(); });
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(show_, &QPushButton::clicked, this, [this] {
        if (m_show)
            m_show(base::fileInFolder(m_folder, "dtm.par").native(),
                   platform::fromQString(m_code->currentText()));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { showFileInfo(item); });
    refresh();
}

void TdtmFiles::showFileInfo(QListWidgetItem* item) {
    if (!item)
        return;
    const QFileInfo info(QDir(platform::toQString(m_folder)).filePath(item->text()));
    if (!info.exists())
        return;
    const QString text = item->text() + QStringLiteral("\n") + info.fileName() +
                         QStringLiteral("\n") + QStringLiteral("%1 bytes").arg(info.size()) +
                         QStringLiteral("\n") +
                         info.lastModified().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    platform::ui().showInfo(platform::fromQString(text));
}

void TdtmFiles::setMask(const QString& mask) {
    m_mask->setCurrentText(mask);
}

void TdtmFiles::refresh() {
    m_list->clear();
    const std::vector<std::string> names =
        listTileFiles(m_folder, platform::fromQString(m_mask->currentText()));
    for (const std::string& name : names)
        m_list->addItem(platform::toQString(platform::SystemPath(name)));
    m_found->setText(QStringLiteral("%1 filer fundet.").arg(names.size()));
    const DtmParState state = dtmParState(m_folder, names.size());
    m_create->setText(QStringLiteral("&") + platform::toQString(state.buttonCaption));
}

bool TdtmFiles::create() {
    std::vector<std::string> names;
    for (int i = 0; i < m_list->count(); ++i)
        names.push_back(platform::pathFromQString(m_list->item(i)->text()).native());
    const bool ok = createDtmPar(m_folder, names);
    if (ok)
        refresh();
    return ok;
}

QString TdtmFiles::createCaption() const {
    return m_create->text();
}
QString TdtmFiles::foundText() const {
    return m_found->text();
}

// ---- Tkuz3dF --------------------------------------------------------------------------

Tkuz3dF::Tkuz3dF(const std::optional<platform::SystemPath>& proposedGrid, bool haveSelection,
                 const std::string& wmsSource, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Tkuz3dF"));
    setWindowTitle(QStringLiteral("KUZ 3D"));
    setMinimumWidth(480);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto row = [&](int r, const QString& label, const char* name, const char* key, int kind,
                   const QString& caption, const QString& initial, QToolButton** buttonOut) {
        grid->addWidget(new QLabel(label, this), r, 0);
        auto* combo = new base::TRegComboBox(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setEditable(true);
        combo->setRegKey(key);
        combo->Loaded();
        grid->addWidget(combo, r, 1);
        auto* button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        grid->addWidget(button, r, 2);
        connect(button, &QToolButton::clicked, this, [this, combo, kind, caption, initial] {
            platform::SystemPath name;
            base::SelectFileOptions options;
            options.optionVariant = 2;
            combo->setEditText(base::selectFile(name, platform::pathFromQString(initial),
                                                platform::fromQString(caption), kind, options)
                                   ? platform::toQString(name)
                                   : QStringLiteral("-"));
        });
        if (buttonOut)
            *buttonOut = button;
        return combo;
    };
    m_grid = row(0, QStringLiteral("DHM fil"), "gridfil", "\\Software\\zov\\hist\\3dgridfil", 19,
                 QStringLiteral("Åbn 3D gridfil"), QStringLiteral("*.tif;*.asc;*.zip"), nullptr);
    m_picture = row(1, QStringLiteral("Billede"), "billedefil", "\\Software\\zov\\hist\\3dbmpfil",
                    14, QStringLiteral("Åbn Billede (drapering)"), QString(), &m_pictureButton);
    m_catalogue =
        row(2, QStringLiteral("Punktkatalog"), "punktfil", "\\Software\\zov\\hist\\3dpktfil", 8,
            QStringLiteral("Åbn 3D punktkatalog"), QString(), &m_catalogueButton);
    m_picture->setEditText(QString());
    m_catalogue->setEditText(QString());
    if (proposedGrid)
        m_grid->setEditText(platform::toQString(*proposedGrid));
    layout->addLayout(grid);
    m_selected = new QCheckBox(QStringLiteral("Valgte data"), this);
    m_selected->setObjectName(QStringLiteral("CheckBox1"));
    m_selected->setEnabled(haveSelection);
    m_wms = new QCheckBox(QStringLiteral("WMS"), this);
    m_wms->setObjectName(QStringLiteral("CheckBox2"));
    m_wms->setToolTip(wmsSource.empty() ? QStringLiteral("WMS ikke aktiv")
                                        : platform::toQString(wmsSource));
    m_wms->setEnabled(!wmsSource.empty());
    m_extent = new QCheckBox(QStringLiteral("Aktuelt udsnit"), this);
    m_extent->setObjectName(QStringLiteral("CheckBox3"));
    m_window = new QCheckBox(QStringLiteral("Vindue"), this);
    m_window->setObjectName(QStringLiteral("CheckBox4"));
    m_window->setEnabled(false);
    for (QCheckBox* box : {m_selected, m_wms, m_extent, m_window})
        layout->addWidget(box);
    for (QCheckBox* box : {m_selected, m_wms, m_extent, m_window})
        connect(box, &QCheckBox::toggled, this, [this] { applyStates(); });
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons, [this] {
        for (base::TRegComboBox* combo : {m_grid, m_picture, m_catalogue})
            combo->Save();
        accept();
    });
    layout->addLayout(buttons);
}

void Tkuz3dF::applyStates() {
    m_catalogue->setEnabled(!m_selected->isChecked());
    m_catalogueButton->setEnabled(!m_selected->isChecked());
    m_window->setEnabled(m_extent->isChecked());
    const bool pictureFromMap =
        m_wms->isChecked() || (m_window->isEnabled() && m_window->isChecked());
    m_picture->setEnabled(!pictureFromMap);
    m_pictureButton->setEnabled(!pictureFromMap);
}

Kuz3dChoice Tkuz3dF::choice() const {
    Kuz3dChoice c;
    c.gridFile = platform::pathFromQString(m_grid->currentText().trimmed());
    c.pictureFile = platform::pathFromQString(m_picture->currentText().trimmed());
    c.catalogueFile = platform::pathFromQString(m_catalogue->currentText().trimmed());
    c.selectedData = m_selected->isEnabled() && m_selected->isChecked();
    c.currentExtent = m_extent->isChecked();
    return c;
}

bool Tkuz3dF::wms() const {
    return m_wms->isEnabled() && m_wms->isChecked();
}
bool Tkuz3dF::window() const {
    return m_window->isEnabled() && m_window->isChecked();
}

// ---- TOmdrejning3DF -------------------------------------------------------------------

TOmdrejning3DF::TOmdrejning3DF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TOmdrejning3DF"));
    setWindowTitle(QStringLiteral("Omdrejnings-objekt 3D"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_angle = new QSpinBox(this);
    m_angle->setObjectName(QStringLiteral("SpinEdit1"));
    m_angle->setRange(1, 399);
    m_angle->setValue(5);
    m_angle->setToolTip(QStringLiteral("1-399 gon"));
    m_steps = new QSpinBox(this);
    m_steps->setObjectName(QStringLiteral("SpinEdit2"));
    m_steps->setRange(1, 399);
    m_steps->setValue(5);
    m_steps->setToolTip(QStringLiteral("1-399 trin"));
    form->addRow(QStringLiteral("Vinkel "), m_angle);
    form->addRow(QStringLiteral("Antal"), m_steps);
    layout->addLayout(form);
    m_full = new QCheckBox(QStringLiteral("400 gon"), this);
    m_full->setObjectName(QStringLiteral("CheckBox1"));
    m_full->setToolTip(QStringLiteral("Lukket omdrejnings-objekt"));
    layout->addWidget(m_full);
    auto couple = [this](QSpinBox* from, QSpinBox* to) {
        if (!m_full->isChecked() || m_coupling)
            return;
        m_coupling = true;
        to->setValue(coupledRevolutionValue(from->value()));
        m_coupling = false;
    };
    connect(m_full, &QCheckBox::toggled, this, [this, couple] { couple(m_angle, m_steps); });
    connect(m_angle, &QSpinBox::valueChanged, this, [this, couple] { couple(m_angle, m_steps); });
    connect(m_steps, &QSpinBox::valueChanged, this, [this, couple] { couple(m_steps, m_angle); });
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons);
    layout->addLayout(buttons);
}

int TOmdrejning3DF::angle() const {
    return m_angle->value();
}
int TOmdrejning3DF::steps() const {
    return m_steps->value();
}

// ---- TVolumenF ------------------------------------------------------------------------

TVolumenF::TVolumenF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TVolumenF"));
    setWindowTitle(QStringLiteral("Volumen-beregning"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const QString labels[4] = {QStringLiteral("Kode for net 1"), QStringLiteral("Kode for net 2"),
                               QStringLiteral("Kode for påfyldning "),
                               QStringLiteral("Kode for afgravning ")};
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        form->addRow(labels[i], m_edits[i]);
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons);
    layout->addLayout(buttons);
}

VolumeCodes TVolumenF::codes() const {
    return {platform::fromQString(m_edits[0]->text()), platform::fromQString(m_edits[1]->text()),
            platform::fromQString(m_edits[2]->text()), platform::fromQString(m_edits[3]->text())};
}

} // namespace zov::kuz::ui
