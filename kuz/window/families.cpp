#include "kuz/window/families.h"

#include "kuz/window/construct_family.h"
#include "kuz/window/display_commands.h"
#include "kuz/window/drawing_commands.h"
#include "kuz/window/edit_commands.h"
#include "kuz/window/editor.h"
#include "kuz/window/entry_commands.h"
#include "kuz/window/exchange_family.h"
#include "kuz/window/file_commands.h"
#include "kuz/window/info_text_commands.h"
#include "kuz/window/maps_family.h"
#include "kuz/window/navigation.h"
#include "kuz/window/option_commands.h"
#include "kuz/window/pick_modes.h"
#include "kuz/window/pick_modes_more.h"
#include "kuz/window/picture_window_commands.h"
#include "kuz/window/selection_commands.h"
#include "kuz/window/selection_extra_commands.h"
#include "kuz/window/selection_polygon_commands.h"
#include "kuz/window/snap_entry.h"
#include "kuz/window/terrain_family.h"
#include "kuz/window/web_palette_commands.h"

namespace zov::kuz::window {

void registerEditorFamilies(KuzEditor& editor) {
    ModeTable& modes = editor.modes();
    CommandTable& commands = editor.commands();
    registerFileCommands(commands);
    registerNavigationModes(modes);
    registerNavigationCommands(commands);
    registerEditModes(modes);
    registerEditCommands(commands);
    registerSelectionModes(modes);
    registerSelectionCommands(commands);
    registerOptionCommands(commands);
    registerDisplayCommands(commands);
    registerDrawingModes(modes);
    registerDrawingCommands(commands);
    registerEntryCommands(commands);
    registerDrawingFamily(editor);
    registerExchangeModes(modes);
    registerExchangeCommands(commands);
    registerSelectionExtraCommands(commands);
    registerPickModes(modes);
    registerPickModesMore(modes);
    registerConstructModes(modes);
    registerConstructCommands(commands);
    registerTerrainModes(modes);
    registerTerrainCommands(commands);
    registerMapsModes(modes);
    registerMapsCommands(commands);
    registerPictureWindowCommands(commands);
    registerPickEntryCommands(commands);
    registerSelectionPolygonModes(modes);
    registerSelectionPolygonCommands(commands);
    registerSelectionPolygonFamily(editor);
    registerPickCommandsMore(commands);
    registerWebPaletteFamily(editor);
    registerInfoTextCommands(commands);
}

} // namespace zov::kuz::window
