// Draws a catalogue's map into a PNG without a screen, for reviews and the main job
// (not installed):
//
//   kuz_render_tool IN.pkt OUT.png [--size WxH] [--axis EN|NE|NW] [--net SPACING]
//                   [--codes TABLE.kod] [--code-system 1-4] [--labels P|K|O|Z|L|I]
//
// The code table gives the objects their symbols, colours and fills (without one every
// object is drawn in colour 1 with a plain marker); the points are labelled with their
// numbers unless --labels says otherwise. data/demo/demo.kod is the demo project's code
// table. The catalogue's folder is its project: the symbol file that its kelu.par names
// (entry 80), the symbol picture list of its kuz.par and the stroke font kuz.fon beside
// this program are loaded as the editor loads them at start-up.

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
#include "platform/paths.h"

#include <QGuiApplication>
#include <QImage>

#include <charconv>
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

// The start-up files of the catalogue's project, read as the editor reads them; what
// cannot be used is reported once, in the loader's words.
zov::kuz::StartupFiles loadProjectStartupFiles(const std::string& catalogue,
                                               const std::string& axisOrder) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(catalogue, ec).parent_path();
    zov::base::ProjectSettings project;
    project.projectFolder = zov::platform::pathToText(folder.string());
    project.programFolder = zov::base::executableFolder();
    // The tool's axis order is the map's: the symbols turn with it.
    project.axisOrder = axisOrder;
    if (const auto lines = projectFileLines(folder, "kelu.par")) {
        zov::base::ProjectParameters parameters;
        zov::base::parseProjectParameterLines(*lines, parameters);
        project.symbolFileName = parameters.value(80);
    }
    zov::base::EditorParameters editorParameters;
    if (const auto lines = projectFileLines(folder, "kuz.par"))
        zov::base::parseEditorParameterLines(*lines, editorParameters);
    const zov::base::EditorSettings editor = zov::base::editorSettingsFrom(editorParameters);
    zov::kuz::StartupFiles files =
        zov::kuz::loadStartupFiles(zov::kuz::startupFilesRequest(project, editor));
    zov::kuz::reportStartupFiles(files);
    if (files.symbolsLoaded())
        std::cout << files.symbolFile.path << ": " << files.symbolFile.count
                  << " symbol vertices\n";
    if (files.fontLoaded())
        std::cout << files.fontFile.path << ": " << files.fontFile.count << " font vertices\n";
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: kuz_render_tool IN.pkt OUT.png [--size WxH] [--axis EN|NE|NW] [--net "
                     "SPACING]"
                     " [--codes TABLE.kod] [--code-system 1-4] [--labels P|K|O|Z|L|I]\n";
        return 2;
    }
    // No screen is needed: draw off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int width = 1200, height = 1200;
    zov::kuz::Model model;
    zov::kuz::render::RedrawSettings settings;
    settings.labelKind = "P";
    settings.symbolFont = "DejaVu Sans";
    settings.textFont = "DejaVu Sans";
    settings.labelFont = QFont("DejaVu Sans");
    settings.labelFont.setPixelSize(10);
    settings.areaFill = true;
    std::string codeFile;
    int codeSystem = 0;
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
            model.settings.axisOrder = value;
        } else if (option == "--net") {
            std::from_chars(value.data(), value.data() + value.size(), settings.gridSpacing);
            settings.gridShown = true;
        } else if (option == "--codes") {
            codeFile = value;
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
            settings.labelKind = value;
        }
    }
    if (width < 16 || height < 16 || width > 20000 || height > 20000) {
        std::cerr << "size out of range\n";
        return 2;
    }
    // The code table before the catalogue, so that its points get their entries.
    zov::base::CodeTable table;
    zov::base::ProjectSettings codeSettings;
    if (codeSystem != 0)
        model.codes().setCodeSystemType(codeSystem);
    codeSettings.codeSystemType = model.codes().codeSystemType();
    zov::kuz::ProjectCodeTable codes(table, codeSettings);
    if (!codeFile.empty()) {
        const auto lines = zov::base::readTextLines(codeFile);
        if (!lines) {
            std::cerr << "cannot read " << codeFile << "\n";
            return 1;
        }
        zov::base::readCodeTableLines(*lines, table);
        model.setCodeLookup(&codes);
    }
    zov::kuz::LoadOptions options;
    options.showWait = false;
    if (!zov::kuz::loadCatalogue(model, argv[1], options))
        return 1;
    if (!codeFile.empty())
        zov::kuz::applyCodeTable(model);
    std::filesystem::path list(argv[1]);
    list.replace_extension(".lis");
    std::error_code ec;
    if (std::filesystem::exists(list, ec))
        zov::kuz::getPictlist(model, list.string(), zov::kuz::render::pictureListHooks());
    zov::kuz::StartupFiles startup = loadProjectStartupFiles(argv[1], model.settings.axisOrder);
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
    return 0;
}
