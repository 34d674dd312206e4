/*
 * Lets the user edit one record through a dialog for its kind. Except for the comment dialog, each
 * takes its values from lineRecord() when built, shows them as text, and parses that text back
 * into the same record in done(). Point and observation share the frame RecordValueDialog, which
 * leaves fill(), readBack() and the choice of visibility dialog to the derived class. Field
 * numbers start at 1 while the arrays behind them start at 0. The visibility flags of
 * fieldVisible() are common to both kinds and go by row position.
 */
#include "catedit/ui/record_dialogs.h"

#include "base/core/number_format.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "catedit/core/record_edits.h"
#include "catedit/ui/record_field.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace zov::catedit {

using platform::fromQString;
using platform::toQString;

namespace {

// The column captions of the project (kelu.par entries 37 to 41), trimmed.
QString columnCaption(int entry) {
    // Entry 37 is element 0 and entry 39 element 2. A lower entry would wrap round to a huge
    // index, so pass only 37 to 41.
    return toQString(
        base::trimBlanks(base::settings().listingCaptions[static_cast<std::size_t>(entry - 37)]));
}

QString shown(const std::string& cp1252) {
    return toQString(base::trimBlanks(cp1252));
}

// Counterpart of shown(): blanks typed round a value do not reach the record.
std::string textOf(const RecordField* field) {
    return base::trimBlanks(fromQString(field->text()));
}

// Reads a number from the start of the field; the scan position counts from 1. Any status other
// than tokenFound gives the undefined value, so text that is not a number never stops the dialog
// from closing.
double realOf(const RecordField* field) {
    const std::string text = fromQString(field->text());
    int pos = 1;
    int status = 0;
    const double value = base::nextReal(text, pos, status);
    return status == base::tokenFound ? value : base::undefinedReal;
}

// As realOf(), for whole numbers, with the undefined value of integers.
int integerOf(const RecordField* field) {
    const std::string text = fromQString(field->text());
    int pos = 1;
    int status = 0;
    const int value = base::nextInteger(text, pos, status);
    return status == base::tokenFound ? value : base::undefinedInteger;
}

// Appends the row at the end of the layout, so call it after the dialog's other widgets have been
// added.
QHBoxLayout* buttonRow(QDialog* dialog, QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    base::addOkCancel(dialog, row);
    return row;
}

} // namespace

// ---- Point and observation ------------------------------------------------------------

RecordValueDialog::RecordValueDialog(QWidget* parent, const QString& caption,
                                     const QStringList& labels, const QString& numberMessage,
                                     int firstTestedRow)
    : QDialog(parent) {
    // Builds the widgets only. fill() is pure virtual and cannot be reached from this constructor,
    // so each derived constructor calls fill() and then applyFieldVisibility() itself.
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (int row = 1; row <= 8; ++row) {
        // A list with fewer than eight labels gives empty captions for the remaining rows.
        auto* label = new QLabel(labels.value(row - 1), this);
        auto* field = new RecordField(this);
        field->setObjectName(QStringLiteral("Edit%1").arg(row));
        // Both derived dialogs pass 3, which leaves rows 1 and 2, the number and the code, free to
        // hold text.
        if (row >= firstTestedRow)
            field->setNumberMessage(numberMessage);
        label->setBuddy(field);
        form->addRow(label, field);
        m_labels[static_cast<std::size_t>(row - 1)] = label;
        m_fields[static_cast<std::size_t>(row - 1)] = field;
    }
    auto* row = new QHBoxLayout;
    m_format = new QPushButton(QStringLiteral("&Format"), this);
    // Push buttons in a dialog are auto-default, so without this Enter could open the field choice
    // instead of accepting.
    m_format->setAutoDefault(false);
    row->addWidget(m_format);
    layout->addLayout(row);
    base::addOkCancel(this, row);
    connect(m_format, &QPushButton::clicked, this, &RecordValueDialog::chooseFields);
}

