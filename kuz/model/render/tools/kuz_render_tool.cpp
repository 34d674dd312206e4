// Draws a catalogue's map into a PNG without a screen, for reviews and the main job
// (not installed):
//
//   kuz_render_tool IN.pkt OUT.png [--size WxH] [--axis EN|NE|NW] [--net SPACING]
//                   [--codes TABLE.kod|-] [--code-system 1-4] [--labels P|K|O|Z|L|I]
//                   [--code-system-answer yes|no]
//
// The catalogue's folder is its project, read as the editor reads it at start-up: kelu.par
// gives the axis order (entry 2), the code system (entries 70 and 11), the code table
// (entry 161, found in the project folder) and the symbol file (entry 80); kuz.par (or the
// editor's defaults without one) gives the line types and widths, the point labels, the
// symbols, texts and splines; the symbol picture list of kuz.par and the stroke font
// kuz.fon beside this program are loaded too. The options take the place of the project's
// settings: --codes - draws without a code table (every object in colour 1 with a plain
// marker). The load's question whether the code system is wrong is answered by
// --code-system-answer (no, keeping the project's code system, unless told); the question
// and its answer are printed.

#include "base/core/code_table.h"
#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/project_code_table.h"
#include "kuz/model/render/bitmap_files.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/model/render/primitives.h"
#include "kuz/model/startup_files.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <QGuiApplication>
#include <QImage>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The lines of `name` in `folder` (any letter case on disk); nothing when it is not there.
std::optional<std::vector<std::string>> projectFileLines(const std::filesystem::path& folder,
                                                         const char* name) {
    const auto path = zov::platform::resolveExisting((folder / name).string());
    if (!path)
        return std::nullopt;
    return zov::base::readTextLines(*path);
}

// The project as the editor reads it at start-up: kelu.par into the program-wide settings,
// kuz.par (the editor's defaults without one).
struct Project {
    std::filesystem::path folder;
    zov::base::ProjectParameters parameters;
    bool parametersRead = false;
    zov::base::EditorSettings editor;
};

Project readProject(const std::string& catalogue) {
    Project project;
    std::error_code ec;
    project.folder = std::filesystem::absolute(catalogue, ec).parent_path();
    zov::base::defaultProjectParameters(project.parameters);
    if (const auto lines = projectFileLines(project.folder, "kelu.par"))
        project.parametersRead = zov::base::parseProjectParameterLines(*lines, project.parameters);
    zov::base::applyProjectParameters(project.parameters);
    zov::base::settings().projectFolder = zov::platform::SystemPath(project.folder.string());
    zov::base::settings().programFolder = zov::base::executableFolder();
    zov::base::EditorParameters editorParameters;
    if (const auto lines = projectFileLines(project.folder, "kuz.par"))
        zov::base::parseEditorParameterLines(*lines, editorParameters);
    project.editor = zov::base::editorSettingsFrom(editorParameters);
    return project;
}

// The start-up files of the catalogue's project, read as the editor reads them; what
// cannot be used is reported once, in the loader's words.
zov::kuz::StartupFiles loadProjectStartupFiles(const Project& project,
                                               const std::string& axisOrder) {
    // The project's settings as kelu.par gave them (the symbol file among them); the
    // tool's axis order is the map's: the symbols turn with it.
    zov::base::ProjectSettings settings = zov::base::settings();
    settings.axisOrder = axisOrder;
    zov::kuz::StartupFiles files =
        zov::kuz::loadStartupFiles(zov::kuz::startupFilesRequest(settings, project.editor));
    zov::kuz::reportStartupFiles(files);
    if (files.symbolsLoaded())
        std::cout << files.symbolFile.path << ": " << files.symbolFile.count
                  << " symbol vertices\n";
    if (files.fontLoaded())
        std::cout << files.fontFile.path << ": " << files.fontFile.count << " font vertices\n";
    return files;
}

