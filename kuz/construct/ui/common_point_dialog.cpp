/*
 * Two copies of the common points are kept in step here: the grid the user types in and m_table,
 * which the core functions work on. Most handlers first pull the grid into m_table, act on it,
 * then redraw the grid, so typed text is not lost. A successful fit is held in m_result, and "&OK"
 * is enabled only by that success. Editing a cell, toggling a box or changing a row drops the fit
 * again, so a transformation is not applied to data it was not computed from.
 */
#include "kuz/construct/ui/common_point_dialog.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/construct/ui/point_fields.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zov::kuz::construct {

using namespace zov::platform::literals;

TtransFrm::TtransFrm(GeometryWork& work, QWidget* parent) : QDialog(parent), m_work(work) {
    setWindowTitle(QStringLiteral("Transformation"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* group =
        new QGroupBox(QStringLiteral("Transformationspunkt - Peg i tabel og tryk : Udpeg"), this);
    auto* g = new QVBoxLayout(group);
    StringGrid1 = new QTableWidget(transformationRows, transformationColumns, group);
    StringGrid1->setToolTip(QStringLiteral("Højreklik for menu"));
    const QString y = firstCoordinateCaption(), x = secondCoordinateCaption(), z = heightCaption();
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Punkt"), QStringLiteral("Lok-Punktnr"), y + QStringLiteral("-lok"),
         x + QStringLiteral("-lok"), z + QStringLiteral("-lok"), QStringLiteral("Sys-Punktnr"),
         y + QStringLiteral("-sys"), x + QStringLiteral("-sys"), z + QStringLiteral("-sys"),
         QStringLiteral("dif-") + y, QStringLiteral("dif-") + x, QStringLiteral("dif-") + z});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    StringGrid1->setMinimumSize(1000, 260);
    g->addWidget(StringGrid1);
    layout->addWidget(group);

    auto* values = new QGridLayout;
    auto readOnly = [this](QWidget* p) {
        auto* e = new QLineEdit(p);
        e->setReadOnly(true);
        return e;
    };
    Edit1 = readOnly(this);
    Edit2 = readOnly(this);
    Edit3 = readOnly(this);
    values->addWidget(new QLabel(QStringLiteral("Middelfejl"), this), 0, 0);
    values->addWidget(Edit1, 0, 1);
    values->addWidget(new QLabel(QStringLiteral("Skalering"), this), 0, 2);
    values->addWidget(Edit2, 0, 3);
    values->addWidget(new QLabel(QStringLiteral("Antal punkter"), this), 0, 4);
    values->addWidget(Edit3, 0, 5);
    MfakCheckBox = new QCheckBox(QStringLiteral("Skalering=1.0"), this);
    D3CheckBox = new QCheckBox(QStringLiteral("3D"), this);
    D3CheckBox->setToolTip(QStringLiteral("Beregn 3D-transformation"));
    AffinCheckBox = new QCheckBox(QStringLiteral("Affin"), this);
    values->addWidget(MfakCheckBox, 1, 0, 1, 2);
    values->addWidget(D3CheckBox, 1, 2);
    values->addWidget(AffinCheckBox, 1, 3);
    layout->addLayout(values);
    // Unchecking comes before disabling, so a ticked "Affin" cannot stay on, greyed out, beside
    // "3D" and reach options().
    connect(D3CheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            AffinCheckBox->setChecked(false);
        AffinCheckBox->setEnabled(!on);
    });

    auto* row = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("&Beregn"), this);
    Button3->setToolTip(QStringLiteral("Beregn transformation udfra udpegede punkter"));
    Button4 = new QPushButton(QStringLiteral("Benyt &ikke"), this);
    Button5 = new QPushButton(QStringLiteral("&Slet alle"), this);
    P3Udpeg = new QPushButton(QStringLiteral("&Udpeg"), this);
    P3Udpeg->setToolTip(QStringLiteral("Peg først ovenfor i kolonne for lokal eller system-punkt"));
    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setToolTip(QStringLiteral("Transformaér punkter og afslut"));
    Button2 = new QPushButton(QStringLiteral("&Afbryd"), this);
    for (QPushButton* b : {P3Udpeg, Button3, Button4, Button5})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(Button1);
    row->addWidget(Button2);
    layout->addLayout(row);
    connect(Button3, &QPushButton::clicked, this, &TtransFrm::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TtransFrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button4, &QPushButton::clicked, this, &TtransFrm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TtransFrm::Button5Click);
    connect(P3Udpeg, &QPushButton::clicked, this, &TtransFrm::P3UdpegClick);
    // Qt reports -1 when no cell is current; the guards then keep the last row and side. Columns
    // 0-4 count as the local side and 5-11 as the system side, so a click in column 7 sets m_local
    // to false.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row >= 0)
            m_row = row;
        if (column >= 0)
            m_local = column <= 4;
    });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TtransFrm::P3UdpegClick);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("&Udpeg"), this, &TtransFrm::P3UdpegClick);
    PopupMenu1->addAction(QStringLiteral("Panorér til"), this, &TtransFrm::Panorrtil1Click);
    PopupMenu1->addAction(QStringLiteral("&Vis"), this, &TtransFrm::Vis1Click);
    PopupMenu1->addAction(QStringLiteral("&Slet"), this, &TtransFrm::Slet1Click);
    PopupMenu1->addAction(QStringLiteral("&Benyt ikke"), this, &TtransFrm::Button4Click);
    // This entry has no handler: choosing it just closes the menu.
    PopupMenu1->addAction(QStringLiteral("&Luk"));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, as for any Qt scroll area, so it is mapped
    // through the viewport; mapping through the grid itself would shift the menu by the header
    // height.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at));
    });
    // "&OK" applies what "&Beregn" fitted; a changed box or cell asks for a new fit.
    Button1->setEnabled(false);
    auto stale = [this] {
        m_result.reset();
        Button1->setEnabled(false);
    };
    for (QCheckBox* c : {MfakCheckBox, D3CheckBox, AffinCheckBox})
        connect(c, &QCheckBox::toggled, this, stale);
    // Typed edits arrive here. tableToGrid blocks the grid's signals, so a redraw does not, and
    // handlers that change the table in code must drop the result themselves.
    connect(StringGrid1, &QTableWidget::cellChanged, this, stale);
}

