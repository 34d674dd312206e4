#pragma once
// Writing the model back as a point catalogue: the whole catalogue, the selection, the
// selection catalogue of the 3D viewer, or catalogue lines for the clipboard. Files are
// written atomically (a temporary file renamed over the target), so a failed save
// never leaves a truncated catalogue.

#include "kuz/model/picture_list.h"
#include "platform/system_path.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz {

class Model;

// What the next Save_win writes (saveMode).
enum class SaveMode : int {
    Catalogue = 0,     // "&Gem": catalogueFile (untitled: as SaveAs)
    AllIfChanged = 1,  // the questions of new and close: a chosen file, only when changed
    Selected = 2,      // "Ge&m valgte": a chosen file
    SaveAs = 3,        // "Ge&m som...": a chosen file, which becomes catalogueFile
    SelectionFile = 4, // selectionFile (ZOV1.PAR of the 3D viewer), then as Selected
    Clipboard = 5,     // "Kopier valgte": the lines go to clipboardText; no file is written
};

// The state of the file commands around the model.
struct SaveSession {
    SaveMode saveMode = SaveMode::Catalogue;
    std::string saveTarget;    // the file of the last write
    std::string selectionFile; // target of SelectionFile
    std::string clipboardText; // the lines of the last Clipboard save
    std::filesystem::file_time_type catalogueFileAge{};
    // Loads the pictures and terrain grids of a picture list (set by the drawing layer).
    PictureListHooks pictureHooks;
    // Set while the mini views are shown: saves the bitmap of mini view 1 to the file
    // beside a saved catalogue; false when it cannot be written.
    std::function<bool(const std::string& bitmapFile)> writeMiniView;
    // Writes the code table to a file; true when written.
    std::function<bool(const std::string& path)> writeCodeTable;
    platform::SystemPath codeTableFile; // the project's code table, proposed by askSaveChanges
};

// The catalogue lines of a save (CRLF line ends): header, views, texts, points. With
// `selectedOnly` only selected objects; otherwise also the info lines that belong to no
// object and the lines a capped load left unread, so that nothing of the file is lost.
std::string formatCatalogue(const Model& model, bool selectedOnly);
// The same lines handed to `sink` in pieces; false as soon as the sink refuses one.
using CatalogueSink = std::function<bool(std::string_view piece)>;
bool writeCatalogue(const Model& model, bool selectedOnly, const CatalogueSink& sink);

// Writes by session.saveMode; true after a write. `backup` first copies an existing
// target to "<name>.bak".
bool Save_win(Model& model, SaveSession& session, bool backup);

// "ZOV1.PAR" in the user's private temporary folder: the selection catalogue of the 3D
// viewer (nothing when the folder cannot be made safely).
std::optional<std::string> defaultSelectionFile();

// The ".bak" name of a catalogue.
std::string backupFileName(const std::string& path);

} // namespace zov::kuz
