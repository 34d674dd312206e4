#pragma once
// kuz.par: the 60 numbered settings of the graphic editor. 60 lines, the number
// right-aligned in 3 columns, one blank, the value. The file is in the project folder, or
// in the folder of kelu.par entry 230 when that entry is not blank and the file exists there.

#include "base/core/project_parameters.h"

#include <array>
#include <string>
#include <vector>

namespace zov::base {

inline constexpr int editorParameterCount = 60;

// The editor settings derived from kuz.par. J/N settings hold "J" or "N"; flags are on for
// anything but "0" (an absent entry included).
struct EditorSettings {
    std::string showLines = "J";              // 1
    std::string showAreas = "J";              // 2
    std::string labelKind = "I";              // 3: P, K, L, Z, O or I
    std::string gridSnap = "N";               // 4
    bool showGrid = true;                     // 5
    double gridSpacing = 10.0;                // 6
    std::string drawInColours = "J";          // 7
    int backgroundColorIndex = 0;             // 8
    int textSize = 1000;                      // 9
    double textRotation = 180.0;              // 10
    int textJustification = 2;                // 11
    bool snapToPoints = true;                 // 12
    bool snapToLines = true;                  // 13
    std::string splines = "J";                // 14
    bool showSymbols = true;                  // 15
    bool showTexts = true;                    // 16
    bool pointMarking = true;                 // 17
    std::string activeCode = "100";           // 18
    double activeHeight = -999.999;           // 19
    int pickRadius = 4;                       // 21
    bool snapWhileMoving = true;              // 22
    int pointLabelFontColor = 3;              // 23
    int textBackgroundColorIndex = 0;         // 24
    int crossHairColorIndex = 0;              // 25
    bool gridAsLines = true;                  // 26
    bool ownSymbols = true;                   // 27
    bool ownStrokeFont = true;                // 28
    std::string symbolFontName = "Wingdings"; // 29
    std::string textFontName1 = "ARIAL";      // 30
    std::string textFontName2 = "ARIAL";      // 31
    double pointLabelRotation = 180.0;        // 32
    int pointLabelFontSize = 1;               // 33
    int lineWidthFactor = 1;                  // 34, 1 to 6
    int pointSize = 2;                        // 35
    int areaFillStyle = 1;                    // 36
    bool showLineTypes = true;                // 37
    int highlightColorIndex = 255;            // 38 (also written as 20)
    bool showLineWidths = true;               // 39
    bool showByScale = true;                  // 40
    bool saveWindowExtent = true;             // 41
    int printScale = 1000;                    // 42
    bool printFrameType = true;               // 43
    bool printNorthArrow = true;              // 44
    bool optimisePictures = true;             // 45
    bool printBackground = true;              // 46
    bool printScaleBar = true;                // 47
    int printLineWidth = 1;                   // 48
    std::string printText;                    // 49
    bool showPictures = true;                 // 50
    std::string symbolListFile;               // 51
    bool transparentSymbols = true;           // 52
    double arrowLength = 3.0;                 // 53
    double arrowWidth = 1.0;                  // 54
    bool filledArrows = true;                 // 55
    bool snapToHeights = true;                // 56
    int pointColorIndex = 0;                  // 57
    bool filledPoints = true;                 // 58
    int selectedPointColorIndex = 255;        // 59
    bool filledSelectedPoints = true;         // 60
};

struct EditorParameters {
    std::array<ZovPar, editorParameterCount + 1> entries; // 1 to 60
    bool readSucceeded =
        false; // set by a successful read; a set not read whole is never written back
    std::string fileName;
};

EditorParameters& editorParameters();
EditorSettings& editorSettings();

// Entries from the lines of a kuz.par; false when a non-blank line does not begin with an
// integer. Numbers outside 1-60 are ignored.
bool parseEditorParameterLines(const std::vector<std::string>& lines, EditorParameters& parameters);
// The settings of the entries (defaults for absent or unreadable ones).
EditorSettings editorSettingsFrom(const EditorParameters& parameters);
// The entries of the settings, and the 60 lines of the file.
void storeEditorSettings(const EditorSettings& settings, EditorParameters& parameters);
std::vector<std::string> formatEditorParameterLines(const EditorParameters& parameters);

// Clears the entries, reads kuz.par when it exists and derives the settings (also into the
// colour tables' background index). 0, or 1 after a read error (no message).
int readEditorParameters();
// Puts the settings back into the entries and writes kuz.par; a set that failed to read is
// not written.
WriteResult writeEditorParameters();

} // namespace zov::base
