#include "kuz/window/startup.h"

#include "base/core/admin_lines.h"
#include "base/core/code_table.h"
#include "base/core/editor_parameters.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_commands.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/view_extents.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <filesystem>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

constexpr std::string_view endText = "KUZ afsluttes ...";

// The folder part of a catalogue argument, or empty when it names none.
std::string folderPart(std::string_view argument) {
    const std::string path = platform::normalizeSeparators(base::trimBlanks(argument));
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

void endWithMessage(std::string_view text) {
    base::showMessageText(text);
    platform::ui().showInfo(endText);
}

// The catalogue of the command line as the program opens it: a relative name in the
// project folder, found whatever its letter case and separators.
std::string catalogueOnDisk(const platform::SystemPath& projectFolder,
                            const std::string& catalogue) {
    if (catalogue.empty())
        return {};
    std::string path = platform::normalizeSeparators(base::trimBlanks(catalogue));
    if (!path.empty() && path.front() != '/')
        path = platform::joinPath(projectFolder.native(), path);
    return platform::existingSpelling(path);
}

// The project folder as a full name, taken in the folder the program was started in: the
// start-up changes into it before it reads the parameter files, and a relative name would
// then point below itself. The trailing separators the user may have typed go.
platform::SystemPath absoluteFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(folder, ec);
    if (ec)
        return platform::SystemPath(folder).withoutTrailingSeparator();
    return platform::SystemPath(full.lexically_normal().string()).withoutTrailingSeparator();
}

} // namespace

std::string usageText() {
    return "ZOV Grafisk Editor startes med: \r\nKUZ <ZOVDIR> <Punktkatalog> eller\r\nKUZ "
           "<Punktkatalog>\r\n\r\nKUZ afsluttes ...";
}

ProjectChoice chooseProject(const std::vector<std::string>& arguments,
                            const platform::SystemPath& programFolder,
                            const ProjectDialog& dialog) {
    ProjectChoice choice;
    base::writeDebugLog("Paramstr");
    for (const std::string& a : arguments)
        base::writeDebugLog(platform::pathToText(a));
    const auto checkCatalogueFolder = [&](const std::string& argument) {
        const std::string folder = folderPart(argument);
        if (folder.empty())
            return;
        const std::string inProject =
            folder.front() == '/' ? folder
                                  : platform::joinPath(choice.projectFolder.native(), folder);
        if (!isFolder(platform::existingSpelling(inProject))) {
            endWithMessage("Mappe for " + platform::pathToText(argument) + " findes ikke!");
            choice.terminate = true;
        }
    };
    if (arguments.size() == 1) {
        base::writeDebugLog("paramCount = 1");
        choice.catalogue = arguments[0];
        choice.projectFolder = absoluteFolder(programFolder.native());
        base::writeDebugLog("ZOVPrjDir: " + choice.projectFolder.text());
        checkCatalogueFolder(arguments[0]);
        return choice;
    }
    if (arguments.size() == 2) {
        base::writeDebugLog("paramCount = 2");
        const std::string folder = platform::existingSpelling(
            platform::normalizeSeparators(base::trimBlanks(arguments[0])));
        choice.catalogue = arguments[1];
        if (!isFolder(folder)) {
            endWithMessage("Mappe " + platform::pathToText(arguments[0]) + " findes ikke!");
            choice.terminate = true;
            return choice;
        }
        choice.projectFolder = absoluteFolder(folder);
        base::writeDebugLog("ZOVPrjDir: " + choice.projectFolder.text());
        checkCatalogueFolder(arguments[1]);
        return choice;
    }
    base::writeDebugLog("paramCount = 0");
    if (base::changeToDefaultProject()) {
        choice.projectFolder = base::settings().projectFolder;
        return choice;
    }
    platform::SystemPath start = programFolder;
    if (base::changeToLastProject())
        start = base::settings().projectFolder;
    const auto answer = dialog ? dialog(start.native()) : std::nullopt;
    if (!answer) {
        platform::ui().showInfo(usageText());
        choice.terminate = true;
        return choice;
    }
    choice.projectFolder = absoluteFolder(answer->folder);
    choice.catalogue = answer->catalogue == "-" ? std::string() : answer->catalogue;
    return choice;
}

