#pragma once
// The "&Udvælg" menu beyond all/none/invert: selection by window (dragged or the whole
// map), by the drawn polygon, by duplicates, by height interval, origin, quad block,
// code and group, and the group commands. The routines over the model are plain
// functions that tests call directly; the commands map prompts and answers onto them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {
class Model;
struct infotype;
} // namespace zov::kuz

namespace zov::kuz::window {

class ModeTable;
class CommandTable;
class KuzEditor;

// How the selection window treats what it touches (the selection-method window).
enum class WindowMethod {
    Overlap,      // select, whole objects
    Inside,       // select what lies inside only
    WhollyInside, // "Helt indenfor": whole objects that lie wholly inside
};

// The state the selection family keeps between commands and clicks.
struct SelectionFamilyState {
    WindowMethod method = WindowMethod::Overlap;
    bool splitAtEdges = false;  // lines cut at the window edge
    bool polygonOverlap = true; // the polygon choice ("Overlap", "Indenfor", "Skæring")
    bool polygonInside = true;
};

// The selection-method window and the choice dialogs of the family. Without one
// installed the defaults hold (Overlap, no split; polygon "Overlap").
class SelectionPort {
public:
    virtual ~SelectionPort() = default;
    // Shows the selection-method window; it writes its choice into the state.
    virtual void showMethodWindow(SelectionFamilyState& state) = 0;
    // The group dialog "Aktiv Gruppe": the listed groups, the proposed text and the
    // count label; the typed or chosen text, nothing on cancel.
    virtual std::optional<std::string> chooseGroup(const std::vector<std::string>& groups,
                                                   std::string_view proposed,
                                                   std::string_view countLabel) = 0;
    // The code dialog "Kode": "<code> | <description>" items; the chosen text.
    virtual std::optional<std::string> chooseCode(const std::vector<std::string>& items) = 0;
};

// ---- routines over the model ----

// Window selection between two world corners (map units). Points strictly inside are
// selected (always set); with `splitAtEdges` segments leaving the window are cut there
// by inserted vertices; with `wholeObjects` the objects follow by the extent rule with
// `select`. Texts strictly inside are selected while `textsShown`. Corners that
// coincide select nothing. Inserted points get the model's default origin.
void selectInWindow(Model& model, double x1, double y1, double x2, double y2, bool select,
                    bool wholeObjects, bool splitAtEdges, bool textsShown);

// The objects (extent rule: ends at digit 0, 7, 8 or 9) of the selected points: with
// `select` an object with a selected line vertex is selected whole; without, an object
// with any unselected point is deselected whole.
void extendSelectionToObjects(Model& model, bool select);

// Inside the polygon of the drawing list (ray crossings; a vertex itself is outside).
bool insideDrawPolygon(const Model& model, double x, double y);
// Points (and, while texts are shown, texts) inside the drawn polygon get `select`;
// with `wholeObjects` their objects follow.
void selectInDrawPolygon(Model& model, bool select, bool wholeObjects, bool textsShown);

struct DuplicateSearch {
    bool threeD = false;
    bool allInPlace = true; // "Vælg alle i samme placering", else "Vælg alle, men IKKE første"
    double tolerance = 0.001;
};
// "&Dobbeltpkt.": the points (then texts) lying closer than the tolerance to another.
// The result is that of comparing every point with every other in list order; a grid
// of tolerance-sized cells finds the near ones without the square of the work.
void selectDuplicatePoints(Model& model, const DuplicateSearch& search);

// Visible points drawn at scale whose height lies strictly between min and max.
void selectHeightInterval(Model& model, double min, double max);
// Undeleted points whose trimmed origin equals `origin` (and, unless the filter is
// empty, whose code-table key equals it).
void selectByOrigin(Model& model, std::string_view origin, std::string_view codeFilter);
// Undeleted points whose block number reduced to the level of n equals n.
void selectByBlock(Model& model, int n);

// "Luk &huller": line ends (digit 9) whose next point starts a line (digit 1) closer
// than `distance` in the plane, both selected, unless the point before the end is.
void selectLineGaps(Model& model, double distance);

// The info search: from `from` (the head when null) the first line holding `text`;
// nothing when there is none. `blockStart` gets the first line of its block.
const infotype* findInfoLine(const Model& model, const infotype* from, std::string_view text,
                             const infotype*& blockStart);

void registerSelectionModes(ModeTable& modes);
void registerSelectionCommands(CommandTable& commands);

} // namespace zov::kuz::window
