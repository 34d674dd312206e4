#pragma once
// One line of the 3D code table: the material of one code for the 3D viewer.
//
// Two forms exist: seventeen fields with eight texture values, the 3D viewer's own
// form, and nineteen fields with ten. The reader tells them apart by the number of
// tokens; the writer writes the seventeen-field form, which the 3D viewer reads field
// by field (its seventeenth field is the pickable flag). The fifth texture corner is
// not stored there; it keeps what the caller holds.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::base {

struct table_data_3d {
    std::string mat_type = "POLYGON";
    std::string mat_code = "100";
    std::uint32_t mat_color = 0;    // Windows colour value 0x00BBGGRR
    std::string mat_filename = "-"; // texture, model or cube-map file; "-" for none
    float mat_scale = 1.0f;
    std::array<float, 3> mat_direction{1.0f, 0.0f, 0.0f};
    // (s, t) of up to five area corners.
    std::array<float, 10> mat_txtCoord{0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    std::int32_t mat_lib_used = -1;
    bool mat_pickable = true;
};

struct MaterialLineResult {
    int fieldsRead = 0;        // fields taken from the line
    int badField = 0;          // token number of a colour or number that is none; 0: none
    bool pickableRead = false; // the line held its pickable flag
    bool ok() const { return badField == 0 && pickableRead; }
};

// Reads the fields in order into entry and stops at the first missing one, so the
// fields after it keep the caller's values; a texture value "-" or an empty token keeps
// its value too. Tokens are upper-cased. A file name that is not "-" and names no folder
// gets libraryFolder put in front (the graphic editor passes an empty folder). At a
// malformed colour or number the reading stops and badField tells which field it was.
[[nodiscard]] MaterialLineResult parseMaterialLine(std::string_view line, table_data_3d& entry,
                                                   std::string_view libraryFolder = {});

// The seventeen-field line: type and code right-justified in 8, "$" and eight upper-case
// hexadecimal digits, the file name (without libraryFolder when it lies there, blanks as
// "#", lower-cased), then the reals rounded to 8 (scale) or 5 significant digits and
// written with 2 decimals, exponent notation when the integer part needs more digits,
// and "1" or "0".
std::string formatMaterialLine(const table_data_3d& entry, std::string_view libraryFolder = {});

// The forms of the line other writers need: the texture writer of imported surfaces
// writes no pickable flag and keeps the letter case of its file names (on Linux a
// lower-cased name would no longer find the file).
struct MaterialLineForm {
    bool pickableFlag = true;
    bool lowerCaseFileName = true;
};
std::string formatMaterialLine(const table_data_3d& entry, const MaterialLineForm& form,
                               std::string_view libraryFolder = {});

} // namespace zov::base
