#include "base/core/code_table.h"

#include "base/core/colour_tables.h"
#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace zov::base {

using namespace zov::platform::literals;

table_type codeTableTemplate() {
    table_type t;
    t.kode = "100";
    t.beskriv = "Ikke i kodetabel";
    t.dsfl_k = "-";
    t.dsfl_u = "-";
    t.minScale = 0;
    t.maxScale = 10000000;
    t.lineWidth = 1;
    t.lineStyle = 0;
    t.symbSize = 1.0;
    t.shapeFillStyle = 1;
    t.shapeLineWidth = 1;
    t.lineWidth1 = 1;
    t.text_width = 1.0;
    t.text_height = 1.0;
    t.cell = "----------";
    t.symb = "----------";
    t.feature = "----------";
    t.snapActive = 1;
    return t;
}

CodeTable::CodeTable() {
    entries.push_back(codeTableTemplate());
}

CodeTable& codeTable() {
    static CodeTable instance;
    return instance;
}

namespace {

std::string upperToken(std::string_view line, int& pos, bool& ok, std::size_t maxLength = 0) {
    int status = 0;
    std::string t = nextToken(line, pos, status);
    if (status != tokenFound)
        ok = false;
    if (maxLength && t.size() > maxLength)
        t.resize(maxLength);
    return t;
}

std::string caseToken(std::string_view line, int& pos, bool& ok) {
    int status = tokenKeepCase;
    std::string t = nextToken(line, pos, status);
    if (status != tokenFound)
        ok = false;
    return t;
}

// How the fields of a line read: `ok` false when one is missing or malformed (a line may
// stop early, its fields then take the template's values); `garbled` when one holds
// something that is neither a number nor the dashes of an undefined value, which makes
// the line no code table line.
struct FieldReading {
    bool ok = true;
    bool garbled = false;
};

// Whether the token that ended at `pos` (begun at or after `from`) is a run of dashes,
// as an undefined value is written.
bool isDashToken(std::string_view line, int from, int pos) {
    const auto begin = static_cast<std::size_t>(std::max(from, 1) - 1);
    const auto end = std::min(static_cast<std::size_t>(std::max(pos, 1) - 1), line.size());
    if (begin >= end)
        return false;
    std::string_view token = line.substr(begin, end - begin);
    const std::size_t first = token.find_first_not_of(" \t,");
    if (first == std::string_view::npos)
        return false;
    token.remove_prefix(first);
    return token.find_first_not_of('-') == std::string_view::npos;
}

int integerField(std::string_view line, int& pos, FieldReading& r) {
    int status = 0;
    const int from = pos;
    const int v = nextInteger(line, pos, status);
    if (status != tokenFound)
        r.ok = false;
    if (status == tokenMalformed && !isDashToken(line, from, pos))
        r.garbled = true;
    return v;
}

double realField(std::string_view line, int& pos, FieldReading& r) {
    int status = 0;
    const int from = pos;
    const double v = nextReal(line, pos, status);
    if (status != tokenFound)
        r.ok = false;
    if (status == tokenMalformed && !isDashToken(line, from, pos))
        r.garbled = true;
    return v;
}

// Whether every number of an entry fits the columns the writer gives it, so that the
// line written back reads as the same entry (a colour of 12345 would push every later
// column aside).
bool fitsItsColumns(const table_type& e) {
    const auto fits = [](int v, int width) {
        return v == undefinedInteger || static_cast<int>(std::to_string(v).size()) <= width;
    };
    const auto fitsReal = [](double v, int width, int decimals) {
        return isUndefinedReal(v) ||
               (std::isfinite(v) &&
                static_cast<int>(formatReal(v, width, decimals).size()) <= width);
    };
    const std::pair<int, int> integers[] = {{e.accu, 3},
                                            {e.level, 2},
                                            {e.color_org, 3},
                                            {e.lineStyle, 1},
                                            {e.lineWidth, 2},
                                            {e.fontNr, 3},
                                            {e.symbColor_org, 3},
                                            {e.symbFontNr, 3},
                                            {e.textColor_org, 3},
                                            {e.textFontNr, 3},
                                            {e.textboks, 1},
                                            {e.shapeFillStyle, 1},
                                            {e.shapeLineWidth, 2},
                                            {e.shapeLineStyle, 2},
                                            {e.shapeLineColor_org, 3},
                                            {e.shapeFillColor_org, 3},
                                            {e.lineColor1_org, 3},
                                            {e.lineWidth1, 2},
                                            {e.lineStyle1, 1},
                                            {e.textOutline, 1},
                                            {e.textOutLineColor_org, 3},
                                            {e.geomType, 1},
                                            {e.symbType, 1},
                                            {e.snapActive, 1},
                                            {e.locked, 1},
                                            {e.priority, 4}};
    for (const auto& [value, width] : integers)
        if (!fits(value, width))
            return false;
    return fitsReal(e.text_height, 7, 2) && fitsReal(e.text_width, 7, 2) &&
           fitsReal(e.symbSize, 7, 2) && fitsReal(e.minScale, 10, 0) && fitsReal(e.maxScale, 10, 0);
}

// Control characters (a binary file, a damaged copy) make a line no code table line.
bool hasControlCharacter(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t') || b == 0x7F;
    });
}

