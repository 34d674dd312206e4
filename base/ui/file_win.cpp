#include "base/ui/file_win.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui_port.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

namespace zov::base {

namespace {

std::vector<std::string> g_selectedFiles;

const char* const allFiles = "Alle filer (*.*)|*.*";
const char* const pictureFilter = "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Bitmap "
                                  "(*.bmp)|*.bmp|Gif (*.gif)|*.gif|Jpeg (*.jpg)|*.jpg|"
                                  "Png (*.png)|*.png|Tif (*.tif)|*.tif|Alle filer (*.*)|*.*";

std::string captionForm(std::string_view caption, const std::string& patterns) {
    return std::string(caption) + patterns + ")|" + patterns + "|" + allFiles;
}

const std::string& extensionText(int kind) {
    static const std::string none;
    return kind >= 1 && kind <= fileKindCount ? settings().kindExtensions[kind] : none;
}

// Qt's filter list; a caption that ends in its own "(...)" loses it, since Qt shows the
// patterns (in both letter cases) after the caption.
QStringList qtFilters(const std::string& filter) {
    const QStringList parts = platform::toQString(filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i].trimmed();
        if (caption.endsWith(QLatin1Char(')')) && caption.contains(QLatin1Char('(')))
            caption = caption.left(caption.lastIndexOf(QLatin1Char('('))).trimmed();
        result << platform::QtUiPort::fileDialogFilter(
            platform::fromQString(caption + QLatin1Char('|') + parts[i + 1]));
    }
    return result;
}

} // namespace

std::string patternList(std::string_view extensionText) {
    std::string list;
    int pos = 1;
    for (int n = 0; n < maxKindExtensions; ++n) {
        int status = tokenKeepCase;
        const std::string token = nextToken(extensionText, pos, status);
        if (status != tokenFound)
            break;
        if (!list.empty())
            list += ';';
        list += "*." + token;
    }
    return list;
}

std::string kindFilter(int kind) {
    const std::string patterns = patternList(extensionText(kind));
    switch (kind) {
    case 2:
        return "Kodetabeller (*.kod)|*.kod|Parameterfiler|*." + trimBlanks(extensionText(2)) +
               ";*.par;*.tab;*.sva;*.lab|" + allFiles;
    case 4:
        return captionForm("Resultatfiler (", patterns);
    case 5:
        return captionForm("Plotfiler (", patterns);
    case 6:
        return captionForm(std::string_view("R\xE5"
                                            "datafiler ("),
                           patterns);
    case 7:
        return captionForm("Observationsfiler (", patterns);
    case 8:
    case 16:
        return captionForm("Punktkataloger (", patterns);
    case 9:
        return captionForm("Fikspunkt kataloger (", patterns);
    case 10:
        return captionForm("CAD/GIS filer (", patterns);
    case 11:
    case 12:
        return allFiles;
    case 13:
        return captionForm("DSFL filer (", patterns);
    case 14:
    case 17:
        return pictureFilter;
    case 15:
        return "dBase filer (*.dbf)|*.dbf";
    case 18:
        return captionForm("3D-symbol filer (", patterns);
    case 19:
        return "ArcGrid filer (*.asc)|*.asc|GeoTiff filer (*.tif)|*.tif|Alle filer (*.*)|*.*";
    default:
        return patterns.empty() ? std::string(allFiles) : captionForm("ZOV kataloger (", patterns);
    }
}

std::string kindDefaultExtension(int kind) {
    if (kind == 2 || kind == 14 || kind == 17 || kind == 11 || kind == 12)
        return {};
    int pos = 1;
    int status = tokenKeepCase;
    const std::string first = nextToken(extensionText(kind), pos, status);
    return status == tokenFound ? first : std::string();
}

platform::SystemPath kindFolder(int kind) {
    const ProjectSettings& s = settings();
    // The kinds without a folder of their own; kind 15 shares that of the catalogues.
    std::string folder;
    if (kind == 15)
        folder = trimBlanks(s.kindFolders[8]);
    else if (kind >= 1 && kind <= fileKindCount && kind != 16 && kind != 19)
        folder = trimBlanks(s.kindFolders[kind]);
    if (folder.empty())
        folder = trimBlanks(s.kindFolders[1]);
    const platform::SystemPath path = platform::SystemPath::fromText(folder);
    if (path.empty() || !platform::folderExists(path.native()))
        return s.projectFolder;
    return path;
}

std::string pictureSaveName(const std::string& name, int filterIndex) {
    if (!QFileInfo(QString::fromStdString(name)).suffix().isEmpty())
        return name;
    static const char* const extensions[] = {".bmp", ".bmp", ".gif", ".jpg",
                                             ".png", ".tif", ".bmp"};
    if (filterIndex < 1 || filterIndex > 7)
        return name;
    return name + extensions[filterIndex - 1];
}

