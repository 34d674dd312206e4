#include "kuz/selection/ui/project_selected_form.h"

#include "base/ui/dialog_buttons.h"
#include "kuz/construct/field_values.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zov::kuz::selection {

using namespace platform::literals;
using platform::toQString;

namespace {

// A group of two radio buttons, the first or the second checked.
std::array<QRadioButton*, 2> radioGroup(QWidget* parent, QVBoxLayout* layout, const char* name,
                                        std::string_view caption, std::string_view first,
                                        std::string_view second, bool secondChecked) {
    auto* box = new QGroupBox(toQString(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(box);
    std::array<QRadioButton*, 2> buttons{new QRadioButton(toQString(first), box),
                                         new QRadioButton(toQString(second), box)};
    for (QRadioButton* b : buttons)
        column->addWidget(b);
    buttons[secondChecked ? 1 : 0]->setChecked(true);
    layout->addWidget(box);
    return buttons;
}

} // namespace

TProjectSelectedForm::TProjectSelectedForm(const ProjectionFields& start, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TProjectSelectedForm"));
    setWindowTitle(toQString("Projicér valgte"_cp));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edit1 = new QLineEdit(toQString(start.maxDistance), this);
    edit1->setObjectName(QStringLiteral("Edit1"));
    edit2 = new QLineEdit(toQString(start.minDistance), this);
    edit2->setObjectName(QStringLiteral("Edit2"));
    form->addRow(QStringLiteral("Max. proj. afstand:"), edit1);
    form->addRow(QStringLiteral("Snap til pkt afstand:"), edit2);
    layout->addLayout(form);
    moveOrNew = radioGroup(this, layout, "RadioGroup1", "Flyt/nye", "Flyt valgte", "Opret nye",
                           !start.moveSelected);
    onLine = radioGroup(this, layout, "RadioGroup2", "Projicerede punkter", "Nye på linje"_cp,
                        "Ikke nye på linje"_cp, !start.newOnLine);
    dimension = radioGroup(this, layout, "RadioGroup3", "Dimension", "2D", "3D", start.threeD);
    connect = new QCheckBox(QStringLiteral("Forbind med linjer"), this);
    connect->setObjectName(QStringLiteral("CheckBox1"));
    connect->setChecked(start.connect);
    layout->addWidget(connect);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row, [this] {
        if (!readProjectionFields(fields())) {
            platform::ui().showError(construct::illegalInputText);
            return;
        }
        accept();
    });
    layout->addLayout(row);
}

ProjectionFields TProjectSelectedForm::fields() const {
    ProjectionFields f;
    f.maxDistance = platform::fromQString(edit1->text());
    f.minDistance = platform::fromQString(edit2->text());
    f.moveSelected = moveOrNew[0]->isChecked();
    f.newOnLine = onLine[0]->isChecked();
    f.threeD = dimension[1]->isChecked();
    f.connect = connect->isChecked();
    return f;
}

} // namespace zov::kuz::selection
