#pragma once
// The snap acceptance dialogs' rules ("Snap Punkt", "Snap Linie") and the entry palettes
// ("Indtast", "Kote", "Symbol rotation") without a screen: what each field shows, which
// fields are enabled, how typed text is read and what is stored back. The Qt dialogs
// (snap_dialogs_qt.h) are thin forms over these functions, so tests call them directly.

#include "kuz/model/records.h"
#include "kuz/model/snapping.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz::window {

class KuzEditor;
class CommandTable;

// The snap options the model's SnapOptions does not hold, kept for the whole run.
struct SnapDialogState {
    bool snapSameNumber = false; // "Samme Punktnr": a new point takes the snapped number
    bool angleSnap = false;      // "Snap vinkel"
    bool placingText = false;    // set by the text placement before it snaps
    // The last accepted "Snap Linie" offered the angle with "Snap vinkel" ticked: the
    // click that snapped takes the angle as the symbol rotation.
    bool angleTaken = false;
};

// A keystroke in a number field: a comma is typed as a period.
char typedCharacter(char key);
// A text as the keys would type it.
std::string typed(std::string_view keys);

// Exactly one real number and nothing after it (blanks aside).
std::optional<double> readOneReal(std::string_view text);
// Exactly one integer and nothing after it.
std::optional<int> readOneInteger(std::string_view text);

// ---- "Snap Punkt" ----
struct SnapPointFields {
    std::string number, code, height; // shown read-only
    bool sameNumber = false;          // "Samme Punktnr"
    bool heightSnap = false;          // "Snap Kote"
    bool addOffsets = false;          // "Forskydning"
    std::array<std::string, 3> offsets{"0.0", "0.0", "0.0"};
};
SnapPointFields snapPointFields(const punkttype& candidate, const SnapOptions& options,
                                const SnapDialogState& state);
// Which of the three offset fields are enabled.
std::array<bool, 3> offsetFieldsEnabled(bool addOffsets, bool heightSnap);
// The check when an offset field is left: one number, a negative one included. An empty
// field, letters or dashes are refused ("Ulovligt input").
bool offsetFieldAcceptable(std::string_view text);
// "&Ja": the fields back into the options (false, with nothing stored, when a used
// offset field holds no number). `editorHeightSnap` is the menu item "Snap &Z".
bool storeSnapPoint(const SnapPointFields& fields, SnapOptions& options, SnapDialogState& state,
                    bool& editorHeightSnap);

// ---- "Snap Linie" ----
struct SnapLineFields {
    std::string from, to;
    bool angleOffered = false;
    bool splitLine = false, midPoint = false, heightSnap = false, angleSnap = false;
    std::string angle; // rounded to an integer
    bool orthoDistanceSnap = false;
    std::string orthoDistance;
};
// The angle is offered while a text is placed, an object is moved or copied (102/4,
// 102/5) or single points are drawn (2 with geometry 1).
bool angleOffered(const KuzEditor& editor, const SnapDialogState& state);
SnapLineFields snapLineFields(const punkttype& from, const punkttype& to,
                              const SnapOptions& options, const SnapDialogState& state,
                              bool offerAngle);
// "+90": the stored angle grows by 90 and the field shows it.
void addRightAngle(SnapLineFields& fields, SnapOptions& options);
// "&Ja": false, with nothing stored, when the angle field (when offered) is not an integer
// or the distance field is not a number.
bool storeSnapLine(const SnapLineFields& fields, SnapOptions& options, SnapDialogState& state,
                   bool& editorHeightSnap);

// Where a snap dialog opens: beside the clicked map pixel, kept on the screen.
struct DialogPlace {
    int left = 0, top = 0;
};
struct ScreenLayout {
    int monitor = 0;        // the monitor nearest the pointer
    int screenWidth = 1920; // of the primary monitor
    int totalWidth = 1920;  // of all monitors
};
DialogPlace snapDialogPlace(int windowLeft, int windowTop, PixelPoint pixel, int dialogWidth,
                            int dialogHeight, const ScreenLayout& screen);

// ---- entry palettes ----
// What the number palette, the active height and the symbol rotation hold.
struct EntryState {
    double enteredNumber = undefinedReal;
    bool numberShown = false;
    std::string numberLabel;
};

struct FieldRead {
    double value = undefinedReal;
    bool error = false;   // "Fejl i numerisk input !" is shown
    std::string replaced; // the field's new text after an error (empty: kept)
};
// "Indtast": "-" or the value with 3 decimals.
std::string numberEntryText(double value);
FieldRead readNumberEntry(std::string_view text);
// "Kote": "-" or the height.
std::string heightEntryText(double value);
FieldRead readHeightEntry(std::string_view text);
// "Symbol rotation": an integer; else the error and "0".
FieldRead readRotationEntry(std::string_view text);

// The palettes' windows (the Qt side implements them; headless runs have none).
class EntryPalettePort {
public:
    virtual ~EntryPalettePort() = default;
    virtual void showNumberEntry(std::string_view label, std::string_view text) = 0;
    virtual void hideNumberEntry() = 0;
    virtual void showHeightEntry() = 0;
    virtual void showRotationEntry() = 0;
    // The rotation field shows a new value while its window is shown.
    virtual void rotationChanged(int rotation) { (void)rotation; }
};

// Shows the number palette for the command that has entered its mode.
void showNumberEntry(KuzEditor& editor, std::string_view label);
// A change of the number palette's text ("Fejl i numerisk input !" on no number).
FieldRead numberEntryChanged(KuzEditor& editor, std::string_view text);
FieldRead heightEntryChanged(std::string_view text);
FieldRead rotationEntryChanged(KuzEditor& editor, std::string_view text);

// Hooks the palette's hiding into every mode change but 999 and 9999.
void registerEntryPalettes(KuzEditor& editor);
// "Aktiv &kote", "Aktiv rotatio&n".
void registerEntryCommands(CommandTable& commands);

} // namespace zov::kuz::window