// Hiding a field does not clear it: its text stays, and readBack() still stores it in the record.
void RecordValueDialog::applyFieldVisibility() {
    for (std::size_t i = 0; i < 8; ++i)
        m_fields[i]->setVisible(fieldVisible()[i]);
}

void RecordValueDialog::chooseFields() {
    // The dialog is deleted on return, although it also has a parent. Without this each click
    // would leave one more hidden child until the record dialog itself goes.
    std::unique_ptr<QDialog> dialog(newVisibilityDialog());
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The cast relies on newVisibilityDialog() returning a FieldVisibilityDialog, which both
    // overrides do; a new override must keep to that.
    const auto choice = static_cast<FieldVisibilityDialog*>(dialog.get())->choice();
    // Stored only now, since creating the dialog has already set all the flags. The choice also
    // applies to the other kind of dialog: switching off row 3 hides the first coordinate of a
    // point and the horizontal angle of an observation.
    fieldVisible() = choice;
    applyFieldVisibility();
}

// Accepting and rejecting both pass through here. The record must be written before the base call,
// which ends exec() and sends the signals, so that the caller finds the new values.
void RecordValueDialog::done(int result) {
    readBack();
    QDialog::done(result);
}

TredigerPunkt::TredigerPunkt(QWidget* parent)
    : RecordValueDialog(parent, QStringLiteral("Rediger Punkt"),
                        {columnCaption(37), columnCaption(38), columnCaption(39), columnCaption(40),
                         columnCaption(41), QStringLiteral("Oprindelse"),
                         QStringLiteral("Punktrot."), QStringLiteral("Gruppe")},
                        QStringLiteral("Fejl i input"), 3) {
    setObjectName(QStringLiteral("TredigerPunkt"));
    // Rows 6 to 8 are not tested.
    for (int row = 6; row <= 8; ++row)
        field(row)->setNumberMessage({});
    // Longest input by row, from the number (13) to the group (10). The other dialogs use the same
    // 13 and 10 for number and code.
    const int longest[] = {13, 10, 12, 12, 12, 10, 10, 10};
    for (int row = 1; row <= 8; ++row)
        field(row)->setMaxLength(longest[row - 1]);
    // With the button hidden the user cannot change the choice here, but the flags set elsewhere
    // still decide which fields are shown.
    m_format->setVisible(false);
    fill();
    applyFieldVisibility();
}

// Row numbers here and in readBack() must agree with each other and with the captions in the
// constructor; nothing else ties a field to its member.
void TredigerPunkt::fill() {
    const base::PointRecord& p = lineRecord().point;
    field(1)->setText(shown(p.number));
    field(2)->setText(shown(p.code));
    field(3)->setText(shown(base::formatCoordinate(p.first)));
    field(4)->setText(shown(base::formatCoordinate(p.second)));
    field(5)->setText(shown(base::formatHeight(p.height)));
    field(6)->setText(shown(p.origin));
    field(7)->setText(shown(base::formatInteger(p.rotation, 10)));
    field(8)->setText(shown(base::formatInteger(p.group, 10)));
}

// Each value is taken from the displayed text, changed or not, so a number returns with the
// precision its format gave it.
void TredigerPunkt::readBack() {
    base::PointRecord& p = lineRecord().point;
    p.number = textOf(field(1));
    p.code = textOf(field(2));
    p.first = realOf(field(3));
    p.second = realOf(field(4));
    p.height = realOf(field(5));
    p.origin = textOf(field(6));
    if (p.origin.empty())
        p.origin.assign(1, '-');
    p.rotation = integerOf(field(7));
    p.group = integerOf(field(8));
}

// The caller owns the result; chooseFields() deletes it after use.
QDialog* TredigerPunkt::newVisibilityDialog() {
    return new TIndFormat(this);
}