// Messages as the console gives them; the one question a load can ask is answered by the
// option, and the answer is printed beside it, so that a run never waits for a reader.
class HeadlessUi final : public zov::platform::ConsoleUiPort {
public:
    explicit HeadlessUi(bool yes) : m_yes(yes) {}
    bool accept(std::string_view text) override { return answer(text); }
    zov::platform::ConfirmAnswer confirm(std::string_view text) override {
        return answer(text) ? zov::platform::ConfirmAnswer::Yes : zov::platform::ConfirmAnswer::No;
    }

private:
    bool answer(std::string_view question) {
        std::cout << zov::platform::cp1252ToUtf8(question)
                  << (m_yes ? " Ja (--code-system-answer yes)\n"
                            : " Nej (standard; --code-system-answer yes svarer ja)\n");
        return m_yes;
    }
    bool m_yes;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: kuz_render_tool IN.pkt OUT.png [--size WxH] [--axis EN|NE|NW] [--net "
                     "SPACING]"
                     " [--codes TABLE.kod|-] [--code-system 1-4] [--labels P|K|O|Z|L|I]"
                     " [--code-system-answer yes|no]\n";
        return 2;
    }
    // No screen is needed: draw off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int width = 1200, height = 1200;
    zov::kuz::Model model;
    zov::kuz::render::RedrawSettings settings;
    settings.symbolFont = "DejaVu Sans";
    settings.textFont = "DejaVu Sans";
    settings.labelFont = QFont("DejaVu Sans");
    settings.labelFont.setPixelSize(10);
    settings.areaFill = true;
    std::optional<std::string> axisOption, codeFileOption, labelsOption;
    int codeSystem = 0;
    bool codeSystemAnswer = false;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--size") {
            const auto x = value.find('x');
            if (x == std::string::npos) {
                std::cerr << "--size WxH\n";
                return 2;
            }
            std::from_chars(value.data(), value.data() + x, width);
            std::from_chars(value.data() + x + 1, value.data() + value.size(), height);
        } else if (option == "--axis") {
            axisOption = value;
        } else if (option == "--net") {
            std::from_chars(value.data(), value.data() + value.size(), settings.gridSpacing);
            settings.gridShown = true;
        } else if (option == "--codes") {
            codeFileOption = value;
        } else if (option == "--code-system") {
            std::from_chars(value.data(), value.data() + value.size(), codeSystem);
            if (codeSystem < 1 || codeSystem > 4) {
                std::cerr << "--code-system 1-4\n";
                return 2;
            }
        } else if (option == "--labels") {
            if (value != "P" && value != "K" && value != "O" && value != "Z" && value != "L" &&
                value != "I") {
                std::cerr << "--labels P|K|O|Z|L|I\n";
                return 2;
            }
            labelsOption = value;
        } else if (option == "--code-system-answer") {
            if (value != "yes" && value != "no") {
                std::cerr << "--code-system-answer yes|no\n";
                return 2;
            }
            codeSystemAnswer = value == "yes";
        }
    }
    if (width < 16 || height < 16 || width > 20000 || height > 20000) {
        std::cerr << "size out of range\n";
        return 2;
    }
    HeadlessUi ui(codeSystemAnswer);
    zov::platform::ScopedUiPort scopedUi(ui);

    const std::string catalogue = zov::platform::existingSpelling(argv[1]);
    const Project project = readProject(catalogue);
    zov::base::ProjectSettings& projectSettings = zov::base::settings();
    model.settings.axisOrder = axisOption.value_or(projectSettings.axisOrder);
    if (codeSystem != 0)
        projectSettings.codeSystemType = codeSystem;
    // The editor's display settings of kuz.par.
    const zov::base::EditorSettings& editor = project.editor;
    settings.lineTypes = editor.showLineTypes;
    settings.lineWidths = editor.showLineWidths;
    settings.lineWidthFactor = editor.lineWidthFactor;
    settings.showSymbols = editor.showSymbols;
    settings.showTexts = editor.showTexts;
    settings.splinesShown = editor.splines == "J";
    settings.pointSize = editor.pointSize;
    settings.labelKind = labelsOption.value_or(editor.labelKind);
    std::cout << "Projekt: " << project.folder.string()
              << (project.parametersRead ? "" : " (uden kelu.par: standardindstillinger)")
              << ", akserækkefølge " << model.settings.axisOrder << ", kodesystem "
              << projectSettings.codeSystemType << "\n";

    // The code table before the catalogue, so that its points get their entries.
    zov::platform::SystemPath codeFile;
    if (codeFileOption) {
        if (*codeFileOption != "-") {
            codeFile = zov::platform::SystemPath(zov::platform::existingSpelling(*codeFileOption));
            if (!zov::platform::fileExists(codeFile.native())) {
                std::cerr << "cannot read " << *codeFileOption << "\n";
                return 1;
            }
        }
    } else {
        codeFile = zov::base::fileInFolder(projectSettings.projectFolder,
                                           projectSettings.codeTableFileName);
    }
    zov::kuz::ProjectCodeTable codes;
    if (!codeFile.empty()) {
        zov::base::readCodeTable(codeFile);
        model.setCodeLookup(&codes);
        std::cout << codeFile.native() << ": " << zov::base::codeTable().codeCount << " koder\n";
    }
    zov::kuz::LoadOptions options;
    options.showWait = false;
    if (!zov::kuz::loadCatalogue(model, catalogue, options))
        return 1;
    std::filesystem::path list(catalogue);
    list.replace_extension(".lis");
    std::error_code ec;
    if (std::filesystem::exists(list, ec))
        zov::kuz::getPictlist(model, list.string(), zov::kuz::render::pictureListHooks());
    zov::kuz::StartupFiles startup = loadProjectStartupFiles(project, model.settings.axisOrder);
    settings.symbols = &startup.symbols;
    settings.useSymbolFile = startup.symbolsLoaded();
    settings.strokeFont = &startup.font;
    settings.useStrokeFont = startup.fontLoaded();
    zov::kuz::render::SymbolPictures symbolPictures(startup.symbolPictures);
    settings.symbolPictures = &symbolPictures;
    // The map's background is white: black and white swap for index 15, not for 0.
    zov::base::colourTables().backgroundColorIndex = 15;
    QImage image(width, height, QImage::Format_RGB32);
    const auto result = zov::kuz::render::plotpunkter(model, image, settings);
    if (!zov::kuz::render::saveBitmapFile(argv[2], image)) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << argv[2] << ": " << result.drawnPoints << " points, " << result.scaleText << "\n";
    // North is the model's yp in the east-first and north-first orders; the view tells
    // where it points on the picture.
    if (model.settings.axisOrder == "NE" || model.settings.axisOrder == "EN") {
        const double x = (model.dataExtents.xmin + model.dataExtents.xmax) / 2;
        const double y = (model.dataExtents.ymin + model.dataExtents.ymax) / 2;
        const auto from = model.view.worldToScreen(x, y);
        const auto to = model.view.worldToScreen(x, y + 100);
        const double dx = to.x - from.x, dy = to.y - from.y;
        const char* way = std::abs(dx) > std::abs(dy) ? (dx > 0 ? "til højre" : "til venstre")
                                                      : (dy < 0 ? "opad" : "nedad");
        std::cout << "Nord peger " << way << " på kortet.\n";
    }
    return 0;
}
