#pragma once
// The values of the option dialogs (ui/display_option_dialogs.h, ui/choice_dialogs.h) as
// their controls show them and as they go back into the settings: "Farver & Cursor"
// (colour indexes of the background, the net, the highlight and the text background, the
// snap distance in pixels, the cross-hair), "Punkt-tekster" (what the point labels show,
// their rotation, only on the selected points, their font), the sample and squares of
// "Tekst Parametre", the switches of "Udvælg-metode" and the files of "Filter". The Qt
// forms (ui/) hold no rules.

#include "base/core/editor_parameters.h"

#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::selection {

// The spin edits of "Farver & Cursor" hold 0 to 100; a setting outside is shown and
// stored clamped.
int clampSpinValue(int value);

struct ColourCursorValues {
    int background = 0;     // "Baggrund", kuz.par 8
    int pickRadius = 0;     // "Snap afstand", kuz.par 21
    int net = 0;            // "Net", kuz.par 25
    int highlight = 0;      // "Fremhæv", kuz.par 38
    int textBackground = 0; // "Tekst Baggrund", kuz.par 24
    bool transparentText = false;
    bool crossHair = false;
};

// The controls as the dialog opens: with a transparent text background "Tekst
// Baggrund" shows the background's index (and is disabled).
ColourCursorValues loadColourCursor(const base::EditorSettings& settings,
                                    bool labelBackgroundTransparent, bool crossHair);
// "&OK": the five indexes into the settings; labels are transparent exactly when the
// text background equals the background, whatever "Transparent tekst" shows.
void storeColourCursor(const ColourCursorValues& values, base::EditorSettings& settings,
                       bool& labelBackgroundTransparent);

// The label kinds of "Punkt-tekster" in the order of its radio items ("Punkt&nummer",
// "Punkt&kode", "&Løbenr", "Ko&te", "&Oprindelse", "&Ingen").
inline constexpr std::string_view pointLabelKinds = "PKLZOI";

struct PointTextValues {
    int kind = -1;        // radio item, -1 for none
    std::string rotation; // "Drejning" as text
    bool selectedOnly = false;
    std::string fontName; // kuz.par 30
};

PointTextValues loadPointTexts(const base::EditorSettings& settings, bool selectedOnly);
// "&OK": nothing stored and the message when "Drejning" is not a number; a dialog
// without a checked kind keeps the label kind.
std::optional<std::string> storePointTexts(const PointTextValues& values,
                                           base::EditorSettings& settings, bool& selectedOnly);

// "Tekst Parametre": the sample "A" turns by round(angle - 180), plus 360 when that is
// negative ("Vinkel" 180 draws it upright, 90 at 270 degrees).
int textSampleAngle(double angleDegrees);
// The placement squares of "Tekst Parametre": the justification each square stands
// for, by row (top, middle, bottom) and column (left, centre, right, raised).
struct PlacementSquare {
    int justification;
    int row, column;
};
inline constexpr PlacementSquare placementSquares[] = {
    {0, 0, 0}, {6, 0, 1},  {12, 0, 2}, {15, 0, 3}, {1, 1, 0},
    {7, 1, 1}, {13, 1, 2}, {2, 2, 0},  {8, 2, 1},  {14, 2, 2},
};
// The square of a justification, -1 for those no square marks (3, 4, 5, 9, 10, 11).
int placementSquareOf(int justification);

// "Udvælg-metode": the item of the two switches of the window selection ("Overlap" both
// on, "Indenfor" select without whole objects, "Helt indenfor" whole objects without
// select; -1 otherwise), and the switches an item sets.
int selectionMethodItem(bool select, bool wholeObjects);
void selectionMethodSwitches(int item, bool& select, bool& wholeObjects);

// The two lists of the dialog "Filter": "Punktnr filter" (kind 47) and "Punktkode
// filter" (kind 48), one range a line.
struct FilterLines {
    std::vector<std::string> numbers;
    std::vector<std::string> codes;
};

// "Fejl ved filter-fil :<file>".
std::string filterFileError(const std::string& path);
// "&Hent": the file's ranges become the display filter's (base::addFilterRange), and the
// lists show them as "<from>><to>". Nothing (and the filter as it was) when the file
// cannot be read.
std::optional<FilterLines> loadDisplayFilter(const std::string& path);
// "&Gem": "47 " and "48 " before every line that is not blank, as typed, through a
// temporary file renamed over the old one; false when it could not be written.
bool saveDisplayFilter(const FilterLines& lines, const std::string& path);

} // namespace zov::kuz::selection
