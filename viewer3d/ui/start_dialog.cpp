/*
 * Asks for the viewer's four start files, each in a row made by field(): a label, an editable
 * history box and a file button. A name gets into a box by typing, from the history or from the
 * file button. checkExists() reports a name without a file but leaves it standing, so OK can still
 * be pressed with it. The getters read the boxes as they are at the time of the call. The
 * histories are written on OK alone; a cancelled dialog stores nothing.
 */
#include "viewer3d/ui/start_dialog.h"

#include "base/core/program_services.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/reg_combo_box.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zov::viewer3d {

namespace {

// A blank box and a box with "-" give the same answer, so the caller has one value to test for "no
// file".
std::string nameOf(const zov::base::TRegComboBox* box) {
    const std::string text = zov::base::trimBlanks(zov::platform::fromQString(box->currentText()));
    return text.empty() ? std::string("-") : text;
}

// Blank and "-" stand for no file and are passed over without a message. Other names are tested in
// the form qualifyFileName() and existingSpelling() give them, while the box keeps the text as
// typed.
void checkExists(const zov::base::TRegComboBox* box) {
    const std::string text = zov::base::trimBlanks(zov::platform::fromQString(box->currentText()));
    if (text.empty() || text == "-")
        return;
    const std::string qualified = zov::base::qualifyFileName(text, 1);
    if (!zov::platform::fileExists(
            zov::platform::existingSpelling(zov::platform::pathFromText(qualified))))
        zov::platform::ui().showError("Fil findes ikke ...");
}

} // namespace

Tkuz3dF::Tkuz3dF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("KUZ 3D"));
    auto* outer = new QVBoxLayout(this);
    // Must exist before the first field() call, which puts its widgets there.
    m_layout = new QGridLayout;
    outer->addLayout(m_layout);
    m_grid = field(0, QStringLiteral("DHM fil"), "\\Software\\zov\\hist\\3dgridfil",
                   QStringLiteral("Åbn 3D gridfil"), 0, false);
    m_picture = field(1, QStringLiteral("Billede"), "\\Software\\zov\\hist\\3dbmpfil",
                      QStringLiteral("Åbn Billede (drapering)"), 1, false);
    m_catalogue = field(2, QStringLiteral("Punktkatalog"), "\\Software\\zov\\hist\\3dpktfil",
                        QStringLiteral("Åbn 3d punktkatalog"), 2, false);
    m_codeTable = field(3, QStringLiteral("3D Kodetabel"), "\\Software\\zov\\hist\\3dkodfil",
                        QStringLiteral("Åbn 3D kodetabel"), 3, true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    zov::base::addOkCancel(this, row, [this] {
        for (auto* box : {m_grid, m_picture, m_catalogue, m_codeTable})
            box->Save();
        accept();
    });
    outer->addLayout(row);
}

// kind chooses both the file filter and the signal that starts the check. It indexes filters, so
// it must stay within 0 to 3.
zov::base::TRegComboBox* Tkuz3dF::field(int row, const QString& label, const char* key,
                                        const QString& title, int kind, bool keepOnCancel) {
    // Static, so the click handler can still read it after field() has returned.
    static const char* filters[] = {
        "Grid (*.asc *.tif *.tiff *.zip);;Alle filer (*)",
        "Billeder (*.bmp *.png *.jpg *.jpeg *.gif *.tif *.tiff);;Alle filer (*)",
        "Punktkataloger (*.pkt *.sel);;Alle filer (*)", "Kodetabeller (*.kod);;Alle filer (*)"};
    auto* box = new zov::base::TRegComboBox;
    box->setEditable(true);
    box->setRegKey(key);
    box->Loaded();
    box->setMinimumWidth(360);
    // Loaded() comes first and its text is replaced here: each row opens on "-" until the user or
    // setCodeTable() gives a name.
    box->setEditText(QStringLiteral("-"));
    auto* button = new QToolButton;
    button->setText(QStringLiteral("..."));
    connect(button, &QToolButton::clicked, this, [this, box, title, kind, keepOnCancel] {
        zov::platform::FileRequest request;
        request.caption = zov::platform::fromQString(title);
        request.filter = filters[kind];
        // With keepOnCancel, the code table's case, the current name is offered to the file window
        // and survives a cancel. The other rows fall back to "-", so cancelling there clears the
        // choice, and checkExists() then stays silent.
        if (keepOnCancel)
            request.fileName = zov::platform::fromQString(box->currentText());
        const auto chosen = zov::platform::ui().selectFile(request);
        if (chosen)
            box->setEditText(zov::platform::toQString(*chosen));
        else if (!keepOnCancel)
            box->setEditText(QStringLiteral("-"));
        checkExists(box);
    });
    // lineEdit() exists only because setEditable(true) was called above. Grid and code table are
    // checked when editing ends, picture and catalogue when an entry is activated.
    if (kind == 0 || kind == 3)
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [box] { checkExists(box); });
    else
        connect(box, &QComboBox::activated, this, [box] { checkExists(box); });
    m_layout->addWidget(new QLabel(label), row, 0);
    m_layout->addWidget(box, row, 1);
    m_layout->addWidget(button, row, 2);
    return box;
}

void Tkuz3dF::setCodeTable(const QString& name) {
    m_codeTable->setEditText(name);
}
std::string Tkuz3dF::gridFile() const {
    return nameOf(m_grid);
}
std::string Tkuz3dF::pictureFile() const {
    return nameOf(m_picture);
}
std::string Tkuz3dF::catalogueFile() const {
    return nameOf(m_catalogue);
}
std::string Tkuz3dF::codeTableFile() const {
    return zov::base::trimBlanks(zov::platform::fromQString(m_codeTable->currentText()));
}

} // namespace zov::viewer3d
