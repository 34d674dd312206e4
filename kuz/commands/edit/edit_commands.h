#pragma once
// The editing road of the main window: the Info rest mode with the record editors,
// delete, move and copy by click (points, texts, whole objects, the selection), the
// turn of an object, the selection's edits ("Slet", "Renummerér", "Flyt øverst", the
// attribute changes, texts from attributes, info lines, mirror and scale) and
// "Fortryd slet". The routines over the model are plain functions that tests call.

#include "kuz/model/records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {
class Model;
struct SnapState;
} // namespace zov::kuz

namespace zov::kuz::window {

class ModeTable;
class CommandTable;

// The record editors of the Info mode ("Punkt Info", "Rediger tekst"). Each gets a copy
// of the record and returns the edited copy, nothing when closed without OK or without
// a change.
class ObjectEditorPort {
public:
    virtual ~ObjectEditorPort() = default;
    virtual std::optional<punkttype> editPoint(const punkttype& buffer, int runningNumber,
                                               int objectNumber) = 0;
    virtual std::optional<txt_type> editText(const txt_type& buffer) = 0;
    // "Info linier": the lines typed (nothing on cancel); `keepExisting` shows the
    // check box "Gem eksisterende info" and returns its state.
    virtual std::optional<std::vector<std::string>> infoLines(std::string_view caption,
                                                              bool* keepExisting) = 0;
};

// ---- the objects of a click ----

// The first vertex of the object of `hit` by the numbering rule (a new object starts
// after a shown point with digit 0, 8 or 9).
punkttype* objectStart(Model& model, punkttype* hit);
// The object's undeleted vertices from its first on, through the first with digit 0, 8
// or 9 (or the end of the list).
std::vector<punkttype*> objectVertices(punkttype* first);
// Moves the object by (dx, dy) and, with `heights`, its defined heights by dz.
void moveObject(punkttype* first, double dx, double dy, double dz, bool heights);
// Appends a copy of the object's shown vertices moved by (dx, dy[, dz]), new numbers
// after the last point's and the default origin.
void copyObject(Model& model, punkttype* first, double dx, double dy, double dz, bool heights);
// Turns the object about (cx, cy) by `radians` (heights stay).
void rotateObject(punkttype* first, double cx, double cy, double radians);

// ---- transforms of the selection ----

// Reflects the selected points (not orthogonal ones) and texts across the line through
// (x1, y1) and (x2, y2); heights and text rotations stay. False for a line of no length.
bool mirrorSelected(Model& model, double x1, double y1, double x2, double y2);
// Scales the selected points (defined heights with fz) and texts (their size by fy)
// about the centre. False, after the refusal, when nothing is selected.
bool scaleSelected(Model& model, double fz, double fy, double fx, double cz, double cy, double cx);

// "S&nap": every selected line start, line end or single point (not orthogonal) that
// finds a point or, with line snapping, a segment within the snap tolerance takes its
// position (a point's height too); a vertex is inserted into a snapped segment. The
// number snapped.
int snapSelected(Model& model, const SnapState& snap);
// "&Vend linier": a selected 2-point line whose end finds something to snap to is turned
// round (the two vertices exchange positions and heights). The number turned.
int reverseTwoPointLines(Model& model, const SnapState& snap);

// ---- attributes of the selection ----

enum class AttributeKind { Code = 1, Height = 2, Origin = 3, ToPoints = 4 };
// The change of every selected record by the typed answer (Height: absolute or added
// to defined heights with `relative`). False, with "Fejl i numerisk input !", for a
// height that is not a number; the model is then unchanged.
bool changeSelectedAttribute(Model& model, AttributeKind kind, std::string_view answer,
                             bool relative);

enum class TextSource { Number = 1, Height = 2, Origin = 3, Code = 4, Info = 5 };
// A text beside every selected point (number not beginning with "-") from its number,
// height, origin, code or the value of info key `infoKey`, after `blanks` blanks.
// The number of texts placed.
int textsFromPointAttribute(Model& model, TextSource kind, int blanks, std::string_view infoKey);

// Every point closer than `distance` to a selected text takes its number (kind 1) or
// height (kind 2) from the text. The number of changes.
int textToPointAttribute(Model& model, int kind, double distance);

// Info lines of the selection: the typed lines as one new block (record number 90),
// given to every selected record (behind copies of its own lines with `keepExisting`).
bool addInfoToSelected(Model& model, const std::vector<std::string>& lines, bool keepExisting);
// "90 <codeText> <number>" behind copies of each selected point's own lines.
bool insertNumberInfoLines(Model& model, std::string_view codeText);
// The selected records lose their info blocks; a block no record carries any more
// leaves the list (a save would write it at the end of the file).
bool deleteInfoOfSelected(Model& model);

void registerEditModes(ModeTable& modes);
void registerEditCommands(CommandTable& commands);

} // namespace zov::kuz::window