// Unlike the point dialog this one leaves the number message on all of rows 3 to 8, as each of
// them holds a real number. Rows 7 and 8 have the same caption: 7 is the first eccentricity, 8 the
// second.
TredigerPoObs::TredigerPoObs(QWidget* parent)
    : RecordValueDialog(parent, QStringLiteral("Redigér polær obs"),
                        {columnCaption(37), columnCaption(38), QStringLiteral("Horisontal vinkel"),
                         QStringLiteral("Zenith vinkel"), QStringLiteral("Sigte højde"),
                         QStringLiteral("Skrå afstand"), QStringLiteral("Excentricitet"),
                         QStringLiteral("Excentricitet")},
                        QStringLiteral("Ulovligt input"), 3) {
    setObjectName(QStringLiteral("TredigerPoObs"));
    field(1)->setMaxLength(13);
    field(2)->setMaxLength(10);
    fill();
    applyFieldVisibility();
}

void TredigerPoObs::fill() {
    const base::ObservationRecord& o = lineRecord().observation;
    field(1)->setText(shown(o.number));
    field(2)->setText(shown(o.code));
    field(3)->setText(shown(base::formatAngle(o.horizontalAngle)));
    field(4)->setText(shown(base::formatAngle(o.zenithAngle)));
    field(5)->setText(shown(base::formatInstrumentHeight(o.targetHeight)));
    field(6)->setText(shown(base::formatDistance(o.slopeDistance)));
    field(7)->setText(shown(base::formatReal(o.firstEccentricity, 6, 2)));
    field(8)->setText(shown(base::formatReal(o.secondEccentricity, 6, 2)));
}

// Mirrors fill() row by row. A field that does not read as a number makes its member undefined,
// whatever value it had before.
void TredigerPoObs::readBack() {
    base::ObservationRecord& o = lineRecord().observation;
    o.number = textOf(field(1));
    o.code = textOf(field(2));
    o.horizontalAngle = realOf(field(3));
    o.zenithAngle = realOf(field(4));
    o.targetHeight = realOf(field(5));
    o.slopeDistance = realOf(field(6));
    o.firstEccentricity = realOf(field(7));
    o.secondEccentricity = realOf(field(8));
}

QDialog* TredigerPoObs::newVisibilityDialog() {
    return new TindObsFormat(this);
}

// ---- Station --------------------------------------------------------------------------

