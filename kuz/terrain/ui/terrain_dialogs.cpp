#include "kuz/terrain/ui/terrain_dialogs.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <ctime>

namespace zov::kuz::ui {

namespace {

QString trimmedNumber(const std::string& formatted) {
    return platform::toQString(base::trimBlanks(formatted));
}

std::optional<double> numberOf(const QString& text) {
    int status = 0, pos = 1;
    const std::string t = platform::fromQString(text.trimmed());
    const double value = base::nextReal(t, pos, status);
    if (status != base::tokenFound)
        return std::nullopt;
    return value;
}

} // namespace

TzovTrekantF::TzovTrekantF(const std::vector<std::string>& codes, const std::string& activeCode,
                           double viewWidth, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TzovTrekantF"));
    setWindowTitle(QStringLiteral("Triangulering"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_boundaryCode = new QComboBox(this);
    m_boundaryCode->setObjectName(QStringLiteral("ComboBox1"));
    m_boundaryCode->setEditable(true);
    for (const std::string& code : codes)
        m_boundaryCode->addItem(platform::toQString(code));
    m_boundaryCode->setCurrentText(platform::toQString(activeCode));
    m_centroidCode = new QLineEdit(QStringLiteral("CTR"), this);
    m_centroidCode->setObjectName(QStringLiteral("Edit1"));
    m_triangleCode = new QLineEdit(QStringLiteral("TRK"), this);
    m_triangleCode->setObjectName(QStringLiteral("Edit2"));
    m_maxSide = new QLineEdit(trimmedNumber(base::formatDistance(viewWidth)), this);
    m_maxSide->setObjectName(QStringLiteral("Edit4"));
    form->addRow(QStringLiteral("Kode for omfangspolygon"), m_boundaryCode);
    form->addRow(QStringLiteral("Kode for centroidepunkter"), m_centroidCode);
    form->addRow(QStringLiteral("Kode for trekanter"), m_triangleCode);
    form->addRow(QStringLiteral("Max. trekant sidelængde"), m_maxSide);
    layout->addLayout(form);
    m_useBoundary = new QCheckBox(QStringLiteral("Benyt omfangspolygon"), this);
    m_useBoundary->setObjectName(QStringLiteral("CheckBox3"));
    m_centroids = new QCheckBox(QStringLiteral("Dan centroider"), this);
    m_centroids->setObjectName(QStringLiteral("CheckBox4"));
    m_gridData = new QCheckBox(QStringLiteral("Data i grid"), this);
    m_gridData->setObjectName(QStringLiteral("CheckBox1"));
    m_overlap = new QCheckBox(QStringLiteral("Check for overlap"), this);
    m_overlap->setObjectName(QStringLiteral("CheckBox2"));
    m_overlap->setChecked(true);
    for (QCheckBox* box : {m_useBoundary, m_centroids, m_gridData, m_overlap})
        layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons);
    layout->addLayout(buttons);
}

TriangulationSettings TzovTrekantF::settings() const {
    TriangulationSettings s;
    s.boundaryCode = platform::fromQString(m_boundaryCode->currentText().trimmed());
    s.centroidCode = platform::fromQString(m_centroidCode->text().trimmed());
    s.triangleCode = platform::fromQString(m_triangleCode->text().trimmed());
    s.maxSideText = platform::fromQString(m_maxSide->text());
    s.useBoundary = m_useBoundary->isChecked();
    s.makeCentroids = m_centroids->isChecked();
    s.gridData = m_gridData->isChecked();
    s.checkOverlap = m_overlap->isChecked();
    s.jitterSeed = static_cast<std::uint32_t>(std::time(nullptr));
    return s;
}

TgridzintF::TgridzintF(double zmin, double zmax, const std::string& activeCode, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TgridzintF"));
    setWindowTitle(QStringLiteral("Z-Intervaller"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_min = new QLineEdit(trimmedNumber(base::formatHeight(zmin)), this);
    m_min->setObjectName(QStringLiteral("Edit1"));
    m_max = new QLineEdit(trimmedNumber(base::formatHeight(zmax)), this);
    m_max->setObjectName(QStringLiteral("Edit2"));
    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("SpinEdit1"));
    m_count->setRange(0, 10);
    form->addRow(QStringLiteral("Min. Z"), m_min);
    form->addRow(QStringLiteral("Max. Z"), m_max);
    form->addRow(QStringLiteral("Antal intervaller"), m_count);
    layout->addLayout(form);
    m_grid = new QTableWidget(1, 3, this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Min."), QStringLiteral("Max."), QStringLiteral("Kode")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setMinimumWidth(320);
    layout->addWidget(m_grid);
    m_grid->setItem(0, 0, new QTableWidgetItem(m_min->text()));
    m_grid->setItem(0, 1, new QTableWidgetItem(m_max->text()));
    m_grid->setItem(0, 2, new QTableWidgetItem(platform::toQString(activeCode)));
    m_count->setValue(1);
    connect(m_count, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons, [this] {
        if (readChoice())
            accept();
    });
    layout->addLayout(buttons);
}

void TgridzintF::SpinEdit1Change() {
    const auto zmin = numberOf(m_min->text()), zmax = numberOf(m_max->text());
    std::vector<HeightInterval> existing;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        HeightInterval row;
        if (const QTableWidgetItem* code = m_grid->item(r, 2))
            row.code = platform::fromQString(code->text());
        existing.push_back(row);
    }
    const int n = m_count->value();
    const std::vector<HeightInterval> rows =
        intervalRows(zmin.value_or(0), zmax.value_or(0), n, existing);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        m_grid->setItem(
            r, 0,
            new QTableWidgetItem(trimmedNumber(base::formatHeight(rows[std::size_t(r)].min))));
        m_grid->setItem(
            r, 1,
            new QTableWidgetItem(trimmedNumber(base::formatHeight(rows[std::size_t(r)].max))));
        m_grid->setItem(r, 2, new QTableWidgetItem(platform::toQString(rows[std::size_t(r)].code)));
    }
}

bool TgridzintF::readChoice() {
    const auto zmin = numberOf(m_min->text()), zmax = numberOf(m_max->text());
    if (!zmin || !zmax) {
        platform::ui().showError("Fejl i input");
        return false;
    }
    m_choice = {};
    m_choice.zmin = *zmin;
    m_choice.zmax = *zmax;
    const int n = m_count->value();
    for (int r = 0; r < n && r < m_grid->rowCount(); ++r) {
        HeightInterval row;
        row.code =
            m_grid->item(r, 2) ? platform::fromQString(m_grid->item(r, 2)->text()) : std::string();
        m_choice.rows.push_back(row);
    }
    return true;
}

} // namespace zov::kuz::ui
