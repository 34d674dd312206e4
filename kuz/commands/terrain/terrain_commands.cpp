#include "kuz/commands/terrain/terrain_commands.h"

#include "base/core/editor_parameters.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "kuz/commands/construction/construction_commands.h"
#include "kuz/commands/entry/snap_entry.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/terrain/terrain_modes.h"
#include "kuz/construct/geometry_work.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/snapping.h"
#include "kuz/selection/net_volume.h"
#include "kuz/terrain/convex_hull.h"
#include "kuz/terrain/ear_clipping.h"
#include "kuz/terrain/terrain_menu.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <string>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

TerrainPort* terrainPortOf(KuzEditor& e) {
    return e.ports.find<TerrainPort>();
}

// The grids, dtm.par and the viewer's files are looked for in the project folder.
const platform::SystemPath& terrainFolder() {
    return base::settings().projectFolder;
}

MapWindowPlace windowPlace(const KuzEditor& e) {
    const view_type& v = e.model.view.current();
    return {(v.xmin + v.xmax) / 2, (v.ymin + v.ymax) / 2, v.xmax - v.xmin, v.ymax - v.ymin};
}

// The handlers that ask before they drop a drawing in progress.
bool terrainGuarded(std::string_view handler) {
    for (std::string_view h : {"Skrtrekanter1Click", "Triangulr1Click", "Omdrejningsobjekt1Click",
                               "N3D2Click", "Rotr3D1Click", "Stroke1Click", "Vis3Click"})
        if (h == handler)
            return true;
    return false;
}

// The handlers that take the map's pop-up menu away, and those that give it the drawing
// menu once their mode is set.
bool withoutPopup(std::string_view handler) {
    for (std::string_view h :
         {"Gem3kanter1Click", "Skrtrekanter1Click", "Triangulr1Click", "Kasse1Click",
          "Pyramide1Click", "Kugle1Click", "Spiral1Click", "Omdrejningsobjekt1Click", "N3D2Click",
          "Rotr3D1Click", "Stroke1Click", "Vis3Click"})
        if (h == handler)
            return true;
    return false;
}

// The mode, prompt and result header of a handler that prepares a mouse mode.
void enterMenuMode(KuzEditor& e, const MenuMode& m) {
    e.functionName = std::string(m.functionName);
    e.wr_status(e.functionName);
    if (m.writeHeader)
        e.results.writeResultHeader(e.functionName);
    const bool box = m.mode.state == mode::boxes.state;
    if (box)
        e.host().setMapCursor(MapCursor::Wind);
    const bool placed = m.mode == mode::box || m.mode == mode::pyramid || m.mode == mode::sphere ||
                        m.mode == mode::spiral;
    const bool noPopup = withoutPopup(m.handler) && !placed;
    const bool drawPopup = (box && !noPopup) || m.mode.state == mode::twelvePicks.state || placed;
    if (noPopup || drawPopup) {
        e.mapMenu = noPopup ? MapMenu::None : MapMenu::Drawing;
        e.host().setMapMenu(e.mapMenu);
    }
    e.setState(m.mode);
    if (m.stepOne)
        e.clickStep = 1;
    if (!m.prompt.empty())
        e.wr_prompt(m.prompt);
}

void terrainModeCommand(KuzEditor& e, std::string_view handler) {
    if (terrainGuarded(handler) && e.checkDrawing())
        return;
    const std::optional<MenuMode> m =
        handler == "Gem3kanter1Click" ? Gem3kanter1Click(e.model) : menuModeFor(e.model, handler);
    if (m)
        enterMenuMode(e, *m);
}

void redrawIfChanged(KuzEditor& e, bool changed) {
    if (changed) {
        e.model.dataChanged = true;
        if (e.model.pointCount > 5000)
            e.model.blocksStale = true;
    }
    e.plotpunkter();
}

