#pragma once
// "&Sæt ind" with text on the clipboard: the text becomes catalogue records appended to
// the model, or a block of texts placed where the user clicks next. The window takes the
// clipboard (a picture before text) and shows the choice; this is what follows.

#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz {

class Model;
struct Position3;

enum class PasteChoice { Points, TextPlacement };

struct PasteOutcome {
    enum class Kind {
        Nothing,        // no text, or the choice cancelled
        Points,         // records appended
        AwaitPlacement, // "Udpeg placering": the next click places textFile's lines
        Failed,         // the clipboard file could not be written (message shown)
    };
    Kind kind = Kind::Nothing;
    std::string textFile; // "kuzClp.txt" in the private temporary folder
    int records = 0;      // points appended
};

// `text` is the clipboard's text as Windows-1252 (nothing when the clipboard holds none:
// "Ingen data i udklipsholder"). Writes it line by line to the clipboard file, then asks
// "Hent som punkt(er)" / "Hent som tekst og placér" (the first chosen). Cancel pastes nothing.
PasteOutcome pasteClipboardText(Model& model, const std::optional<std::string>& text);

// The placement click: every line of the clipboard file a text at `pick`, stepped along the
// text direction; the number of texts.
int placePastedText(Model& model, const std::string& textFile, Position3& pick);

} // namespace zov::kuz
