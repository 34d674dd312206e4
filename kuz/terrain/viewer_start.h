#pragma once
// Starting the 3D viewer: its argument list, the selection catalogue ZOV1.PAR in the
// private temporary folder, and the start through the program runner (an argument list,
// never a shell), waiting until the viewer is closed. No Qt here.

#include "base/core/undefined_values.h"
#include "platform/system_path.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz {

class Model;

enum class ViewerStart {
    terrain, // "Vis &3D Terræn" with the options dialog "KUZ 3D"
    model,   // "&Vis 3D-model": the selection, no dialog
};

// The folder and the files are names on disk: the viewer gets them as they are.
struct ViewerRequest {
    ViewerStart kind = ViewerStart::terrain;
    platform::SystemPath projectFolder;
    platform::SystemPath gridFile;      // blank gives "-"
    platform::SystemPath pictureFile;   // blank gives "-"
    platform::SystemPath catalogueFile; // blank gives "-"
    double centreXp = 0, centreYp = 0;  // the centre of the map window (model xp, yp)
    double activeHeight = base::undefinedReal;
    bool currentExtent = false; // "Aktuelt udsnit": the window's extents follow
    double extentXp = 0, extentYp = 0;
};

// The viewer's arguments after the program: project folder, grid, picture, catalogue, the
// centre as yp then xp, the height (12 dashes when undefined from the terrain dialog, 0
// from "Vis 3D-model"), and with "Aktuelt udsnit" the yp extent then the xp extent: 7 or 9
// texts, numbers by the coordinate and height formats without their padding.
std::vector<std::string> viewerArguments(const ViewerRequest& request);

// The viewer program in the program folder.
platform::SystemPath viewerProgram(const platform::SystemPath& programFolder);

// The grid the dialog proposes: the loaded grid when there is one, else the tile of
// "dtm.par" in the terrain folder under the window centre; nothing unless the file exists.
std::optional<platform::SystemPath> proposedGridFile(const std::string& loadedGrid,
                                                     const platform::SystemPath& terrainFolder,
                                                     double centreXp, double centreYp);

// Writes the selection as a catalogue to ZOV1.PAR in the private temporary folder (opened
// without following links); its path, or nothing (with the message shown) on failure.
std::optional<std::string> writeSelectionForViewer(const Model& model);

// Runs the viewer with the arguments and waits; "Kan ikke starte program: <command>" when
// it cannot be started.
bool startViewer(const platform::SystemPath& programFolder, const ViewerRequest& request);

// "&Vis 3D-model": asks "Der er ikke valgt data. Vælg alle J/N ?" when nothing is selected
// (yes selects every point and text), writes ZOV1.PAR and starts the viewer on it.
bool Vis3D1Click(Model& model, const platform::SystemPath& programFolder,
                 const platform::SystemPath& projectFolder, double centreXp, double centreYp);

// "Vis &3D Terræn" after its dialog "KUZ 3D": blank fields become "-"; with "Valgte data"
// the selection goes to ZOV1.PAR; `picture` (when given) supplies the drape of "WMS" or
// "Vindue", which the map window makes. Waits for the viewer.
struct Kuz3dChoice {
    platform::SystemPath gridFile, pictureFile, catalogueFile;
    bool selectedData = false;  // "Valgte data"
    bool currentExtent = false; // "Aktuelt udsnit"
};
struct MapWindowPlace {
    double centreXp = 0, centreYp = 0;
    double extentXp = 0, extentYp = 0;
};
bool Vis3Dmodel1Click(const Model& model, const platform::SystemPath& programFolder,
                      const platform::SystemPath& projectFolder, const MapWindowPlace& window,
                      const Kuz3dChoice& choice,
                      const std::function<std::optional<std::string>()>& picture = {});

} // namespace zov::kuz
