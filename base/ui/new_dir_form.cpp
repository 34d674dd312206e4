#include "base/ui/new_dir_form.h"

#include "base/ui/dialog_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zov::base {

TnewDirForm::TnewDirForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TnewDirForm"));
    setWindowTitle(QStringLiteral("ZOV Landmåling"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ny mappe"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    layout->addWidget(m_name);
    auto* buttons = new QHBoxLayout;
    addOkCancel(this, buttons);
    layout->addLayout(buttons);
    m_name->setFocus();
}

QString TnewDirForm::folderName() const {
    return m_name->text().trimmed();
}

} // namespace zov::base
