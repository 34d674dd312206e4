#include "kuz/commands/navigation/navigation_commands.h"

#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "kuz/commands/maps/web_palette_commands.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/snapping.h"
#include "kuz/model/view_extents.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

bool geoSystem() {
    std::string name = base::settings().coordinateSystemName;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name == "GEO";
}

bool beyond(const view_type& v, double limit) {
    return v.xmax > limit || v.ymax > limit || v.xmin < -limit || v.ymin < -limit;
}

} // namespace

view_type zoomWindowBox(WorldPoint a, WorldPoint b, int width, int height) {
    const double w = std::abs(a.x - b.x);
    const double h = std::abs(a.y - b.y);
    const double cx = std::min(a.x, b.x) + w / 2;
    const double cy = std::min(a.y, b.y) + h / 2;
    const double W = std::max(width, 1), H = std::max(height, 1);
    view_type v;
    if (W > H) {
        const double s = h;
        v.xmax = cx + s * W / (2 * H);
        v.xmin = v.xmax - s;
        v.ymin = cy - s / 2;
        v.ymax = cy + s / 2;
    } else {
        const double s = w;
        v.xmin = cx - s / 2;
        v.xmax = cx + s / 2;
        v.ymax = cy + s * H / (2 * W);
        v.ymin = v.ymax - s;
    }
    return v;
}

void zoomWindow(KuzEditor& editor, PixelPoint first, PixelPoint second) {
    ViewState& view = editor.model.view;
    const WorldPoint a = view.screenToWorld(first.x, first.y);
    const WorldPoint b = view.screenToWorld(second.x, second.y);
    if (!geoSystem() && std::abs(a.y - b.y) < 0.1) {
        platform::ui().showError("Udsnit kan ikke blive mindre!");
    } else {
        view.rememberView();
        const double rotation = view.current().rot;
        view.current() = zoomWindowBox(a, b, editor.host().mapWidth(), editor.host().mapHeight());
        view.current().rot = rotation;
    }
    if (view.gridSnap == "J" && view.current().xmax - view.current().xmin < 0.1 * view.gridSpacing)
        view.updateNetMenu();
    editor.plotpunkter();
}

void zoomAboutPixel(KuzEditor& editor, PixelPoint pixel, double halfSideFactor) {
    ViewState& view = editor.model.view;
    view.rememberView();
    view_type& v = view.current();
    if (beyond(v, 1e8))
        return;
    const WorldPoint c = view.screenToWorldSnapped(pixel.x, pixel.y);
    const double half = halfSideFactor * (v.xmax - v.xmin);
    v.xmin = c.x - half;
    v.xmax = c.x + half;
    v.ymin = c.y - half;
    v.ymax = c.y + half;
    editor.plotpunkter();
}

void centreWindowOn(KuzEditor& editor, const CentreEntry& entry) {
    // A dash (an undefined value) in a field gives no centre.
    if (!(entry.size > 0) || entry.first == undefinedReal || entry.second == undefinedReal)
        return;
    ViewState& view = editor.model.view;
    double x = 0, y = 0;
    catalogueToModel(editor.model.settings.axisOrder, entry.first, entry.second, x, y);
    const double half = entry.size / 2;
    view.rememberView();
    const double rotation = view.current().rot;
    view.current() = zoomWindowBox({x - half, y - half}, {x + half, y + half},
                                   editor.host().mapWidth(), editor.host().mapHeight());
    view.current().rot = rotation;
    editor.plotpunkter();
}

void zoomInOut(KuzEditor& editor, double factor) {
    ViewState& view = editor.model.view;
    view_type& v = view.current();
    const double w = v.xmax - v.xmin, h = v.ymax - v.ymin;
    if (!geoSystem() && h < 0.1 && factor < 0.5) {
        platform::ui().showError("Der kan ikke zoomes mere ind !");
        return;
    }
    view.rememberView();
    const double cx = (v.xmin + v.xmax) / 2, cy = (v.ymin + v.ymax) / 2;
    view_type next = v;
    next.xmin = cx - factor * w;
    next.xmax = cx + factor * w;
    next.ymin = cy - factor * h;
    next.ymax = cy + factor * h;
    if (beyond(next, 1e7))
        return;
    v = next;
    editor.plotpunkter();
}

void KuzEditor::wheel(bool down) {
    if (redrawRunning)
        return;
    zoomInOut(*this, down ? 0.6 : 0.4);
}