void triangulateCommand(KuzEditor& e) {
    TerrainPort* port = terrainPortOf(e);
    const long made = Dantrekanter1Click(e.model, [port](const Model& model) {
        return port ? port->triangulation(model) : std::nullopt;
    });
    redrawIfChanged(e, made > 0);
}

void squareNetCommand(KuzEditor& e) {
    TerrainPort* port = terrainPortOf(e);
    const long made =
        Dannet2Click(e.model, [port](double zmin, double zmax, const std::string& code) {
            return port ? port->intervals(zmin, zmax, code) : std::nullopt;
        });
    redrawIfChanged(e, made > 0);
}

void contoursCommand(KuzEditor& e) {
    redrawIfChanged(e, Hjdekurver1Click(e.model));
}

// "Vis &3D Terræn": the dialog "KUZ 3D" with the proposed grid (without a window: the
// proposal alone), then the viewer with an argument list; the editor waits for it.
void terrainViewerCommand(KuzEditor& e) {
    const base::ProjectSettings& s = base::settings();
    const MapWindowPlace place = windowPlace(e);
    const LoadedTerrainGrid& loaded = loadedTerrainGrid();
    const std::string loadedName = loaded.grid && e.model.terrainGrid ? loaded.grid->fname : "";
    const std::optional<platform::SystemPath> proposed =
        proposedGridFile(loadedName, terrainFolder(), place.centreXp, place.centreYp);
    Kuz3dChoice choice;
    if (TerrainPort* port = terrainPortOf(e)) {
        const std::optional<Kuz3dChoice> answer =
            port->viewerOptions(proposed, e.model.selectedCount > 0);
        if (!answer)
            return;
        choice = *answer;
    } else if (proposed) {
        choice.gridFile = *proposed;
    }
    Vis3Dmodel1Click(e.model, s.programFolder, s.projectFolder, place, choice);
}

void modelViewerCommand(KuzEditor& e) {
    const base::ProjectSettings& s = base::settings();
    const MapWindowPlace place = windowPlace(e);
    Vis3D1Click(e.model, s.programFolder, s.projectFolder, place.centreXp, place.centreYp);
    e.plotpunkter();
}

void loadGridCommand(KuzEditor& e) {
    TerrainPort* port = terrainPortOf(e);
    const GreyPictureSink sink = port ? port->greyPicture() : GreyPictureSink{};
    const MapWindowPlace place = windowPlace(e);
    ArcInfogridfil2Click(e.model, terrainFolder(), place.centreXp, place.centreYp,
                         [&sink](Model& model, const std::string& file) {
                             getDTMFile(model, file, sink, "ArcInfogridfil2Click");
                         });
    if (e.model.terrainGridActive)
        mapsState(e).showPictures = true; // the grid is seen through its picture
    e.plotpunkter();
}

void closeGridCommand(KuzEditor& e) {
    LukAscgridfil1Click(e.model, [&e](int slot) {
        Picture_type& picture = e.model.pictures[std::size_t(slot)];
        picture = Picture_type{};
    });
    e.plotpunkter();
}