namespace {

// ReadParameters: kelu.par and kelu.adm must be readable; a missing kuz.par is written
// with the defaults, a damaged one is kept as it is (and never written over).
bool readParameters() {
    base::ProjectSettings& s = base::settings();
    s.projectFolder = s.projectFolder.withoutTrailingSeparator();
    if (base::readProjectParameters() != 0)
        return false;
    if (base::readProjectAdmin() != 0)
        return false;
    const bool editorFileThere =
        platform::resolveExisting(platform::joinPath(s.projectFolder.native(), "kuz.par"))
            .has_value();
    base::readEditorParameters();
    if (!editorFileThere)
        base::writeEditorParameters();
    base::ProjectParameters& p = base::projectParameters();
    if (base::trimBlanks(p.value(51)).empty()) {
        p.setValue(51, base::nameForFile(s.projectFolder) + "/");
        base::applyProjectParameters(p);
        base::writeProjectParameters();
    }
    return true;
}

void applyProjectToModel(Model& model) {
    const base::ProjectSettings& s = base::settings();
    const base::ProjectAdminLines& admin = base::projectAdminLines();
    model.settings.axisOrder = s.axisOrder;
    model.settings.coordinateSystemName = s.coordinateSystemName;
    model.settings.requesterId = base::trimBlanks(admin.lines[5]);
    model.settings.task = base::trimBlanks(admin.lines[6]);
    model.settings.journalNumber = base::trimBlanks(admin.lines[7]);
    model.settings.initials = base::trimBlanks(admin.lines[8]);
    model.settings.zone = s.utmZone;
    const base::EditorSettings& e = base::editorSettings();
    model.view.gridSpacing = e.gridSpacing > 0 ? e.gridSpacing : 10;
}

} // namespace

bool startEditor(KuzEditor& editor, const ProjectChoice& choice) {
    base::ProjectSettings& s = base::settings();
    s.projectFolder = choice.projectFolder;
    std::error_code ec;
    std::filesystem::current_path(choice.projectFolder.native(), ec);
    if (!base::projectFilesExist()) {
        platform::ui().showError("Parameterfiler findes ikke i " +
                                 base::trimBlanks(s.projectFolder.text()));
        platform::ui().showInfo(endText);
        return false;
    }
    base::writeDebugLog("zovplot start");
    Model& model = editor.model;
    model.catalogueFile = platform::SystemPath(std::string(untitledCatalogue));
    model.deleteGeneration = 0;
    model.selectedCount = 0;
    base::writeDebugLog("readparameters");
    if (!readParameters()) {
        platform::ui().showInfo(endText);
        return false;
    }
    applyProjectToModel(model);
    ResultListSettings& r = editor.results.settings;
    r.linesPerPage = s.linesPerPage;
    r.coordinateDecimals = s.listingCoordinateDecimals;
    r.heightDecimals = s.listingHeightDecimals;
    r.resultExtension = s.resultExtension;
    r.angleUnit = s.angleUnitName;
    r.coordinateSystem = s.coordinateSystemName;
    r.pageMode = s.listingHeader;
    const base::EditorSettings& e = base::editorSettings();
    // New objects take the active code the editor kept (kuz.par), not a code of their own.
    model.activeCode = e.activeCode.empty() ? std::string("100") : e.activeCode;
    editor.snap.pointSnapOn = e.snapToPoints;
    editor.snap.lineSnapOn = e.snapToLines;
    editor.snap.pickRadius = e.pickRadius;
    model.view.gridSnap = e.gridSnap;
    base::writeDebugLog("read_code_table");
    const platform::SystemPath codeFile = base::fileInFolder(s.projectFolder, s.codeTableFileName);
    base::readCodeTable(codeFile);
    editor.session.codeTableFile = codeFile;

    const std::string catalogue = catalogueOnDisk(choice.projectFolder, choice.catalogue);
    // A catalogue that is not there is said, and the editor starts untitled.
    if (!catalogue.empty() && !platform::fileExists(catalogue))
        platform::ui().showError(
            "Filen: " + platform::pathToText(base::trimBlanks(choice.catalogue)) +
            " eksisterer ikke !");
    if (!catalogue.empty() && platform::fileExists(catalogue)) {
        base::writeDebugLog("get_data");
        LoadOptions options;
        options.showWait = false;
        editor.catalogueLoading = true;
        const bool loaded = loadCatalogue(model, catalogue, options);
        editor.catalogueLoading = false;
        if (loaded) {
            editor.catalogueFileTaken();
            std::filesystem::path list(catalogue);
            list.replace_extension(".lis");
            if (const auto lis = platform::resolveExisting(list.string()))
                getPictlist(model, *lis, editor.session.pictureHooks);
        }
    }
    if (!model.viewRead[1])
        zoomToExtents(model, false);
    if (model.pointCount > 5000)
        model.blocksStale = true;
    base::writeDebugLog("zovplot slut");
    return true;
}