TredigerSta::TredigerSta(QWidget* parent) : QDialog(parent) {
    // Builds and fills the dialog in one go, so lineRecord() must hold the station before the
    // dialog is created.
    setObjectName(QStringLiteral("TredigerSta"));
    setWindowTitle(QStringLiteral("Redigér Opstilling"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const QString labels[] = {columnCaption(37), columnCaption(38),
                              QStringLiteral("Instrument hd.")};
    for (int i = 0; i < 3; ++i) {
        auto* field = new RecordField(this);
        field->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        form->addRow(labels[i], field);
        m_fields[static_cast<std::size_t>(i)] = field;
    }
    m_fields[0]->setMaxLength(13);
    m_fields[1]->setMaxLength(10);
    auto* group = new QGroupBox(QStringLiteral("Repetitioner"), this);
    auto* grid = new QGridLayout(group);
    const QString names[] = {QStringLiteral("Hz"), QStringLiteral("Afs"), QStringLiteral("Zen"),
                             QStringLiteral("Niv")};
    const base::StationRecord& s = lineRecord().station;
    for (int i = 0; i < 4; ++i) {
        auto* spin = new QSpinBox(group);
        // The range comes before the value because the spin box clamps to it: a stored 12 is shown
        // as 9, and done() then writes 9 to the record.
        spin->setRange(0, 9);
        spin->setValue(s.repetitions[static_cast<std::size_t>(i)]);
        grid->addWidget(new QLabel(names[i], group), 0, i);
        grid->addWidget(spin, 1, i);
        m_spins[static_cast<std::size_t>(i)] = spin;
    }
    layout->addWidget(group);
    buttonRow(this, layout);
    m_fields[0]->setText(shown(s.number));
    m_fields[1]->setText(shown(s.code));
    m_fields[2]->setText(shown(base::formatInstrumentHeight(s.instrumentHeight)));
}

// Runs on OK and on cancel alike, and stores the values before the base call lets the caller
// continue.
void TredigerSta::done(int result) {
    base::StationRecord& s = lineRecord().station;
    s.number = textOf(m_fields[0]);
    s.code = textOf(m_fields[1]);
    s.instrumentHeight = realOf(m_fields[2]);
    for (std::size_t i = 0; i < 4; ++i)
        s.repetitions[i] = m_spins[i]->value();
    QDialog::done(result);
}

// ---- Text -----------------------------------------------------------------------------

TredigerTekst::TredigerTekst(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TredigerTekst"));
    setWindowTitle(QStringLiteral("Redigér Tekst"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Rows in the order of the window: Edit1 text, Edit2 code, Edit3 and Edit4 coordinates,
    // Edit7 height, Edit5 angle, Edit6 size.
    const std::pair<int, QString> rows[] = {
        {1, QStringLiteral("Tekst")},     {2, columnCaption(38)}, {3, columnCaption(39)},
        {4, columnCaption(40)},           {7, columnCaption(41)}, {5, QStringLiteral("Vinkel")},
        {6, QStringLiteral("Størrelse")},
    };
    // Indexed by Edit number, not by place in the window. The height is the fifth row but is
    // Edit7, so it takes longest[6], 12, and goes to m_fields[6]; the size is Edit6 and takes
    // longest[5], 10.
    const int longest[] = {128, 10, 12, 12, 12, 10, 12};
    for (const auto& [index, label] : rows) {
        auto* field = new RecordField(this);
        field->setObjectName(QStringLiteral("Edit%1").arg(index));
        field->setMaxLength(longest[index - 1]);
        form->addRow(label, field);
        m_fields[static_cast<std::size_t>(index - 1)] = field;
    }
    m_justification = new QSpinBox(this);
    m_justification->setObjectName(QStringLiteral("SpinEdit1"));
    // A stored justification outside 1 to 15 is moved to the nearer end when shown, and is saved
    // that way.
    m_justification->setRange(1, 15);
    m_justification->setToolTip(QStringLiteral("Just 15 = Hævede bogstaver"));
    form->addRow(QStringLiteral("Justif."), m_justification);
    m_onArc = new QCheckBox(QStringLiteral("På bue"), this);
    m_onArc->setVisible(false);
    m_onArc->setEnabled(false);
    buttonRow(this, layout);
    fill();
}

void TredigerTekst::fill() {
    const base::TextRecord& t = lineRecord().text;
    // Only trailing blanks are cut, here and in done(), because leading blanks belong to the text;
    // shown() would trim with the other function.
    field(1)->setText(toQString(base::trimTrailingBlanks(t.text)));
    field(2)->setText(shown(t.code));
    field(3)->setText(shown(base::formatCoordinate(t.first)));
    field(4)->setText(shown(base::formatCoordinate(t.second)));
    field(7)->setText(shown(base::formatHeight(t.height)));
    field(5)->setText(shown(base::formatReal(t.rotation, 3, 0)));
    // The size is edited as a whole number: 2.4 is shown as 2 and 2.5 as 3, and that number is
    // what done() stores, even if the field was not touched.
    field(6)->setText(QString::number(static_cast<long long>(std::llround(t.size))));
    m_justification->setValue(t.justification);
}

// Fills once more on showing, so that a record changed after the dialog was created is the one
// displayed. Text put into the fields before that is replaced.
void TredigerTekst::showEvent(QShowEvent* event) {
    fill();
    QDialog::showEvent(event);
}

void TredigerTekst::done(int result) {
    base::TextRecord& t = lineRecord().text;
    // Must stay the counterpart of fill(), including the order in which 7, 5 and 6 stand for
    // height, rotation and size.
    t.text = base::trimTrailingBlanks(fromQString(field(1)->text()));
    t.code = textOf(field(2));
    t.first = realOf(field(3));
    t.second = realOf(field(4));
    t.height = realOf(field(7));
    t.rotation = realOf(field(5));
    const int size = integerOf(field(6));
    t.size = size;
    t.justification = m_justification->value();
    QDialog::done(result);
}

// ---- Comment --------------------------------------------------------------------------

TredigerKom::TredigerKom(QWidget* parent) : QDialog(parent) {
    // This dialog does not touch lineRecord(): the caller puts the text in with setMemoLine() and
    // fetches it with memoLines() and insertBefore().
    setObjectName(QStringLiteral("TredigerKom"));
    setWindowTitle(QStringLiteral("Kommentar"));
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    // Without wrapping, a line on the screen is exactly one entry of memoLines().
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_memo);
    m_before = new QCheckBox(QStringLiteral("Indsæt før linje"), this);
    m_before->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(m_before);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    // Enter in the memo starts a new line; OK is the default for the rest of the dialog.
    base::addOkCancel(this, row, {}, base::OkDefault::No);
    resize(520, 260);
}

std::vector<std::string> TredigerKom::memoLines() const {
    std::vector<std::string> lines;
    // Empty parts are kept, so a blank line between two others gives three entries, and an empty
    // memo gives one empty string rather than an empty vector.
    const QStringList parts = m_memo->toPlainText().split(QLatin1Char('\n'));
    for (const QString& part : parts)
        lines.push_back(fromQString(part));
    return lines;
}

// Replaces the whole memo; a line break inside the text would start a further line.
void TredigerKom::setMemoLine(const std::string& cp1252) {
    m_memo->setPlainText(toQString(cp1252));
}

// ---- Field visibility -------------------------------------------------------------------

FieldVisibilityDialog::FieldVisibilityDialog(QWidget* parent, const QString& objectName,
                                             const QStringList& captions)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Indaterings Format"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Vælg data"), this);
    auto* boxes = new QVBoxLayout(group);
    for (int i = 0; i < 8; ++i) {
        // The boxes follow the row order of the record dialog, box 1 for row 1; missing captions
        // leave a box without text.
        auto* box = new QCheckBox(captions.value(i), group);
        box->setChecked(true);
        boxes->addWidget(box);
        m_boxes[static_cast<std::size_t>(i)] = box;
    }
    layout->addWidget(group);
    buttonRow(this, layout);
    // Brings the shared flags in line with the boxes, which start ticked whatever was chosen
    // before.
    showAllFields();
}

