#include "kuz/window/planned_commands.h"

#include "kuz/window/command_table.h"
#include "platform/cp1252.h"

#include <string_view>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

struct Planned {
    std::string_view menu;
    std::string_view caption;
};

// Menu and caption as the user sees them (Windows-1252), one row a line so that a family
// that builds one deletes its line.
// clang-format off
constexpr Planned planned[] = {
    {"&Rediger"_cp, "&Nyt punkt"_cp},
    {"&Tekst"_cp, "&Tekster"_cp},
    {"&Mål"_cp, "Vis &Koordinater"_cp},
    {"&Par"_cp, "Snap &DTM"_cp},
};
// clang-format on

} // namespace

void registerPlannedCommands(CommandTable& commands) {
    for (const Planned& p : planned) {
        Command c;
        c.menu = std::string(p.menu);
        c.caption = std::string(p.caption);
        // A planned command is named by its place until its family registers it.
        c.id = c.menu + "|" + c.caption;
        commands.add(std::move(c));
    }
}

} // namespace zov::kuz::window
