#pragma once
// The ten tool palettes: small windows of buttons that run commands of the main menu, so
// a button and its menu item behave alike. The table here says which palette holds which
// buttons, where its position and its visibility flag are kept, and how a stored flag is
// read; the windows themselves are the main form's (palette_window.h).

#include <span>
#include <string_view>

namespace zov::kuz::window {

struct PaletteButton {
    std::string_view hint;    // the button's hint and text (Windows-1252)
    std::string_view command; // the caption of the command it runs (Windows-1252)
    // The command's id where its caption is not unique among the menus.
    std::string_view commandId = {};
};

struct Palette {
    std::string_view caption;  // window caption
    std::string_view menuItem; // its item in "&Vis/&Menuer"
    std::string_view stateKey; // "\Software\zov\winstate\kuz\menum1"
    int flag;                  // slot of "menu<flag>" under Software/zov/kuz/menus
    std::span<const PaletteButton> buttons;
};

std::span<const Palette> palettes();

// A stored flag counts as on when it reads as the integer 1 (leading blanks and zeros
// allowed); anything else, a missing value included, is off.
bool paletteFlagOn(std::string_view stored);

inline constexpr int paletteFlagCount = 20;

} // namespace zov::kuz::window
