#pragma once
// Colour indexes and font numbers of code tables and drawing settings: 23 fixed colours,
// optionally remapped by a colour conversion table file (COLMAP2.TAB), the numbered font
// list (zovWin.fon), and the two small code tables of code conversion and code information.
// Colours are Windows colour values: blue in the high byte, red in the low byte.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zov::base {

inline constexpr int fixedColorCount = 23;
inline constexpr int noColor = 0x1FFFFFFF; // index 22: the platform's value for none
inline constexpr int colorTableSize = 256;
inline constexpr int maxFonts = 20;
inline constexpr int maxCodePairs = 256;

// The fixed colour of index 0 to 22.
int fixedColor(int index);

struct ColourTables {
    std::array<int, colorTableSize + 1> colorFrom{};
    std::array<int, colorTableSize + 1> colorTo{};
    int colorTableCount = 0;
    bool colorTableLoaded = false;
    bool monochrome = false;      // draw everything black
    int backgroundColorIndex = 0; // kuz.par entry 8

    std::array<std::string, maxFonts + 1> fontNumbers; // 1 to 20
    std::array<std::string, maxFonts + 1> fontNames;
    int fontCount = 0;
    bool fontTableRead = false;

    std::vector<std::pair<std::string, std::string>> connectionCodes; // code pairs
    std::vector<std::pair<std::string, std::string>> codeInfoTable;   // code and information text
};

// The program-wide tables.
ColourTables& colourTables();

// The drawing colour of index i: black while monochrome; without a loaded conversion table
// i is taken modulo 23; black and white swap when i is the background index 0 or 15;
// 0 to 22 give the fixed colour, any other value is a colour value from the table.
int indexToDrawColor(int i);
// The same without the monochrome and background rules (for colour pickers).
int indexToColor(int i);
// An index above 24 mapped through the loaded conversion table; otherwise unchanged.
int mapColorIndex(int i);

// The conversion table file: "<index> <colour>" lines, the colour as "$" and 8 hexadecimal
// digits or as a decimal integer. Read: "Filen <name> kan ikke åbnes !" on failure; a missing
// file leaves the defaults. Write: 256 lines for entries 1 to 256; true when written.
void readColorTable(const std::string& path);
bool writeColorTable(const std::string& path);

// The font table: "<number> <font name>" lines; the first 20 are used.
void readFontTable(const std::string& path);
bool writeFontTable(const std::string& path);

// Lines of two codes (upper-cased), up to 256.
void readConnectionCodes(const std::string& path);
// Lines of a code (upper-cased) and an information text (the rest, trimmed), up to 256.
void readCodeInfoTable(const std::string& path);

} // namespace zov::base