// The 3D solids that ask their values before the mode: each value goes to the state the
// clicks of the mode read; a refusal leaves the mode as it was unless said.
void solidCommand(KuzEditor& e, std::string_view handler) {
    if (terrainGuarded(handler) && e.checkDrawing())
        return;
    const std::optional<MenuMode> m = menuModeFor(e.model, handler);
    if (!m)
        return; // refused: nothing selected
    if (withoutPopup(handler)) {
        e.mapMenu = MapMenu::None;
        e.host().setMapMenu(e.mapMenu);
    }
    e.functionName = std::string(m->functionName);
    e.wr_status(e.functionName);
    platform::UiPort& ui = platform::ui();
    TerrainState& s = e.ports.state<TerrainState>();
    const bool placing = handler == "Kasse1Click" || handler == "Pyramide1Click" ||
                         handler == "Kugle1Click" || handler == "Spiral1Click";
    if (placing)
        warnIfCodeHidden(e.model, e.model.activeCode);
    if (handler == "Kasse1Click" || handler == "Pyramide1Click") {
        TerrainPort* port = terrainPortOf(e);
        const auto size =
            port ? port->solidSize(handler == "Kasse1Click" ? "Kasse" : "Pyramide", s.solidSize)
                 : std::nullopt;
        if (!size)
            return;
        s.solidSize = *size;
    } else if (handler == "Kugle1Click") {
        s.sphereRadius = ui.promptReal("ZOV", "Radius", 10).value_or(10);
    } else if (handler == "Spiral1Click") {
        s.spiralRadius = ui.promptReal("ZOV", "Radius", 10).value_or(10);
        s.spiralHeight = ui.promptReal("ZOV", "Højde"_cp, 10).value_or(10);
        s.spiralTurns = ui.promptInteger("ZOV", "Antal vindinger", 1).value_or(1);
        s.spiralConic = ui.accept("Konisk ?");
    } else if (handler == "Omdrejningsobjekt1Click") {
        TerrainPort* port = terrainPortOf(e);
        const auto turn = port ? port->revolution() : std::nullopt;
        if (!turn) {
            e.InfoState();
            return;
        }
        s.rotationAngle = base::angleToRadians((*turn)[0]);
        s.stepCount = (*turn)[1];
    } else if (handler == "Rotr3D1Click") {
        const std::optional<double> angle = ui.promptReal("ZOV", " Vinkel : ", 100);
        if (!angle)
            return;
        s.rotationAngle = base::angleToRadians(*angle);
    } else if (handler == "N3D2Click") {
        const std::optional<int> kind =
            ui.choose("Valg", {"Absolut", "Relativ", "Absolut (fra opr)", "Relativ (fra opr)"}, 0);
        if (kind)
            s.extrusionKind = *kind;
        s.extrusionAbsolute = !kind || s.extrusionKind == 0 || s.extrusionKind == 2;
        s.extrusionHeight = 10;
        if (s.extrusionKind == 0 || s.extrusionKind == 1) {
            const std::optional<double> height = ui.promptReal("ZOV", "Højde: "_cp, 10);
            if (!height)
                return;
            s.extrusionHeight = *height;
        }
        s.extrusionTops = ui.accept("Generér top på flade-objekter Ja/Nej ?"_cp);
    } else if (handler == "Stroke1Click") {
        s.strokeDistance = 1.0;
    }
    enterMenuMode(e, *m);
    if (handler == "Stroke1Click") {
        // The distance is typed in the number palette while the mode runs.
        e.ports.state<EntryState>().enteredNumber = s.strokeDistance;
        showNumberEntry(e, "Max Punkt-afstand");
    }
}

// "&Kvadratnet": the net size first ("Valg"); closing it returns to Info.
void squareGridCommand(KuzEditor& e) {
    std::vector<std::string> sizes;
    for (const SquareNetSize& size : squareNetSizes)
        sizes.emplace_back(size.name);
    const std::optional<MenuMode> m = menuModeFor(e.model, "Kvadratnet1Click");
    if (!m)
        return;
    e.functionName = std::string(m->functionName);
    e.wr_status(e.functionName);
    const std::optional<int> choice = platform::ui().choose("Valg", sizes, 0);
    if (!choice) {
        e.InfoState();
        return;
    }
    e.ports.state<TerrainState>().squareNetSize = *choice;
    enterMenuMode(e, *m);
}

// Mode 12/22: two corners, then the square net of the chosen size; Info.
void squareGridDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    TerrainState& s = e.ports.state<TerrainState>();
    const WorldPoint w = e.pixelToWorld(m.pixel);
    if (e.clickStep == 1) {
        s.firstX = w.x;
        s.firstY = w.y;
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    if (e.clickStep != 2)
        return;
    const long made =
        createSquareNet(e.model, s.squareNetSize, std::min(s.firstX, w.x), std::min(s.firstY, w.y),
                        std::max(s.firstX, w.x), std::max(s.firstY, w.y));
    e.InfoState();
    redrawIfChanged(e, made > 0);
}

