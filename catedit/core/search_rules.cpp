/*
 * Finds and replaces text by byte position in UTF-8, and makes the small decisions and texts
 * around that. Case folding never changes the number of bytes, so matches without case are
 * compared byte against byte and their positions hold in the original text. findIgnoringCase jumps
 * between places where a match could start and lets matchesFoldedAt confirm them. Printed texts
 * are made in two steps: printItems leaves page and title marks in them, and expandPrintText fills
 * these in for one page. No function keeps state between calls.
 */
#include "catedit/core/search_rules.h"

#include "platform/cp1252.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cstring>

namespace zov::catedit {

using namespace zov::platform::literals;

namespace {

// The upper-case form of the character at text[i] written into out (same length): ASCII
// letters and the two-byte UTF-8 letters U+00E0-U+00FE (but the division sign).
void foldAt(std::string_view text, std::size_t i, char& out) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 'a' && b <= 'z') {
        out = static_cast<char>(b - 32);
        return;
    }
    // The lead byte 0xC3 before it tells these letters from other continuation bytes: "å" is C3 A5
    // and folds to C3 85. 0xB7 is the division sign, and 0xBF is left out because the capital of
    // "ÿ" does not lie 0x20 below it. The i > 0 test keeps the look back inside the text.
    if (b >= 0xA0 && b <= 0xBE && b != 0xB7 && i > 0 &&
        static_cast<unsigned char>(text[i - 1]) == 0xC3) {
        out = static_cast<char>(b - 0x20);
        return;
    }
    out = static_cast<char>(b);
}

// The caller must make sure that at + what.size() does not pass the end of text; nothing is
// checked here.
bool matchesFoldedAt(std::string_view text, std::size_t at, std::string_view what) {
    for (std::size_t k = 0; k < what.size(); ++k) {
        char a = 0, b = 0;
        foldAt(text, at + k, a);
        foldAt(what, k, b);
        if (a != b)
            return false;
    }
    return true;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::optional<std::size_t> findWithCase(std::string_view text, std::string_view what,
                                        std::size_t from) {
    if (what.empty() || from > text.size())
        return std::nullopt;
    const auto at = text.find(what, from);
    if (at == std::string_view::npos)
        return std::nullopt;
    return at;
}

std::optional<std::size_t> findIgnoringCase(std::string_view text, std::string_view what,
                                            std::size_t from) {
    // The sizes are compared first so that the subtraction cannot wrap. In a text of 10 bytes, a
    // match of 3 bytes can start no later than 7, so a search from 8 ends here.
    if (what.empty() || what.size() > text.size() || from > text.size() - what.size())
        return std::nullopt;
    char first = 0;
    foldAt(what, 0, first);
    // Only a byte that folds to the first one can start a match: an ASCII letter in either
    // case, any other byte as it is (a two-byte letter starts with its lead byte, which
    // does not fold). memchr finds the candidates many bytes a step, so a search that finds
    // nothing reads the text about as fast as grep; one cursor per case.
    const bool letter = first >= 'A' && first <= 'Z';
    const char other = letter ? static_cast<char>(first + 32) : first;
    const std::size_t last = text.size() - what.size(); // the last place a match can start
    const char* const base = text.data();
    // A result of text.size() stands for no more candidates: it lies past last because what is not
    // empty, so std::min passes it over while the other cursor still has a place.
    const auto next = [&](char c, std::size_t at) -> std::size_t {
        if (at > last)
            return text.size();
        const void* hit = std::memchr(base + at, c, last + 1 - at);
        return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - base)
                              : text.size();
    };
    std::size_t upper = next(first, from);
    std::size_t lower = letter ? next(other, from) : text.size();
    for (;;) {
        const std::size_t at = std::min(upper, lower);
        if (at > last)
            return std::nullopt;
        if (!isContinuation(text[at]) && matchesFoldedAt(text, at, what))
            return at;
        // Only the cursor that gave this candidate moves on. Searching "xAbab" for "ab" starts
        // with upper at 1 and lower at 3, and 1 is tried first, so the earliest match wins
        // whatever its case.
        if (at == upper)
            upper = next(first, at + 1);
        if (at == lower)
            lower = next(other, at + 1);
    }
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && matchesFoldedAt(a, 0, b);
}

std::size_t nextCharacter(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return text.size();
    ++pos;
    while (pos < text.size() && isContinuation(text[pos]))
        ++pos;
    return pos;
}

