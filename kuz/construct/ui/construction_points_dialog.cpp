/*
 * One window serves several constructions on two lines, or on two stations, given by four base
 * points. prepare() stores the type in m_type and shows the controls it needs; Button3Click and
 * Button1Click then branch on that type. For intersections, "&Beregn" fills the new point and
 * enables "&Gem", which stores the point or extends the picked lines using m_cut. Corner cuts skip
 * "&Beregn": "&Gem" computes and stores them in one go. The angle type only shows its answer and
 * writes it to the result.
 */
#include "kuz/construct/ui/construction_points_dialog.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/construct/field_values.h"
#include "kuz/construct/new_point.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::kuz::construct {

using namespace zov::platform::literals;

namespace {
// Column 0 stays free for the "Pkt n" labels; the captions stand over columns 1-4, where
// PointFields is created from column 1 on.
void headers(QGridLayout* g, QWidget* parent) {
    g->addWidget(new QLabel(QStringLiteral("Punktnr"), parent), 0, 1);
    g->addWidget(new QLabel(firstCoordinateCaption(), parent), 0, 2);
    g->addWidget(new QLabel(secondCoordinateCaption(), parent), 0, 3);
    g->addWidget(new QLabel(heightCaption(), parent), 0, 4);
}

// The number of decimals is read from the settings on each call, and the padding to width 12 is
// trimmed off.
QString angleText(double value) {
    return platform::toQString(
        base::trimBlanks(base::formatReal(value, 12, base::settings().angleDecimals)));
}
} // namespace

TKonsPktForm::TKonsPktForm(GeometryWork& work, QWidget* parent) : QDialog(parent), m_work(work) {
    setWindowTitle(QStringLiteral("Konstruktions-punkter"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto lineGroup = [&](QGroupBox*& group, const QString& title, int first, QLineEdit*& paral,
                         QLabel*& paralLabel, QPushButton*& lineButton, QCheckBox*& shortest) {
        group = new QGroupBox(title, this);
        auto* g = new QGridLayout(group);
        headers(g, group);
        for (int i = 0; i < 2; ++i) {
            const int n = first + i;
            g->addWidget(new QLabel(QStringLiteral("Pkt %1").arg(n + 1), group), i + 1, 0);
            points[n].create(group, g, i + 1, 1);
            auto* pick = new QPushButton(QStringLiteral("..."), group);
            pick->setToolTip(QStringLiteral("Udpeg punkt"));
            pick->setMaximumWidth(32);
            g->addWidget(pick, i + 1, 5);
            // n is captured by value because the click comes long after the loop has ended.
            // Indices 0-3 are sent as points 1-4, the numbering UpdateXYZ takes back.
            connect(pick, &QPushButton::clicked, this,
                    [this, n] { emit pointPickRequested(n + 1); });
        }
        paralLabel = new QLabel(QStringLiteral("Parallelafstand"), group);
        // Starting at 0.0 lets "&Beregn" run on the unshifted line when nothing is typed.
        // prepare() does not reset this field, so a value stays when the type changes.
        paral = new QLineEdit(QStringLiteral("0.0"), group);
        lineButton = new QPushButton(QStringLiteral("Linie"), group);
        lineButton->setToolTip(QStringLiteral("Udpeg linie"));
        shortest = new QCheckBox(QStringLiteral("Gem korteste segment"), group);
        g->addWidget(paralLabel, 3, 0, 1, 2);
        g->addWidget(paral, 3, 2);
        g->addWidget(lineButton, 3, 3);
        g->addWidget(shortest, 3, 4, 1, 2);
        // Turns the point index into a line number: 0 gives 1 and 2 gives 2.
        const int line = first / 2 + 1;
        connect(lineButton, &QPushButton::clicked, this,
                [this, line] { emit linePickRequested(line); });
        layout->addWidget(group);
    };
    lineGroup(GroupBox1, QStringLiteral("Linie 1"), 0, paralEdit1, Label5, BitBtn1, CheckBox2);
    lineGroup(GroupBox2, QStringLiteral("Linie 2"), 2, paralEdit2, Label6, BitBtn2, CheckBox3);

    GroupBox3 = new QGroupBox(QStringLiteral("Nyt punkt"), this);
    auto* g3 = new QGridLayout(GroupBox3);
    headers(g3, GroupBox3);
    g3->addWidget(new QLabel(QStringLiteral("Kode"), GroupBox3), 0, 5);
    newPoint.create(GroupBox3, g3, 1, 1);
    PnKodEdit = new QLineEdit(GroupBox3);
    // The same limit of 10 characters is applied again when the point is stored.
    PnKodEdit->setMaxLength(10);
    g3->addWidget(PnKodEdit, 1, 5);
    layout->addWidget(GroupBox3);

    GroupBox4 = new QGroupBox(this);
    auto* g4 = new QHBoxLayout(GroupBox4);
    Label7 = new QLabel(QStringLiteral("Vinkel"), GroupBox4);
    // This field is output for the angle type but input, as radius or length, for the corner cuts.
    VinkelEdit1 = new QLineEdit(GroupBox4);
    Label8 = new QLabel(QStringLiteral("Z-vinkel"), GroupBox4);
    Edit8 = new QLineEdit(GroupBox4);
    Edit8->setReadOnly(true);
    CheckBox1 = new QCheckBox(QStringLiteral("Modif. objekt"), GroupBox4);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label7, VinkelEdit1, Label8, Edit8, CheckBox1})
        g4->addWidget(w);
    layout->addWidget(GroupBox4);

    auto* row = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("&Beregn"), this);
    Button1 = new QPushButton(QStringLiteral("&Gem"), this);
    Button2 = new QPushButton(QStringLiteral("&Luk"), this);
    row->addWidget(Button3);
    row->addWidget(Button1);
    row->addStretch();
    row->addWidget(Button2);
    layout->addLayout(row);
    connect(Button3, &QPushButton::clicked, this, &TKonsPktForm::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TKonsPktForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    // Must stay last, since prepare() touches nearly all the widgets created above.
    prepare(801);
}

