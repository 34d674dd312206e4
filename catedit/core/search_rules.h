#pragma once
// The search rules of the text editor, on the text as the editor holds it (UTF-8; byte
// positions, as the text control counts them):
// - find ("Søg") and replace all match with case;
// - find next and the single replace of the replace dialog match without case (Latin
//   letters, æ ø å and the other letters of Windows-1252 that have a one-to-one capital);
// and the small rules of go-to, highlighting, page setup and the shortcut list.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::catedit {

// The first occurrence of `what` at or after `from`, with case.
std::optional<std::size_t> findWithCase(std::string_view text, std::string_view what,
                                        std::size_t from);
// The same without case.
std::optional<std::size_t> findIgnoringCase(std::string_view text, std::string_view what,
                                            std::size_t from);
bool equalIgnoringCase(std::string_view a, std::string_view b);

// The byte position of the character after the one starting at `pos`.
std::size_t nextCharacter(std::string_view text, std::size_t pos);

// Every occurrence of `what`, with case, left to right, each replaced once; the search goes
// on behind the inserted replacement, so a replacement holding `what` ends. The number
// replaced.
std::size_t replaceAllWithCase(std::string& text, std::string_view what, std::string_view with);
// The same from a text that stays as it is: the replaced text goes to `out` (untouched when
// nothing was replaced).
std::size_t replaceAllWithCase(std::string_view text, std::string_view what, std::string_view with,
                               std::string& out);

// The selection becomes the find text when it holds 1 to 99 characters.
bool isFindTextCandidate(std::string_view selectionUtf8);

// Go to line: an answer outside 0..lineCount asks again; 0 is the first line.
bool isValidGoToLine(int answer, int lineCount);

// Highlighting after the user answered `answer` with `current` in force: the new text, or
// nothing when highlighting goes off.
std::optional<std::string> nextHighlight(const std::string& answer,
                                         const std::optional<std::string>& current);

// A margin field of the page setup: a whole number, or nothing ("12.5" is refused).
std::optional<int> parseMarginText(std::string_view text);

// The information text of "Tastaturgenveje" (Windows-1252, lines ended by CRLF).
std::string shortcutListText();

// One item of the printed header or footer.
struct PrintItem {
    bool header = true;
    int line = 1;
    bool alignRight = false;
    std::string text;   // with $PAGENUM$, $PAGECOUNT$ and $TITLE$
    bool small = false; // the default font at 6 points
};
// The header and footer items of a print with header and footer (Windows-1252 texts).
std::vector<PrintItem> printItems(std::string_view date, std::string_view time,
                                  std::string_view task);
// An item's text with the page number, page count and title put in.
std::string expandPrintText(std::string_view text, int page, int pageCount, std::string_view title);

} // namespace zov::catedit