std::string trimmedCode(const table_type& e) {
    return trimBlanks(e.kode);
}

// What a field of `width` columns keeps of `text` so that it reads back as one token there:
// the first `width` characters, or, where those need quotes that do not fit beside them,
// the part before the first separator or the first `width` - 2 characters (in quotes),
// whichever keeps more, leading blanks left out; "-" where nothing would be left, which
// would read as no field. A closing quote is never cut off.
std::string writtenText(std::string_view text, std::size_t width) {
    std::string whole(text.substr(0, width));
    if (tokenText(whole).size() <= width)
        return whole;
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const std::string bare(text.substr(0, std::min(text.find_first_of(" \t,"), width)));
    const std::string quoted(width >= 2 ? text.substr(0, width - 2) : std::string_view());
    const std::string& kept = bare.size() >= quoted.size() ? bare : quoted;
    return trimBlanks(kept).empty() ? std::string("-") : kept;
}

// A text field the line lacks takes the placeholder the template has: written blank it
// would not read back as a field, and the saved line would lose its entry.
void fillBlankTexts(table_type& e) {
    for (auto [text, placeholder] :
         {std::pair{&e.dsfl_k, "-"}, std::pair{&e.dsfl_u, "-"}, std::pair{&e.cell, "----------"},
          std::pair{&e.symb, "----------"}, std::pair{&e.feature, "----------"}})
        if (trimBlanks(*text).empty())
            *text = placeholder;
}

// The bounds of the drawing fields, in either layout: a style below 0 draws as 1, a width
// below 1 as 1, a font or a level below 0 as 0. A table read in the column layout is saved
// in the line layout, which would otherwise read it back with other values.
void boundDrawingFields(table_type& e) {
    if (e.lineStyle < 0)
        e.lineStyle = 1;
    if (e.lineWidth < 1)
        e.lineWidth = 1;
    if (e.fontNr < 0)
        e.fontNr = 0;
    if (e.level < 0)
        e.level = 0;
}

// Fills the derived fields of an entry read in the line layout.
void completeLineEntry(table_type& e) {
    e.vis = true;
    e.color = mapColorIndex(e.color_org);
    for (int* c : {&e.shapeLineColor_org, &e.shapeFillColor_org, &e.symbColor_org, &e.textColor_org,
                   &e.lineColor1_org, &e.textOutLineColor_org})
        if (*c == undefinedInteger)
            *c = e.color_org;
    e.shapeLineColor = mapColorIndex(e.shapeLineColor_org);
    e.shapeFillColor = mapColorIndex(e.shapeFillColor_org);
    e.symbColor = mapColorIndex(e.symbColor_org);
    e.textColor = mapColorIndex(e.textColor_org);
    e.lineColor1 = mapColorIndex(e.lineColor1_org);
    e.textOutLineColor = mapColorIndex(e.textOutLineColor_org);
    boundDrawingFields(e);
    if (isUndefinedReal(e.text_height))
        e.text_height = 1.0;
    if (isUndefinedReal(e.text_width))
        e.text_width = 1.0;
    if (isUndefinedReal(e.symbSize))
        e.symbSize = e.text_height;
    if (isUndefinedReal(e.minScale))
        e.minScale = 0;
    if (isUndefinedReal(e.maxScale))
        e.maxScale = 1000000000;
    if (e.lineStyle1 == undefinedInteger)
        e.lineStyle1 = e.lineStyle;
    if (e.lineWidth1 == undefinedInteger)
        e.lineWidth1 = e.lineWidth;
    if (e.shapeLineWidth == undefinedInteger)
        e.shapeLineWidth = e.lineWidth;
    if (e.shapeLineStyle == undefinedInteger)
        e.shapeLineStyle = e.lineStyle;
    if (e.textFontNr == undefinedInteger)
        e.textFontNr = e.fontNr;
    if (e.symbFontNr == undefinedInteger)
        e.symbFontNr = e.fontNr;
    for (int* v : {&e.shapeFillStyle, &e.textboks, &e.geomType, &e.locked, &e.priority})
        if (*v == undefinedInteger)
            *v = 0;
    if (e.snapActive == undefinedInteger)
        e.snapActive = 1;
    fillBlankTexts(e);
    if (e.symb == "----------")
        e.symb = e.cell;
    if (e.symbType == undefinedInteger)
        e.symbType = e.symbFontNr == 0 ? 0 : (e.symbFontNr == 99 ? 2 : 1);
}

