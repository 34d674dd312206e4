#include "viewer3d/core/keyboard_help.h"

#include "base/core/text.h"
#include "platform/cp1252.h"

#include <utility>

using namespace zov::platform::literals;

namespace zov::viewer3d {

std::string keyboardHelpText() {
    const std::pair<std::string_view, std::string_view> keys[] = {
        {"<F>", "Flyv rundt om med mus"},
        {"<P>", "Panorér med mus"_cp},
        {"<K>", "Kig rundt om  med mus"},
        {"<Pile>", "Flyt i pile-retning"},
        {"<Ctrl><Pile>", "Flyt mindre"},
        {"<Shift><Pile>", "Flyt mere"},
        {"<Alt><Pil Op>", "Flyt øjepunkt op"_cp},
        {"<Alt><Pil Ned>", "Flyt øjepunkt ned"_cp},
        {"<Alt><Pil venstre>", "Rotér mod uret"_cp},
        {"<Alt><Pil højre>"_cp, "Rotér med uret"_cp},
        {"<Page Up>", "Zoom ud"},
        {"<Page Down>", "Zoom ind"},
        {"<X>", "Tegn: Nyt punkt"},
    };
    std::string text = "KUZ 3D navigation - Tastatur genveje: \r\n";
    for (const auto& [key, what] : keys)
        text += zov::base::padRight(key, 18) + "- " + std::string(what) + "\r\n";
    return text;
}

} // namespace zov::viewer3d
