#pragma once
// The selection flag of points and texts and the edits on the selected records: select,
// deselect or invert everything, move, delete (undoably) and renumber the selection.

#include <string_view>

namespace zov::kuz {

class Model;

// "Vælg alle" (true) and "Fravælg alle" (false): the count starts again from zero. Only
// shown, undeleted points are selected; deselecting clears every point. Texts follow
// only while texts are shown (`textsShown`).
void selectAll(Model& model, bool select, bool textsShown = true);

// Moves every selected text by (dx, dy) and every selected point that is not an
// orthogonal (construction) point by (dx, dy), and its defined height by dz (map units).
// False, after "Der er ikke valgt punkter !", when nothing is selected; the model is
// then unchanged. The caller marks the model changed and redraws.
bool moveSelected(Model& model, double dx, double dy, double dz);

// "&Invertér valg": every visible point's flag toggles; then, while texts are shown,
// every visible text's. Hidden and deleted records keep their flag.
void invertSelection(Model& model, bool textsShown = true);

// Selects the undeleted, unselected points whose code-table key (with `fullCode` the
// whole code, geometry digit included) matches the file-name style mask, with
// `wfsOnly` only those of origin "wfs"; then the texts whose code matches. With
// `showCount` the message "<selectedCount> valgt".
void selectByCode(Model& model, std::string_view mask, bool fullCode, bool showCount,
                  bool wfsOnly = false);

// "&Startpunkt": the first point of every object (a point with a non-zero geometry digit
// after one with 0, 7, 8 or 9; the first point counts as after a 9).
void selectObjectStarts(Model& model);

// How deleteSelected treats the user and undo.
enum class DeleteMode {
    Asking, // "Slet <n> valgte ?" first; undo restores
    Silent, // no question; undo restores
};

// Marks every selected text, then every selected point, deleted with one new delete
// step, so that one "&Fortryd slet" restores them all. Asking: refuses with "Der er ikke
// valgt punkter !" when nothing is selected, and a No to the question changes nothing.
// True when records were deleted.
bool deleteSelected(Model& model, DeleteMode mode);

// Appends a copy of every selected text, then of every selected point, at the end of
// its list (a copy shares its source's info block). With `keepOriginalsSelected` the
// originals stay selected and the copies are not, else the other way round; the count
// stays. Refuses with "Der er ikke valgt punkter !" when nothing is selected.
bool copySelected(Model& model, bool keepOriginalsSelected);

// "Flyt &øverst": the selection copied to the end of the lists (drawn on top) and the
// originals deleted in one undo step, so that "&Fortryd slet" gives them back.
bool moveSelectedToEnd(Model& model);

// "R&enummerér": the selected points in list order get `start` and each following one
// the number after the previous (nextPointNumber). A number that an unselected point
// already carries stops the whole renumbering before anything changes, since points are
// paired by their numbers: the error names it and nothing changes. True when renumbered.
bool renumberSelected(Model& model, std::string_view start);

} // namespace zov::kuz
