/*
 * Builds the dialog's four pages from the settings and session values, and copies the widgets'
 * state back into both structures when apply() is called. Between the two the widgets alone hold
 * the edits, so a caller that skips apply() leaves its values untouched. Colours arrive as
 * COLORREF numbers, live as QColor in a dynamic property of their button, and are turned back in
 * apply(). A new field therefore needs a line in the constructor and its partner in apply().
 */
#include "viewer3d/ui/parameters_dialog.h"

#include "base/ui/bm_spin_edit.h"
#include "base/ui/dialog_buttons.h"
#include "viewer3d/ui/qt_conversions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace zov::viewer3d {

namespace {

// The property is what apply() and the colour chooser read back, the style sheet is just its
// display. Setting both here keeps them from drifting apart.
void paint(QToolButton* button, const QColor& colour) {
    button->setProperty("colour", colour);
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
}

// The widget has no parent yet; it is owned once the caller's layout takes it in.
zov::base::TBMSpinEdit* spinEdit(double low, double high, double step, double value) {
    auto* edit = new zov::base::TBMSpinEdit;
    edit->setMinValue(low);
    edit->setMaxValue(high);
    edit->Increment = step;
    edit->Precision = 0;
    edit->setValue(value);
    return edit;
}

} // namespace

QToolButton* TparF::swatch(unsigned colour) {
    auto* button = new QToolButton;
    button->setFixedSize(40, 20);
    paint(button, qColour(colour));
    // With the dialog as context object the connection ends when the dialog goes, so the captured
    // pointers are not used after it.
    connect(button, &QToolButton::clicked, this, [this, button] {
        const QColor chosen =
            QColorDialog::getColor(button->property("colour").value<QColor>(), this,
                                   QStringLiteral("Farve"), QColorDialog::DontUseNativeDialog);
        // A cancelled chooser returns an invalid QColor. Painting that would replace the button's
        // old colour.
        if (chosen.isValid())
            paint(button, chosen);
    });
    return button;
}

