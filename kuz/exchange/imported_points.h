#pragma once
// Making the points of an import: the number after the last point, then insertPoint at the
// tail with the code's geometry digit. Shared by the readers of this folder.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;
struct punkttype;

// A text as one field of a catalogue line: blanks, TABs, commas and double quotes (which
// separate or group the line's fields) become "_", and the text is cut to `limit`
// characters, so the saved catalogue reads back as it was imported.
std::string catalogueToken(std::string_view text, std::size_t limit);
inline constexpr std::size_t numberLimit = 13, codeLimit = 10, originLimit = 10;

// What a reader of a format with attribute records tells its run beyond the points it made.
struct ImportTally {
    int withoutGeometry = 0; // records without geometry, skipped with their attributes
};

// "1" for an empty model, else the number after the last point's.
std::string nextImportNumber(const Model& model);

// Appends one point at the tail; `number` empty takes nextImportNumber. Number and origin
// are made catalogue tokens.
punkttype* appendImportedPoint(Model& model, std::string_view number, std::string_view code,
                               std::string_view origin, double xp, double yp, double zp);

// Coordinate numbers of an XML text: white space separates tuples, commas the values of
// one tuple; exponents are read. Each tuple is the numbers it holds (reading stops at the
// first value that is not a number).
struct CoordinateTuple {
    double v[3] = {0, 0, 0};
    int count = 0;
};
std::vector<CoordinateTuple> coordinateTuples(std::string_view text);

// The numbers of a text separated by white space (GML's pos and posList).
std::vector<double> spacedNumbers(std::string_view text, bool& complete);

// The message a reader shows when the XML breaks off: what came before it is kept.
std::string xmlBrokenText(const std::string& file, const std::string& error, int made);

} // namespace zov::kuz
