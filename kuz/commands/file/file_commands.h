#pragma once
// The file menu: "&Ny", "Å&bn...", "&Gem", "Ge&m som...", "Åbn Projek&t",
// "Initiali&sér mappe", "&Afslut", and opening a catalogue from the recent-file list or a
// drop on the map.

#include <string>

namespace zov::kuz::window {

class KuzEditor;
class CommandTable;

void registerFileCommands(CommandTable& commands);

// A recent-file entry or a dropped catalogue: "Filen: <name> eksisterer ikke !" when it is
// gone; otherwise the changes are offered for saving and the file replaces the model.
// `name` is a file-system name. False when nothing was opened.
bool openCatalogueFile(KuzEditor& editor, const std::string& name, bool dropped);

// The extension of a dropped file decides: a catalogue (".PKT" or the catalogue kind's
// extension), a picture (".JPG", ".PNG", ".TIF", ".BMP") or nothing.
enum class DroppedKind { Catalogue, Picture, Ignored };
DroppedKind droppedKind(const std::string& name);

} // namespace zov::kuz::window