struct Columns {
    int typ = 1, col = 24, cel = 37, bem = 60, sty = 28, wgt = 30, txt = 44, fon = 33, dsf = 0;
    static constexpr int minScale = 84, maxScale = 94;
};

// A key line "!COL:024": the key and the column in the three characters after it and one more.
void applyKeyLine(std::string_view line, Columns& c) {
    const std::string token = firstToken(line);
    if (token.size() < 8)
        return;
    int column = 0;
    const char* begin = token.data() + 5;
    const auto r = std::from_chars(begin, begin + 3, column);
    if (r.ec != std::errc() || column < 1)
        return;
    const std::string key = token.substr(0, 4);
    if (key == "!TYP")
        c.typ = column;
    else if (key == "!COL")
        c.col = column;
    else if (key == "!CEL")
        c.cel = column;
    else if (key == "!BEM")
        c.bem = column;
    else if (key == "!STY")
        c.sty = column;
    else if (key == "!WGT")
        c.wgt = column;
    else if (key == "!TXT")
        c.txt = column;
    else if (key == "!FON")
        c.fon = column;
    else if (key == "!DSF")
        c.dsf = column;
}

int integerAt(std::string_view line, int column) {
    int pos = column;
    int status = 0;
    return nextInteger(line, pos, status);
}

double realAt(std::string_view line, int column) {
    int pos = column;
    int status = 0;
    return nextReal(line, pos, status);
}

std::string tokenAt(std::string_view line, int column, bool keepCase) {
    int pos = column;
    int status = keepCase ? tokenKeepCase : 0;
    return nextToken(line, pos, status);
}

// DSFL codes of a column-layout token: "%D<u>" or "%K<k>%<letter><u>".
void splitDsfl(const std::string& token, std::string& k, std::string& u) {
    k = "-";
    u = "-";
    if (token.find("%D") != std::string::npos) {
        k = "D";
        u = token.size() > 2 ? token.substr(2) : std::string();
        return;
    }
    const std::size_t f = token.find("%K");
    if (f == std::string::npos)
        return;
    const std::size_t h = token.find('%', f + 1);
    if (h == std::string::npos) {
        k = token.substr(f + 2);
        u.clear();
        return;
    }
    k = token.substr(f + 2, h - f - 2);
    u = h + 2 <= token.size() ? token.substr(h + 2) : std::string();
}

