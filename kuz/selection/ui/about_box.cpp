/*
 * Builds a box of two framed panels, one with the program's name and version and one with
 * read-only fields, and fills the fields from a set of statistics. The constructor creates the
 * widgets and keeps pointers to those whose content varies; setStatistics alone writes their
 * values. The constructor ends by calling it with empty statistics, and the owner calls it again
 * with real ones. Object names tie the fields to the lookup by name, so they are part of the
 * interface.
 */
#include "kuz/selection/ui/about_box.h"

#include "base/ui/dialog_buttons.h"
#include "base/ui/program_version.h"
#include "platform/qt/qt_text.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace zov::kuz::selection {

using platform::toQString;

namespace {

// The object name is what field() searches for. Read-only rather than disabled, so the text can
// still be marked and copied. The width is a minimum: the layout may stretch the field for a long
// path. The parent owns the result.
QLineEdit* readOnlyField(QWidget* parent, const char* name, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(width);
    return edit;
}

} // namespace

// Widgets are created under the dialog or one of its panels, so Qt deletes them with it and the
// member pointers need no cleanup.
TAboutBox::TAboutBox(QWidget* parent) : base::MinimumShownDialog(parent) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("Om KUZ..."));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* programPanel = new QFrame(this);
    programPanel->setObjectName(QStringLiteral("programPanel"));
    programPanel->setFrameShape(QFrame::StyledPanel);
    auto* programLayout = new QHBoxLayout(programPanel);
    auto* picture = new QLabel(programPanel);
    // The picture comes from the current style, so no image file has to be shipped.
    picture->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(48, 48));
    programLayout->addWidget(picture);
    auto* names = new QVBoxLayout;
    auto* product = new QLabel(QStringLiteral("KUZ  Grafisk editor"), programPanel);
    // The label's font is read through a const reference, so a copy is changed and set back. The
    // size is relative: 4 points above whatever the label's default is.
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    product->setFont(bold);
    names->addWidget(product);
    auto* version = new QLabel(base::programVersionText, programPanel);
    version->setObjectName(QStringLiteral("Label6"));
    names->addWidget(version);
    // The stretch of 1 gives spare width to the names; the picture keeps its own.
    programLayout->addLayout(names, 1);
    layout->addWidget(programPanel);

    auto* dataPanel = new QFrame(this);
    dataPanel->setObjectName(QStringLiteral("dataPanel"));
    dataPanel->setFrameShape(QFrame::StyledPanel);
    auto* data = new QVBoxLayout(dataPanel);
    auto* form = new QFormLayout;
    // The names do not follow the rows: the selected count is "Edit9", and the grid file further
    // down is "Edit8". Renumbering them to match would break callers of field().
    m_folder = readOnlyField(dataPanel, "Edit1", 360);
    m_catalogue = readOnlyField(dataPanel, "Edit2", 360);
    m_points = readOnlyField(dataPanel, "Edit3", 120);
    m_texts = readOnlyField(dataPanel, "Edit4", 120);
    m_infoLines = readOnlyField(dataPanel, "Edit5", 120);
    m_task = readOnlyField(dataPanel, "Edit6", 360);
    m_selected = readOnlyField(dataPanel, "Edit9", 120);
    form->addRow(QStringLiteral("Projekt-Mappe"), m_folder);
    form->addRow(QStringLiteral("Punktkatalog"), m_catalogue);
    form->addRow(QStringLiteral("Antal punkter"), m_points);
    form->addRow(QStringLiteral("Tekster"), m_texts);
    form->addRow(QStringLiteral("Antal Info-linier"), m_infoLines);
    form->addRow(QStringLiteral("Opgave"), m_task);
    form->addRow(QStringLiteral("Valgte"), m_selected);
    data->addLayout(form);

    // Row 0 holds the axis captions and column 0 the words Min and Max, so axis i goes into column
    // i + 1: the third axis, i = 2, lands in column 3.
    auto* extents = new QGridLayout;
    extents->addWidget(new QLabel(QStringLiteral("Min"), dataPanel), 1, 0);
    extents->addWidget(new QLabel(QStringLiteral("Max"), dataPanel), 2, 0);
    const char* minNames[] = {"Edit13", "Edit14", "Edit15"};
    const char* maxNames[] = {"Edit16", "Edit17", "Edit18"};
    const char* labelNames[] = {"Label17", "Label18", "Label19"};
    for (int i = 0; i < 3; ++i) {
        // Created without text; the caption comes with the statistics, like the values below it.
        m_axisLabels[i] = new QLabel(dataPanel);
        m_axisLabels[i]->setObjectName(QLatin1String(labelNames[i]));
        extents->addWidget(m_axisLabels[i], 0, i + 1);
        m_minimum[i] = readOnlyField(dataPanel, minNames[i], 120);
        m_maximum[i] = readOnlyField(dataPanel, maxNames[i], 120);
        extents->addWidget(m_minimum[i], 1, i + 1);
        extents->addWidget(m_maximum[i], 2, i + 1);
    }
    data->addLayout(extents);

    auto* gridRow = new QHBoxLayout;
    // Its text depends on whether a grid is loaded, so it is set in setStatistics.
    m_gridLabel = new QLabel(dataPanel);
    m_gridLabel->setObjectName(QStringLiteral("Label10"));
    m_grid = readOnlyField(dataPanel, "Edit8", 240);
    gridRow->addWidget(m_gridLabel);
    gridRow->addWidget(m_grid, 1);
    data->addLayout(gridRow);
    layout->addWidget(dataPanel);

    layout->addWidget(base::newOkButton(this), 0, Qt::AlignRight);
    // The handling is inherited from the base class. A filter sees the events delivered to the
    // panel it is installed on, so both panels are registered; a panel added later needs the same
    // call.
    programPanel->installEventFilter(this);
    dataPanel->installEventFilter(this);
    // Must stay after the widgets are created, since it writes through the member pointers, which
    // are null until then. It also puts the grid row into its "not loaded" form.
    setStatistics({});
}