// "Grid-fil (Pla&cering)": the extents of the chosen grids are drawn.
void gridPlacesCommand(KuzEditor& e) {
    TerrainPort* port = terrainPortOf(e);
    if (!port)
        return;
    const std::vector<std::string> files = port->gridFiles(terrainFolder());
    if (files.empty())
        return;
    redrawIfChanged(e, ArcInfogridfilPlacering1Click(e.model, files) > 0);
}

// "Pa&rametrisk objekt": the window, then each click places the object (mode 603/1).
void parametricCommand(KuzEditor& e) {
    TerrainPort* port = terrainPortOf(e);
    TerrainState& s = e.ports.state<TerrainState>();
    const auto object = port ? port->parametricObject(s.parametric) : std::nullopt;
    if (!object)
        return;
    s.parametric = *object;
    if (const std::optional<MenuMode> m = menuModeFor(e.model, "Parametriskobjekt1Click"))
        enterMenuMode(e, *m);
}

void parametricDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    WorldPoint w = e.pixelToWorld(m.pixel);
    double z = base::editorSettings().activeHeight;
    e.snap.options.heightSnap = e.heightSnap;
    snapToPointOrLine(e.model, e.snap, e.snapDialogs(), m.pixel, w.x, w.y, z);
    if (base::isUndefinedReal(z))
        z = 0;
    redrawIfChanged(
        e, CalculateExp(e.model, e.ports.state<TerrainState>().parametric, w.x, w.y, z) > 0);
}

// Mode 948: the picked object is shown in "Vis objekt".
void objectViewDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    const punkttype* hit =
        findPointAtPixel(e.model, e.model.view, e.snap.pickRadius, m.pixel, nullptr);
    const int object = hit ? construct::objectNumberOf(e.model, hit) : 0;
    if (object == 0) {
        platform::ui().showError("Objekt ikke fundet !");
        return;
    }
    e.model.pickedObjectNo = object;
    if (TerrainPort* port = terrainPortOf(e))
        port->showObjectView();
}

void hullCommand(KuzEditor& e) {
    redrawIfChanged(e, Omfangsobjekt(e.model) > 0);
}

void add(CommandTable& c, std::string id, std::string menu, std::string_view caption,
         CommandHandler run) {
    Command command;
    command.id = std::move(id);
    command.menu = std::move(menu);
    command.caption = std::string(caption);
    command.run = std::move(run);
    c.add(std::move(command));
}

CommandHandler modeOf(std::string_view handler) {
    return [handler](KuzEditor& e) { terrainModeCommand(e, handler); };
}

} // namespace

void registerTerrainModes(ModeTable& modes) {
    modes.add({mode::squareNet, "square net", MapCursor::XHair1, squareGridDown, {}, {}, {}});
    modes.add({mode::placeCalculatorObject,
               "place the parametric object",
               MapCursor::XHair1,
               parametricDown,
               {},
               {},
               {}});
    modes.add({mode::showObject, "show an object", MapCursor::XHair1, objectViewDown, {}, {}, {}});
}