// Element i belongs to row i + 1, the same order as fieldVisible() and m_fields, so the result can
// be stored there unchanged.
std::array<bool, 8> FieldVisibilityDialog::choice() const {
    std::array<bool, 8> out{};
    for (std::size_t i = 0; i < 8; ++i)
        out[i] = m_boxes[i]->isChecked();
    return out;
}

// The captions must keep the row order of TredigerPunkt, since a choice is applied by position and
// not by name.
TIndFormat::TIndFormat(QWidget* parent)
    : FieldVisibilityDialog(parent, QStringLiteral("TIndFormat"),
                            {columnCaption(37), columnCaption(38), columnCaption(39),
                             columnCaption(40), columnCaption(41), QStringLiteral("Oprindelse"),
                             QStringLiteral("Punktrotation"), QStringLiteral("Gruppe")}) {}

// Same rule, with the rows of TredigerPoObs. The last two captions tell apart the two
// eccentricities, along (row 7) and across (row 8), which have one caption in the record dialog.
TindObsFormat::TindObsFormat(QWidget* parent)
    : FieldVisibilityDialog(parent, QStringLiteral("TindObsFormat"),
                            {columnCaption(37), columnCaption(38),
                             QStringLiteral("Horsontal vinkel"), QStringLiteral("Zenith vinkel"),
                             QStringLiteral("Prismehøjde"), QStringLiteral("Skrå afstand"),
                             QStringLiteral("Excentricitet - Langs"),
                             QStringLiteral("Excentricitet - Tværs")}) {}

} // namespace zov::catedit
