#pragma once
// Catalogue record lines as the desktop programs read and write them: the record
// numbering, and the point (6), observation (3, 4), station (2), comment (8) and text
// (10, 12) lines in their fixed columns. Fields are blank-separated tokens; writers
// put them in the columns below so that the computation side's fixed-column readers
// take the same lines.
//
// Point line with the default decimals (1-based columns): 1-3 record number, 4-15
// number, 17-26 code, 28-39 first coordinate, 42-53 second coordinate, 56-67 height,
// 69-78 origin, 80-83 rotation, 85-94 group.

#include "base/core/material_line.h"
#include "base/core/text.h"

#include <array>
#include <string>
#include <string_view>

namespace zov::base {

inline constexpr int recordAdministration = 1;
inline constexpr int recordStation = 2;
inline constexpr int recordReducedObservation = 3;
inline constexpr int recordDetailObservation = 4;
inline constexpr int recordOrthogonalPoint = 5;
inline constexpr int recordPoint = 6;
inline constexpr int recordLevelling = 7;
inline constexpr int recordComment = 8;
inline constexpr int recordStandardErrors = 9;
inline constexpr int recordText = 10;
inline constexpr int recordDigitalLevel = 11;
inline constexpr int recordTextWithHeight = 12;
inline constexpr int recordVector = 60;
inline constexpr int recordAttribute = 80;

// Column widths of the text fields.
inline constexpr int pointNumberColumns = 12;
inline constexpr int codeColumns = 10;
inline constexpr int originColumns = 10;

// The record number: the leading integer of the line, or -1 when there is none.
int catalogueRecordType(std::string_view line);

struct PointRecord {
    std::string number;            // upper-cased when read
    std::string code;              // upper-cased when read
    double first = undefinedReal;  // first plane coordinate, in file order
    double second = undefinedReal; // second plane coordinate
    double height = undefinedReal;
    std::string origin; // empty when none
    int rotation = undefinedInteger;
    int group = undefinedInteger;
};

struct ObservationRecord {
    // 3 reduced or 4 detail observation; parsing keeps it and formatting writes it
    // back, so a reduced observation never turns into a detail one.
    int kind = recordDetailObservation;
    std::string number;
    std::string code;
    double horizontalAngle = undefinedReal;
    double zenithAngle = undefinedReal;
    double targetHeight = undefinedReal;
    double slopeDistance = undefinedReal;
    double firstEccentricity = undefinedReal;
    double secondEccentricity = undefinedReal;
};

struct StationRecord {
    std::string number;
    std::string code;
    double instrumentHeight = undefinedReal;
    // Repetition counts of horizontal directions, distances, zenith angles, levelling.
    std::array<int, 4> repetitions{undefinedInteger, undefinedInteger, undefinedInteger,
                                   undefinedInteger};
};

struct TextRecord {
    std::string code;
    double first = undefinedReal;
    double second = undefinedReal;
    double height = undefinedReal; // undefined: record 10; defined: record 12
    double rotation = undefinedReal;
    double size = 100; // hundredths of a map unit
    int justification = undefinedInteger;
    std::string text; // as it stands, inner and trailing blanks kept
};

// The parsers return ok. A line of another record kind leaves the record unchanged and
// gives true (parseCommentRecord gives false). A missing or malformed field reads as the
// undefined marker; a blank text field written as dashes of its width reads as empty.

// ok false when a coordinate is missing or malformed.
bool parsePointRecord(std::string_view line, PointRecord& point);
// The same with the origin's letters as written (the editor's reading of a catalogue).
bool parsePointRecordKeepingOrigin(std::string_view line, PointRecord& point);
// Records 3 and 4; ok false when any of the six numbers is missing or malformed.
bool parseObservationRecord(std::string_view line, ObservationRecord& observation);
// ok false when the point number is missing.
bool parseStationRecord(std::string_view line, StationRecord& station);
// Everything from column 4 to the end of the line.
bool parseCommentRecord(std::string_view line, std::string& text);
// Records 10 and 12; ok false when any number read is missing or malformed. A size of
// 0 or less becomes 100.
bool parseTextRecord(std::string_view line, TextRecord& text);

// What a formatter could not fit into the fixed columns. The line then still holds the
// whole field (the line is widened, nothing is cut), so no two points are merged, but
// the computation side's fixed columns would misread it: the caller must tell the user.
enum RecordLineProblem : unsigned {
    numberTooLong = 1u << 0,     // point number longer than 12
    codeTooLong = 1u << 1,       // code longer than 10
    originTooLong = 1u << 2,     // origin longer than 10
    fieldHasSeparator = 1u << 3, // number, code or origin holds a blank, TAB, comma or quote
};

struct FormattedRecord {
    std::string line;
    unsigned problems = 0; // RecordLineProblem bits
    bool fitsColumns() const { return problems == 0; }
};

// The formatters; blank number, code and origin are written as dashes of their width.
[[nodiscard]] FormattedRecord formatPointRecord(const PointRecord& point);
[[nodiscard]] FormattedRecord formatObservationRecord(const ObservationRecord& observation);
[[nodiscard]] FormattedRecord formatStationRecord(const StationRecord& station);
[[nodiscard]] FormattedRecord formatTextRecord(const TextRecord& text);

// The same appended to out (no allocation when out has room); they return the problems.
[[nodiscard]] unsigned appendPointRecord(std::string& out, const PointRecord& point);
[[nodiscard]] unsigned appendObservationRecord(std::string& out,
                                               const ObservationRecord& observation);
[[nodiscard]] unsigned appendStationRecord(std::string& out, const StationRecord& station);
[[nodiscard]] unsigned appendTextRecord(std::string& out, const TextRecord& text);

} // namespace zov::base