void registerTerrainCommands(CommandTable& c) {
    const std::string dtm = "&Konstruktion/D&TM - Trekanter";
    const std::string grid = "&Konstruktion/DTM - &Grid";
    const std::string d3 = "&3D";
    add(c, "Dantrekanter1Click", dtm, "&Dan trekanter", triangulateCommand);
    add(c, "Dannet2Click", dtm, "Dan &net", squareNetCommand);
    add(c, "Hjdekurver1Click", dtm, "&Højdekurver"_cp, contoursCommand);
    // "Volumen&beregning" of this menu is the selection figures' command.
    add(c, "Dan3Dgridfil1Click", dtm, "Dan Asc &grid-fil", modeOf("Dan3Dgridfil1Click"));
    add(c, "Vis3Dmodel1Click", dtm, "Vis &3D Terræn"_cp, terrainViewerCommand);
    add(c, "ArcInfogridfil2Click", grid, "&Grid-fil", loadGridCommand);
    add(c, "ArcInfogridfilPlacering1Click", grid, "Grid-fil (Pla&cering)", gridPlacesCommand);
    add(c, "LukAscgridfil1Click", grid, "&Luk Grid-fil", closeGridCommand);
    add(c, "Gem3kanter1Click", grid, "&Trekanter", modeOf("Gem3kanter1Click"));
    add(c, "Dan3DBillede1Click", grid, "Dan 3D Terr&æn"_cp, modeOf("Dan3DBillede1Click"));
    add(c, "Dan3Dgridfil2Click", grid, "Dan Asc &grid-fil", modeOf("Dan3Dgridfil1Click"));
    add(c, "Vis3Dmodel2Click", grid, "Vis &3D Terræn"_cp, terrainViewerCommand);
    add(c, "Vis3Dmodel3Click", d3, "Vis &3D Terræn"_cp, terrainViewerCommand);
    add(c, "Skrtrekanter1Click", d3, "Flade/&trekanter (3D)", modeOf("Skrtrekanter1Click"));
    add(c, "Kasse3pkt1Click", d3, "K&asse (3 pkt)", modeOf("Kasse3pkt1Click"));
    add(c, "Pyramide3pkt1Click", d3, "P&yramide (3 pkt)", modeOf("Pyramide3pkt1Click"));
    add(c, "Kugle4pkt1Click", d3, "Ku&gle (4 pkt)", modeOf("Kugle4pkt1Click"));
    add(c, "Orto3D1Click", d3, "&Cylinder", modeOf("Orto3D1Click"));
    add(c, "Tilfldigepunkter1Click", d3, "&Tilfældige punkter"_cp,
        modeOf("Tilfldigepunkter1Click"));
    add(c, "Triangulr1Click", d3, "Tr&iangulér"_cp, modeOf("Triangulr1Click"));
    add(c, "Kvadratnet1Click", "&Konstruktion/&Koordinatkryds", "&Kvadratnet", squareGridCommand);
    const auto solid = [](std::string_view handler) -> CommandHandler {
        return [handler](KuzEditor& e) { solidCommand(e, handler); };
    };
    add(c, "Kasse1Click", d3, "&Kasse (b,l,h)", solid("Kasse1Click"));
    add(c, "Pyramide1Click", d3, "&Pyramide (b,l,h)", solid("Pyramide1Click"));
    add(c, "Kugle1Click", d3, "K&ugle (r)", solid("Kugle1Click"));
    add(c, "Spiral1Click", d3, "&Spiral", solid("Spiral1Click"));
    add(c, "Omdrejningsobjekt1Click", d3, "Omdrejnings-objekt", solid("Omdrejningsobjekt1Click"));
    add(c, "N3D2Click", d3, "3&D", solid("N3D2Click"));
    add(c, "Rotr3D1Click", d3, "Rotér &3D"_cp, solid("Rotr3D1Click"));
    add(c, "Stroke1Click", "&Rediger", "S&troke objekt", solid("Stroke1Click"));
    add(c, "Vis3Click", "&Rediger/Ob&jekt", "&Vis", solid("Vis3Click"));
    add(c, "Parametriskobjekt1Click", d3, "Pa&rametrisk objekt", parametricCommand);
    add(c, "Omfangsobjekt1Click", "V&algte", "&Omfangs-objekt", hullCommand);
    add(c, "Vis3D1Click", "V&algte", "&Vis 3D-model", modelViewerCommand);
}

} // namespace zov::kuz::window
