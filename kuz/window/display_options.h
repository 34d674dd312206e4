#pragma once
// What the map shows beyond kuz.par: the editor keeps it, the "&Vis" commands
// (kuz/commands/options/display_commands.h) set it and the redraw reads it.

namespace zov::kuz::window {

// Options of the display that kuz.par does not keep.
struct DisplayOptions {
    bool dimUnselected = false;     // "F&remhæv valgte"
    bool textOutlines = false;      // "Fr&emhæv"
    bool gridNumbers = false;       // "&Tal"
    bool hideVertexMarkers = false; // "Punktmarkerin&g" unchecked
    int fillTransparency = 0;       // 0, 20, 60, 75 or 90
    bool codePriority = false;      // "Vis data kodeprioriteret" of "KUZ Indstillinger"
};

} // namespace zov::kuz::window
