#pragma once
// The drawing family: the "Te&gn" commands and the drawing mode (state 2) that makes
// points, lines, line strings, splines, areas, circles, arcs and arrows click by click or
// from typed coordinates; "&Afbryd", "&Indtast", "Indtast &dx,dy,dz" and "&Slet sidste";
// the box object and the other box modes (state 1), the frame modes (4/3, 4/4); building
// an area or a line string from picked objects; the sketch layer and its picture.
//
// Every vertex is a point of the catalogue as soon as it is placed, coded with the active
// code and the geometry digit of its place in the object.

#include "kuz/construct/terrain_grid_export.h"
#include "kuz/model/records.h"
#include "kuz/model/view_transform.h"
#include "kuz/window/mode_pairs.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zov::base {
class TGrd;
}
namespace zov::kuz {
class Model;
}

namespace zov::kuz::window {

class KuzEditor;
class ModeTable;
class CommandTable;

// The drawing in progress, kept between clicks (editor.ports.state<DrawingSession>()).
struct DrawingSession {
    int newMax = 0;      // vertices after which the object ends itself
    char poiKod = '0';   // geometry digit of every vertex but the last
    char endKod = '0';   // geometry digit of the last vertex
    std::string saveKod; // the drawing code at the start
    std::string drawingCode;
    bool split = false;          // "Liniefølge (op&delt)": every segment an object of its own
    punkttype* first = nullptr;  // the object's first vertex
    punkttype* tail = nullptr;   // its last vertex so far
    PixelPoint origin;           // the last vertex's pixel (rubber band anchor)
    bool startedOnLine = false;  // the first vertex snapped onto a line
    bool rightAngleLock = false; // "&Retvinkel lås"
    // The arrow's "Dobbelt" and "Længde" (its length, width and fill are kuz.par's).
    bool arrowDouble = false, arrowLabel = false;
    // "Indtast &dx,dy,dz" keeps its entries.
    std::array<double, 3> lastOffset{0, 0, 0};
    // "&Nyt punkt" (a vertex into a line): the active code before the picks took the
    // line's code, given back when the insertion ends or the user leaves it.
    std::optional<std::string> activeCodeBeforeInsert;
    // Objects picked for "&Konstr. flade" and the rest (mode 928), in pick order, each by
    // its first vertex and the vertex that ends it; the picking mode fills the list.
    std::vector<std::pair<punkttype*, punkttype*>> buildObjects;
    // The lines the picture window collects in its image-map (927) and texture (935)
    // modes; "&Afbryd" saves them.
    std::vector<std::string> imageMapLines, textureLines;
    // The sketch ("Skitsér"): on while the sketch mode was entered and not yet saved.
    bool sketching = false;
    bool sprayHeld = false;
    int brushSize = 20;
    int brushColour = 12;
};

// The right-angle guide of "&Retvinkel lås" at the cursor: from the end of the last
// segment perpendicular to it, on the cursor's side, as long as the cursor lies from the
// segment's line. Nothing where the drawing shows none (the lock off, too few vertices).
struct RightAngleGuide {
    WorldPoint from, to;
    double length = 0;
};
std::optional<RightAngleGuide> rightAngleGuide(const KuzEditor& editor, PixelPoint cursor);

// "&Indtast" in the modes of other families: a handler registered here for a mode runs
// instead of the refusal "Indtastning ikke understøttet" (the move of one point).
struct TypedInputHandlers {
    // By mode pair; a pair whose substate is anySubstate serves every substate.
    std::map<ModePair, std::function<void(KuzEditor&)>> byMode;
};

// "&Afbryd" of the collecting modes of other families: a handler registered here for a
// mode pair ends that mode instead of the drawing family's own ending (the polygon of
// the selection, mode::selectInPolygon).
struct AbortHandlers {
    std::map<ModePair, std::function<void(KuzEditor&)>> byMode;
};

// What the drawing needs of the window.
class DrawingPort {
public:
    virtual ~DrawingPort() = default;
    // The coordinate dialog ("Indtast", "Indtast forskydning") beside the pointer: the
    // three values as shown; nothing on cancel.
    virtual std::optional<std::array<double, 3>>
    typeCoordinates(std::string_view caption, const std::array<std::string, 3>& labels,
                    const std::array<double, 3>& start, PixelPoint pointer) = 0;
    // The sketch layer: a spray of the brush at a map pixel; the layer saved as a picture
    // of the map's size (false when it cannot be written); the layer cleared.
    virtual void spray(PixelPoint pixel, int size, int colour) {
        (void)pixel, (void)size, (void)colour;
    }
    virtual bool saveSketch(const std::string& file) {
        (void)file;
        return false;
    }
    virtual void clearSketch() {}
    // The modal "Indtast Linie" window (it creates the line string itself).
    virtual void enterLineSequence(KuzEditor& editor) { (void)editor; }
    // The colour choice ("Vælg farve"): a colour index; nothing on cancel.
    virtual std::optional<int> chooseColour(int current) {
        (void)current;
        return std::nullopt;
    }
    // "3D Terræn" over the box from a to b (model coordinates), opened with the export's
    // first values; nothing on cancel.
    virtual std::optional<construct::Terrain3DOptions>
    terrain3DOptions(const construct::Terrain3DOptions& start, WorldPoint a, WorldPoint b) {
        (void)start, (void)a, (void)b;
        return std::nullopt;
    }
};

// "Indtast Linie": the points it lists (undeleted, shown, within scale), in list order,
// at most `lineEntryLimit`; `tooMany` tells that more qualified.
inline constexpr std::size_t lineEntryLimit = 100000;
std::vector<punkttype*> lineEntryPoints(const Model& model, bool& tooMany);
// "&Opret liniefølge": new points along the chosen sequence (each entry's number and its
// point's position), the active code with digit 1, the last with 9; "Slet oprindelige"
// deletes the chosen points in one undo step. The number of points made.
struct LineEntry {
    std::string number;
    punkttype* point = nullptr;
};
int createLineFromEntries(Model& model, const std::vector<LineEntry>& entries,
                          bool deleteOriginals);

// Builds an area (kind 1), a line string (2) or an area group (3) from picked objects.
void buildFromPickedObjects(Model& model, int kind,
                            const std::vector<std::pair<punkttype*, punkttype*>>& objects,
                            std::string_view activeCode);

// "Udtræk trekanter fra DHM" (box mode 1/13): two triangle areas for every cell of the
// terrain grid inside the box (model coordinates); nothing when the box reaches outside
// the grid. Cells with a node without a height are left out. The triangles made.
int trianglesFromGrid(Model& model, const base::TGrd& grid, WorldPoint a, WorldPoint b);

// The sketch saved as a picture with its world file: asked for, or "<catalogue>_1.bmp".
// The file name, nothing when cancelled or not written.
std::optional<std::string> saveSketchAsPicture(KuzEditor& editor, bool askForFile);

// The "&Afbryd" of every state (Esc).
void Afbryd1Click(KuzEditor& editor);

void registerDrawingModes(ModeTable& modes);
void registerDrawingCommands(CommandTable& commands);
// The redraw hook of the sketch.
void registerDrawingFamily(KuzEditor& editor);

} // namespace zov::kuz::window
