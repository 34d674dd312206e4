/*
 * Rebuilds catalogue record lines through a parse and format round trip, and supplies the values
 * and positions that the editing dialogs start from. A rebuilt line replaces the old one only
 * after its column fit and a value by value comparison have both passed, so a refused line keeps
 * its text. The insertion functions turn a caret line counted from 1 into an index counted from 0.
 * Two function-local statics carry state from one call to the next; the rest works on its
 * arguments alone.
 */
#include "catedit/core/record_edits.h"

#include "base/core/text.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace zov::catedit {

using namespace zov::base;

LineRecord& lineRecord() {
    static LineRecord record;
    return record;
}

FieldVisibility& fieldVisible() {
    static FieldVisibility visible{true, true, true, true, true, true, true, true};
    return visible;
}

void showAllFields() {
    fieldVisible().fill(true);
}

bool passesNumberTest(std::string_view text) {
    if (text.empty())
        return true;
    // The size check keeps text[1] from being read in a one-character text. What passes here is
    // never parsed: "-----" and "5 " both pass on these bytes alone.
    if (text[0] == '-' || (text.size() > 1 && (text[1] == '-' || text[1] == ' ')))
        return true;
    // Positions count from 1, and nextReal moves pos past what it reads, so the second call
    // continues behind the first number. That call must report the end of the line: "12.5" passes,
    // while "12,5" gives 12 and then finds 5.
    int pos = 1;
    int status = 0;
    (void)nextReal(text, pos, status);
    if (status != tokenFound)
        return false;
    (void)nextReal(text, pos, status);
    return status == tokenEndOfLine;
}

LineEditKind lineEditKind(std::string_view line) {
    switch (catalogueRecordType(line)) {
    case recordStation:
        return LineEditKind::Station;
    case recordReducedObservation:
    case recordDetailObservation:
        return LineEditKind::Observation;
    case recordPoint:
        return LineEditKind::Point;
    case recordComment:
        return LineEditKind::Comment;
    case recordText:
    case recordTextWithHeight:
        return LineEditKind::Text;
    default:
        return LineEditKind::None;
    }
}

// With the memo lines "", "a" and "", keepFirst gives " 8 " and " 8 a"; without it only " 8 a"
// comes out.
std::vector<std::string> commentLines(const std::vector<std::string>& memoLines, bool keepFirst) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < memoLines.size(); ++i) {
        if (memoLines[i].empty() && !(keepFirst && i == 0))
            continue;
        out.push_back(" 8 " + memoLines[i]);
    }
    if (out.empty() && keepFirst)
        out.push_back(" 8 ");
    return out;
}

std::size_t newPointInsertion(std::string_view caretLineText, std::size_t caretLine) {
    if (catalogueRecordType(caretLineText) == recordPoint)
        return caretLine;
    return caretLine <= 1 ? 0 : caretLine;
}

std::size_t newStationInsertion(std::size_t caretLine) {
    return caretLine <= 1 ? 0 : caretLine;
}

std::size_t newCommentInsertion(std::size_t caretLine, bool before) {
    // Without this test, caretLine - 1 would wrap to the largest std::size_t for a caret line of
    // 0.
    if (caretLine == 0)
        return 0;
    return before ? caretLine - 1 : caretLine;
}

// The parse result is dropped: a point line is returned with whatever parsePointRecord left in the
// record, and the start values below serve only other lines.
PointRecord newPointStart(std::string_view caretLineText) {
    PointRecord point;
    if (catalogueRecordType(caretLineText) == recordPoint) {
        (void)parsePointRecord(caretLineText, point);
        return point;
    }
    point.number = "1";
    point.code = "----------";
    point.origin = "----------";
    return point;
}

StationRecord newStationStart() {
    StationRecord station;
    station.number = "1";
    station.code = "----------";
    station.repetitions = {1, 1, 1, 1};
    return station;
}

ObservationRecord newObservationStart() {
    ObservationRecord observation;
    observation.number = "1";
    observation.code = "----------";
    return observation;
}

namespace {

// Splits on the blank character alone, so a tab stays inside a token and a run of blanks gives no
// empty tokens.
std::vector<std::string> blankTokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            tokens.emplace_back(text.substr(start, i - start));
    }
    return tokens;
}

bool allDashes(std::string_view token) {
    return !token.empty() && token.find_first_not_of('-') == std::string_view::npos;
}

// Whether the rebuilt line only writes dashes where the line had dashes already: a line
// whose parse failed on undefined values is rewritten, one that held something else
// unreadable (a letter in a coordinate) is not.
bool losesNothing(std::string_view original, std::string_view rebuilt) {
    // Tokens are compared by place, which needs the same number of them in both lines. "-----"
    // rewritten as dashes is accepted; "12x4" rewritten as dashes is refused.
    const auto before = blankTokens(original);
    const auto after = blankTokens(rebuilt);
    if (before.size() != after.size())
        return false;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (allDashes(after[i]) && !allDashes(before[i]))
            return false;
    return true;
}