void TtransFrm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// The grid is filled before any message appears. The two reports are independent, so duplicates
// and a truncated list can both be announced, one after the other.
void TtransFrm::FormShow() {
    const FillReport report = fillCommonPoints(m_work.model, m_table);
    tableToGrid();
    if (!report.duplicates.empty()) {
        std::string list;
        // The separator goes in front of each number but the first: 12 and 14 give "12, 14".
        for (const std::string& nr : report.duplicates)
            list += (list.empty() ? "" : ", ") + nr;
        platform::ui().showError(std::string("Punktnr. findes flere gange og er udeladt: ") + list);
    }
    if (report.truncated)
        platform::ui().showError("Der er mere end 50 fælles-punkter; de første 50 er brugt"_cp);
}

// The blocker matters most after a fit: without it, each setText would fire cellChanged and clear
// the m_result that Button3Click is about to show. It silences only the widget's own signals, so
// the view still repaints.
void TtransFrm::tableToGrid() {
    const QSignalBlocker block(StringGrid1);
    for (int r = 0; r < transformationRows; ++r)
        for (int c = 0; c < transformationColumns; ++c) {
            const QString text = platform::toQString(m_table.rows[r][c]);
            // Existing items are reused; a new one is owned by the grid once set.
            if (QTableWidgetItem* item = StringGrid1->item(r, c))
                item->setText(text);
            else
                StringGrid1->setItem(r, c, new QTableWidgetItem(text));
        }
}

// A cell that never got an item reads as an empty string, so the whole table is overwritten on
// each call.
void TtransFrm::gridToTable() {
    for (int r = 0; r < transformationRows; ++r)
        for (int c = 0; c < transformationColumns; ++c) {
            const QTableWidgetItem* item = StringGrid1->item(r, c);
            m_table.rows[r][c] = item ? platform::fromQString(item->text()) : std::string();
        }
}

// The values are matched by position, so this order must follow the members of
// TransformationOptions.
TransformationOptions TtransFrm::options() const {
    return {MfakCheckBox->isChecked(), D3CheckBox->isChecked(), AffinCheckBox->isChecked()};
}

