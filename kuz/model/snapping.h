#pragma once
// Snapping a click to a point or a line segment, picking points, texts and segments,
// reversing a line string, and the find commands that centre the view on an object.

#include "kuz/model/point_index.h"
#include "kuz/model/view_transform.h"

#include <optional>
#include <string>
#include <vector>

namespace zov::kuz {

class Model;
struct punkttype;
struct txt_type;

// The options and values of the snap dialogs, read after each dialog closes.
struct SnapOptions {
    bool snapMidPoint = false;      // take the segment's middle
    bool heightSnap = false;        // take heights from the snapped objects
    bool snapSplitLine = false;     // insert a vertex at the snapped position
    bool orthoDistanceSnap = false; // place the result at orthoDistance from the segment
    bool snapAddOffsets = false;    // add the point dialog's dx, dy, dz
    double snapOffsetX = 0, snapOffsetY = 0, snapOffsetZ = 0;
    bool placingText = false; // a text is placed: "Snap Linie" offers "Snap vinkel"
    bool angleSnap = false;   // "Snap vinkel" ticked: the text takes snapAngle
    double snapAngle = 0;     // degrees, set before "Snap Linie" is shown
    double snapStation = 0;   // set to 0 before "Snap Linie"
    double snapOffset = 0;
    double orthoDistance = 0;
};

// The "Snap Punkt" and "Snap Linie" dialogs (the main window implements them).
class SnapDialogs {
public:
    virtual ~SnapDialogs() = default;
    // Offers a point; true when accepted. The dialog may change the options.
    virtual bool acceptPoint(const punkttype& candidate, PixelPoint pixel,
                             SnapOptions& options) = 0;
    // Offers a segment between two vertices; true when accepted.
    virtual bool acceptLine(const punkttype& from, const punkttype& to, SnapOptions& options) = 0;
    // The main window's nearest-segment pick, used when no segment was hit.
    virtual bool selectLine(double& x, double& y, double& z) {
        (void)x, (void)y, (void)z;
        return false;
    }
};

struct SnapState {
    int pickRadius = 5;           // pixels
    double snapDistance = 0.0001; // the square of the snap tolerance in map units
    bool pointSnapOn = true;
    bool lineSnapOn = false;
    bool blockCulling = false; // skip objects whose bloknr does not match viewBlock
    int viewBlock = 0;
    SnapOptions options;
};

// A snap candidate: shown, within scale, snapping on in its code-table entry and, with
// block culling, in a matching block.
bool isSnapCandidate(Model& model, const SnapState& state, const punkttype& p, int block);

struct SnapResult {
    bool snapped = false;
    const punkttype* point = nullptr; // the point reached, when a point was accepted
};

// A click at `pixel` (world position x, y) offered to the points, then the segments.
SnapResult snapToPointOrLine(Model& model, SnapState& state, SnapDialogs& dialogs, PixelPoint pixel,
                             double& x, double& y, double& z);

struct FoundSnap {
    bool found = false;
    double x = 0, y = 0, z = undefinedReal;
    const punkttype* point = nullptr;
};
// The snap of an existing point P: the last nearby point, else the foot on the first
// nearby segment (inserted as a vertex with `insert`).
FoundSnap findSnapForPoint(Model& model, const SnapState& state, const punkttype& p, bool insert,
                           bool anyPoint);

// The first candidate other than P within the snap tolerance (with the same code-table
// key as `code` for the first form).
const punkttype* findNearbyPointWithCode(Model& model, const SnapState& state, const punkttype& p,
                                         std::string_view code);
const punkttype* findNearbyPoint(Model& model, const SnapState& state, const punkttype& p);

// The first point from `start` on (the head when null) that is shown and within scale
// and that a click at the pixel hits (the pick square, or its drawn symbol: PointReach). Models of
// more than 5000 points are searched through `index` (updated as needed); the result is the same.
const punkttype* findPointAtPixel(const Model& model, const ViewState& view, int pickRadius,
                                  PixelPoint pixel, const punkttype* start,
                                  PointIndex* index = nullptr);

// The first shown text within scale under the cursor (its drawn corners, or its anchor
// in the pick square) that the user accepts.
txt_type* pickText(Model& model, const ViewState& view, int pickRadius, PixelPoint pixel,
                   std::string_view codeLabel);

struct SegmentPick {
    bool found = false;
    double x = 0, y = 0, z = undefinedReal; // the middle (snapMidPoint) or the foot
    punkttype* from = nullptr;              // the segment's ends
    punkttype* to = nullptr;
};
// The line segment under a click (world x, y at `pixel`) that the user accepts in
// "Snap Linie". With gap mode '1' (middle) or '2' (foot) and snapSplitLine, a gap of
// `gapLength` (undefined: room for the segment's length text at `textSize`) is cut
// into the line there: the line ends before it and goes on after it.
SegmentPick pickLineSegment(Model& model, SnapState& state, SnapDialogs& dialogs, PixelPoint pixel,
                            double x, double y, double gapLength, char gapMode, int textSize);

// Reverses the vertex order of object pickedObjectNo; the end digits change places.
bool reverseLineString(Model& model);

// Centre the view on a found object (width and height kept).
void centreViewOn(ViewState& view, double x, double y);
bool findNextText(Model& model, std::string& searchText, txt_type*& textSearchCursor);
// From pointSearchCursor (the caller starts it at the head; null is the end of the list).
bool findNextPointNumber(Model& model, std::string_view searchText,
                         const punkttype*& pointSearchCursor);
// The list of "Find Punkt": the trimmed numbers of every point that is not deleted,
// shown and within its scale range, in list order.
std::vector<std::string> findListNumbers(const Model& model);
bool centreOnInfoPoint(Model& model);
bool centreOnSelected(Model& model, int n);

} // namespace zov::kuz
