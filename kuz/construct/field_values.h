#pragma once
// The numeric fields of the construction dialogs: what a typed text means. One rule for
// every field, so a comma decimal, letters, dashes and empty fields read alike in each
// dialog; and the one axis rule by which the dialogs show and read a position.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz::construct {

enum class FieldKind {
    Number,      // exactly one number (a decimal comma counts as a point)
    Placeholder, // the dashes of an undefined value: accepted, the value is undefined
    Invalid,     // anything else, the empty field included
};

struct FieldValue {
    FieldKind kind = FieldKind::Invalid;
    double value = 0; // the number; the undefined real for a placeholder
};

// Reads one field. A text that begins with "-" and holds no number, or whose second
// character is "-" or a blank, is the dash placeholder of an undefined value.
FieldValue readField(std::string_view text);
// The number of a field, or nothing when it holds no number (placeholders included).
std::optional<double> fieldNumber(std::string_view text);

// The Danish refusal of a field that is no number.
inline constexpr std::string_view illegalInputText = "Ulovligt input";

// The dialogs show a model position as the catalogue lists it: the first and the second
// coordinate of its point line (listedCoordinates). This is the inverse: the model
// position of two shown coordinates.
std::array<double, 2> planeFromListed(std::string_view axisOrder, double first, double second);

// A coordinate and a height as the dialogs write them (formatCoordinate, formatHeight,
// trimmed; dashes for an undefined value).
std::string coordinateField(double value);
std::string heightField(double value);

} // namespace zov::kuz::construct