// The options are stored beside the result because Button1Click later chooses its path from them.
// The grid is redrawn even when the fit fails, and the three result fields are emptied first so
// that old figures do not stand beside a failed fit.
void TtransFrm::Button3Click() {
    gridToTable();
    m_resultOptions = options();
    m_result = computeTransformation(m_work, m_table, m_resultOptions);
    tableToGrid();
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    if (!m_result) {
        Button1->setEnabled(false);
        return;
    }
    // Pads to two characters: 5 becomes " 5", while 12 is unchanged.
    Edit3->setText(QString::number(m_result->used).rightJustified(2));
    Edit1->setText(platform::toQString(base::trimBlanks(base::formatReal(m_result->m0, 9, 4))));
    // For an affine fit the scale field keeps the blank left by the clear above.
    if (m_result->kind != TransformationKind::Affine)
        Edit2->setText(
            platform::toQString(base::trimBlanks(base::formatReal(m_result->scale, 9, 6))));
    Button1->setEnabled(true);
}

// Declining the question leaves the window open with the fit intact, so "&OK" can be pressed
// again.
void TtransFrm::Button1Click() {
    if (!m_result)
        return;
    if (!platform::ui().accept("Udfør transformation ?"_cp))
        return;
    // An unset placePicture is tested first, since calling an empty std::function throws. Either
    // way this branch returns, so the selection is not moved and the window closes only once the
    // picture is placed.
    if (pictureFlag && !m_resultOptions.spatial) {
        if (placePicture && placePicture(*m_result))
            accept();
        return;
    }
    applyTransformation(m_work.model, *m_result);
    accept();
}

void TtransFrm::Button4Click() {
    gridToTable();
    // currentRow() is -1 while no cell is current; row 0 is used then.
    const int row = std::max(0, StringGrid1->currentRow());
    m_table.toggleExcluded(row);
    tableToGrid();
    // The redraw raised no cellChanged, so the fit is dropped by hand.
    m_result.reset();
    Button1->setEnabled(false);
}

// Column 0 gets the one-based row number, so m_row 0 gives "1". The pick returns later through
// pickPoint, which uses the row and side current at that time: selecting another cell in between
// redirects it.
void TtransFrm::P3UdpegClick() {
    gridToTable();
    m_table.rows.at(m_row)[0] = std::to_string(m_row + 1);
    tableToGrid();
    emit pickRequested();
}

void TtransFrm::pickPoint(const std::string& number, double xp, double yp, double z) {
    gridToTable();
    putPickIntoRow(m_table, m_row, m_local, m_work.model.settings.axisOrder, number, xp, yp, z);
    tableToGrid();
    m_result.reset();
    Button1->setEnabled(false);
}

void TtransFrm::Slet1Click() {
    gridToTable();
    TransformationRow& row = m_table.rows.at(m_row);
    // Starts at 1 so that the row keeps its number in column 0.
    for (int c = 1; c < transformationColumns; ++c)
        row[c].clear();
    tableToGrid();
    m_result.reset();
    Button1->setEnabled(false);
}

// A row and side that yield no position emit nothing. Panorrtil1Click differs only in asking for
// the pan.
void TtransFrm::Vis1Click() {
    gridToTable();
    if (const auto p = rowPosition(m_table, m_row, m_local, m_work.model.settings.axisOrder))
        emit markRequested(p->x, p->y, false);
}

void TtransFrm::Panorrtil1Click() {
    gridToTable();
    if (const auto p = rowPosition(m_table, m_row, m_local, m_work.model.settings.axisOrder))
        emit markRequested(p->x, p->y, true);
}

// The grid is not read first, as its content is discarded; assigning a fresh table also resets
// whatever else the table holds. Moving to cell (0, 1) happens outside the signal blocker, so
// m_row and m_local follow to the first row's local side.
void TtransFrm::Button5Click() {
    m_table = {};
    tableToGrid();
    StringGrid1->setCurrentCell(0, 1);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    m_result.reset();
    Button1->setEnabled(false);
}

} // namespace zov::kuz::construct
