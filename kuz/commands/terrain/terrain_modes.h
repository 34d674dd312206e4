#pragma once
// The terrain and 3D commands that only prepare a mouse mode: for each handler its
// function name, mode, prompt and what it asks first. The clicks of these modes are the
// pick modes' (kuz/commands/picks) and the box modes' (kuz/commands/drawing).

#include "kuz/window/mode_pairs.h"

#include <optional>
#include <string_view>
#include <vector>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::window {

// What a handler that only prepares a mouse mode leaves for the window.
struct MenuMode {
    std::string_view handler;      // the handler's name
    std::string_view functionName; // `functionName`
    ModePair mode;
    std::string_view prompt;     // `wr_prompt`
    bool writeHeader = false;    // `writeResultHeader`
    bool stepOne = true;         // pickStep := 1
    bool needsSelection = false; // refused with "Der er ikke valgt punkter !" without one
};
// The terrain and 3D handlers that set a mode, by handler name (the values they ask for
// first, such as box dimensions or a radius, are the window's dialogs and prompts).
const std::vector<MenuMode>& terrainMenuModes();
const MenuMode* terrainMenuMode(std::string_view handler);
// The mode of a handler for this model: nothing after the refusal of a handler that needs
// a selection when nothing is selected (the current mode stays), or for an unknown name.
std::optional<MenuMode> menuModeFor(const Model& model, std::string_view handler);

// "&Trekanter": refused with "Der er ikke indlæst DHM-data" while no grid is loaded
// (the mode stays as it was); else its mode.
std::optional<MenuMode> Gem3kanter1Click(const Model& model);

} // namespace zov::kuz::window
