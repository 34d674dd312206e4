#pragma once
// Geodimeter label lines: "<label>=<value>", one item a line. A label group is the
// lines of one record joined by single blanks into a group text; the value readers
// take one label's value out of it, the field readers fill one catalogue record, the
// writers make label lines. The label conversion file tells which label sequences
// form which record; GEOLAB.TXT gives a readable text for a label.
//
// A label is found only at the start of the group text or behind a blank, so "5="
// is never taken from inside "15=" (nor "7=" from "37=", "0=" from "10=").
// A group text has no fixed width: however many lines a group holds, every value
// in it can be read.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovconv::geodimeter {

// Statuses of the value readers.
enum ValueStatus : int {
    kValueRead = 0,
    kValueAbsent = 1,     // label absent, or (numbers) no value behind it
    kValueQuestion = 2,   // a real given as "?"
    kValueUnreadable = 3, // a number holding other characters than digits and one "."
};

// Position just behind the label text "<label>=" in `group`, or npos.
std::size_t findLabel(std::string_view group, int label);

// The positions of `findLabel` for every label of a group text, found in one pass
// over it, for readers that take many labels from the same group.
class LabelPositions {
public:
    explicit LabelPositions(std::string_view group);
    std::string_view group() const { return m_group; }
    // As findLabel(group(), label).
    std::size_t of(int label) const;

private:
    static constexpr int kIndexed = 100; // labels 0 to 99; others are searched for
    std::string_view m_group;
    std::array<std::size_t, kIndexed> m_behind;
};

// Text value: `value` becomes the value cut or blank-padded to `width`; without the
// label it is the filler's first character and blanks. `cut` is set when the value
// was longer than `width`.
int _rdaobs_(std::string_view group, int label, std::string& value, std::size_t width,
             bool* cut = nullptr);
// Whole number (a "." ends it: 12.7 reads as 12); −999 when absent or unreadable.
int _rdiobs_(std::string_view group, int label, std::int32_t& value);
// Real; −999.999 when absent, "?" or unreadable.
int _rdrobs_(std::string_view group, int label, double& value);

// Problems of one group that the caller names in an error line.
struct GroupFaults {
    std::vector<int> unreadable; // labels whose number could not be read
    std::vector<int> cut;        // labels whose text was cut to its field
    void clear() {
        unreadable.clear();
        cut.clear();
    }
};

// Field readers: each field takes the first label of its list that is present.
struct AdministrationFields {
    std::string jobNumber, operatorName, date, time, instrument; // 10, 10, 9, 9, 12
    std::int32_t temperature = -999, pressure = -999;
};
struct StationFields {
    std::string number, code; // 12, 10
    double instrumentHeight = -999.999;
};
struct DetailFields {
    std::string number, code;
    // Horizontal angle, zenith angle, target height ("?" gives 9.99), slope distance,
    // eccentricity along, eccentricity across.
    std::array<double, 6> values{};
};
struct OrthogonalFields {
    std::string number, code;
    std::array<double, 3> values{};
};
struct PointFields {
    std::string number, code;
    double first = -999.999, second = -999.999, height = -999.999;
};
struct InfoFields {
    std::int32_t number = -999;
    std::string text; // 76
};

AdministrationFields _rdadm_(std::string_view group, GroupFaults& faults);
StationFields _rdsta_(std::string_view group, GroupFaults& faults);
DetailFields _rddet_(std::string_view group, GroupFaults& faults);
OrthogonalFields _rdort_(std::string_view group, GroupFaults& faults);
PointFields _rdpkt_(std::string_view group, GroupFaults& faults);
// Comment text (76): label 0, or the whole group text.
std::string _rdinfo_(std::string_view group, GroupFaults& faults);
InfoFields _rdgeo_info_(std::string_view group, GroupFaults& faults);

// Writers of label lines (the line without its end). A label up to 99.
std::string _wg_char_(int label, std::string_view text);
std::string _wg_real_(int label, double value);
std::string _wg_int_(int label, std::int64_t value);

// One row of the label conversion file.
struct ConversionRow {
    int kind = 0;
    std::vector<std::string> labels; // upper-cased tokens, without blanks
};

inline constexpr std::size_t kMaxConversionRows = 50;
inline constexpr std::size_t kMaxRowLabels = 20;
inline constexpr int kMaxRowKind = 100;

class ConversionTable {
public:
    // Reads the file open on `channel`, reporting bad lines as error lines.
    void read(int channel);
    // One line of the file (1-based `lineNumber` for messages).
    void readRowLine(std::string_view line, int lineNumber);
    const std::vector<ConversionRow>& rows() const { return m_rows; }
    // Whether a row can match: a readable kind and labels of one or two characters.
    bool anyUsableRow() const { return m_usableRows > 0; }

private:
    std::vector<ConversionRow> m_rows;
    int m_usableRows = 0;
};

// The label texts of GEOLAB.TXT, read once.
class LabelTexts {
public:
    void read(int channel);
    void addLine(std::string_view line);
    // The 20-character text of a label as the grouping holds it (one or two
    // characters); 20 blanks when the file has none.
    std::string textOf(std::string_view label) const;

private:
    std::vector<std::pair<std::string, std::string>> m_texts; // token (2), text (20)
};

} // namespace zov::zovconv::geodimeter