TparF::TparF(const ViewerSettings& settings, const SessionParameters& session, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Parametre"));
    // The C locale gives numbers a decimal point whatever the system's language is. Child widgets
    // without a locale of their own take it over from the dialog.
    QLocale point = QLocale::c();
    point.setNumberOptions(QLocale::OmitGroupSeparator);
    setLocale(point);
    setWindowFlag(Qt::Tool);
    auto* tabs = new QTabWidget;

    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    m_menuLeft = new QCheckBox(QStringLiteral("Menu til venstre"));
    m_menuLeft->setChecked(settings.MenuToLeft);
    m_northArrow = new QCheckBox(QStringLiteral("Nordpil/navigering"));
    m_northArrow->setToolTip(QStringLiteral("Vis nordpil"));
    m_northArrow->setChecked(session.northArrowShown);
    generalLayout->addWidget(m_menuLeft);
    generalLayout->addWidget(m_northArrow);
    auto* keys = new QGroupBox(QStringLiteral("Nav (pile-taster)"));
    auto* keysLayout = new QFormLayout(keys);
    m_step = new QDoubleSpinBox;
    // The range goes before the value, because a spin box clamps at once to the limits it has. A
    // stored step of 250 is shown as 100, and apply() then writes 100 back.
    m_step->setRange(1, 100);
    m_step->setDecimals(0);
    m_step->setValue(settings.stepSize);
    m_step->setToolTip(QStringLiteral("Step for Flytning vha. pile-\rtaster"));
    m_rotation = new QDoubleSpinBox;
    m_rotation->setRange(1, 20);
    m_rotation->setValue(settings.rotAngle);
    m_rotation->setToolTip(QStringLiteral("Step for Rotations-vinkel vha.\rpile-taster"));
    keysLayout->addRow(QStringLiteral("Flyt step"), m_step);
    keysLayout->addRow(QStringLiteral("Rot.step"), m_rotation);
    generalLayout->addWidget(keys);
    auto* mouse = new QGroupBox(QStringLiteral("Mus følsomhed"));
    auto* mouseLayout = new QVBoxLayout(mouse);
    m_pan = new QSlider(Qt::Horizontal);
    // A QSlider starts with the range 0 to 99, so setting a stored 300 before this line would cut
    // it down to 99.
    m_pan->setRange(1, 500);
    m_pan->setValue(settings.PanSensitivity);
    m_pan->setToolTip(QStringLiteral("Panorering - følsomhed"));
    mouseLayout->addWidget(m_pan);
    generalLayout->addWidget(mouse);
    generalLayout->addStretch();
    tabs->addTab(general, QStringLiteral("Generel"));

    auto* camera = new QWidget;
    auto* cameraLayout = new QFormLayout(camera);
    m_zoomStep = spinEdit(5, 100, 5, settings.zoomStep);
    m_heightStep = spinEdit(0, 1000, 5, settings.viewMoveStep);
    m_spriteSize = spinEdit(4, 256, 8, session.targetSpriteSize);
    m_spriteSize->setToolTip(QStringLiteral("Størrelse i meter"));
    m_markerRadius = spinEdit(1, 256, 8, session.markerRadius);
    m_markerRadius->setToolTip(QStringLiteral("Størrelse i meter"));
    cameraLayout->addRow(QStringLiteral("Delta zoom"), m_zoomStep);
    cameraLayout->addRow(QStringLiteral("Delta højde"), m_heightStep);
    cameraLayout->addRow(QStringLiteral("Størrelse af sigtepunkt"), m_spriteSize);
    cameraLayout->addRow(QStringLiteral("Størrelse af markering"), m_markerRadius);
    tabs->addTab(camera, QStringLiteral("Kamera"));

    auto* objects = new QWidget;
    auto* objectsLayout = new QFormLayout(objects);
    m_hilite = swatch(settings.HiLiteColor);
    m_hilite->setToolTip(QStringLiteral("Farve for valgte objekter"));
    m_antiAlias = new QCheckBox(QStringLiteral("Objekt kant-udjævning"));
    m_antiAlias->setToolTip(QStringLiteral("Ændring gælder fra genstart af ZOV 3D"));
    m_antiAlias->setChecked(settings.antiAlias);
    objectsLayout->addRow(QStringLiteral("Fremhæv objekt farve"), m_hilite);
    objectsLayout->addRow(m_antiAlias);
    tabs->addTab(objects, QStringLiteral("Objekter"));

    auto* dtm = new QWidget;
    auto* dtmLayout = new QFormLayout(dtm);
    m_dtmColour = swatch(session.editMarkValue);
    m_detailSize = spinEdit(500, 5000, 500, settings.detailDTMSize);
    m_null = new QDoubleSpinBox;
    m_null->setRange(-100000, 100000);
    m_null->setSingleStep(10);
    m_null->setToolTip(QStringLiteral("Terræn 0-niveau"));
    // Without a terrain the field is greyed out and shows 0, which is a filler and not a null
    // value; apply() makes the same test before it writes.
    m_null->setEnabled(session.terrainNull.has_value());
    m_null->setValue(session.terrainNull.value_or(0.0f));
    dtmLayout->addRow(QStringLiteral("Fremhæv ved ændring"), m_dtmColour);
    dtmLayout->addRow(QStringLiteral("\"Vis detaljer\" størrelse"), m_detailSize);
    dtmLayout->addRow(QStringLiteral("DHM \"null\"-værdi"), m_null);
    tabs->addTab(dtm, QStringLiteral("DHM"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    auto* row = new QHBoxLayout;
    row->addStretch();
    zov::base::addOkCancel(this, row);
    layout->addLayout(row);
}

// Reads the widgets and changes nothing in the dialog, so it can be called more than once.
// lround() rounds halves away from zero: 12.5 in a whole-number field is stored as 13.
void TparF::apply(ViewerSettings& settings, SessionParameters& session) const {
    settings.zoomStep = int(std::lround(m_zoomStep->Value()));
    settings.viewMoveStep = int(std::lround(m_heightStep->Value()));
    session.targetSpriteSize = int(std::lround(m_spriteSize->Value()));
    session.markerRadius = int(std::lround(m_markerRadius->Value()));
    settings.rotAngle = m_rotation->value();
    settings.stepSize = m_step->value();
    settings.detailDTMSize = int(std::lround(m_detailSize->Value()));
    settings.MenuToLeft = m_menuLeft->isChecked();
    session.northArrowShown = m_northArrow->isChecked();
    settings.antiAlias = m_antiAlias->isChecked();
    settings.PanSensitivity = m_pan->value();
    // Back to COLORREF with red in the low byte: red 255, green 128, blue 0 gives 255 + 128 * 256
    // = 33023. Alpha is dropped.
    settings.HiLiteColor = windowsColour(m_hilite->property("colour").value<QColor>());
    session.editMarkValue = windowsColour(m_dtmColour->property("colour").value<QColor>());
    // Without a terrain the null value stays absent.
    if (session.terrainNull)
        session.terrainNull = float(m_null->value());
}

} // namespace zov::viewer3d