namespace {

// The box modes' first click: the first corner, or back to Info on a right click.
void zoomWindowDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    if (e.clickStep == 1) {
        e.firstCornerPx = m.pixel;
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
    } else if (e.clickStep == 2) {
        // A second click completes the box as a drag's release does.
        e.secondCornerPx = m.pixel;
        e.clickStep = 1;
        if (e.secondCornerPx.x != e.firstCornerPx.x && e.secondCornerPx.y != e.firstCornerPx.y)
            zoomWindow(e, e.firstCornerPx, e.secondCornerPx);
        e.wr_prompt(" Udpeg 1. punkt ...");
    }
}

void zoomWindowUp(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep != 2 || m.button != MouseButton::Left)
        return;
    e.secondCornerPx = m.pixel;
    e.clickStep = 1;
    if (std::abs(e.secondCornerPx.x - e.firstCornerPx.x) <= 10 ||
        std::abs(e.secondCornerPx.y - e.firstCornerPx.y) <= 10)
        zoomAboutPixel(e, e.secondCornerPx, 0.25);
    else
        zoomWindow(e, e.firstCornerPx, e.secondCornerPx);
    e.wr_prompt(" Udpeg 1. punkt ...");
}

void panDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    e.firstCornerPx = m.pixel;
    e.clickStep = 2;
}

void panUp(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep != 2)
        return;
    e.secondCornerPx = m.pixel;
    e.clickStep = 1;
    if (e.secondCornerPx.x == e.firstCornerPx.x && e.secondCornerPx.y == e.firstCornerPx.y)
        return;
    const WorldPoint a = e.pixelToWorld(e.firstCornerPx);
    const WorldPoint b = e.pixelToWorld(e.secondCornerPx);
    view_type& v = e.model.view.current();
    v.xmin += a.x - b.x;
    v.xmax += a.x - b.x;
    v.ymin += a.y - b.y;
    v.ymax += a.y - b.y;
    e.plotpunkter();
}

void zoomOutDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    zoomAboutPixel(e, m.pixel, 1.0);
}

// A mode-setting tool: the guard, the pair, the name, the first prompt and cursor.
void enterTool(KuzEditor& e, ModePair pair, std::string_view name, std::string_view prompt,
               MapCursor cursor, ModeButton button) {
    if (e.checkDrawing())
        return;
    e.setState(pair);
    e.clickStep = 1;
    e.functionName = name;
    e.wr_status(e.functionName);
    e.wr_prompt(prompt);
    e.host().setMapCursor(cursor);
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(e.mapMenu);
    e.host().setModeButton(button);
}

// "Vindue Center - Indtast": the dialog opens on the point under the cursor.
void centreByEntry(KuzEditor& e) {
    CentreEntryPort* port = e.ports.find<CentreEntryPort>();
    if (!port)
        return;
    const WorldPoint at = e.model.view.screenToWorldSnapped(e.mousePixel.x, e.mousePixel.y);
    CentreEntry start;
    modelToCatalogue(e.model.settings.axisOrder, at.x, at.y, start.first, start.second);
    start.size = e.model.view.current().xmax - e.model.view.current().xmin;
    if (const auto answer = port->askCentre(start))
        centreWindowOn(e, *answer);
}

void showSelected(KuzEditor& e, int index) {
    if (centreOnSelected(e.model, index))
        e.plotpunkter();
}

} // namespace

void registerNavigationModes(ModeTable& modes) {
    modes.add(
        {mode::zoomWindow, "zoom window", MapCursor::ZoomIn, zoomWindowDown, zoomWindowUp, {}, {}});
    modes.add({mode::pan, "pan", MapCursor::Recentre, panDown, panUp, {}, {}});
    modes.add(
        {mode::zoomOutByClick, "zoom out by click", MapCursor::ZoomOut, zoomOutDown, {}, {}, {}});
}

