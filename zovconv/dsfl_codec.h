#pragma once
// The DSFL map exchange file: its 80-column lines, the record tokens ("%KVE%U12" holds
// a K and a U record), the fields after a token, the coordinate order of %H3 and how
// the values of a coordinate group reach the catalogue's slots, the missing-value
// markers, and the direction, text-size and justification conversions that both
// directions share.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zov::zovconv::dsfl {

inline constexpr int kLineWidth = 80;
inline constexpr double kMissing = -999.999;

// A line as the import reads it: cut after column 80, blank-padded to 80.
std::string importLine(std::string_view physical);

// One record token of a line.
struct Token {
    std::string text; // the token proper, without the "%"
    int column = -1;  // column (1-based) of the character that ended it; -1: none further
    bool found = false;
};

// Finds the next record token of an 80-column line from `column` on (1-based).
Token nextToken(std::string_view line, int column);

// A field after a token: fields are separated by blanks, commas and tabs; a "%" ends
// the field and is itself no field.
enum class FieldKind { None, Number, Missing, Other };
struct Field {
    FieldKind kind = FieldKind::None;
    double value = 0.0;
    std::string_view text;
    int start = 0; // column of its first character
    int next = 0;  // column just behind it
};
// The next field of `line` from `column` on; None at the end of the line. A field that
// begins with "%" is Other and is not consumed (next = start).
Field nextField(std::string_view line, int column);
// A number in the token reader's syntax: optional sign, digits, optional decimal point
// and decimals; nothing else.
std::optional<double> parseNumber(std::string_view text);

// The coordinate order of %H3.
class CoordinateOrder {
public:
    CoordinateOrder(); // no %H3 yet: the values keep the file order, two a group
    // Sets the order from the %H3 text; false when the text is in error ("X"/"E"
    // missing while "Y"/"N" or "Z"/"H" is missing too).
    bool set(std::string_view orderText);
    int groupSize() const { return m_size; }
    // Slot (1-3) of the k-th value of a group (k 1-3).
    int slotOf(int k) const { return m_slot[static_cast<std::size_t>(k - 1)]; }

private:
    int m_size = 2;
    std::array<int, 3> m_slot{1, 2, 3};
};

// Per-file state of the coordinates: order, origin by slot, markers by position.
struct CoordinateFrame {
    CoordinateOrder order;
    std::array<double, 3> origin{0.0, 0.0, 0.0};                // by slot
    std::array<double, 3> marker{kMissing, kMissing, kMissing}; // by position
    // The k-th value of a group as it goes into its slot: missing at the marker,
    // else with the slot's origin added.
    double slotValue(int k, double value) const;
    void setOrigin(int k, double value);
};

// Direction: gon of %VV to radians in [0, 2π), and the text rotation in degrees it gives.
double directionFromGon(double gon);
double textRotationDegrees(std::optional<double> direction);
// The %VV value the export writes for a text rotation in degrees.
int rotationValue(double degrees);

// Justification: DSFL digit 1-9 to catalogue value, and back (other values unchanged).
int catalogueJustification(int dsflDigit);
int dsflJustification(int catalogueValue);

} // namespace zov::zovconv::dsfl
