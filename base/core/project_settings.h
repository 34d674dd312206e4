#pragma once
// The program-wide settings derived from the project parameters (kelu.par, kuz.par) that
// the services, geometry and code-table routines read. readProjectParameters and
// readEditorParameters fill them; until then they hold the values of an empty project.

#include "platform/system_path.h"

#include <array>
#include <string>

namespace zov::base {

// Tolerance of real comparisons (boxes, planes, degenerate lines).
inline constexpr double realTolerance = 1e-6;

// Number of file kinds (1 to 19; index 0 unused).
inline constexpr int fileKindCount = 19;

struct ProjectSettings {
    // Names on disk; every other text here is Windows-1252 as kelu.par holds it.
    platform::SystemPath projectFolder; // the project folder (no trailing separator needed)
    platform::SystemPath programFolder; // the folder of the running program

    std::string angleUnitName = "400 GON";    // entry 1
    std::string coordinateSystemName = "LOK"; // entry 2
    std::string axisOrder = "NW";             // axisOrderOf(entry 2)
    int codeSystemType = 3;                   // entry 70
    int codeLength = 3;                       // entry 11

    int listingCoordinateDecimals = 3; // entry 7
    int linesPerPage = 63;             // entry 10
    int angleDecimals = 4;             // entry 47
    int distanceDecimals = 3;          // entry 48
    int coordinateDecimals = 3;        // entry 49
    int listingHeightDecimals = 3;     // entry 123
    int heightDecimals = 3;            // entry 124

    // J/N switches: a first letter "J" sets them, "N" clears them, anything else leaves them.
    bool plotProgramSwitch = false; // entry 28: a switch of the outside plot program
    bool pointFilterOn = true;      // entry 79: filter points and observations as they are read

    std::string listingHeader;                  // entry 35, 3 characters
    std::array<std::string, 5> listingCaptions; // entries 37 to 41, 12 characters each
    std::string rightJustifyListing;            // entry 42, 1 character

    std::array<std::string, fileKindCount + 1> kindFolders;    // working folder per kind
    std::array<std::string, fileKindCount + 1> kindExtensions; // default extension per kind
    std::array<std::string, 11> filterFolders; // display-filter folders (kinds 1, 4, 5, 8, 9, 10)

    std::string symbolFileName;    // entry 80: the vector symbol file ("Symbolfil")
    std::string symbolDrawingWord; // entry 81: "JA" draws symbols in plots ("Symbol udtegning")
    double symbolScale = 1.0;      // entry 82: the plot's symbol scale ("Symbol skalering")
    std::string colorTableFileName = "COLMAP2.TAB"; // entry 127
    std::string paperTableFileName = "PAPIR.TAB";   // entry 141
    std::string resultExtension = "RES";            // entry 153, 3 characters
    std::string codeTableFileName = "QYV.KOD";      // entry 161
    // The folders of file kinds 13 and 14 as read; kindFolders holds the working copies.
    std::string dsflFolder;    // entry 163: DSFL files
    std::string pictureFolder; // entry 227: pictures

    // Alternative folders of kelu2.par, kelu3.par, kuz.par and kuzwms.par (entries 228,
    // 229, 230, 235); used only when not blank and the file exists there.
    std::string instrumentTableFolder, toolMenuFolder, editorParametersFolder, wmsListFolder;
    bool useBuiltinEditor = true;    // entry 233
    bool spareYesSwitch = false;     // entry 234: a yes word no routine reads yet
    std::string codeTable3DFileName; // entry 237
    std::string utmZone = "32";      // entry 240
    std::string hemisphere = "n";    // entry 241

    std::string currentTaskText; // kelu.adm line 6
};

// The settings of this process.
ProjectSettings& settings();

} // namespace zov::base
