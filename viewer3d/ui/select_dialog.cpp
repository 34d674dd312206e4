/*
 * Asks for an object type in a modal dialog with an editable combo box. The text can be picked or
 * typed; chosen() turns it into a keyword, and chooseObjectType reads that only after OK.
 */
#include "viewer3d/ui/select_dialog.h"

#include "base/ui/dialog_buttons.h"
#include "platform/qt/qt_text.h"
#include "viewer3d/core/object_types.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zov::viewer3d {

TselectF::TselectF(const std::string& current, const std::string& caption, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Vælg"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(zov::platform::toQString(caption)));
    m_box = new QComboBox;
    m_box->setEditable(true);
    // Matches only at the very start: "Type 2" fills the list, "Ny Type" leaves it empty.
    if (caption.rfind("Type", 0) == 0)
        for (const ObjectTypeCaption& type : objectTypeCaptions())
            m_box->addItem(zov::platform::toQString(type.caption));
    // Must follow the filling, since the first item added to an empty box becomes current and
    // replaces the edit text.
    m_box->setEditText(zov::platform::toQString(current));
    layout->addWidget(m_box);
    auto* row = new QHBoxLayout;
    row->addStretch();
    zov::base::addOkCancel(this, row);
    layout->addLayout(row);
}

std::string TselectF::chosen() const {
    return std::string(keywordOfCaption(zov::platform::fromQString(m_box->currentText())));
}

std::optional<std::string> chooseObjectType(const std::string& current, const std::string& caption,
                                            QWidget* parent) {
    TselectF dialog(current, caption, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

} // namespace zov::viewer3d
