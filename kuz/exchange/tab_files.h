#pragma once
// MapInfo TAB files into the editor's model through GDAL/OGR's "MapInfo File" driver, with
// the coordinate, numbering, origin and attribute rules of the shapefile reader, so both
// kinds of import mix in one model. Points give points, texts texts, polylines and regions
// vertices with the digits 1, 6 at a part's end and 9 (8 for regions) at the feature's end.

#include "kuz/exchange/imported_points.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;

struct TabImportOptions {
    bool swap = true;
    bool negateFirst = false;
    bool negateSecond = false;
    bool loadAttributes = false;
    bool includeFieldNames = false;
    bool originFromAttribute = false;
    std::string originField;
    bool heightFromAttribute = false;
    std::string heightField;
};

// The feature class of the MapInfo tables (1 point, 2 font point, 3 custom point, 4 text,
// 5 polyline, 6 arc, 7 region, 8 rectangle or rounded rectangle, 9 ellipse, 10 multipoint,
// 11 collection; 0 any other) is the feature's "Type" line. OGR gives arcs as lines,
// rectangles and ellipses as regions and font and custom points as points, and these are
// made of them (an arc's vertices end in 9, a rectangle's and an ellipse's in 8); their
// class comes from the table's own .MAP file, from the geometry where that cannot be read
// or names another kind (a MIF file read here has none). Every
// point of a multipoint is a point, every member of a collection its own object; a kind
// of geometry no object is made of is named. A feature without geometry makes no object
// and keeps its lines to itself (`tally` counts it). A CoordSys other than the project's
// is transformed into the project's, or the file refused by name (DeclaredSystem).
// Appends the file's features; "Kan ikke åbne: <file>" and false when it does not open.
bool readTabFile(Model& model, const std::string& file, std::string_view baseCode,
                 const TabImportOptions& options, ImportTally* tally = nullptr);

// The attribute field names; nothing (after "Kan ikke åbne: <file>") when it does not open.
std::optional<std::vector<std::string>> tabFieldNames(const std::string& file);

} // namespace zov::kuz