bool parseColumnLine(std::string_view line, const Columns& c, table_type& e) {
    const std::string code = trimBlanks(tokenAt(line, c.typ, false));
    if (code.empty() || code == "0")
        return false;
    e = codeTableTemplate();
    e.kode = code.substr(0, 10);
    e.color_org = integerAt(line, c.col);
    e.color = mapColorIndex(e.color_org);
    e.symb = trimBlanks(tokenAt(line, c.cel, true));
    e.beskriv = c.bem >= 1 && c.bem <= static_cast<int>(line.size())
                    ? trimBlanks(line.substr(c.bem - 1, 19))
                    : std::string();
    int style = integerAt(line, c.sty);
    if (style == undefinedInteger)
        style = 1;
    int weight = integerAt(line, c.wgt);
    if (weight == undefinedInteger)
        weight = 1;
    double size = realAt(line, c.txt);
    if (size < 1e-6)
        size = 1.0;
    int font = integerAt(line, c.fon);
    if (font == undefinedInteger)
        font = 0;
    double minScale = realAt(line, Columns::minScale);
    if (minScale < 1e-6)
        minScale = 0;
    double maxScale = realAt(line, Columns::maxScale);
    if (maxScale < 1e-6)
        maxScale = 1000000000;
    if (c.dsf > 0)
        splitDsfl(tokenAt(line, c.dsf, false), e.dsfl_k, e.dsfl_u);
    e.vis = true;
    e.lineStyle = style;
    e.lineWidth = weight;
    e.fontNr = font;
    boundDrawingFields(e);
    e.symbSize = e.text_height = e.text_width = size;
    e.textFontNr = e.symbFontNr = e.fontNr;
    e.minScale = minScale;
    e.maxScale = maxScale;
    e.lineStyle1 = e.shapeLineStyle = e.lineStyle;
    e.lineWidth1 = e.shapeLineWidth = e.lineWidth;
    e.shapeFillStyle = 0;
    e.textboks = 0;
    e.symbType = e.fontNr == 0 ? 0 : (e.fontNr == 99 ? 2 : 1);
    return true;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A text field as the reader takes it back: one token in its columns.
std::string field(std::string_view text, std::size_t width) {
    return padRight(tokenText(writtenText(text, width)), static_cast<int>(width));
}

} // namespace

namespace {

FieldReading readCodeTableFields(std::string_view line, table_type& e) {
    FieldReading r;
    int pos = 1;
    e.kode = upperToken(line, pos, r.ok, 10);
    e.dsfl_k = upperToken(line, pos, r.ok);
    e.dsfl_u = upperToken(line, pos, r.ok);
    e.accu = integerField(line, pos, r);
    e.level = integerField(line, pos, r);
    e.color_org = integerField(line, pos, r);
    e.lineStyle = integerField(line, pos, r);
    e.lineWidth = integerField(line, pos, r);
    e.fontNr = integerField(line, pos, r);
    {
        bool present = true;
        e.cell = caseToken(line, pos, present);
        if (!present) {
            e.cell = "----------";
            r.ok = false;
        }
    }
    e.text_height = realField(line, pos, r);
    e.text_width = realField(line, pos, r);
    // The description: the 19 characters after the separator that follows the text width.
    if (pos < static_cast<int>(line.size())) {
        e.beskriv = trimBlanks(line.substr(static_cast<std::size_t>(pos), 19));
        pos += 20;
    } else {
        e.beskriv.clear();
        r.ok = false;
    }
    {
        int status = 0;
        nextToken(line, pos, status); // the filler of three dashes
        if (status != tokenFound)
            r.ok = false;
    }
    e.minScale = realField(line, pos, r);
    e.maxScale = realField(line, pos, r);
    {
        bool present = true;
        e.symb = caseToken(line, pos, present);
        if (!present) {
            e.symb = "----------";
            r.ok = false;
        }
    }
    e.symbColor_org = integerField(line, pos, r);
    e.symbFontNr = integerField(line, pos, r);
    e.symbSize = realField(line, pos, r);
    for (int* v :
         {&e.textColor_org, &e.textFontNr, &e.textboks, &e.shapeFillStyle, &e.shapeLineWidth,
          &e.shapeLineStyle, &e.shapeLineColor_org, &e.shapeFillColor_org, &e.lineColor1_org,
          &e.lineWidth1, &e.lineStyle1, &e.textOutline, &e.textOutLineColor_org, &e.geomType})
        *v = integerField(line, pos, r);
    {
        bool present = true;
        e.feature = upperToken(line, pos, present, 20);
        if (!present) {
            e.feature = "----------";
            r.ok = false;
        }
    }
    e.symbType = integerField(line, pos, r);
    e.snapActive = integerField(line, pos, r);
    e.locked = integerField(line, pos, r);
    e.priority = integerField(line, pos, r);
    return r;
}

} // namespace

bool parseCodeTableLine(std::string_view line, table_type& e) {
    return readCodeTableFields(line, e).ok;
}