const std::vector<std::string>& selectedFileList() {
    return g_selectedFiles;
}

bool selectFile(platform::SystemPath& fileName, const platform::SystemPath& initialName,
                std::string_view title, int kind, const SelectFileOptions& options) {
    QFileDialog dialog(QApplication::activeWindow(), platform::toQString(title),
                       platform::toQString(kindFolder(kind)));
    dialog.setObjectName(QStringLiteral("selectFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(options.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (options.save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (options.multiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(options.optionVariant == 2 ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
    if (options.save && options.optionVariant != 2)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);

    std::string filter = kindFilter(kind);
    std::string defaultExtension = kindDefaultExtension(kind);
    int filterIndex = options.filterIndex;
    bool ownExtension = kind != 14; // a picture gets that of its filter, after the dialog
    if (options.save && filterIndex == -1) {
        ownExtension = true;
        const std::string ext =
            platform::fromQString(QFileInfo(platform::toQString(initialName)).suffix());
        if (!ext.empty()) {
            filter = "Billede (*." + ext + ")|*." + ext;
            defaultExtension = ext;
        }
        filterIndex = 1;
    }
    const QStringList filters = qtFilters(filter);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters[filterIndex - 1]);
    if (!defaultExtension.empty() && ownExtension)
        dialog.setDefaultSuffix(platform::toQString(defaultExtension));
    if (!initialName.empty())
        dialog.selectFile(platform::toQString(initialName));
    dialog.setLabelText(QFileDialog::Accept,
                        options.save ? QStringLiteral("&Gem") : QStringLiteral("&Åbn"));
    dialog.setLabelText(QFileDialog::Reject, cancelCaption());
    prepareFileDialog(dialog);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QStringList chosen = dialog.selectedFiles();
    fileName = platform::pathFromQString(chosen.constFirst());
    if (options.save && kind == 14 && options.filterIndex != -1)
        fileName = platform::SystemPath(pictureSaveName(
            fileName.native(), static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1));
    if (options.multiSelect && !options.save) {
        g_selectedFiles.clear();
        for (const QString& file : chosen)
            g_selectedFiles.push_back(file.toStdString());
    }
    return true;
}

void prepareFileDialog(QFileDialog& dialog) {
    platform::fitFileDialogColumns(dialog);
    auto* side = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!side || !splitter || splitter->count() != 2 || !side->model())
        return;
    // Qt's default width cuts "Denne computer" to "Denne ...".
    int needed = 0;
    for (int row = 0; row < side->model()->rowCount(); ++row)
        needed = std::max(needed, side->fontMetrics().horizontalAdvance(
                                      side->model()->index(row, 0).data().toString()));
    needed += side->iconSize().width() + 4 * side->fontMetrics().averageCharWidth();
    needed = std::max(needed, side->sizeHintForColumn(0)) + 2 * side->frameWidth() +
             2 * side->fontMetrics().averageCharWidth();
    // Once shown: the splitter has its sizes only then.
    QTimer::singleShot(0, splitter, [splitter, needed] {
        const QList<int> sizes = splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (sizes.value(0) < needed && total > 2 * needed)
            splitter->setSizes({needed, total - needed});
    });
}

std::vector<std::string> selectFiles(const platform::FileRequest& request, bool several) {
    QFileDialog dialog(
        QApplication::activeWindow(), platform::toQString(request.caption),
        QString::fromUtf8(request.folder.data(), static_cast<qsizetype>(request.folder.size())));
    dialog.setObjectName(QStringLiteral("selectFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = request.save && !several;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save      ? QFileDialog::AnyFile
                       : several ? QFileDialog::ExistingFiles
                                 : QFileDialog::ExistingFile);
    if (save && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filter = platform::QtUiPort::fileDialogFilter(request.filter);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(platform::toQString(request.defaultExtension));
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    dialog.setLabelText(QFileDialog::Accept,
                        save ? QStringLiteral("&Gem") : QStringLiteral("&Åbn"));
    dialog.setLabelText(QFileDialog::Reject, cancelCaption());
    prepareFileDialog(dialog);
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted)
        return chosen;
    for (const QString& file : dialog.selectedFiles())
        if (!file.isEmpty())
            chosen.push_back(file.toStdString());
    return chosen;
}

std::optional<std::string> selectFolder(std::string_view caption, const std::string& start) {
    QFileDialog dialog(QApplication::activeWindow(), platform::toQString(caption),
                       QString::fromStdString(start));
    dialog.setObjectName(QStringLiteral("selectFolder"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Vælg"));
    dialog.setLabelText(QFileDialog::Reject, cancelCaption());
    prepareFileDialog(dialog);
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Mappe:"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace zov::base