std::size_t replaceAllWithCase(std::string_view text, std::string_view what, std::string_view with,
                               std::string& out) {
    if (what.empty())
        return 0;
    std::size_t count = 0;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(what, from);
        if (at == std::string_view::npos)
            break;
        // The output is cleared at the first match and not before, which leaves it alone when
        // nothing is found. text, what and with must not be views into out, since clearing it
        // would spoil them.
        if (count == 0) {
            out.clear();
            out.reserve(text.size() + (with.size() > what.size() ? text.size() / 8 : 0));
        }
        out.append(text.substr(from, at - from));
        out += with;
        // The search resumes in the source text, so the inserted text is not read again: "aaa"
        // with "aa" replaced by "b" becomes "ba".
        from = at + what.size();
        ++count;
    }
    if (count > 0)
        out.append(text.substr(from));
    return count;
}

std::size_t replaceAllWithCase(std::string& text, std::string_view what, std::string_view with) {
    std::string out;
    const std::size_t count = replaceAllWithCase(text, what, with, out);
    if (count > 0)
        text = std::move(out);
    return count;
}

bool isFindTextCandidate(std::string_view selectionUtf8) {
    std::size_t characters = 0;
    for (char c : selectionUtf8)
        if (!isContinuation(c))
            ++characters;
    return characters >= 1 && characters <= 99;
}

bool isValidGoToLine(int answer, int lineCount) {
    return answer >= 0 && answer <= lineCount;
}

std::optional<std::string> nextHighlight(const std::string& answer,
                                         const std::optional<std::string>& current) {
    // Giving the text in force again switches highlighting off, as does an answer of blanks alone.
    // The comparison is exact, and blanks around the answer are kept.
    if (current && *current == answer)
        return std::nullopt;
    if (answer.find_first_not_of(' ') == std::string::npos)
        return std::nullopt;
    return answer;
}

std::optional<int> parseMarginText(std::string_view text) {
    const auto a = text.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return std::nullopt;
    const auto b = text.find_last_not_of(' ');
    return platform::parseIntegerText(text.substr(a, b - a + 1));
}

std::string shortcutListText() {
    struct Entry {
        std::string_view keys;
        std::string_view action;
    };
    static constexpr Entry entries[] = {
        {"<Pile>", "Flyt i pile-retning"},
        {"<Ctrl><Pile>", "Scroll i pile-retning"},
        {"<Shift><Pile>", "Vælg i pile-retning"_cp},
        {"<Page Up>", "Side op"},
        {"<Page Down>", "Side ned"},
        {"<Home>", "Gå til linje Start"_cp},
        {"<Shift><Home>", "Vælg til Linje Start"_cp},
        {"<Ctrl><Home>", "Gå til 1. linje"_cp},
        {"<End>", "Gå til end af linje"_cp},
        {"<Shift><End>", "Vælg til linje ende"_cp},
        {"<Ctrl><End>", "Gå til sidste linje"_cp},
        {"<Ctrl><N>", "Indsæt linje"_cp},
        {"<Ctrl><Y>", "Slet linje"},
    };
    std::string text = "ZOV Editor - Genveje: ";
    for (const auto& entry : entries) {
        std::string keys(entry.keys);
        // std::max lets a key name longer than 16 stay whole, since resize would cut it.
        keys.resize(std::max<std::size_t>(keys.size(), 16), ' ');
        text += "\r\n";
        text += keys;
        text += "- ";
        text += entry.action;
    }
    return text;
}

std::vector<PrintItem> printItems(std::string_view date, std::string_view time,
                                  std::string_view task) {
    std::vector<PrintItem> items;
    items.push_back({true, 1, true, "Side: $PAGENUM$ of $PAGECOUNT$", false});
    items.push_back({true, 2, false, "$TITLE$", false});
    items.push_back(
        {true, 2, true, "Print Dato: " + std::string(date) + " Tid: " + std::string(time), true});
    items.push_back({false, 1, true, "$PAGENUM$/$PAGECOUNT$", false});
    items.push_back({false, 1, false, "ZOV Editor - Opgave: " + std::string(task), true});
    return items;
}

std::string expandPrintText(std::string_view text, int page, int pageCount,
                            std::string_view title) {
    std::string out(text);
    auto put = [&](std::string_view tag, const std::string& value) {
        for (auto at = out.find(tag); at != std::string::npos;
             at = out.find(tag, at + value.size()))
            out.replace(at, tag.size(), value);
    };
    // The title goes in last, so a page mark inside it stays as written. put resumes behind each
    // value, so a title holding "$TITLE$" cannot loop.
    put("$PAGENUM$", std::to_string(page));
    put("$PAGECOUNT$", std::to_string(pageCount));
    put("$TITLE$", std::string(title));
    return out;
}

} // namespace zov::catedit