std::string formatCodeTableLine(const table_type& e) {
    const auto plain = [](int v, int width) { return padLeft(std::to_string(v), width); };
    std::string line;
    line.reserve(210);
    line += field(e.kode, 6);
    line += ' ' + field(e.dsfl_k, 2);
    line += ' ' + field(e.dsfl_u, 8);
    line += ' ' + plain(e.accu, 3);
    line += ' ' + plain(e.level, 2);
    line += ' ' + plain(e.color_org, 3);
    line += ' ' + plain(e.lineStyle, 1);
    line += ' ' + plain(e.lineWidth, 2);
    line += ' ' + plain(e.fontNr, 3);
    line += ' ' + field(e.cell, 6);
    line += ' ' + formatReal(e.text_height, 7, 2);
    line += ' ' + formatReal(e.text_width, 7, 2);
    line += ' ' + padRight(e.beskriv.substr(0, 19), 19); // read by its columns
    line += " --- ";
    line += formatReal(e.minScale, 10, 0);
    line += ' ' + formatReal(e.maxScale, 10, 0);
    line += ' ' + field(e.symb, 6);
    line += ' ' + formatInteger(e.symbColor_org, 3);
    line += ' ' + formatInteger(e.symbFontNr, 3);
    line += ' ' + formatReal(e.symbSize, 7, 2);
    line += ' ' + formatInteger(e.textColor_org, 3);
    line += ' ' + formatInteger(e.textFontNr, 3);
    line += ' ' + formatInteger(e.textboks, 1);
    line += ' ' + formatInteger(e.shapeFillStyle, 1);
    line += ' ' + formatInteger(e.shapeLineWidth, 2);
    line += ' ' + formatInteger(e.shapeLineStyle, 2);
    line += ' ' + formatInteger(e.shapeLineColor_org, 3);
    line += ' ' + formatInteger(e.shapeFillColor_org, 3);
    line += ' ' + formatInteger(e.lineColor1_org, 3);
    line += ' ' + formatInteger(e.lineWidth1, 2);
    line += ' ' + formatInteger(e.lineStyle1, 1);
    line += ' ' + formatInteger(e.textOutline, 1);
    line += ' ' + formatInteger(e.textOutLineColor_org, 3);
    line += ' ' + formatInteger(e.geomType, 1);
    line += ' ' + field(e.feature, 20);
    line += ' ' + formatInteger(e.symbType, 1);
    line += ' ' + formatInteger(e.snapActive, 1);
    line += ' ' + formatInteger(e.locked, 1);
    line += ' ' + formatInteger(e.priority, 4);
    return line;
}

std::string codeTableHeader(std::string_view date) {
    return "999   ZOV kodetabel V6 (" + std::string(date) + ") #2D";
}

int readCodeTableLines(const std::vector<std::string>& lines, CodeTable& table,
                       std::vector<std::size_t>* badLines) {
    table.entries.assign(1, codeTableTemplate());
    table.codeCount = 0;
    bool columnLayout = false;
    for (const std::string& line : lines) {
        std::string first = firstToken(line);
        if (first.size() > 10)
            first.resize(10);
        if (startsWith(first, "!TYP")) {
            columnLayout = true;
            break;
        }
    }
    Columns columns;
    int dropped = 0;
    std::size_t number = 0;
    for (const std::string& raw : lines) {
        ++number;
        const std::string_view line = raw;
        const std::string first = firstToken(line);
        if (first.empty() || startsWith(first, "999") || startsWith(first, "-"))
            continue;
        table_type entry;
        bool garbled = false;
        if (columnLayout) {
            if (startsWith(first, "!")) {
                applyKeyLine(line, columns);
                continue;
            }
            if (!parseColumnLine(line, columns, entry))
                continue;
            fillBlankTexts(entry);
            // A code read from its own column can begin as the lines that a saved table
            // skips or reads as a layout key; saved, it would be lost or turn the table.
            garbled = startsWith(entry.kode, "999") || startsWith(entry.kode, "-") ||
                      startsWith(entry.kode, "!TYP");
        } else {
            entry = codeTableTemplate();
            // Missing fields stay undefined and are completed below.
            garbled = readCodeTableFields(line, entry).garbled;
            completeLineEntry(entry);
        }
        if (garbled || hasControlCharacter(line) || !fitsItsColumns(entry)) {
            if (badLines)
                badLines->push_back(number);
            continue;
        }
        if (table.codeCount >= maxCodeTableEntries) {
            ++dropped;
            continue;
        }
        table.entries.push_back(std::move(entry));
        ++table.codeCount;
    }
    sortCodeTable(1, table.codeCount, table);
    return dropped;
}

