/*
 * Three small dialogs for scale factors, selection method and code, with a helper that puts the
 * mouse pointer on an OK button when its dialog becomes active. The scale and code dialogs hold
 * their input in the widgets, and the caller reads it back through a getter after the dialog
 * closes. The method dialog has no OK button: a click writes straight into two switches owned by
 * the caller, and showing it reads them again.
 */
#include "kuz/selection/ui/choice_dialogs.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "kuz/selection/option_dialog_values.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zov::kuz::selection {

using namespace platform::literals;
using platform::toQString;

namespace {

// Watches the dialog's activation; the pointer moves after the events pending then.
class PointerOntoOk : public QObject {
public:
    // The button is held by reference, so it must live as long as the dialog; a child button of
    // that dialog does.
    PointerOntoOk(QDialog& dialog, QAbstractButton& ok) : QObject(&dialog), m_ok(ok) {
        dialog.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Limited to the xcb platform; elsewhere the pointer stays where it is. It acts on every
        // activation, not just the first. The button is the timer's context object, so the waiting
        // call is dropped if the button is destroyed before it runs.
        if (event->type() == QEvent::WindowActivate &&
            QGuiApplication::platformName() == QLatin1String("xcb"))
            QTimer::singleShot(0, &m_ok, [ok = &m_ok] { QCursor::setPos(okButtonCentre(*ok)); });
        // The event is passed on, so the dialog still handles its own activation.
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton& m_ok;
};

} // namespace

// Screen coordinates, worked out when called, so the button must already have its final place. The
// rectangle starts at (0, 0): a button of 80 by 24 gives the local point (39, 11) before mapping.
QPoint okButtonCentre(const QAbstractButton& ok) {
    return ok.mapToGlobal(ok.rect().center());
}

// The pointer is not kept because the watcher is a child of the dialog and is deleted with it.
void pointAtOkWhenActivated(QDialog& dialog, QAbstractButton& ok) {
    new PointerOntoOk(dialog, ok);
}

// The factors go in and come out as text. Nothing here checks that they are numbers; that is left
// to the caller.
TScaleFrm::TScaleFrm(const std::array<std::string, 3>& factors, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TScaleFrm"));
    setWindowTitle(QStringLiteral("Skalering"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The captions of the listing's coordinate columns (kelu.par entries 39 to 41).
    const auto& captions = base::settings().listingCaptions;
    // Rows 0 to 2 take captions 2 to 4, so the caption list must hold at least five entries.
    for (int i = 0; i < 3; ++i) {
        edits[i] = new QLineEdit(toQString(factors[i]), this);
        edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edits[i]->installEventFilter(this);
        form->addRow(toQString(base::trimBlanks(captions[static_cast<std::size_t>(2 + i)])),
                     edits[i]);
    }
    lock = new QCheckBox(toQString("Lås"_cp), this);
    lock->setObjectName(QStringLiteral("CheckBox1"));
    form->addRow(lock);
    layout->addLayout(form);
    ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    layout->addLayout(row);
    // Comes after the button is created, since the watcher takes a reference to it.
    pointAtOkWhenActivated(*this, *ok);
}

// While the lock is ticked, leaving one of the first two fields copies its text to the other: type
// 1.5 in the first, leave it, and the second reads 1.5. The field left last wins. The third field
// is filtered too but stays independent, and ticking the lock copies nothing by itself.
bool TScaleFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && lock->isChecked()) {
        if (watched == edits[0])
            edits[1]->setText(edits[0]->text());
        else if (watched == edits[1])
            edits[0]->setText(edits[1]->text());
    }
    return QDialog::eventFilter(watched, event);
}

// In field order, exactly as typed, blanks included.
std::array<std::string, 3> TScaleFrm::factors() const {
    return {platform::fromQString(edits[0]->text()), platform::fromQString(edits[1]->text()),
            platform::fromQString(edits[2]->text())};
}

// Both switches are kept as references and the dialog is not modal, so they must outlive it, not
// just the call that opens it.
TudvalgMetodeF::TudvalgMetodeF(bool& select, bool& wholeObjects, QWidget* parent)
    : QDialog(parent), m_select(select), m_whole(wholeObjects) {
    setObjectName(QStringLiteral("TudvalgMetodeF"));
    setWindowTitle(toQString("Udvælg-metode"_cp));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Valg"), this);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    auto* column = new QVBoxLayout(box);
    const char* captions[] = {"Overlap", "Indenfor", "Helt indenfor"};
    for (int i = 0; i < 3; ++i) {
        items[i] = new QRadioButton(QString::fromUtf8(captions[i]), box);
        column->addWidget(items[i]);
        // Uses clicked, not toggled: setChecked in showEvent emits toggled but not clicked, so
        // showing the dialog cannot write back to the switches. The index is captured by value
        // because the loop variable is gone when the click comes.
        connect(items[i], &QRadioButton::clicked, this,
                [this, i] { selectionMethodSwitches(i, m_select, m_whole); });
    }
    layout->addWidget(box);
}

// The switches may have changed while the dialog was hidden, so the marked item is worked out at
// each showing.
void TudvalgMetodeF::showEvent(QShowEvent* event) {
    const int item = selectionMethodItem(m_select, m_whole);
    for (int i = 0; i < 3; ++i) {
        // Qt does not let the checked button of an exclusive group be unchecked by code, so
        // exclusiveness is lifted while the state is set. Without this an old mark could remain if
        // no item matches.
        items[i]->setAutoExclusive(false);
        items[i]->setChecked(i == item);
        items[i]->setAutoExclusive(true);
    }
    QDialog::showEvent(event);
}

TSelKodeFrm::TSelKodeFrm(const std::vector<std::string>& items, int activeIndex,
                         const QString& prompt, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TSelKodeFrm"));
    setWindowTitle(toQString("Vælg kode"_cp));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* label =
        new QLabel(prompt.isEmpty() ? QStringLiteral("Kode for ny polygon") : prompt, this);
    label->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(label);
    codes = new QComboBox(this);
    codes->setObjectName(QStringLiteral("ComboBox3"));
    for (const std::string& item : items)
        codes->addItem(toQString(item));
    // Set after the items are added, as an index has no meaning in an empty list; -1 leaves
    // nothing chosen.
    codes->setCurrentIndex(activeIndex);
    layout->addWidget(codes);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row);
    layout->addLayout(row);
}

// Items are added unsorted, so this is also the position in the list given to the constructor, or
// -1 when nothing is chosen. It does not tell OK from Cancel; the dialog's result does.
int TSelKodeFrm::itemIndex() const {
    return codes->currentIndex();
}

} // namespace zov::kuz::selection
