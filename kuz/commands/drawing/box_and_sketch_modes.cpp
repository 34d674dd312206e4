// The box modes of the drawing (state 1 but the zoom window: box object, grid file, 3D
// terrain, corner read-out, triangles), "&Nyt punkt", "B&oks" and the sketch mode 934.

#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/drawing/drawing_internal.h"

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/terrain_grid.h"
#include "base/core/text.h"
#include "kuz/commands/entry/snap_entry.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/construct/measuring.h"
#include "kuz/construct/terrain_grid_export.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/snapping.h"
#include "kuz/model/terrain.h"
#include "kuz/selection/selection_transforms.h"
#include "kuz/terrain/grid_adapter.h"
#include "kuz/window/editor.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace zov::kuz::window {

using namespace platform::literals;

// ---- the box modes (state 1) but the zoom window ----

namespace {

// A corner click: snapped to a point (its height taken) and the pointer moved there.
WorldPoint snappedCorner(KuzEditor& e, PixelPoint& pixel, bool heightToNewPoint) {
    const WorldPoint w = e.pixelToWorld(pixel);
    double x = w.x, y = w.y, z = e.model.newZp;
    e.snap.options.heightSnap = e.heightSnap;
    const SnapResult r = snapToPointOrLine(e.model, e.snap, e.snapDialogs(), pixel, x, y, z);
    if (r.snapped) {
        if (heightToNewPoint)
            e.model.newZp = z;
        pixel = e.model.view.worldToScreen(x, y);
        e.host().movePointer(pixel);
    }
    return {x, y};
}

void prepareBoxPoints(KuzEditor& e) {
    Model& m = e.model;
    m.newPointCode = composed(e, '1');
    m.dataChanged = true;
    m.newPointOrigin = defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText);
    m.newZp = base::editorSettings().activeHeight;
}

struct BoxCorners {
    WorldPoint p1;
};

void boxObject(KuzEditor& e, WorldPoint p1, WorldPoint p2) {
    Model& m = e.model;
    prepareBoxPoints(e);
    std::string number = numberAfter(m, m.pointTail);
    const WorldPoint corners[5] = {p1, {p2.x, p1.y}, p2, {p1.x, p2.y}, p1};
    const std::string side = composed(e, '1'), closing = composed(e, '8');
    const double z = m.newZp;
    for (int i = 0; i < 5; ++i) {
        prepareVertex(e, number, i == 4 ? closing : side, corners[i].x, corners[i].y, z);
        punkttype* after = m.pointTail;
        m.insertPoint(after);
        number = nextPointNumber(m, number);
    }
    m.pointsEdited();
    e.plotpunkter();
    e.rubberBand = false;
}

void showCorners(WorldPoint a, WorldPoint b) {
    auto fmt = [](double v) { return base::trimBlanks(base::formatCoordinate(v)); };
    auto geo = [](double v) { return base::trimBlanks(base::formatGeographicCoordinate(v)); };
    std::string text;
    if (std::abs(a.x) >= 180) {
        text = fmt(-a.x) + "," + fmt(a.y) + "," + fmt(-b.x) + "," + fmt(b.y) + "\n\r" + fmt(a.y) +
               "," + fmt(-a.x) + "," + fmt(b.y) + "," + fmt(-b.x);
    } else {
        text = geo(std::min(a.x, b.x)) + "," + geo(std::min(a.y, b.y)) + "," +
               geo(std::max(a.x, b.x)) + "," + geo(std::max(a.y, b.y));
    }
    platform::ui().showInfo(text);
}

// "Dan 3D Terr&æn" (1/8): the grid and the coloured picture of the box, as the window
// "3D Terræn" chooses them. Files named without a folder go into the project folder.
void terrainOfBox(KuzEditor& e, WorldPoint p1, WorldPoint p2) {
    construct::GeometryWork work(e.model, &e.results);
    work.activeHeight = base::editorSettings().activeHeight;
    work.pickedPoint1 = {p1.x, p1.y, undefinedReal};
    work.pickedPoint2 = {p2.x, p2.y};
    const std::optional<construct::Terrain3DOptions> start = construct::terrain3DDefaults(work);
    auto* port = e.ports.find<DrawingPort>();
    if (!start || !port)
        return;
    std::optional<construct::Terrain3DOptions> chosen = port->terrain3DOptions(*start, p1, p2);
    if (!chosen)
        return;
    // The dialog's names are names on disk; a relative one lies in the project folder.
    const std::filesystem::path project(base::settings().projectFolder.native());
    for (std::string* file : {&chosen->gridFile, &chosen->bitmapFile}) {
        const std::filesystem::path path(*file);
        if (path.is_relative() && !project.empty())
            *file = (project / path).string();
    }
    construct::make3DTerrainWith(work, *chosen);
}

} // namespace

