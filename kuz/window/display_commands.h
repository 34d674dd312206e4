#pragma once
// The display options of the "&Vis" menu: what the map shows and how (lines, fills and
// their transparency, splines, symbols, texts, colours, line types and widths, the
// coordinate net and its spacing, point size, line width, dimming and highlights). Each
// command changes one setting (kept in kuz.par where the file has a place for it), sets
// its check mark and redraws unless said otherwise.

namespace zov::kuz::window {

class CommandTable;

// Options of the display that kuz.par does not keep.
struct DisplayOptions {
    bool dimUnselected = false;     // "F&remhæv valgte"
    bool textOutlines = false;      // "Fr&emhæv"
    bool gridNumbers = false;       // "&Tal"
    bool hideVertexMarkers = false; // "Punktmarkerin&g" unchecked
    int fillTransparency = 0;       // 0, 20, 60, 75 or 90
    bool codePriority = false;      // "Vis data kodeprioriteret" of "KUZ Indstillinger"
};

void registerDisplayCommands(CommandTable& commands);

} // namespace zov::kuz::window
