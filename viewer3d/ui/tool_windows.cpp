#include "viewer3d/ui/tool_windows.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/ui/reg_form.h"
#include "platform/qt/qt_text.h"
#include "viewer3d/core/terrain_editing.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zov::viewer3d {

namespace {

QPushButton* hinted(const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption);
    b->setToolTip(hint);
    return b;
}

void call(const std::function<void()>& f) {
    if (f)
        f();
}

} // namespace

TDHMRedF::TDHMRedF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("DHM"));
    // The viewer's numbers use the point, as its main window does.
    if (parent != nullptr)
        setLocale(parent->locale());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    m_height = new QDoubleSpinBox;
    m_height->setRange(-1000, 1000);
    m_height->setDecimals(3);
    m_brush = new QSpinBox;
    m_brush->setRange(1, 100);
    auto* heightRow = new QHBoxLayout;
    heightRow->addWidget(m_height, 1);
    auto* z = hinted(QStringLiteral("Z"), QStringLiteral("Z-værdi fra sigtepunkt"));
    heightRow->addWidget(z);
    fields->addRow(QStringLiteral("Z-værdi"), heightRow);
    fields->addRow(QStringLiteral("Str/bredde"), m_brush);
    layout->addLayout(fields);
    connect(m_height, &QDoubleSpinBox::editingFinished, this, [this] { call(onSettingsChanged); });
    connect(m_brush, &QSpinBox::editingFinished, this, [this] { call(onSettingsChanged); });
    connect(z, &QPushButton::clicked, this, [this] { call(onTargetHeight); });

    auto* group = new QGroupBox(QStringLiteral("Operator"));
    auto* groupLayout = new QGridLayout(group);
    m_operators = new QButtonGroup(this);
    const char* captions[6] = {"Abs", "Rel", "Min", "Max", "Z", "Dif"};
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(captions[i]));
        radio->setToolTip(platform::toQString(operatorHint(i)));
        m_operators->addButton(radio, i);
        groupLayout->addWidget(radio, i / 3, i % 3);
    }
    connect(m_operators, &QButtonGroup::idClicked, this, [this, group](int id) {
        group->setToolTip(platform::toQString(operatorHint(id)));
        call(onSettingsChanged);
    });
    layout->addWidget(group);

    auto* tools = new QGridLayout;
    auto* point = hinted(QStringLiteral("Punkt"), QStringLiteral("Sæt terræn Z i sigtepunkt"));
    auto* selected =
        hinted(QStringLiteral("Valgt"), QStringLiteral("Sæt terræn Z for valgt objekt"));
    auto* code = hinted(QStringLiteral("Kode"), QStringLiteral("Sæt terræn Z for en kode"));
    auto* second = hinted(QStringLiteral("DHM"), QStringLiteral("Indlæs sekundær højdemodel"));
    auto* accept = hinted(QStringLiteral("Accept"), QStringLiteral("Acceptér redigeringer af DHM"));
    auto* undo = hinted(QStringLiteral("Fortryd"), QStringLiteral("Fortryd redigeringer af DHM"));
    auto* save = hinted(QStringLiteral("Gem"), QStringLiteral("Gem højdemodel"));
    QPushButton* all[] = {point, selected, code, second, accept, undo, save};
    for (int i = 0; i < 7; ++i)
        tools->addWidget(all[i], i / 4, i % 4);
    connect(point, &QPushButton::clicked, this, [this] { call(onPoint); });
    connect(selected, &QPushButton::clicked, this, [this] { call(onSelected); });
    connect(code, &QPushButton::clicked, this, [this] { call(onCode); });
    connect(second, &QPushButton::clicked, this, [this] { call(onSecondModel); });
    connect(accept, &QPushButton::clicked, this, [this] { call(onAccept); });
    connect(undo, &QPushButton::clicked, this, [this] { call(onUndo); });
    connect(save, &QPushButton::clicked, this, [this] { call(onSave); });
    layout->addLayout(tools);

    auto* volumes = new QFormLayout;
    m_plus = new QLineEdit;
    m_minus = new QLineEdit;
    m_plus->setReadOnly(true);
    m_minus->setReadOnly(true);
    volumes->addRow(QStringLiteral("Vol (+):"), m_plus);
    volumes->addRow(QStringLiteral("Vol (-):"), m_minus);
    layout->addLayout(volumes);
    auto* reg = new base::TRegForm(this);
    reg->setRegKey("\\Software\\zov\\winstate\\kuz3d\\dhmred");
}