// Searches the whole tree below the dialog, so fields inside the panels are found. Gives null for
// an unknown name and also for a label's name such as "Label10", because the type must match as
// well.
QLineEdit* TAboutBox::field(const char* objectName) const {
    return findChild<QLineEdit*>(QLatin1String(objectName));
}

// Can be called again at any time: the previous texts are overwritten, and both branches at the
// end set caption and visibility, so the row can switch either way.
void TAboutBox::setStatistics(const AboutStatistics& s) {
    m_folder->setText(toQString(s.projectFolder));
    m_catalogue->setText(toQString(s.catalogue));
    m_points->setText(toQString(s.points));
    m_texts->setText(toQString(s.texts));
    m_infoLines->setText(toQString(s.infoLines));
    m_task->setText(toQString(s.task));
    m_selected->setText(toQString(s.selected));
    // Caption, minimum and maximum share the index, so a column always shows one axis.
    for (int i = 0; i < 3; ++i) {
        m_axisLabels[i]->setText(toQString(s.axisLabels[i]));
        m_minimum[i]->setText(toQString(s.minimum[i]));
        m_maximum[i]->setText(toQString(s.maximum[i]));
    }
    // An empty file name means no grid. The hidden field keeps its former text, so whether a grid
    // is shown must be read from the label or the visibility, not from the field's text.
    if (s.terrainGridFile.empty()) {
        m_gridLabel->setText(QStringLiteral("DTM-grid ikke indlæst"));
        m_grid->setVisible(false);
    } else {
        m_gridLabel->setText(QStringLiteral("Aktiv DTM-grid: "));
        m_grid->setText(toQString(s.terrainGridFile));
        m_grid->setVisible(true);
    }
}

} // namespace zov::kuz::selection
