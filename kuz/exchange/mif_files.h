#pragma once
// MapInfo interchange files (MIF/MID) out of a point catalogue and back into one. The writer
// makes one MIF/MID pair per code of the catalogue, named after the code's description in
// the code table, the import list "<catalogue>.imp" for MapInfo and a result file. The
// compiled MapBasic application that reads the list inside MapInfo cannot be produced here
// and is not written. The reader turns points, lines, polylines and regions of one MIF file
// with its MID rows into point records.
//
// Both set the coordinate and height decimals (kelu.par entries 49 and 124) to 3 while they
// run and put them back afterwards.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;
struct ModelSettings;

// One code-table entry as the writer keeps it.
struct KodeType {
    std::string Kode;
    int lvl = 1;
    std::string Layer; // description: the table name and the BESKR column
    std::string ac = "-";
    std::string scala = "1";
    int wt = 0;
    int co = 1;
    int lc = 2;
    std::string dsfl = "%K__%U____";
};

// The project's code table, read by the code-table reader the editor uses (both of its
// layouts): code, description, colour, line style and width, level, cell, DSFL codes.
std::vector<KodeType> readMifCodeTableLines(const std::vector<std::string>& lines);
std::vector<KodeType> readMifCodeTable(const std::string& file);

// Every character other than 0-9, A-Z and a-z becomes "_"; an empty description or a lone
// "_" gives the code.
std::string mifTableName(std::string_view description, std::string_view code);
// MapInfo colour number of a code colour, brush pattern of a style number.
int mifColour(int co);
int mifPattern(int lc);

struct MifWriteOptions {
    std::string codeTableFile;
    std::string outputFolder;
    int codeLength = 3;
    char codeSystem = '1'; // '1' types 1 and 4, '2' type 2, '3' type 3
    // The pairs are the map's (rightward, upward) coordinates, taken from the catalogue by
    // its axis order (empty: the project's), so no TRANSFORM line is needed to read them
    // right; one given here is written as it stands.
    std::string transformLine;
    std::string axisOrder;
    bool swapAxes = false; // "Ombyt X && Y": (upward, rightward)
    std::string coordSysLine;
    std::string resultFile = "zov2mif.res";
};

// Writes the pairs for every type 6 record of `catalogueFile` (a Windows-1252 text, as the
// names of the options are); the number of points read, or nothing when a file could not
// be read or written (its message shown). A second code whose table name is taken in this
// run gets "_2", "_3" ... so no table replaces another.
std::optional<int> writeMifMid(const std::string& catalogueFile, const MifWriteOptions& options);
// The export command: the selection as the writer's catalogue (in the private temporary
// folder, removed afterwards). "Der er ikke valgt punkter !" with nothing selected.
std::optional<int> exportMifMid(const Model& model, const MifWriteOptions& options);

struct MifReadOptions {
    std::string heightColumn = "Kotefelt";
    std::string codeColumn = "Kodefelt";
    std::string originColumn = "Oprfelt";
    // 1 "(-X , Y) => (Y , X)", 2 "( X , Y) => (Y , X)", 3 "( X , Y) => (X , Y)"; 0 takes
    // the file's (rightward, upward) pairs into the catalogue by `axisOrder` (empty: the
    // project's), which is what mifAxisModeFor proposes.
    int axisMode = 3;
    std::string axisOrder;
    // The project whose system a CoordSys other than its own is transformed into (or the
    // file refused by name); none: the numbers are taken as they stand.
    const ModelSettings* project = nullptr;
};

// The axis choice that reads a MIF file's map coordinates right in a project of this axis
// order: 1 for NW (the second coordinate grows westward), 2 for NE, 3 for EN; 0 for any
// other order (taken by the order itself).
int mifAxisModeFor(std::string_view axisOrder);

// The catalogue records of one MIF file and its MID file (CR LF lines), numbered from 1;
// nothing when the pair cannot be read (its message shown). Every point of a multipoint is
// a point, each part of a collection its own object on the collection's MID row; objects
// of other kinds (texts, arcs, rectangles, none) take their MID row and are counted in
// `skipped`.
struct MifConversion {
    std::string catalogue;
    int records = 0;
    int skipped = 0;
    int untransformed = 0; // objects that could not be transformed into the project's system
    bool complete = true;  // false when the file broke off (what came before is kept)
};
std::optional<MifConversion> convertMifMid(const std::string& mifFile,
                                           const MifReadOptions& options);
// Writes the conversion as `catalogueFile` and shows "Oversættelse slut, ialt: <n> punkter";
// the number of records, -1 on failure.
int readMifMid(const std::string& mifFile, const std::string& catalogueFile,
               const MifReadOptions& options);
// The import command for one file: converts and appends the records to the model.
int importMifMid(Model& model, const std::string& mifFile, const MifReadOptions& options);

// MID row fields: `delimiter` separates, double quotes group (a doubled quote is one), the
// quotes are removed; empty fields are kept in their place.
std::vector<std::string> splitMidRow(std::string_view row, char delimiter);

} // namespace zov::kuz