// Sets up the window for one type. The four base points and the parallel fields keep their
// content, so they can be reused by the next construction.
void TKonsPktForm::prepare(int type) {
    m_type = type;
    // The rows below fill these members by position, so a member added or moved here must be
    // changed in each row. `save` is the state of "&Gem" on opening: false where it has to wait
    // for "&Beregn", or is not used at all.
    struct Setup {
        const char* caption;
        bool paral, group4, zAngle, newPoint, calc, save, cb1, cb2, cb3, lineButtons;
        const char* label7;
    };
    Setup s{};
    switch (type) {
    case 801:
        s = {"Skæring: linie/linie",
             true,
             false,
             false,
             true,
             true,
             false,
             false,
             false,
             false,
             true,
             ""};
        break;
    case 802:
        s = {"Forlæng til skæring 1",
             true,
             false,
             false,
             true,
             true,
             false,
             false,
             true,
             false,
             true,
             ""};
        break;
    case 803:
        // Unlike 802, both groups offer the shortest-segment box here, as both lines are extended.
        s = {"Forlæng til skæring 2",
             true,
             false,
             false,
             true,
             true,
             false,
             false,
             true,
             true,
             true,
             ""};
        break;
    case 804:
        // Neither parallel distances nor a new point apply; "&Gem" stays disabled because there is
        // nothing to store.
        s = {"Vinkel mellem 2 linier",
             false,
             true,
             true,
             false,
             true,
             false,
             false,
             false,
             false,
             true,
             "Vinkel:"};
        break;
    case 810:
        // "&Beregn" is off and "&Gem" is on from the start, as the save step does the computing
        // itself.
        s = {"Hjørne Afskæring: Cirkelbue",
             false,
             true,
             true,
             false,
             false,
             true,
             true,
             false,
             false,
             true,
             "Radius:"};
        break;
    case 811:
        s = {"Hjørne Afskæring: Linie",
             false,
             true,
             false,
             false,
             false,
             true,
             true,
             false,
             false,
             true,
             "Længde:"};
        break;
    // Type 812 lands here, and so does any type without a case of its own; the station captions
    // below, however, appear for 812 only.
    default:
        s = {"Fremskæring", true, false, false, true, true, false, false, false, false, false, ""};
        break;
    }
    setWindowTitle(QString::fromUtf8(s.caption));
    // With stations, the two parallel fields take an angle each instead of a distance, so their
    // labels change too.
    const bool stations = type == 812;
    GroupBox1->setTitle(stations ? QStringLiteral("1. opstilling") : QStringLiteral("1. linie"));
    GroupBox2->setTitle(stations ? QStringLiteral("2. opstilling") : QStringLiteral("2. linie"));
    const QString paralCaption =
        stations ? QStringLiteral("Vinkel") : QStringLiteral("Parallelafstand");
    Label5->setText(paralCaption);
    Label6->setText(paralCaption);
    for (QWidget* w : std::initializer_list<QWidget*>{Label5, Label6, paralEdit1, paralEdit2})
        w->setVisible(s.paral);
    GroupBox4->setVisible(s.group4);
    Label7->setText(QString::fromUtf8(s.label7));
    // Both conditions are needed: 810 also has zAngle set, but the vertical angle is computed for
    // 804 alone.
    Label8->setVisible(s.zAngle && type == 804);
    Edit8->setVisible(s.zAngle && type == 804);
    GroupBox3->setVisible(s.newPoint);
    Button3->setEnabled(s.calc);
    Button1->setEnabled(s.save);
    CheckBox1->setVisible(s.cb1);
    // "Modif. objekt" changes the picked objects for the arc only; the chord is always a
    // new object.
    CheckBox1->setEnabled(type == 810);
    CheckBox2->setVisible(s.cb2);
    CheckBox3->setVisible(s.cb3);
    BitBtn1->setVisible(s.lineButtons);
    BitBtn2->setVisible(s.lineButtons);
    // Cleared because the types share the field: an angle left from 804 would otherwise be read as
    // a radius in 810.
    VinkelEdit1->clear();
    Edit8->clear();
}