void TDHMRedF::showSettings(double editHeight, int brushWidth, int editOperator) {
    m_height->setValue(editHeight);
    m_brush->setValue(brushWidth);
    if (QAbstractButton* b = m_operators->button(editOperator))
        b->setChecked(true);
}

double TDHMRedF::editHeight() const {
    return m_height->value();
}
int TDHMRedF::brushWidth() const {
    return m_brush->value();
}
int TDHMRedF::editOperator() const {
    return std::max(m_operators->checkedId(), 0);
}
void TDHMRedF::setEditHeight(double value) {
    m_height->setValue(value);
}

void TDHMRedF::showVolumes(double plus, double minus) {
    m_plus->setText(platform::toQString(base::trimBlanks(base::formatHeight(plus))));
    m_minus->setText(platform::toQString(base::trimBlanks(base::formatHeight(minus))));
}

void TDHMRedF::clearVolumes() {
    m_plus->clear();
    m_minus->clear();
}

QString TDHMRedF::volumePlus() const {
    return m_plus->text();
}
QString TDHMRedF::volumeMinus() const {
    return m_minus->text();
}

QPushButton* TDHMRedF::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

TobjRedF::TobjRedF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tegn"));
    // The viewer's numbers use the point, as its main window does.
    if (parent != nullptr)
        setLocale(parent->locale());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QFormLayout(this);
    m_codes = new QComboBox;
    m_codes->setToolTip(QStringLiteral("Aktiv kode"));
    layout->addRow(QStringLiteral("Aktiv kode"), m_codes);
    m_deltaZ = new QDoubleSpinBox;
    m_deltaZ->setRange(-1000, 1000);
    m_deltaZ->setDecimals(2);
    layout->addRow(QStringLiteral("Delta-Z"), m_deltaZ);
    m_autoSelect = new QCheckBox(QStringLiteral("AutoVælg"));
    layout->addRow(m_autoSelect);
    auto* row = new QHBoxLayout;
    m_draw = hinted(QStringLiteral("Tegn"), QStringLiteral("Start tegning (T)"));
    m_place = hinted(QStringLiteral("¤"), QStringLiteral("Placér punkt <X>"));
    m_place->setEnabled(false);
    row->addWidget(m_draw);
    row->addWidget(m_place);
    layout->addRow(row);
    connect(m_draw, &QPushButton::clicked, this, [this] { call(onDraw); });
    connect(m_place, &QPushButton::clicked, this, [this] { call(onPlace); });
    auto* reg = new base::TRegForm(this);
    reg->setRegKey("\\Software\\zov\\winstate\\kuz3d\\objred");
}

void TobjRedF::fillCodes(const QStringList& choices) {
    m_codes->clear();
    m_codes->addItems(choices);
    if (!choices.isEmpty())
        m_codes->setCurrentIndex(0);
}

QString TobjRedF::choice() const {
    return m_codes->currentText();
}

void TobjRedF::closeEvent(QCloseEvent* event) {
    // Closing while drawing finishes the drawing as the window's own button does.
    call(onClose);
    QDialog::closeEvent(event);
}

