#pragma once
// Shapefiles with their dBase tables, in and out of the editor's model: the file
// description of the conversion dialog's grid, the import of one file, the export of the
// selection and the field names of a file's table. Geometry and tables go through
// shapelib; what cannot be done is said through the UI port.

#include "kuz/exchange/imported_points.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;

struct ShapeFileInfo {
    std::string typeName; // shapelib's name of the shape type ("Polygon", "ArcZ" ...)
    int count = 0;
    double minX = 0, minY = 0, minZ = 0;
    double maxX = 0, maxY = 0, maxZ = 0;
};

// Nothing when the file cannot be opened as a shapefile.
std::optional<ShapeFileInfo> shapeFileInfo(const std::string& file);

struct ShapeImportOptions {
    bool swap = true; // exchange the file's X and Y
    bool negateFirst = false;
    bool negateSecond = false;
    bool loadAttributes = false;    // every field as an info line "80 ..."
    bool includeFieldNames = false; // "<name>: <value>" in those lines
    bool originFromAttribute = false;
    std::string originField;
    bool heightFromAttribute = false;
    std::string heightField;
    // Shapes whose box lies wholly outside this rectangle (the file's X and Y in the
    // project's system, before swap and signs) are skipped.
    bool areaFilter = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Appends the file's vertices to the model as points coded from `baseCode` with the
// geometry digits of their shape type. A file that cannot be opened gives
// "Kan ikke åbne: <file>"; false then and when the table could not be used as asked.
// A .prj beside the file that names another system than the project's is transformed into
// the project's, or the file is refused by name (DeclaredSystem); the area filter then
// takes the shapes as placed. A record without geometry makes no object and keeps its
// attributes to itself; `tally` counts it.
bool readShapeFile(Model& model, const std::string& file, std::string_view baseCode,
                   const ShapeImportOptions& options, ImportTally* tally = nullptr);

struct ShapeExportOptions {
    // 1-6 point kinds, 7-12 line and area kinds, 13 multipatch, 20 texts.
    int kind = 1;
    bool swap = true;
    bool negateFirst = false;
    bool negateSecond = false;
    bool table = true; // write the .dbf
    bool originField = false, heightField = false, codeField = false, codeTextField = false,
         infoField = false;
    std::string originName = "OPR", heightName = "Z", codeName = "KODE", codeTextName = "KTEXT",
                infoName = "INFO";
};

// Writes the selected objects (texts for kind 20, else points, lines or areas) into a
// new shapefile, its table beside it, and a .cpg naming the table's code page. Any other
// kind gives "Fejl i type: <kind>". Files are written beside the target and moved into
// place only when whole, so a failed export keeps an earlier file set.
bool writeShapeFile(const Model& model, const std::string& file, const ShapeExportOptions& options);

// The field names of the table beside `shapeFile`, in table order; empty when it
// cannot be read.
std::vector<std::string> dbfFieldNames(const std::string& shapeFile);

// The export kind's shapelib shape type; 0 for a kind outside the table.
int shapeTypeOfKind(int kind);

} // namespace zov::kuz