// Succeeds only when from_chars uses up the token, so "12x" and "6223990,402" give nothing.
// Decimals are read too: "12.5" gives 12.5.
std::optional<double> wholeNumber(std::string_view token) {
    double value = 0;
    const char* end = token.data() + token.size();
    const auto [rest, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

int decimalsOf(std::string_view token) {
    const auto point = token.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(token.size() - point - 1);
}

// Whether the rebuilt line holds every value of the original in the same order: the same
// text, or the same number to the decimals the formatter writes. A value the parser read
// only in part ("6223990,402" read as 6223990 and 402) shifts the fields after it, which
// this finds; the fields the rebuilt line adds may only be undefined (dashes, or the
// undefined whole number).
bool keepsEveryValue(std::string_view original, std::string_view rebuilt) {
    const auto before = blankTokens(original);
    const auto after = blankTokens(rebuilt);
    if (after.size() < before.size())
        return false;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i >= before.size()) {
            if (!allDashes(after[i]) && after[i] != std::to_string(undefinedInteger))
                return false;
            continue;
        }
        if (before[i] == after[i] || allDashes(before[i]))
            continue;
        const auto was = wholeNumber(before[i]);
        const auto is = wholeNumber(after[i]);
        if (!was || !is)
            return false;
        // The tolerance is half a unit in the last place written, so plain rounding passes:
        // "12.346" against "12.35" differs by 0.004, within 0.005. The second term grows with the
        // value and absorbs binary rounding.
        const double step = std::pow(10.0, -decimalsOf(after[i]));
        if (std::abs(*was - *is) > step / 2 + 1e-9 * std::abs(*was))
            return false;
    }
    return true;
}

// The line built again; false when it must stay as it is.
bool rebuildLine(std::string& text) {
    FormattedRecord formatted;
    bool parsed = true;
    // A failed parse does not end the work here, since undefined values may be the cause; the
    // formatter still runs and the checks after the switch decide.
    switch (catalogueRecordType(text)) {
    case recordStation: {
        StationRecord station;
        parsed = parseStationRecord(text, station);
        formatted = formatStationRecord(station);
        break;
    }
    case recordReducedObservation:
    case recordDetailObservation: {
        ObservationRecord observation;
        parsed = parseObservationRecord(text, observation);
        formatted = formatObservationRecord(observation);
        break;
    }
    case recordPoint: {
        PointRecord point;
        parsed = parsePointRecord(text, point);
        formatted = formatPointRecord(point);
        break;
    }
    case recordText:
    case recordTextWithHeight: {
        TextRecord record;
        parsed = parseTextRecord(text, record);
        formatted = formatTextRecord(record);
        break;
    }
    default:
        // Comment lines and unknown records count as done without a change, so reformatLines
        // reports them as neither rewritten nor kept.
        return true;
    }
    if (!formatted.fitsColumns())
        return false;
    if (!parsed && !losesNothing(text, formatted.line))
        return false;
    if (!keepsEveryValue(text, formatted.line))
        return false;
    // The caller's text is touched only now, so each return of false above leaves it as it came.
    text = std::move(formatted.line);
    return true;
}

} // namespace

ReformatOutcome reformatLines(TextLines& lines) {
    ReformatOutcome outcome;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string text = lines[i].text;
        if (!rebuildLine(text)) {
            outcome.keptLines.push_back(i + 1);
            continue;
        }
        if (text != lines[i].text) {
            lines[i].text = std::move(text);
            ++outcome.rewritten;
        }
    }
    return outcome;
}

CodeTableKind codeTableKindOf(std::string_view firstLine) {
    if (firstLine.find("#2D") != std::string_view::npos)
        return CodeTableKind::TwoD;
    if (firstLine.find("#3D") != std::string_view::npos)
        return CodeTableKind::ThreeD;
    return CodeTableKind::TwoD;
}

// The order matters: lineStyle, lineWidth, text_height and fontNr get their own defaults before
// other attributes copy them. With lineWidth -1 and both lineWidth1 and shapeLineWidth undefined,
// lineWidth becomes 1 and the other two take that 1. Moved ahead of it, they would take -1.
void fillMissingCodeAttributes(table_type& e) {
    for (int* colour : {&e.shapeLineColor_org, &e.shapeFillColor_org, &e.symbColor_org,
                        &e.textColor_org, &e.lineColor1_org})
        if (*colour == undefinedInteger)
            *colour = e.color_org;
    if (e.lineStyle < 0)
        e.lineStyle = 1;
    if (e.lineWidth < 0)
        e.lineWidth = 1;
    if (isUndefinedReal(e.text_height))
        e.text_height = 1;
    if (isUndefinedReal(e.text_width))
        e.text_width = 1;
    if (isUndefinedReal(e.symbSize))
        e.symbSize = e.text_height;
    if (e.fontNr < 0)
        e.fontNr = 0;
    if (e.level < 0)
        e.level = 0;
    if (isUndefinedReal(e.minScale))
        e.minScale = 0;
    if (isUndefinedReal(e.maxScale))
        e.maxScale = 1000000000;
    if (e.lineStyle1 == undefinedInteger)
        e.lineStyle1 = e.lineStyle;
    if (e.lineWidth1 == undefinedInteger)
        e.lineWidth1 = e.lineWidth;
    if (e.shapeFillStyle == undefinedInteger)
        e.shapeFillStyle = 0;
    if (e.shapeLineWidth == undefinedInteger)
        e.shapeLineWidth = e.lineWidth;
    if (e.shapeLineStyle == undefinedInteger)
        e.shapeLineStyle = e.lineStyle;
    if (e.textFontNr == undefinedInteger)
        e.textFontNr = e.fontNr;
    if (e.symbFontNr == undefinedInteger)
        e.symbFontNr = e.fontNr;
    if (e.textboks == undefinedInteger)
        e.textboks = 0;
    // A cell name shorter than 10 characters is copied whole, and an empty one gives an empty
    // symb.
    if (e.symb == "----------")
        e.symb = e.cell.substr(0, 10);
    for (int* flag : {&e.geomType, &e.symbType, &e.locked, &e.priority})
        if (*flag == undefinedInteger)
            *flag = 0;
    if (e.snapActive == undefinedInteger)
        e.snapActive = 1;
}

} // namespace zov::catedit
