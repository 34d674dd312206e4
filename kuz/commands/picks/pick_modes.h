#pragma once
// The pick and click modes of the map: the picks of state 12 (construction, dialog,
// picture and 3D picks), the line picks of the construction-points window (13), the
// polygon picks (201), placement and 3D intersections (500-510), texts and point
// selection (601-779), the object picks, edits and constructions of the 9xx modes, the
// picture and texture clicks and the 3D solids. Each mode is one row of the mode table;
// a click maps the pick onto a routine of kuz/model, kuz/construct or kuz/selection.
//
// The commands that enter these modes set the mode pair, `clickStep` = 1, the status and
// the first prompt, and the values a mode asks for first (PickParameters). Dialogs whose
// fields a pick fills (construction points, new point, transformation, polygon codes,
// print frame, picture list) answer through PickDialogPort; without one the pick takes
// the Part's defaults and fills nothing.
//
// Picked records are kept as pointers: the model never frees a record while its
// catalogue is loaded (stable_pool.h), and a pick whose record was deleted since, or
// that belongs to a catalogue opened since, counts as a pick on nothing.

#include "kuz/model/point_index.h"
#include "kuz/model/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zov::kuz {
struct RegionMask;
}

namespace zov::kuz::window {

class KuzEditor;
class ModeTable;

// What the entering commands ask before the clicks (the 3D solids, the stroke and the
// rotations read what the commands of the 3D menu asked in TerrainState).
struct PickParameters {
    int polygonOperation = 0;  // 932: 0 "Klip", 1 "Fælles", 2 "Ikke fælles", 3 "Samlet"
    std::string newObjectCode; // 940
    int heightMode = 0;        // 903/911 height of the new points
    int colourTolerance = 10;  // 931, 0-100
    double maxSagitta = 0.5;   // 931 "Maks. Pilehøjde"
    int squareNetLevel = 2;    // 12/22, index into squareNetSizes
};

// The answer of the cylinder window ("Cylinder/cone").
struct CylinderAnswer {
    double radius1 = 1, radius2 = 1; // "Radius 1", "Radius 2"
    int steps = 12;                  // "Antal", 1-399
    bool bottom = false, top = false;
};

// A picture of the map as the user sees it, 0x00RRGGBB per pixel, row by row.
struct MapPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// The dialogs and windows that picks report to. Every function has a default that does
// nothing, so that a port implements what its dialogs need.
class PickDialogPort {
public:
    virtual ~PickDialogPort() = default;
    // The number field of point k (1-4) of the construction dialog (12/1).
    virtual std::string constructionNumber(int k) {
        (void)k;
        return {};
    }
    // State-12 picks for a dialog: 1 construction points, 11 transformation, 15-17 new
    // point (step 1-3), 33-35 polygon codes. `number` is the snapped point's or "P1"/"P2".
    virtual void pointPicked(int substate, int step, const std::string& number, double x, double y,
                             double z) {
        (void)substate, (void)step, (void)number, (void)x, (void)y, (void)z;
    }
    // The new-point dialog's two measures after its third pick (12/15-17), trimmed.
    virtual void newPointMeasures(int substate, const std::string& a1, const std::string& a2) {
        (void)substate, (void)a1, (void)a2;
    }
    // 12/11: the grid row from the picked cell on: number and the three coordinates.
    virtual void transformationRow(const std::string& number, const std::string& c1,
                                   const std::string& c2, const std::string& height) {
        (void)number, (void)c1, (void)c2, (void)height;
    }
    // 12/33-35: the code combo box 1-3 gets a code.
    virtual void polygonCode(int box, const std::string& code) { (void)box, (void)code; }
    // 13/1, 13/2: the two ends of a picked segment for line `line` (1 or 2).
    virtual void linePicked(int line, const punkttype& from, const punkttype& to) {
        (void)line, (void)from, (void)to;
    }
    // 12/25: the signature of the print sheet placed here.
    virtual void signaturePlaced(double x, double y) { (void)x, (void)y; }
    // 907: the active code was taken from an object (the active-code list selects it).
    virtual void activeCodeChanged(const std::string& code) { (void)code; }
    // 12/8: the centre is picked; the radius palette ("Radius") shows.
    virtual void showRadiusPalette() {}
    // 952: the cylinder window; nothing when it is not confirmed.
    virtual std::optional<CylinderAnswer> cylinder() { return CylinderAnswer{}; }
    // 931: the map picture; nothing when there is none.
    virtual std::optional<MapPicture> mapPicture() { return std::nullopt; }
    // The picture's bitmap size in pixels (width, height); 0 when it is not known.
    virtual std::pair<int, int> pictureSize(const Picture_type& picture) {
        (void)picture;
        return {0, 0};
    }
    // 505: the scaling window's three fields as typed ("Lås" on, each preset 1);
    // nothing when it is not confirmed (the factors stay 1).
    virtual std::optional<std::array<std::string, 3>> scaleFactors() { return std::nullopt; }
    // 603: the calculator adds its parametric object around the point.
    virtual void placeCalculatorObject(double x, double y, double z) { (void)x, (void)y, (void)z; }
};

// What the picks keep between clicks (editor.ports.state<PickState>()).
struct PickState {
    punkttype* object1 = nullptr; // pickedObject1
    punkttype* object2 = nullptr; // pickedObject2
    const punkttype* snapped = nullptr;
    std::uint32_t handlesOf = 0; // Model::catalogueSerial of the handles
    std::string pickNumbers[4];
    // 928: the collected line sequences (first vertex, end vertex or null).
    std::vector<std::pair<punkttype*, punkttype*>> build;
    // 977: the cutting plane.
    double planeNormal[3] = {0, 0, 0}, planePoint[3] = {0, 0, 0};
    // 503: the vertex a new vertex goes in after, and the geometry digit it gets; the
    // drawing mode (2, 0) with newType 11 inserts it.
    punkttype* insertAfter = nullptr;
    char insertDigit = '1';
    // The object of the last pick: its vertices, its hit, the model's edit count then.
    std::vector<punkttype*> object;
    const punkttype* objectHit = nullptr;
    std::uint64_t objectEdit = 0;
    // The pick index of large catalogues (point picks through it give the list's answer).
    PointIndex index;
};

// Adds every pick and click mode.
void registerPickModes(ModeTable& modes);

namespace picks {
// 931: the outline of a region, row by row: every marked pixel off the outermost rows and
// columns that lacks a marked neighbour left, right, above or below.
std::vector<PixelPoint> regionOutline(const RegionMask& mask);
// The order in which the outline is traced from its first pixel: each next pixel is the
// first unvisited one in list order that passes the first of the tests any pixel passes
// (same column and one row away; same row and one column away; one away in both; two;
// four). Through a pixel grid, so a trace costs the outline's length, not its square.
std::vector<std::size_t> traceOutline(const std::vector<PixelPoint>& outline);
// The same by walking the whole list at every step (the reference of the test and of the
// benchmark's floor).
std::vector<std::size_t> traceOutlineByList(const std::vector<PixelPoint>& outline);
} // namespace picks

} // namespace zov::kuz::window