// "Vis &Koordinater": the corners of each box the user marks, in the information window.
void showCoordinatesCommand(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    e.functionName = "Vis koordinater";
    e.wr_status(e.functionName);
    e.host().setMapCursor(MapCursor::XHair1);
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(e.mapMenu);
    e.setState(mode::windowCoordinates);
    e.clickStep = 1;
    e.wr_prompt(" Udpeg 1. punkt ...");
}

void boxDown(KuzEditor& e, const MapMouse& mouse) {
    if (mouse.button == MouseButton::Right) {
        e.drawingActive = false;
        e.plotpunkter();
        e.InfoState();
        return;
    }
    DrawingSession& s = session(e);
    if (e.clickStep == 1) {
        PixelPoint pixel = mouse.pixel;
        if (e.inMode(mode::boxObject))
            prepareBoxPoints(e);
        e.pickPoint1 = {};
        const WorldPoint p1 = snappedCorner(e, pixel, e.inMode(mode::boxObject));
        e.pickPoint1 = {p1.x, p1.y, e.model.newZp};
        e.firstCornerPx = pixel;
        e.clickStep = 2;
        s.origin = pixel;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    if (e.clickStep != 2)
        return;
    e.secondCornerPx = mouse.pixel;
    if (e.secondCornerPx.x != e.firstCornerPx.x && e.secondCornerPx.y != e.firstCornerPx.y) {
        const WorldPoint p2 = snappedCorner(e, e.secondCornerPx, false);
        const WorldPoint p1{e.pickPoint1.x, e.pickPoint1.y};
        switch (e.substate) {
        case mode::boxObject.substate:
            boxObject(e, p1, p2);
            e.drawingActive = false; // the box is whole
            break;
        case mode::windowCoordinates.substate:
            showCorners(p1, p2);
            break;
        case mode::gridFileArea.substate: {
            // The grid file of the box.
            e.InfoState();
            construct::GeometryWork work(e.model, &e.results);
            work.activeHeight = base::editorSettings().activeHeight;
            work.pickedPoint1 = {p1.x, p1.y, undefinedReal};
            work.pickedPoint2 = {p2.x, p2.y};
            makeIdwGrid(work);
            break;
        }
        case mode::terrain3DArea.substate:
            e.InfoState();
            terrainOfBox(e, p1, p2);
            break;
        case mode::terrainTriangles.substate:
            if (const auto* grid = dynamic_cast<const TerrainGridAdapter*>(e.model.terrainGrid);
                grid && e.model.terrainGridActive)
                trianglesFromGrid(e.model, grid->grid(), p1, p2);
            break;
        default:
            break;
        }
    }
    e.clickStep = 1;
    e.wr_prompt("Udpeg 1. punkt ...");
}

// "&Nyt punkt" of "&Rediger": a vertex into a line; the pick (503) chooses the line and
// hands over to the drawing mode, which returns to the pick after each vertex.
void newVertexCommand(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    DrawingSession& s = session(e);
    if (!s.activeCodeBeforeInsert)
        s.activeCodeBeforeInsert = e.model.activeCode;
    e.functionName = "Nyt punkt på linie"_cp;
    e.wr_status(e.functionName);
    e.host().setMapCursor(MapCursor::XHair1);
    e.mapMenu = MapMenu::Drawing;
    e.host().setMapMenu(e.mapMenu);
    awaitInsertionLine(e);
}

void Boks1Click(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    e.functionName = "Boks";
    e.wr_status(e.functionName);
    warnIfCodeHidden(e.model, e.model.activeCode);
    e.results.writeResultHeader(e.functionName);
    e.host().setMapCursor(MapCursor::DrawRect);
    e.mapMenu = MapMenu::Drawing;
    e.host().setMapMenu(e.mapMenu);
    e.setState(mode::boxObject);
    e.clickStep = 1;
    e.wr_prompt(" Udpeg 1. hjørne"_cp);
    e.drawingActive = true;
}

void sketchDown(KuzEditor& e, const MapMouse& mouse) {
    DrawingSession& s = session(e);
    if (mouse.button != MouseButton::Left)
        return;
    s.sprayHeld = true;
    if (auto* port = e.ports.find<DrawingPort>())
        port->spray(mouse.pixel, s.brushSize, s.brushColour);
}
void sketchMove(KuzEditor& e, const MapMouse& mouse) {
    DrawingSession& s = session(e);
    if (!s.sprayHeld)
        return;
    if (auto* port = e.ports.find<DrawingPort>())
        port->spray(mouse.pixel, s.brushSize, s.brushColour);
}
void sketchUp(KuzEditor& e, const MapMouse&) {
    session(e).sprayHeld = false;
}

} // namespace zov::kuz::window