void TKonsPktForm::UpdateXYZ(int idx, double xp, double yp, double height) {
    PointFields& f = idx >= 1 && idx <= 4 ? points[idx - 1] : newPoint;
    f.write(m_work.model.settings.axisOrder, xp, yp, height);
}

// Shows the message itself when it fails, so callers simply return. All four numbers are checked
// before any coordinate is read: a point without a number counts as not picked, even if its
// coordinates are filled in.
std::optional<FourPoints> TKonsPktForm::readPoints() {
    auto& ui = platform::ui();
    for (const PointFields& p : points)
        if (p.numberText().empty()) {
            ui.showError(texts::pickBasePointsFirst);
            return std::nullopt;
        }
    FourPoints out;
    for (int i = 0; i < 4; ++i) {
        const auto p = points[i].read(m_work.model.settings.axisOrder);
        if (!p) {
            ui.showError(illegalInputText);
            return std::nullopt;
        }
        out[i] = *p;
    }
    return out;
}

// Replaces whatever stood in the number and code fields, so a number of the user's own has to be
// typed after "&Beregn".
void TKonsPktForm::prepareNewPoint() {
    newPoint.number->setText(platform::toQString(numberAfterLastPoint(m_work)));
    PnKodEdit->setText(platform::toQString(activeCodeWith(m_work, '0')));
}