namespace {

// The table from the file `target` on disk; `qualified` is its name as messages show it.
void readCodeTableFrom(const std::string& qualified, const std::string& target) {
    CodeTable& table = codeTable();
    table.codeTableFileName = qualified;
    table.entries.assign(1, codeTableTemplate());
    table.codeCount = 0;
    table.completeRead = true;
    table.codeTableChanged = false;
    const std::string path = zov::platform::resolveExisting(target).value_or(target);
    if (trimBlanks(qualified).empty() || !zov::platform::fileExists(path)) {
        zov::platform::ui().showError("Kodetabel: " + qualified + " eksisterer ikke!");
        return;
    }
    const auto lines = readTextLines(path);
    if (!lines) {
        table.completeRead = false;
        showFileError(path);
        return;
    }
    std::vector<std::size_t> badLines;
    const int dropped = readCodeTableLines(*lines, table, &badLines);
    if (!badLines.empty()) {
        table.completeRead = false;
        zov::platform::ui().showError("Kodetabel: " + qualified + ": " + lineNumbersText(badLines) +
                                      std::string(" kan ikke læses som koder og er ikke "
                                                  "indlæst; tabellen gemmes ikke over filen!"_cp));
    }
    if (dropped > 0) {
        table.completeRead = false;
        zov::platform::ui().showError(
            "Kodetabel: " + qualified + " har flere end " + std::to_string(maxCodeTableEntries) +
            " koder. " + std::to_string(dropped) +
            std::string(" koder er ikke indlæst, og tabellen gemmes ikke!"_cp));
    }
}

} // namespace

void readCodeTable(std::string_view name) {
    readCodeTableFrom(qualifyFileName(name, 2), qualifiedPath(name, 2).native());
}

void readCodeTable(const zov::platform::SystemPath& file) {
    readCodeTableFrom(file.text(), file.native());
}

std::vector<std::string> formatCodeTableLines(const CodeTable& table, bool writeEntries,
                                              std::string_view date) {
    std::vector<std::string> lines;
    lines.push_back(codeTableHeader(date));
    lines.push_back("999");
    if (writeEntries)
        for (int i = 1; i <= table.codeCount; ++i)
            lines.push_back(formatCodeTableLine(table.entries[i]));
    return lines;
}

namespace {

// The file holds six characters of a code: a longer code is cut, and two codes may then
// become one. The user is told which, and decides.
bool confirmCutCodes(const CodeTable& table, const std::string& name) {
    std::string cut;
    std::vector<std::string> codes, kept;
    for (int i = 1; i <= table.codeCount; ++i) {
        codes.push_back(trimmedCode(table.entries[i]));
        kept.push_back(trimBlanks(writtenText(table.entries[i].kode, 6)));
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i];
        if (kept[i] == code)
            continue;
        const std::string& shortened = kept[i];
        const auto same = std::count(kept.begin(), kept.end(), shortened);
        if (++count > 10)
            continue;
        cut += (cut.empty() ? "" : ", ") + code + " som " + shortened;
        if (same > 1)
            cut += std::string(" (bliver samme kode som en anden)");
    }
    if (count == 0)
        return true;
    if (count > 10)
        cut += " m.fl.";
    return zov::platform::ui().confirm(
               "Kodetabel: " + name +
               std::string(": koder har kun 6 tegn i filen; der gemmes "_cp) + cut +
               std::string(". Gem alligevel J/N ?"_cp)) == zov::platform::ConfirmAnswer::Yes;
}

} // namespace

CodeTableWrite writeCodeTable(std::string_view name, bool writeEntries) {
    CodeTable& table = codeTable();
    if (!table.completeRead)
        return CodeTableWrite::Refused;
    const std::string qualified = qualifyFileName(name, 2);
    if (writeEntries && !confirmCutCodes(table, qualified))
        return CodeTableWrite::Refused;
    const std::string target = qualifiedPath(name, 2).native();
    const std::string path = zov::platform::resolveExisting(target).value_or(target);
    if (!writeTextLines(path, formatCodeTableLines(table, writeEntries, currentDateText()))) {
        showFileError(path);
        return CodeTableWrite::Failed;
    }
    table.codeTableChanged = false;
    return CodeTableWrite::Written;
}