bool switchProject(KuzEditor& editor, const platform::SystemPath& folder) {
    base::writeEditorParameters();
    base::writeProjectParameters();
    base::writeProjectAdmin();
    base::ProjectSettings& s = base::settings();
    s.projectFolder = folder.withoutTrailingSeparator();
    std::error_code ec;
    std::filesystem::current_path(folder.native(), ec);
    if (!readParameters())
        return false;
    applyProjectToModel(editor.model);
    const platform::SystemPath codeFile = base::fileInFolder(s.projectFolder, s.codeTableFileName);
    base::readCodeTable(codeFile);
    editor.session.codeTableFile = codeFile;
    applyCodeTable(editor.model);
    return true;
}

bool closeQuery(KuzEditor& editor) {
    return askSaveChanges(editor.model, editor.session) == SaveAnswer::Continue;
}

void closeEditor(KuzEditor& editor) {
    base::writeDebugLog("FormClose");
    editor.appClosing = true;
    if (editor.results.resultListOpen())
        editor.results.closeResultList(editor.model.settings.task);
    editor.model.clearDrawVertices();
    // Each writer refuses a set that came from a failed read.
    base::writeEditorParameters();
    base::writeProjectParameters();
    base::writeProjectAdmin();
    base::saveLastProject();
    base::writeDebugLog("FormClose End");
    base::closeDebugLog();
}

bool initialiseProjectFolder() {
    const base::ProjectSettings& s = base::settings();
    const std::string& project = s.projectFolder.native();
    const std::string& program = s.programFolder.native();
    if (base::projectFilesExist() &&
        !platform::ui().accept("Skal eksisterende parameterfiler overskrives ?"))
        return false;
    static constexpr const char* names[] = {"kelu.adm", "kelu.par", "kuz.par", "kelu2.par",
                                            "kelu3.par"};
    const std::string folderEntry[] = {"", "", s.editorParametersFolder, s.instrumentTableFolder,
                                       s.toolMenuFolder};
    bool copied = false;
    for (int i = 0; i < 5; ++i) {
        const auto source = platform::resolveExisting(platform::joinPath(program, names[i]));
        if (!source || !base::trimBlanks(folderEntry[i]).empty())
            continue;
        if (i == 1) {
            // kelu.par takes the project folder as its standard folder 1.
            base::ProjectParameters parameters;
            const auto lines = base::readTextLines(*source);
            if (!lines || !base::parseProjectParameterLines(*lines, parameters))
                continue;
            base::defaultProjectParameters(parameters);
            parameters.setValue(51, base::nameForFile(s.projectFolder) + "/");
            copied |= base::writeProjectParametersTo(
                platform::existingSpelling(platform::joinPath(project, names[i])), parameters);
            continue;
        }
        copied |= base::copyFile(*source,
                                 platform::existingSpelling(platform::joinPath(project, names[i])));
    }
    return copied;
}

} // namespace zov::kuz::window