void TKonsPktForm::Button3Click() {
    auto& ui = platform::ui();
    const auto p = readPoints();
    if (!p)
        return;
    const std::string axis = m_work.model.settings.axisOrder;
    // Handled before the parallel fields are read, because these are hidden for this type and must
    // not block it.
    if (m_type == 804) {
        const auto a = anglesBetweenLines(*p);
        if (!a) {
            ui.showError(texts::computationFailed);
            return;
        }
        VinkelEdit1->setText(angleText(a->horizontal));
        // The vertical angle is optional; without one the field is emptied, not left at an earlier
        // value.
        Edit8->setText(a->vertical ? angleText(*a->vertical) : QString());
        writeResultLine(m_work, " Vinkel = " + platform::fromQString(angleText(a->horizontal)));
        return;
    }
    const auto v1 = fieldNumber(platform::fromQString(paralEdit1->text()));
    const auto v2 = fieldNumber(platform::fromQString(paralEdit2->text()));
    if (!v1 || !v2) {
        ui.showError(illegalInputText);
        return;
    }
    prepareNewPoint();
    // The old result is dropped before computing, so a failure below leaves "&Gem" disabled and no
    // earlier intersection to extend to.
    Button1->setEnabled(false);
    m_cut.reset();
    std::optional<PlanePoint> x;
    if (m_type == 812) {
        x = forwardIntersection(*p, *v1, *v2, axis);
    } else {
        // Only this branch fills m_cut, which extending the lines needs later; 812 yields just a
        // point.
        m_cut = shiftedLineIntersection(*p, *v1, *v2);
        if (m_cut)
            x = m_cut->x;
    }
    if (!x) {
        UpdateXYZ(5, 0, 0, m_work.activeHeight);
        ui.showError(texts::computationFailed);
        return;
    }
    // The intersection is found in the plane, so the new point starts with an undefined height.
    UpdateXYZ(5, x->x, x->y, undefinedReal);
    Button1->setEnabled(true);
    emit markRequested(x->x, x->y);
}

// Reads the fields again instead of the computed point, so changes made after "&Beregn" are what
// gets stored.
void TKonsPktForm::storeIntersection() {
    const auto p = newPoint.read(m_work.model.settings.axisOrder);
    const std::string number = newPoint.numberText();
    if (!p || number.empty()) {
        platform::ui().showError(illegalInputText);
        return;
    }
    if (m_type == 801)
        writeResultHeader(m_work, "Skæring lin-lin"_cp);
    writeResultPoint(m_work, "", number, p->x, p->y, p->z);
    // The model point takes at most 13 characters of the number and 10 of the code, while the
    // result line above gets the number in full: one of 15 characters is written whole but stored
    // as its first 13.
    appendPoint(m_work, number.substr(0, 13),
                base::trimBlanks(platform::fromQString(PnKodEdit->text())).substr(0, 10), p->x,
                p->y, p->z);
    // Asked for after the append, so that the proposed number follows the point just stored.
    newPoint.number->setText(platform::toQString(numberAfterLastPoint(m_work)));
}

void TKonsPktForm::Button1Click() {
    auto& ui = platform::ui();
    if (m_type == 801 || m_type == 812) {
        storeIntersection();
        // Another save needs a new "&Beregn", which keeps a second click from storing the same
        // point twice.
        Button1->setEnabled(false);
        return;
    }
    if (m_type == 802 || m_type == 803) {
        if (!m_cut)
            return;
        writeResultHeader(m_work,
                          m_type == 802 ? "Forlæng til skæring 1"_cp : "Forlæng til skæring 2"_cp);
        // Works on the intersection as it was computed; edits to the point fields since then do
        // not count. pickedVertices holds null for points that were not set by a line pick.
        extendToIntersection(m_work, *m_cut, pickedVertices, m_type == 803, CheckBox2->isChecked(),
                             CheckBox3->isChecked());
        Button1->setEnabled(false);
        return;
    }
    if (m_type != 810 && m_type != 811)
        return;
    const auto p = readPoints();
    if (!p)
        return;
    // If the field gives no number, the user is asked for one; without an answer nothing has been
    // written yet and the call just ends.
    auto value = fieldNumber(platform::fromQString(VinkelEdit1->text()));
    if (!value) {
        value = ui.promptReal("", m_type == 810 ? " Radius : "_cp : "Linie længde:"_cp, 10.0);
        if (!value)
            return;
    }
    const bool arc = m_type == 810;
    writeResultHeader(m_work,
                      arc ? "Hjørne Afskæring: Cirkelbue"_cp : "Hjørne Afskæring: Linie"_cp);
    const auto cut = arc ? cornerArc(*p, *value) : cornerChord(*p, *value);
    if (!cut) {
        ui.showError(texts::computationFailed);
        return;
    }
    emit markRequested(cut->corner.x, cut->corner.y);
    // The type is tested as well as the box, since a tick made for 810 remains when 811 disables
    // the box.
    if (arc && CheckBox1->isChecked())
        modifyCornerObject(m_work, *cut, pickedVertices);
    else
        storeCornerCut(m_work, *cut, arc);
}

} // namespace zov::kuz::construct
