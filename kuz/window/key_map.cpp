#include "kuz/window/key_map.h"

#include "kuz/window/editor.h"
#include "platform/cp1252.h"

namespace zov::kuz::window {

using namespace platform::literals;

const Command* findMenuCommand(const CommandTable& commands, std::string_view menu,
                               std::string_view caption) {
    const std::string wanted = plainCaption(caption);
    const Command* planned = nullptr;
    for (const Command& c : commands.rows()) {
        if (c.menu != menu || plainCaption(c.caption) != wanted)
            continue;
        if (c.enabled())
            return &c;
        if (!planned)
            planned = &c;
    }
    return planned;
}

const Command* keyCommand(const KuzEditor& editor, MapKey key, KeyModifiers modifiers) {
    const CommandTable& commands = editor.commands();
    static constexpr std::string_view drawing = "Te&gn"_cp;
    if (key == MapKey::F6 && modifiers == KeyModifiers::None)
        return commands.find("Zoomind1Click");
    if (key == MapKey::F6 && modifiers == KeyModifiers::Ctrl)
        return findMenuCommand(commands, "&Konstruktion/&Målefunktioner"_cp, "&Afstand");
    if (key == MapKey::P && modifiers == KeyModifiers::Alt)
        return findMenuCommand(commands, drawing, "&Punkt");
    if (key == MapKey::Escape)
        return findMenuCommand(commands, drawing, "&Afbryd");
    if (editor.mapMenu != MapMenu::Drawing)
        return nullptr;
    if (key == MapKey::I)
        return findMenuCommand(commands, drawing, "&Indtast");
    if (key == MapKey::D)
        return findMenuCommand(commands, drawing, "Indtast &dx,dy,dz");
    if (key == MapKey::S && modifiers != KeyModifiers::Ctrl)
        return findMenuCommand(commands, drawing, "&Slet sidste");
    return nullptr;
}

} // namespace zov::kuz::window
