/*
 * Builds the page setup form: six text fields in a group, two check boxes and the OK and cancel
 * row. It neither loads nor checks values: the code that opens the dialog fills the public widgets
 * before showing it and reads them afterwards.
 */
#include "catedit/ui/print_setup_dialog.h"

#include "base/ui/dialog_buttons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zov::catedit {

TprnFrm1::TprnFrm1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TprnFrm1"));
    setWindowTitle(QStringLiteral("Udskriv"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Marginer"), this);
    auto* form = new QFormLayout(group);
    // Adds one labelled row and returns its edit. The object name equals the member name, so the
    // widget can also be found by name. The edit takes free text, with no validator or length
    // limit.
    auto field = [&](const QString& label, const char* name) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(name));
        form->addRow(label, edit);
        return edit;
    };
    EditLeft = field(QStringLiteral("Venstre:"), "EditLeft");
    EditRight = field(QStringLiteral("Højre:"), "EditRight");
    EditTop = field(QStringLiteral("Top:"), "EditTop");
    EditBottom = field(QStringLiteral("Bund:"), "EditBottom");
    EditHeader = field(QStringLiteral("Header:"), "EditHeader");
    EditFooter = field(QStringLiteral("Footer:"), "EditFooter");
    layout->addWidget(group);
    CheckBox1 = new QCheckBox(QStringLiteral("Udskriv Header/Footer"), this);
    CBLineNumbers = new QCheckBox(QStringLiteral("Linje numre"), this);
    layout->addWidget(CheckBox1);
    layout->addWidget(CBLineNumbers);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    base::addOkCancel(this, row);
}

} // namespace zov::catedit
