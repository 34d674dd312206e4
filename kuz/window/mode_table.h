#pragma once
// The table of map modes: every mode a command can enter, with its name, its cursor and
// the handlers of the mouse on the map. The mouse frame of the editor (editor.h) looks a
// mode up here and calls its handler; a mode without a row takes clicks and does nothing.
//
// Command families add their rows through a registration function of their own
// (registerNavigationModes, registerEditModes, ...), so a new family never touches the
// frame. See kuz/window/README.md.

#include "kuz/model/records.h"
#include "kuz/window/map_cursor.h"
#include "kuz/window/mode_pairs.h"

#include <functional>
#include <string>
#include <vector>

namespace zov::kuz::window {

class KuzEditor;

enum class MouseButton { Left, Right, Middle };

// One mouse event on the map: the button, the modifiers and the map-image pixel.
struct MapMouse {
    MouseButton button = MouseButton::Left;
    PixelPoint pixel;
    bool shift = false;
    bool ctrl = false;
};

using MouseHandler = std::function<void(KuzEditor&, const MapMouse&)>;

struct ModeRow {
    ModePair mode;                        // a substate anySubstate: every substate of the state
    std::string name;                     // what the mode does, for the reader and the trace
    MapCursor cursor = MapCursor::XHair1; // the mode's cursor (Part's cursor rule)
    MouseHandler down;                    // the click; empty: the mode takes no clicks
    MouseHandler up;                      // the release (box and drag modes)
    MouseHandler move;                    // feedback while the mouse moves
    // The cursor when it depends on more than the mode pair (the drawing's geometry).
    std::function<MapCursor(const KuzEditor&)> cursorOf;
};

class ModeTable {
public:
    // Adds a row; a row for a pair already in the table replaces it, and the pair is
    // remembered: two families claiming one mode pair is a fault a test looks for.
    void add(ModeRow row);
    // The row of a pair: an exact row, else the state's anySubstate row.
    const ModeRow* find(ModePair pair) const;
    const std::vector<ModeRow>& rows() const { return m_rows; }
    // "<state>/<substate>: <first name> | <second name>" for each pair added twice.
    const std::vector<std::string>& replaced() const { return m_replaced; }

private:
    std::vector<ModeRow> m_rows;
    std::vector<std::string> m_replaced;
};

} // namespace zov::kuz::window