namespace {

void Zoomind1Click(KuzEditor& e) {
    enterTool(e, mode::zoomWindow, "Zoom ind", " Udpeg 1. punkt ...", MapCursor::ZoomIn,
              ModeButton::ZoomIn);
}

void Zoomud1Click(KuzEditor& e) {
    enterTool(e, mode::zoomOutByClick, "Zoom ud", "", MapCursor::ZoomOut, ModeButton::ZoomOut);
}

void Panorer1Click(KuzEditor& e) {
    e.model.view.rememberView();
    enterTool(e, mode::pan, "Panorer", std::string(" Udpeg punkt og træk ..."_cp),
              MapCursor::Recentre, ModeButton::Pan);
}

void Opdater1Click(KuzEditor& e) {
    askWebRefresh(e);
    e.plotpunkter();
}

// "Tilpas": the data in the middle of the map with a margin on every side, however the
// map's width and height compare. The view's box is square and spans the map's shorter
// side; the longer side shows more of the map beyond it.
void fitToMap(KuzEditor& e, bool onlySelected) {
    zoomToExtents(e.model, onlySelected);
    const int width = e.host().mapWidth(), height = e.host().mapHeight();
    const DataExtents& d = e.model.dataExtents;
    if (width <= 0 || height <= 0 || !d.hasPlane())
        return;
    constexpr double margin = 0.05; // of the map's width and height, each side
    const double w = std::max(d.xmax - d.xmin, 1e-4), h = std::max(d.ymax - d.ymin, 1e-4);
    const bool point = w <= 1e-4 && h <= 1e-4;
    const double perPixel =
        point ? 10.0 / std::min(width, height)
              : std::max(w / (width * (1 - 2 * margin)), h / (height * (1 - 2 * margin)));
    const double side = perPixel * std::min(width, height);
    view_type& v = e.model.view.current();
    v.xmax = (d.xmin + d.xmax) / 2 + perPixel * width / 2;
    v.xmin = v.xmax - side;
    v.ymax = (d.ymin + d.ymax) / 2 + perPixel * height / 2;
    v.ymin = v.ymax - side;
    e.model.view.initTrans();
}

void Tilpas1Click(KuzEditor& e) {
    fitToMap(e, false);
    e.plotpunkter();
}

void Tilpasvalgte1Click(KuzEditor& e) {
    fitToMap(e, true);
    e.plotpunkter();
}

void ForrigeVindueClick(KuzEditor& e) {
    view_type& v = e.model.view.current();
    e.nextView = v;
    const view_type& previous = e.model.view.prevView;
    v.xmin = previous.xmin;
    v.ymin = previous.ymin;
    v.xmax = previous.xmax;
    v.ymax = previous.ymax;
    e.plotpunkter();
}

void NaesteVindueClick(KuzEditor& e) {
    view_type& v = e.model.view.current();
    e.model.view.prevView = v;
    v.xmin = e.nextView.xmin;
    v.ymin = e.nextView.ymin;
    v.xmax = e.nextView.xmax;
    v.ymax = e.nextView.ymax;
    e.plotpunkter();
}

void Zoomskala1Click(KuzEditor& e) {
    const auto answer =
        platform::ui().promptInteger("Zoom skala", std::string("Indtast målestok"_cp),
                                     static_cast<int>(std::lround(e.model.currentScale)));
    if (!answer || *answer <= 0)
        return;
    ViewState& view = e.model.view;
    e.model.currentScale = *answer;
    const double pixelsPerMetre = view.pixelsPerCmY * 100 / *answer;
    const double half = e.host().mapHeight() / pixelsPerMetre / 2;
    view_type& v = view.current();
    const double cx = (v.xmin + v.xmax) / 2, cy = (v.ymin + v.ymax) / 2;
    view.rememberView();
    v.xmin = cx - half;
    v.xmax = cx + half;
    v.ymin = cy - half;
    v.ymax = cy + half;
    e.plotpunkter();
}

void Rotationudsnit1Click(KuzEditor& e) {
    e.wr_status(std::string("Rotér udsnit"_cp));
    ViewState& view = e.model.view;
    view_type& v = view.current();
    const auto answer =
        platform::ui().promptReal(std::string("Rotér udsnit"_cp), " Vinkel: ", v.rot);
    if (!answer)
        return;
    v.rot = *answer;
    if (std::abs(v.rot) > 1e-6) {
        // The corners turn about the centre of the last transform.
        const double a = base::angleToRadians(v.rot);
        const double co = std::cos(a), si = std::sin(a);
        const double cx = view.viewCentreX, cy = view.viewCentreY;
        const auto turn = [&](double x, double y) {
            return WorldPoint{cx + (x - cx) * co + (y - cy) * si,
                              cy - (x - cx) * si + (y - cy) * co};
        };
        const WorldPoint p = turn(v.xmin, v.ymin), q = turn(v.xmax, v.ymax);
        v.xmin = std::min(p.x, q.x);
        v.xmax = std::max(p.x, q.x);
        v.ymin = std::min(p.y, q.y);
        v.ymax = std::max(p.y, q.y);
    }
    e.plotpunkter();
}

void VindueStoerrelse1Click(KuzEditor& e) {
    const auto width = platform::ui().promptInteger(std::string("Vindue Størrelse"_cp),
                                                    "Indtast bredde i pixels", e.host().mapWidth());
    if (!width)
        return;
    const auto height = platform::ui().promptInteger(std::string("Vindue Størrelse"_cp),
                                                     std::string("Indtast højde i pixels"_cp),
                                                     e.host().mapHeight());
    if (!height)
        return;
    e.host().resizeMap(*width, *height);
}

void Forste1Click(KuzEditor& e) {
    e.selectionIndex = 1;
    showSelected(e, 1);
}

void Naeste1Click(KuzEditor& e) {
    if (e.selectionIndex + 1 > e.model.selectedCount) {
        e.selectionIndex = std::max(e.model.selectedCount, 1);
        platform::ui().showError("Sidst valgte punkt !");
    } else {
        ++e.selectionIndex;
    }
    showSelected(e, e.selectionIndex);
}

void Forrige1Click(KuzEditor& e) {
    if (e.selectionIndex <= 1) {
        e.selectionIndex = 1;
        platform::ui().showError(std::string("Først valgte punkt !"_cp));
    } else {
        --e.selectionIndex;
    }
    showSelected(e, e.selectionIndex);
}

} // namespace

