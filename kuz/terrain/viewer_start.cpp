#include "kuz/terrain/viewer_start.h"

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/temp_folder.h"
#include "platform/ui_port.h"

#include <fcntl.h>
#include <unistd.h>

namespace zov::kuz {

using namespace platform::literals;

namespace {

std::string orDash(const platform::SystemPath& file) {
    const std::string trimmed = base::trimBlanks(file.native());
    return trimmed.empty() ? "-" : trimmed;
}

} // namespace

std::vector<std::string> viewerArguments(const ViewerRequest& request) {
    const bool model = request.kind == ViewerStart::model;
    double height = request.activeHeight;
    if (model && base::isUndefinedReal(height))
        height = 0;
    std::vector<std::string> arguments = {
        request.projectFolder.native(),
        model ? "-" : orDash(request.gridFile),
        model ? "-" : orDash(request.pictureFile),
        orDash(request.catalogueFile),
        base::trimBlanks(base::formatCoordinate(request.centreYp)),
        base::trimBlanks(base::formatCoordinate(request.centreXp)),
        base::trimBlanks(base::formatHeight(height)),
    };
    if (!model && request.currentExtent) {
        arguments.push_back(base::trimBlanks(base::formatCoordinate(request.extentYp)));
        arguments.push_back(base::trimBlanks(base::formatCoordinate(request.extentXp)));
    }
    return arguments;
}

platform::SystemPath viewerProgram(const platform::SystemPath& programFolder) {
    return programFolder / platform::SystemPath("zov3d");
}

std::optional<platform::SystemPath> proposedGridFile(const std::string& loadedGrid,
                                                     const platform::SystemPath& terrainFolder,
                                                     double centreXp, double centreYp) {
    if (!loadedGrid.empty())
        return platform::fileExists(loadedGrid) ? std::optional(platform::SystemPath(loadedGrid))
                                                : std::nullopt;
    const TileHit tile =
        findTileAtPoint(base::fileInFolder(terrainFolder, "dtm.par").native(), -centreXp, centreYp);
    if (tile.status != 0)
        return std::nullopt;
    // dtm.par names its tiles in Windows-1252.
    const platform::SystemPath file = base::fileInFolder(terrainFolder, tile.name);
    return platform::fileExists(file.native()) ? std::optional(file) : std::nullopt;
}

std::optional<std::string> writeSelectionForViewer(const Model& model) {
    const std::optional<std::string> path = defaultSelectionFile();
    std::string error;
    const int fd =
        path ? platform::openInTempFolder("ZOV1.PAR", O_WRONLY | O_CREAT | O_TRUNC, 0600, &error)
             : -1;
    if (fd < 0) {
        platform::ui().showError(path ? base::cannotSaveText(*path) : error);
        return std::nullopt;
    }
    const bool written = writeCatalogue(model, true, [fd](std::string_view piece) {
        while (!piece.empty()) {
            const ssize_t n = ::write(fd, piece.data(), piece.size());
            if (n <= 0)
                return false;
            piece.remove_prefix(std::size_t(n));
        }
        return true;
    });
    if (::close(fd) != 0 || !written) {
        base::showCannotSave(*path);
        return std::nullopt;
    }
    return path;
}

bool startViewer(const platform::SystemPath& programFolder, const ViewerRequest& request) {
    const std::vector<std::string> arguments = viewerArguments(request);
    std::string trace = viewerProgram(programFolder).text();
    for (const std::string& a : arguments)
        trace += " " + platform::pathToText(a);
    base::writeDebugLog(trace);
    return base::runProgramWithSystemArguments(viewerProgram(programFolder), arguments, true);
}

bool Vis3D1Click(Model& model, const platform::SystemPath& programFolder,
                 const platform::SystemPath& projectFolder, double centreXp, double centreYp) {
    platform::UiPort& ui = platform::ui();
    if (model.selectedCount == 0) {
        if (!ui.accept("Der er ikke valgt data. Vælg alle J/N ?"_cp))
            return false;
        for (punkttype* p = model.pointHead; p; p = p->next)
            if (p->slettet == 0)
                model.setSelected(p, true);
        for (txt_type* t = model.textHead; t; t = t->next)
            model.setSelected(t, true);
    }
    const std::optional<std::string> selection = writeSelectionForViewer(model);
    if (!selection)
        return false;
    ViewerRequest request;
    request.kind = ViewerStart::model;
    request.projectFolder = projectFolder;
    request.catalogueFile = platform::SystemPath(*selection);
    request.centreXp = centreXp;
    request.centreYp = centreYp;
    request.activeHeight = base::editorSettings().activeHeight;
    return startViewer(programFolder, request);
}

bool Vis3Dmodel1Click(const Model& model, const platform::SystemPath& programFolder,
                      const platform::SystemPath& projectFolder, const MapWindowPlace& window,
                      const Kuz3dChoice& choice,
                      const std::function<std::optional<std::string>()>& picture) {
    ViewerRequest request;
    request.kind = ViewerStart::terrain;
    request.projectFolder = projectFolder;
    request.gridFile = choice.gridFile;
    request.pictureFile = choice.pictureFile;
    request.catalogueFile = choice.catalogueFile;
    if (choice.selectedData) {
        const std::optional<std::string> selection = writeSelectionForViewer(model);
        if (!selection)
            return false;
        request.catalogueFile = platform::SystemPath(*selection);
    }
    if (picture)
        if (const std::optional<std::string> drape = picture())
            request.pictureFile = platform::SystemPath(*drape);
    request.centreXp = window.centreXp;
    request.centreYp = window.centreYp;
    request.currentExtent = choice.currentExtent;
    request.extentXp = window.extentXp;
    request.extentYp = window.extentYp;
    request.activeHeight = base::editorSettings().activeHeight;
    return startViewer(programFolder, request);
}

} // namespace zov::kuz
