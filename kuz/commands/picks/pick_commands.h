#pragma once
// The commands that enter the object and text pick modes: "&Slet objekt" (930), "&Ny
// objektkode" (940), "&Objekt" of "&Udvælg" (901), "Hent og &placér" (505) and of the
// text menu "&Ret tekst" (back to Info, where a click opens a text), "Ret &attrib." and
// "Sæt attri&b." (601/1, 601/2), "&Indlæs tekst-fil" (12/3), "&Kurve-tekst" (947) and
// "Signa&turer" (506); and "Find &punkt" / "Find &næste", which centre the view on a point. Each
// sets the name, the mode pair, the first click and the prompt; the clicks are the pick modes'
// (pick_modes.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::window {

class CommandTable;

// The code choice "Vælg kode" of "&Ny objektkode". Without one installed the command
// refuses and returns to Info.
class EntryPort {
public:
    virtual ~EntryPort() = default;
    // The codes of the active-code list, the active one's index (-1 none) and the label;
    // the chosen item's index, nothing on cancel.
    virtual std::optional<int> chooseObjectCode(const std::vector<std::string>& items,
                                                int activeIndex, std::string_view prompt) = 0;
    // "Find Punkt": the point number to look for, nothing on cancel.
    virtual std::optional<std::string> findPointNumber(const Model& model) {
        (void)model;
        return std::nullopt;
    }
};

void registerPickEntryCommands(CommandTable& commands);

} // namespace zov::kuz::window