void sortCodeTable(int first, int last, CodeTable& table) {
    if (first < 1 || last > table.codeCount || first >= last)
        return;
    // Stable: entries of one code keep the file's order, so that a table saved and read
    // again finds the same one of them.
    std::stable_sort(
        table.entries.begin() + first, table.entries.begin() + last + 1,
        [](const table_type& a, const table_type& b) { return trimmedCode(a) < trimmedCode(b); });
}

int findCode(std::string_view code, bool& found, const CodeTable& table) {
    found = false;
    const std::string_view key = [&] {
        const std::size_t a = code.find_first_not_of(' ');
        if (a == std::string_view::npos)
            return std::string_view();
        const std::size_t b = code.find_last_not_of(' ');
        return code.substr(a, b - a + 1);
    }();
    int low = 1;
    int high = table.codeCount;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const std::string& k = table.entries[middle].kode;
        // Codes are stored trimmed by the readers; compare the trimmed view without copying.
        std::string_view stored = k;
        while (!stored.empty() && stored.front() == ' ')
            stored.remove_prefix(1);
        while (!stored.empty() && stored.back() == ' ')
            stored.remove_suffix(1);
        const int c = stored.compare(key);
        if (c == 0) {
            found = true;
            return middle;
        }
        if (c < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return 0;
}

int findCodeByFeature(std::string_view feature, bool& found, const CodeTable& table) {
    const std::string wanted = danishUpperCase(trimBlanks(feature));
    for (int i = 1; i <= table.codeCount; ++i)
        if (danishUpperCase(trimBlanks(table.entries[i].feature)) == wanted) {
            found = true;
            return i;
        }
    found = false;
    return 0;
}

bool insertCodeEntry(const table_type& entry, CodeTable& table) {
    bool found = false;
    findCode(entry.kode, found, table);
    if (found || table.codeCount >= maxCodeTableEntries)
        return false;
    const std::string key = trimBlanks(entry.kode);
    auto position = std::upper_bound(
        table.entries.begin() + 1, table.entries.begin() + 1 + table.codeCount, key,
        [](const std::string& k, const table_type& e) { return k < trimmedCode(e); });
    table.entries.insert(position, entry);
    ++table.codeCount;
    table.codeTableChanged = true;
    return true;
}

std::string codeTableKey(std::string_view codeText, int type, int length) {
    const std::size_t a = codeText.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return {};
    const std::size_t b = codeText.find_last_not_of(' ');
    const std::string_view code = codeText.substr(a, b - a + 1);
    const std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
    const std::size_t dot = code.find('.');
    if (type == 2)
        return std::string(code.substr(0, n));
    if (type == 1)
        return std::string(dot != std::string_view::npos ? code.substr(0, dot) : code.substr(0, n));
    return std::string(dot != std::string_view::npos ? code.substr(0, dot) : code);
}

std::string codeTableKey(std::string_view code) {
    return codeTableKey(code, settings().codeSystemType, settings().codeLength);
}

CodeSuffix splitCodeSuffix(std::string_view codeText, int type, int length) {
    CodeSuffix result;
    char padded[10];
    for (int i = 0; i < 10; ++i)
        padded[i] = i < static_cast<int>(codeText.size()) ? codeText[i] : ' ';
    // 1-based character of the padded code; blank beyond it.
    const auto at = [&](int position) {
        return position >= 1 && position <= 10 ? padded[position - 1] : ' ';
    };
    if (padded[0] == '-')
        return result;
    int p = 0;
    for (int i = 0; i < 10; ++i)
        if (padded[i] == '.') {
            p = i + 1;
            break;
        }
    char geometry = ' ';
    char second = '0';
    if (type == 1 || type == 2) {
        if (p > 0) {
            geometry = at(p + 1);
        } else {
            geometry = at(length + 1);
            second = at(length + 2);
        }
    } else {
        if (p == 1)
            geometry = at(3);
        else if (p > 1) {
            geometry = at(p + 1);
            second = at(p + 2);
        }
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (!isDigit(geometry))
        geometry = '0';
    if (!isDigit(second))
        second = '0';
    if (type == 4 && geometry != '0' && p > 0) {
        second = at(p + 2);
        if (!isDigit(second))
            second = '0';
        if (geometry == '9' && second == '9')
            geometry = '8';
    }
    result.geometryDigit = geometry;
    result.secondDigit = second;
    return result;
}

CodeSuffix splitCodeSuffix(std::string_view code) {
    return splitCodeSuffix(code, settings().codeSystemType, settings().codeLength);
}

} // namespace zov::base