void registerNavigationCommands(CommandTable& c) {
    const std::string zoom = "&Zoom";
    c.add({"Zoomind1Click", zoom, "Zoom &ind", "F6", Zoomind1Click, {}});
    c.add({"Vindue1Click",
           zoom,
           "&Vindue",
           "",
           [](KuzEditor& e) { e.runCommand("Zoomind1Click"); },
           {}});
    c.add({"Zoomud1Click", zoom, "Zoom &ud", "", Zoomud1Click, {}});
    c.add({"Panorer1Click", zoom, std::string("Panorér"_cp), "", Panorer1Click, {}});
    c.add({"Opdater1Click", zoom, std::string("&Opdatér"_cp), "", Opdater1Click, {}});
    c.add({"Tilpas1Click", zoom, "&Tilpas", "", Tilpas1Click, {}});
    c.add({"Tilpasvalgte1Click", zoom, "Tilpas v&algte", "", Tilpasvalgte1Click, {}});
    c.add({"ForrigeVindueClick", zoom, "Forrige vindue", "", ForrigeVindueClick, {}});
    c.add({"NaesteVindueClick", zoom, std::string("Næste Vindue"_cp), "", NaesteVindueClick, {}});
    for (int i = 1; i <= 4; ++i) {
        c.add({"Udsnit" + std::to_string(i) + "Click", zoom + "/&Udsnit", "&" + std::to_string(i),
               "",
               [i](KuzEditor& e) {
                   e.model.view.curView = i;
                   e.plotpunkter();
               },
               [i](const KuzEditor& e) { return e.model.view.curView == i; }});
    }
    c.add({"PopupZoomIndClick",
           "",
           "Zoom ind",
           "",
           [](KuzEditor& e) { zoomAboutPixel(e, e.mousePixel, 0.25); },
           {}});
    c.add({"PopupZoomUdClick",
           "",
           "Zoom ud",
           "",
           [](KuzEditor& e) { zoomAboutPixel(e, e.mousePixel, 1.0); },
           {}});
    c.add({"PopupVindueCenterClick",
           "",
           "Vindue Center",
           "",
           [](KuzEditor& e) { zoomAboutPixel(e, e.mousePixel, 0.5); },
           {}});
    c.add({"PopupVindueCenterIndtastClick", "", "Vindue Center - Indtast", "", centreByEntry, {}});
    c.add({"VindueCenter1Click", zoom, "Vindue &Center", "", centreByEntry, {}});
    c.add({"PgDownZoom",
           "",
           "",
           "PgDown",
           [](KuzEditor& e) { zoomAboutPixel(e, e.mousePixel, 0.25); },
           {}});
    c.add({"PgUpZoom",
           "",
           "",
           "PgUp",
           [](KuzEditor& e) { zoomAboutPixel(e, e.mousePixel, 1.0); },
           {}});

    c.add({"Zoomskala1Click", zoom, "Zoom &skala", "", Zoomskala1Click, {}});
    c.add({"Rotationudsnit1Click", zoom, "&Rotation (udsnit)", "", Rotationudsnit1Click, {}});
    c.add({"VindueStoerrelse1Click",
           zoom,
           std::string("Vindue &Størrelse"_cp),
           "",
           VindueStoerrelse1Click,
           {}});

    const std::string step = std::string("&Zoom/&Panorér valgte"_cp);
    c.add({"Forste1Click", step, std::string("&Første"_cp), "", Forste1Click, {}});
    c.add({"Naeste1Click", step, std::string("&Næste"_cp), "", Naeste1Click, {}});
    c.add({"Forrige1Click", step, "F&orrige", "", Forrige1Click, {}});
    c.add({"Sidste1Click",
           step,
           "&Sidste",
           "",
           [](KuzEditor& e) { showSelected(e, e.model.selectedCount); },
           {}});
}

} // namespace zov::kuz::window
