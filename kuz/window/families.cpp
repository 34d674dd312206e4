#include "kuz/window/families.h"

#include "kuz/commands/construction/construction_commands.h"
#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/edit/edit_commands.h"
#include "kuz/commands/entry/snap_entry.h"
#include "kuz/commands/exchange/exchange_commands.h"
#include "kuz/commands/file/file_commands.h"
#include "kuz/commands/info/info_text_commands.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/picture_window_commands.h"
#include "kuz/commands/maps/web_palette_commands.h"
#include "kuz/commands/navigation/navigation_commands.h"
#include "kuz/commands/options/display_commands.h"
#include "kuz/commands/options/option_commands.h"
#include "kuz/commands/picks/pick_commands.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/commands/picks/turns_and_text_vectors.h"
#include "kuz/commands/selection/selection_and_settings_commands.h"
#include "kuz/commands/selection/selection_commands.h"
#include "kuz/commands/selection/selection_polygon_commands.h"
#include "kuz/commands/terrain/terrain_commands.h"
#include "kuz/window/editor.h"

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
