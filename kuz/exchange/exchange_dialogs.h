#pragma once
// What the conversion, MIF and Google Earth dialogs start with and answer, and the dBase
// attribute link that the conversion dialog and the dBase table list share. Plain values,
// so that the window's commands and their tests run without the dialogs.

#include "kuz/exchange/geomedia_import.h"
#include "kuz/exchange/kml_writer.h"
#include "kuz/exchange/shape_files.h"
#include "platform/system_path.h"

#include <array>
#include <string>
#include <vector>

namespace zov::kuz {

// One row of the conversion dialog's file grid.
struct ShapeGridRow {
    std::string code;
    std::string file;
};

// 1 shapefile import, 2 shapefile export, 3 TAB import.
struct ShapeDialogStart {
    int mode = 1;
    // Import: the area fields from the current view (min X, min Y, max X, max Y).
    std::array<std::string, 4> area;
    // Export: the proposed shapefile.
    std::string outputFile;
};
struct ShapeDialogAnswer {
    std::vector<ShapeGridRow> rows;
    ShapeImportOptions import;
    std::string outputFile;
    ShapeExportOptions exportOptions;
};

// 1 import, 2 export.
struct MifDialogStart {
    int mode = 1;
    std::string folder; // export: the working folder of GIS files
};
struct MifDialogAnswer {
    std::vector<std::string> files; // import
    int axisMode = 3;
    std::string folder; // export
    std::string coordSysLine;
    bool swapAxes = false; // export: "Ombyt X && Y"
};

// The fields of "Vis i Google Earth".
struct KmlDialogValues {
    platform::SystemPath file;
    std::string placeName;
    KmlOptions options;
    // The camera fields as typed: first and second coordinate and the altitude.
    std::string cameraFirst, cameraSecond, cameraAltitude;
    bool networkLinks = false;
    int blockLevel = 4;
    std::vector<std::string> blocks;
    std::string webAddress;
    bool showFolders = true;
    bool openResult = true;
};

// "&GeoMedia": the script's fields and the converter command (empty when none is
// configured: the converter is a Windows program outside the system).
struct GeoMediaAnswer {
    GeoMediaSettings settings;
    std::string converter;
};

// The dBase attribute link: the list window's tables and the tables of the last import.
struct DbaseState {
    std::vector<std::string> tables;
    std::string activeDbfFile;
    int activeDbfRecord = 0;
    bool databaseLinked = false;
    std::vector<ShapeGridRow> importedShapeFiles; // path and code per grid row
    int conversionMode = 0;
};

// Adds a table to the list window once ("Å&bn ..."), making it the active one.
void addDbaseTable(DbaseState& state, const std::string& file);
// The list window shown: a linked active table not yet in the list is added.
void dbaseListShown(DbaseState& state);

} // namespace zov::kuz
