#include "base/core/colour_tables.h"

#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/paths.h"

#include <charconv>
#include <optional>

namespace zov::base {

namespace {

constexpr std::array<int, fixedColorCount> kFixed{
    0x000000, 0xFF0000, 0x008000, 0x0000FF, 0x00FFFF, 0xFF00FF, 0x000080, 0xFFFF00,
    0x808080, 0xC0C0C0, 0x800000, 0x008080, 0x800080, 0x808000, 0x00FF00, 0xFFFFFF,
    0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x0080FF, 0xD0FFFF, noColor,
};

int modulo(int i, int n) {
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// An integer token, or "$" and hexadecimal digits.
bool parseColor(std::string_view token, int& value) {
    if (token.empty())
        return false;
    unsigned int u = 0;
    const char* begin = token.data();
    const char* end = token.data() + token.size();
    if (token[0] == '$') {
        const auto r = std::from_chars(begin + 1, end, u, 16);
        if (r.ec != std::errc() || r.ptr != end || token.size() == 1)
            return false;
        value = static_cast<int>(u);
        return true;
    }
    int v = 0;
    const auto r = std::from_chars(begin, end, v);
    if (r.ec != std::errc() || r.ptr != end)
        return false;
    value = v;
    return true;
}

std::string hex8(int value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s(8, '0');
    auto u = static_cast<unsigned int>(value);
    for (int i = 7; i >= 0; --i) {
        s[i] = digits[u & 0xF];
        u >>= 4;
    }
    return s;
}

// The lines of a table file; none when it is missing (passed over quietly) or cannot be
// read (reported).
std::optional<std::vector<std::string>> tableLines(const std::string& path) {
    if (!zov::platform::fileExists(path))
        return std::nullopt;
    auto lines = readTextLines(path);
    if (!lines)
        showFileError(path);
    return lines;
}

// A table of code pairs from a file, at most `maxCodePairs`: each line's first token and
// what `second` takes from the rest of the line (`pos` just after the token). A line
// without a token is passed over; a missing file leaves the table empty, one that
// cannot be read is reported.
template <typename Second>
void readCodePairs(const std::string& path, std::vector<std::pair<std::string, std::string>>& table,
                   Second second) {
    table.clear();
    const auto lines = tableLines(path);
    if (!lines)
        return;
    for (const std::string& line : *lines) {
        if (table.size() >= maxCodePairs)
            break;
        int pos = 1;
        int status = 0;
        std::string code = nextToken(line, pos, status);
        if (status != tokenFound)
            continue;
        std::string rest = second(line, pos);
        table.emplace_back(std::move(code), std::move(rest));
    }
}

} // namespace

int fixedColor(int index) {
    return index >= 0 && index < fixedColorCount ? kFixed[index] : 0;
}

ColourTables& colourTables() {
    static ColourTables instance = [] {
        ColourTables t;
        for (int i = 0; i <= colorTableSize; ++i) {
            t.colorFrom[i] = i;
            t.colorTo[i] = i <= 21 ? kFixed[i] : 0;
        }
        return t;
    }();
    return instance;
}

int indexToColor(int i) {
    const ColourTables& t = colourTables();
    if (!t.colorTableLoaded)
        i = modulo(i, fixedColorCount);
    return i >= 0 && i < fixedColorCount ? kFixed[i] : i;
}

int indexToDrawColor(int i) {
    const ColourTables& t = colourTables();
    if (t.monochrome)
        return 0;
    if (!t.colorTableLoaded)
        i = modulo(i, fixedColorCount);
    // Nothing may be drawn in the background colour: black and white swap.
    if (i == t.backgroundColorIndex && (i == 0 || i == 15))
        i = 15 - i;
    return i >= 0 && i < fixedColorCount ? kFixed[i] : i;
}

int mapColorIndex(int i) {
    const ColourTables& t = colourTables();
    if (i <= 24 || !t.colorTableLoaded)
        return i;
    for (int k = 0; k <= t.colorTableCount && k <= colorTableSize; ++k)
        if (t.colorFrom[k] == i)
            return t.colorTo[k];
    return i;
}

void readColorTable(const std::string& path) {
    ColourTables& t = colourTables();
    for (int i = 0; i <= colorTableSize; ++i) {
        t.colorFrom[i] = i;
        t.colorTo[i] = i <= 21 ? kFixed[i] : 0;
    }
    t.colorTableCount = 0;
    t.colorTableLoaded = false;
    if (trimBlanks(path).empty() || !zov::platform::fileExists(path))
        return;
    const auto lines = readTextLines(path);
    if (!lines) {
        showCannotOpen(path);
        return;
    }
    t.colorTableLoaded = true;
    int k = 0;
    for (const std::string& line : *lines) {
        if (k >= colorTableSize)
            break; // lines beyond the 256th are ignored
        int pos = 1;
        int status = tokenKeepCase;
        const std::string first = nextToken(line, pos, status);
        if (status != tokenFound)
            continue;
        status = tokenKeepCase;
        const std::string second = nextToken(line, pos, status);
        int from = 0;
        if (!parseColor(first, from))
            continue;
        ++k;
        t.colorFrom[k] = from;
        int to = 0;
        // The fixed colours 1 to 21 cannot be replaced.
        if (k >= 22 && parseColor(second, to))
            t.colorTo[k] = to;
    }
    t.colorTableCount = k;
}

bool writeColorTable(const std::string& path) {
    ColourTables& t = colourTables();
    t.colorTableLoaded = false;
    if (trimBlanks(path).empty())
        return false;
    std::vector<std::string> lines;
    for (int k = 1; k <= colorTableSize; ++k)
        lines.push_back(std::to_string(t.colorFrom[k]) + " $" + hex8(t.colorTo[k]));
    if (!writeTextLines(path, lines)) {
        showCannotSave(path);
        return false;
    }
    t.colorTableLoaded = true;
    if (t.colorTableCount < colorTableSize)
        t.colorTableCount = colorTableSize;
    return true;
}

void readFontTable(const std::string& path) {
    ColourTables& t = colourTables();
    for (int i = 0; i <= maxFonts; ++i) {
        t.fontNumbers[i].clear();
        t.fontNames[i].clear();
    }
    t.fontCount = 0;
    t.fontTableRead = false;
    const auto lines = tableLines(path);
    if (!lines)
        return;
    int k = 0;
    for (const std::string& line : *lines) {
        if (k >= maxFonts)
            break;
        int pos = 1;
        int status = tokenKeepCase;
        const std::string number = nextToken(line, pos, status);
        if (status != tokenFound)
            continue;
        ++k;
        t.fontNumbers[k] = number;
        // The name is the rest after the one separating blank.
        t.fontNames[k] =
            pos <= static_cast<int>(line.size()) ? trimBlanks(line.substr(pos)) : std::string();
    }
    t.fontCount = k;
    t.fontTableRead = true;
}

bool writeFontTable(const std::string& path) {
    const ColourTables& t = colourTables();
    std::vector<std::string> lines;
    for (int i = 1; i <= maxFonts; ++i)
        if (!trimBlanks(t.fontNumbers[i]).empty())
            lines.push_back(trimBlanks(t.fontNumbers[i]) + " " + trimBlanks(t.fontNames[i]));
    if (!writeTextLines(path, lines)) {
        showFileError(path);
        return false;
    }
    return true;
}

void readConnectionCodes(const std::string& path) {
    readCodePairs(path, colourTables().connectionCodes, [](const std::string& line, int& pos) {
        int status = 0;
        return nextToken(line, pos, status);
    });
}

void readCodeInfoTable(const std::string& path) {
    readCodePairs(path, colourTables().codeInfoTable, [](const std::string& line, int& pos) {
        return pos <= static_cast<int>(line.size()) ? trimBlanks(line.substr(pos)) : std::string();
    });
}

} // namespace zov::base
