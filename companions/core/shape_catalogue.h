#pragma once
// shp2zov's conversion: the vertices of a shapefile appended to a catalogue as point
// records, with comment records for the file, each shape and each shape's attribute
// record of the dBase table. The catalogue's old content and the new block are written
// to a temporary file beside it and renamed over it, so a failure at any point leaves the
// catalogue as it was.
//
// Output lines are Windows-1252 bytes ending in CRLF; numbers are written without the
// locale (the fixed C formats of the lines, by std::to_chars).

#include <ctime>
#include <string>
#include <vector>

namespace zov::companions {

// The usage text (also printed for too few arguments).
inline constexpr const char* shp2zovUsage =
    "shp2zov shp_file(uden ext.) zov_file kode ombytXY(1-Ja) dbf(1-Ja) NegativX(1-Ja) "
    "NegativY(1-Ja)";

struct ShapeConversionOptions {
    std::string shapeBase; // the shapefile's name without extension
    std::string catalogue; // appended to, created when missing
    std::string kode;      // a code number, or the name of the dBase field that holds it
    bool swapXY = false;
    bool readTable = true;
    bool negateX = false;
    bool negateY = false;
};

// The options of a command line (arguments after the program name); false when there are
// fewer than three. Numbers read as leading decimal integers, text without digits as 0.
bool parseShapeConversionArguments(const std::vector<std::string>& arguments,
                                   ShapeConversionOptions& options);

// The code number a kode argument gives by itself: its value when the argument (without
// surrounding blanks) is an integer, otherwise nothing (it names a dBase field).
bool kodeIsNumber(const std::string& kode, int& number);

struct ShapeConversionResult {
    int exitCode = 0;
    std::vector<std::string> messages; // for standard output, one per line, UTF-8
    int shapes = 0;
    long long vertices = 0;
};

// Runs the conversion; `now` gives the header's local date and time.
ShapeConversionResult convertShapefile(const ShapeConversionOptions& options, std::tm now);

// The sub-codes of a shapefile type name: inside a part, and the shape's last vertex.
struct SubCodes {
    int inside = 0;
    int last = 0;
};
SubCodes subCodesOf(const std::string& typeName);

} // namespace zov::companions
