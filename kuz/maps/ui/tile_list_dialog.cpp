#include "kuz/maps/ui/tile_list_dialog.h"

#include "base/core/program_services.h"
#include "kuz/maps/tile_list.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <vector>

namespace zov::kuz::maps {

namespace {

QString shown(const std::string& cp1252) {
    return QString::fromStdString(platform::cp1252ToUtf8(cp1252));
}

std::vector<std::string> linesOf(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

void showTileListDialog(QWidget* parent, const platform::SystemPath& folderOnDisk,
                        const std::string& axisOrder) {
    // The tile list works in Windows-1252 texts, as pict.par holds its names so. Names
    // are appended to the folder directly: it ends with its separator.
    std::string folder = folderOnDisk.text();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string list = folder + "pict.par";
    QDialog dialog(parent);
    dialog.setWindowTitle("Opret Billede-liste (PICT.PAR)");
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* place = new QLineEdit(shown(folder), &dialog);
    place->setReadOnly(true);
    form->addRow("Mappe", place);
    auto* kind = new QComboBox(&dialog);
    kind->addItems({"*.tif", "*.png", "*.bmp", "*.gif"});
    form->addRow("Fil-type", kind);
    layout->addLayout(form);
    auto* lines = new QListWidget(&dialog);
    layout->addWidget(lines);
    auto* count = new QLabel(&dialog);
    layout->addWidget(count);
    auto* buttons = new QHBoxLayout;
    auto* make = new QPushButton("&Opret", &dialog);
    auto* close = new QPushButton("&Luk", &dialog);
    buttons->addWidget(make);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    auto scan = [&] {
        lines->clear();
        const auto names = scanPictureFolder(folder, kind->currentText().toStdString());
        count->setText(QString("%1 filer fundet.").arg(names.size()));
        return names;
    };
    auto fillNames = [&](const std::vector<std::string>& names) {
        for (const std::string& n : names)
            lines->addItem(shown(n));
    };
    const auto names = scan();
    base::writeDebugLog("TpictFilesF.FormShow");
    base::writeDebugLog(list);
    const std::string listOnDisk = (folderOnDisk / platform::SystemPath("pict.par")).native();
    const bool exists = platform::fileExists(listOnDisk);
    if (exists) {
        for (const std::string& l : linesOf(listOnDisk))
            lines->addItem(shown(l));
        make->setText(QString::fromUtf8("Opdatér"));
    } else {
        fillNames(names);
    }
    QObject::connect(kind, &QComboBox::currentTextChanged, &dialog, [&] { fillNames(scan()); });
    QObject::connect(make, &QPushButton::clicked, &dialog, [&] {
        std::vector<std::string> current;
        for (int i = 0; i < lines->count(); ++i)
            current.push_back(platform::utf8ToCp1252(lines->item(i)->text().toStdString()));
        // A picture or world file that cannot be read ends it: nothing is written, and
        // the lines computed so far stay in the list only.
        writeTileList(folder, current, axisOrder);
        lines->clear();
        for (const std::string& l : current)
            lines->addItem(shown(l));
    });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.resize(620, 420);
    if (!exists)
        QTimer::singleShot(0, &dialog, [] {
            platform::ui().showError("Tryk Opret for danne PICT.PAR parameter-fil.");
        });
    dialog.exec();
}

} // namespace zov::kuz::maps