TplaceringF::TplaceringF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Placering"));
    // The viewer's numbers use the point, as its main window does.
    if (parent != nullptr)
        setLocale(parent->locale());
    auto* layout = new QGridLayout(this);
    m_number = new QLineEdit(QStringLiteral("100"));
    m_code = new QLineEdit(QStringLiteral("100"));
    layout->addWidget(new QLabel(QStringLiteral("Punktnr")), 0, 0);
    layout->addWidget(m_number, 0, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Kode")), 1, 0);
    layout->addWidget(m_code, 1, 1, 1, 3);
    const QString rows[3] = {QStringLiteral("Position"), QStringLiteral("Retning 1"),
                             QStringLiteral("Retning 2")};
    const double starts[9] = {0, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int r = 0; r < 3; ++r) {
        layout->addWidget(new QLabel(rows[r]), 2 + r, 0);
        for (int k = 0; k < 3; ++k) {
            auto* box = new QDoubleSpinBox;
            box->setRange(r == 0 ? -100 : -1, r == 0 ? 100 : 1);
            box->setSingleStep(r == 0 ? 1 : 0.1);
            box->setDecimals(r == 0 ? 2 : 1);
            box->setValue(starts[r * 3 + k]);
            m_values[r * 3 + k] = box;
            layout->addWidget(box, 2 + r, 1 + k);
        }
    }
    m_values[9] = new QDoubleSpinBox;
    m_values[9]->setRange(0, 100);
    m_values[9]->setValue(1);
    layout->addWidget(new QLabel(QStringLiteral("Skalering")), 5, 0);
    layout->addWidget(m_values[9], 5, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Afbryd"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(ok, 6, 2);
    layout->addWidget(cancel, 6, 3);
}

TeditPlaceringF::TeditPlaceringF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Redigér Symbol"));
    // The viewer's numbers use the point, as its main window does.
    if (parent != nullptr)
        setLocale(parent->locale());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QGridLayout(this);
    m_number = new QLineEdit;
    m_code = new QLineEdit;
    m_number->setReadOnly(true);
    m_code->setReadOnly(true);
    layout->addWidget(new QLabel(QStringLiteral("Punktnr")), 0, 0);
    layout->addWidget(m_number, 0, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Kode")), 1, 0);
    layout->addWidget(m_code, 1, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Position")), 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("Retning")), 3, 0);
    for (int i = 0; i < 6; ++i) {
        auto* box = new QDoubleSpinBox;
        box->setRange(i < 3 ? -100 : 0, i < 3 ? 100 : 360);
        box->setSingleStep(i < 3 ? 1 : 5);
        layout->addWidget(box, 2 + i / 3, 1 + i % 3);
        m_values[i] = box;
    }
    m_values[6] = new QDoubleSpinBox;
    m_values[6]->setRange(0, 100);
    m_values[6]->setValue(1);
    layout->addWidget(new QLabel(QStringLiteral("Skalering")), 4, 0);
    layout->addWidget(m_values[6], 4, 1);
    m_interval = new QLineEdit(QStringLiteral("5"));
    m_interval->setToolTip(QStringLiteral("Interval"));
    layout->addWidget(m_interval, 4, 2);
    connect(m_interval, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const double step = m_interval->text().toDouble(&ok);
        if (ok)
            for (int i = 3; i < 7; ++i)
                m_values[i]->setSingleStep(step);
    });
    for (QDoubleSpinBox* box : m_values)
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { call(onChanged); });
    auto* close = new QPushButton(QStringLiteral("&Luk"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 5, 3);
}

void TeditPlaceringF::start(const QString& number, const QString& code) {
    m_number->setText(number);
    m_code->setText(code);
    for (QDoubleSpinBox* box : m_values) {
        const QSignalBlocker block(box);
        box->setValue(box == m_values[6] ? 1 : 0);
    }
}

void TeditPlaceringF::closeEvent(QCloseEvent* event) {
    call(onClose);
    QDialog::closeEvent(event);
}

TVisObjF::TVisObjF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Vis objekt"));
    // The viewer's numbers use the point, as its main window does.
    if (parent != nullptr)
        setLocale(parent->locale());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    layout->addWidget(m_tree, 1);
    auto* row = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("&Anvend"));
    m_apply->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("&Luk"));
    row->addStretch();
    row->addWidget(m_apply);
    row->addWidget(close);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_apply, &QPushButton::clicked, this, [this] { call(onApply); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item == nullptr)
            return;
        // A value node enables "&Anvend"; a vertex node shows where the vertex lies.
        if (item->childCount() == 0 && item->parent() != nullptr &&
            item->parent()->parent() != nullptr)
            m_apply->setEnabled(true);
        else if (item->parent() != nullptr && item->parent()->parent() == nullptr && onVertex)
            onVertex(item->parent()->indexOfChild(item));
    });
    resize(320, 420);
    auto* reg = new base::TRegForm(this);
    reg->setRegKey("\\Software\\zov\\winstate\\kuz3d\\visobj");
}

void TVisObjF::clear(const QString& root) {
    m_tree->clear();
    m_apply->setEnabled(false);
    auto* top = new QTreeWidgetItem(m_tree, QStringList(root));
    m_tree->setCurrentItem(top);
    top->setExpanded(true);
}

QTreeWidgetItem* TVisObjF::addVertex(const QString& name, const QStringList& values) {
    QTreeWidgetItem* top = m_tree->topLevelItem(0);
    auto* vertex = new QTreeWidgetItem(top, QStringList(name));
    for (const QString& value : values) {
        auto* item = new QTreeWidgetItem(vertex, QStringList(value));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    return vertex;
}

} // namespace zov::viewer3d
