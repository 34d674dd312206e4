#pragma once
// The full redraw of the map into an image through the model's current view: pictures,
// points with their markers, lines and areas with outlines and fills, texts, selection
// marks and the coordinate net. It refreshes the per-object fields that picking and
// the selection commands read (block codes, scaleOK, inside, objekt, back links).

#include <QColor>
#include <QImage>

#include "kuz/model/render/map_furniture.h"
#include "kuz/model/view_transform.h"

#include <QFont>

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace zov::kuz {
class Model;
struct StrokeFontVertices;
struct SymbolVertices;
} // namespace zov::kuz

namespace zov::kuz::render {

class SymbolPictures;

struct RedrawSettings {
    QColor background = Qt::white;
    bool showLines = true;
    bool showTexts = true;
    bool showPictures = true;
    bool areaFill = false;
    int fillTransparency = 0; // 0 solid, else the share of the old pixel (20, 60, 75, 90)
    bool antiAlias = true;
    bool lineWidths = false;   // the code's line widths
    bool lineTypes = false;    // the code's line styles
    bool showSymbols = true;   // single points with their code's symbol
    bool splinesShown = true;  // spline vertices smoothed
    bool textOutlines = false; // the codes' text outlines
    bool vertexMarkers = false;
    int vertexMarkerColourIndex = 1;
    bool vertexMarkersSolid = true;
    bool selectionMarks = true;
    bool selectionBrushSolid = true; // the selection squares of points: white inside
    bool dimUnselected = false;
    bool scaleDependent = false;
    bool blockCulling = false; // skip far objects by their block codes
    int pointSize = 2;
    double lineWidthFactor = 1;
    std::string textFont = "Arial";
    QColor selectionColour = Qt::red;
    QColor rubberColour = Qt::red; // selected texts and the drawing in progress
    // The drawing in progress stays (the mouse is drawing or measuring); any other mode
    // discards it.
    bool drawingKept = false;
    // Symbols: the symbol file and the stroke font (each used only while its setting is
    // on), the bitmap symbols of the symbol picture list, the font of font number 0.
    SymbolVertices* symbols = nullptr;
    bool useSymbolFile = false;
    StrokeFontVertices* strokeFont = nullptr;
    bool useStrokeFont = false;
    SymbolPictures* symbolPictures = nullptr;
    std::string symbolFont = "Arial";
    // Point labels: the point-label font with its colour and rotation (180 upright), the
    // label background, the decimals of height labels.
    QFont labelFont = QFont("Arial", 8);
    QColor labelColour = Qt::black;
    double labelRotation = 180;
    bool labelBackgroundTransparent = true;
    QColor labelBackground = Qt::white;
    int labelHeightDecimals = 2;
    // A right click during the redraw sets it: the walks of the points, the texts and
    // the selected points stop, the remaining layers are still drawn, and the request is
    // cleared as the redraw ends.
    std::atomic<bool>* abortRequest = nullptr;
    // Called now and then while the walks run (every pollInterval looks at the request),
    // so that the window can take the right click that sets the request.
    std::function<void()> pollInput;
    static constexpr int pollInterval = 2048;
    // The coordinate net.
    bool gridShown = false;
    bool gridAsLines = true;
    bool gridNumbers = false;
    double gridSpacing = 100;
    int gridColourIndex = 8;
    // indexToDrawColor of the colour tables when empty.
    std::function<QColor(int)> colourOfIndex;
    // "Vis data kodeprioriteret": one pass a priority, 0 up to the largest (at most 1000).
    bool priorityDisplay = false;
    // The drawing priority of a code-table entry (by codeTableIdx); without it the
    // entry's own priority.
    std::function<int(int)> priorityOfCode;
    // Point labels: "L" (running numbers) also draws the direction arrows.
    std::string labelKind = "I";
    bool labelsOnSelectedOnly = false;
    // The plot or print frame placed on the map: four world corners.
    bool plotFrameSet = false;
    std::array<WorldPoint, 4> plotFrame{};
    // The north arrow, legend mark and scale bar placed with the frame, unless hidden.
    PlotFrame furniture;
    bool hideFurniture = false;
    std::string axisOrder; // empty: the model's
    bool highDpi = false;  // fat fine dots of the net
};

// Where a redraw draws (its update type) and what the print and picture jobs set.
struct RedrawResult;

// The picture of a complete screen redraw as it was below the texts, with the redraw's
// result: a change of the selection alone leaves it as it is (nothing below the texts
// depends on the selection unless unselected objects are dimmed), so such a change
// redraws only the layers above it (redrawAboveLowerLayers).
struct LowerLayers {
    QImage image;
    double viewHeightM = 0, viewWidthM = 0, pixelsPerMetre = 0, currentScale = 0;
    std::string scaleText;
    long drawnPoints = 0;
};

struct RedrawOutput {
    int updateType = 0;                     // 0 screen, 1 printer, 2 picture, 3 screen not shown
    LowerLayers* keepLowerLayers = nullptr; // screen (0): receives the layers below the texts
    int originX = 0, originY = 0;           // the printer's page offset
    int lineWidthScale = 1;
    bool plotFramePass = false;                // printer: only the objects flagged plotramme
    double pixelsPerCmX = 0, pixelsPerCmY = 0; // printer resolution (0 keeps the view's)
    double pixelsPerInch = 0; // printer: the point-label font's size in points becomes pixels
};

struct RedrawResult {
    double viewHeightM = 0, viewWidthM = 0, pixelsPerMetre = 0, currentScale = 0;
    std::string scaleText; // status panel 1: "1:<scale> (<w>x<h>m)"
    long drawnPoints = 0;
};

struct MiniViews;

// Draws the model into `image` (its size is the canvas), squaring the current view.
// With `miniViews` the finished map also becomes the mini view of the current view
// (views 1 to 4).
RedrawResult plotpunkter(Model& model, QImage& image, const RedrawSettings& settings,
                         MiniViews* miniViews = nullptr);
// The same for the printer canvas (type 1: the view as set, no squaring, no culling,
// origin at the page offset) and the not-shown screen map (type 3).
RedrawResult plotpunkter(Model& model, QImage& image, const RedrawSettings& settings,
                         const RedrawOutput& output, MiniViews* miniViews = nullptr);

// The screen map again from `lower` (kept by the last complete redraw of the same view,
// settings and drawing): the texts with their selection marks, the selection marks, the
// plot frame with its furniture and the net drawn over a copy of it. The same picture a
// complete redraw gives when only the selection has changed since, in the time of the
// upper layers. Not for dimmed unselected objects, whose look follows the selection.
RedrawResult redrawAboveLowerLayers(Model& model, QImage& image, const RedrawSettings& settings,
                                    const LowerLayers& lower, MiniViews* miniViews = nullptr);

// The coordinate net of the view on the image (nothing under 10 pixels a spacing).
void koordkryds(const Model& model, QImage& image, const RedrawSettings& settings,
                double pixelsPerMetre);

// "Print til Billede": the plot frame's area drawn into a picture of the given size
// (view 5, the current view's rotation) and saved where the user chooses, with a world
// file unless the picture is turned. The saved file, nothing when cancelled or refused.
struct PictureExport {
    int width = 0, height = 0;
    double rotation = 0; // degrees
    int lineWidthScale = 1;
};
std::optional<std::string> plotToPicture(Model& model, const RedrawSettings& settings,
                                         const PictureExport& job);

} // namespace zov::kuz::render
