#pragma once
// The picks every pick mode is built from, and the modes of other families that pick
// objects (the selection by polygon) too: the click as a world point with its snap, the
// map's point pick and line pick, the object pick and the first vertex of the picked
// object.

#include "kuz/commands/picks/pick_modes.h"
#include "kuz/construct/geometry_work.h"
#include "kuz/window/editor.h"

#include <optional>
#include <string>

namespace zov::kuz::window::picks {

PickState& pickState(KuzEditor& e);
PickDialogPort* dialogs(KuzEditor& e);

// The active height ("Aktiv kote"); undefined until one is typed.
double activeHeight();

// A click through the net rounding and the snap: the position, its height (the snapped
// point's with "Snap &Z", else `height`), and the point it snapped to.
struct SnappedClick {
    PickedPoint p;
    PixelPoint pixel;
    bool snapped = false;
    const punkttype* point = nullptr;
};
SnappedClick snappedClick(KuzEditor& e, PixelPoint pixel, double height);

// The plain world position of a pixel (no net rounding, no snap).
WorldPoint plainWorld(const KuzEditor& e, PixelPoint pixel);

// The map's point pick: each shown point in the pick square is offered ("Løbenr ...")
// unless "Acceptér auto" is on; "&Afbryd" sets `aborted`. Sets pickedObjectNo.
punkttype* pointPick(KuzEditor& e, PixelPoint pixel, bool& aborted);

// The map's line pick: the segment whose foot from the click lies within the pick
// radius and between its ends; `withCurves` tests an object with spline or arc vertices
// along its computed curve instead of its chords. Returns the vertex that ends the segment (for an
// area's closing side the area's last vertex), the foot in `foot`, and whether the object is a
// closed area. Copies the object into the drawing list and sets pickedObjectNo.
struct LineHit {
    punkttype* vertex = nullptr;
    punkttype* from = nullptr; // the segment's first vertex
    PickedPoint foot;
    bool closed = false;
    bool closingSide = false;
};
LineHit linePick(KuzEditor& e, PixelPoint pixel, bool withCurves);

// The object of `hit` into the drawing list and the pick state (one walk of the list);
// pickedObjectNo is its number, `closed` tells an area.
void takeObject(KuzEditor& e, const punkttype* hit, bool& closed);

// The object pick: a point pick, else (not aborted) a line pick.
struct ObjectHit {
    punkttype* point = nullptr;
    bool aborted = false;
    bool byLine = false;
    bool closed = false;
};
ObjectHit objectPick(KuzEditor& e, PixelPoint pixel, bool lineFallback, bool withCurves);

// The first vertex of the object that holds `hit` (findObjectStart); null when there is
// none, or for a single point when `refuseSingles`.
punkttype* objectStart(KuzEditor& e, const punkttype* hit, bool refuseSingles);

// A kept handle is followed only while it is undeleted and of the loaded catalogue.
bool handleValid(KuzEditor& e, const punkttype* p);
void keepHandles(KuzEditor& e);

// The construction work of a click, over the editor's model and result list.
construct::GeometryWork work(KuzEditor& e);

// After a change: dataChanged, the block numbers of large catalogues, the pick index.
void changed(KuzEditor& e);

void putPointerBack(KuzEditor& e, PixelPoint pixel);

// The model's active group: one past the highest group number in use (a new 3D object's).
void newGroup(KuzEditor& e);
void setMenuDrawing(KuzEditor& e);

// A right click ends the mode in Info; true when it did.
bool rightEnds(KuzEditor& e, const MapMouse& m);

// The next point number ("1" in an empty catalogue).
std::string nextNumber(KuzEditor& e);

// "Objekt ikke fundet !" (the user may silence it).
void objectNotFound();

void registerStateTwelve(ModeTable& modes);
void registerPlacementModes(ModeTable& modes);
void registerObjectModes(ModeTable& modes);
void registerSolidModes(ModeTable& modes);

} // namespace zov::kuz::window::picks
