#include "kuz/commands/selection/selection_polygon_commands.h"

#include "base/core/editor_parameters.h"
#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/picks/map_picks.h"
#include "kuz/commands/selection/selection_commands.h"
#include "kuz/construct/field_values.h"
#include "kuz/construct/geometry_work.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/selection/project_on_line.h"
#include "kuz/window/command_table.h"
#include "kuz/window/editor.h"
#include "kuz/window/mode_table.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <filesystem>
#include <string>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

SelectionFamilyState& choice(KuzEditor& e) {
    return e.ports.state<SelectionFamilyState>();
}

// The choice "Valg" of the polygon commands. Both switches are on before it; "Overlap"
// clears the inside switch, "Indenfor" the overlap switch, "Skæring" both; a cancel
// keeps both. The overlap switch takes the objects of the points inside whole.
void askPolygonChoice(KuzEditor& e) {
    SelectionFamilyState& s = choice(e);
    s.polygonOverlap = true;
    s.polygonInside = true;
    const auto chosen =
        platform::ui().choose("Valg", {"Overlap", "Indenfor", std::string("Skæring"_cp)}, 0);
    if (!chosen)
        return;
    if (*chosen == 0)
        s.polygonInside = false;
    else if (*chosen == 1)
        s.polygonOverlap = false;
    else
        s.polygonOverlap = s.polygonInside = false;
}

void selectInside(KuzEditor& e) {
    selectInDrawPolygon(e.model, true, choice(e).polygonOverlap, base::editorSettings().showTexts);
}

// ---- "Vælg i &polygon": 201/1, ended by "&Afbryd" ----

void polygonCommand(KuzEditor& e) {
    e.functionName = "Vælg i polygon"_cp;
    e.wr_status(e.functionName);
    askPolygonChoice(e);
    e.model.clearDrawVertices();
    e.host().setMapCursor(MapCursor::Select);
    picks::setMenuDrawing(e);
    e.setState(mode::selectInPolygon);
    e.clickStep = 1;
    e.marksOnce = true;
    e.wr_prompt(" Udpeg  1. punkt");
}

// "&Afbryd" in 201/1: the polygon is closed and what lies inside is selected.
void endPolygon(KuzEditor& e) {
    e.rubberBand = false;
    e.drawingActive = false;
    if (e.model.drawCount >= 3)
        selectInside(e);
    else if (e.model.drawCount > 0)
        platform::ui().showError("For få punkter defineret !"_cp);
    e.model.clearDrawVertices();
    e.marksOnce = true;
    e.InfoState();
    e.plotpunkter();
}

// ---- "Vælg i polygon (give&n)": 916, the inside of a picked area ----

void givenPolygonCommand(KuzEditor& e) {
    e.functionName = "Udvælg i polygon (given)"_cp;
    e.wr_status(e.functionName);
    askPolygonChoice(e);
    e.model.clearDrawVertices();
    e.setState(mode::selectInPickedArea);
    e.marksOnce = true;
    e.wr_prompt("Udpeg punkt i polygonkant");
}

void givenPolygonDown(KuzEditor& e, const MapMouse& m) {
    if (picks::rightEnds(e, m))
        return;
    const WorldPoint w = picks::plainWorld(e, m.pixel);
    e.model.newXp = w.x;
    e.model.newYp = w.y;
    // Only the sides of a closed area, along their chords.
    const picks::LineHit hit = picks::linePick(e, m.pixel, false);
    picks::putPointerBack(e, m.pixel);
    if (!hit.vertex || !hit.closed) {
        e.model.clearDrawVertices();
        picks::objectNotFound();
        e.plotpunkter();
        return;
    }
    if (picks::pickState(e).object.size() < 3)
        platform::ui().showError("For få punkter defineret !"_cp);
    else
        selectInside(e);
    e.model.clearDrawVertices();
    e.marksOnce = true;
    e.plotpunkter();
}

// ---- "Proj. &valgte på linie": 502 ----

void projectCommand(KuzEditor& e) {
    e.functionName = "Projekter valgte";
    construct::GeometryWork w = picks::work(e);
    construct::writeResultHeader(w, e.functionName);
    if (e.model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return;
    }
    e.setState(mode::projectOnLine);
    e.clickStep = 1;
    e.wr_prompt("Udpeg linjefølge"_cp);
}

void projectDown(KuzEditor& e, const MapMouse& m) {
    if (picks::rightEnds(e, m))
        return;
    const WorldPoint w = picks::plainWorld(e, m.pixel);
    e.model.newXp = w.x;
    e.model.newYp = w.y;
    const picks::ObjectHit hit = picks::objectPick(e, m.pixel, true, false);
    picks::putPointerBack(e, m.pixel);
    punkttype* first = picks::objectStart(e, hit.point, false);
    if (!first) {
        if (!hit.aborted)
            picks::objectNotFound();
        return;
    }
    platform::UiPort& ui = platform::ui();
    if (e.model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return;
    }
    auto* port = e.ports.find<SelectionPolygonPort>();
    if (!port)
        return;
    SelectionPolygonState& state = e.ports.state<SelectionPolygonState>();
    const auto answer = port->projectSelected(state.projection);
    if (!answer)
        return;
    state.projection = *answer;
    const auto settings = selection::readProjectionFields(*answer);
    if (!settings) {
        ui.showError(construct::illegalInputText);
        return;
    }
    construct::GeometryWork work = picks::work(e);
    if (selection::projectSelectedOnLine(work, first, *settings) > 0)
        picks::changed(e);
    e.plotpunkter();
}

// ---- "Ge&m valgte" ----

void saveSelectedCommand(KuzEditor& e) {
    // An empty selection would write a catalogue of header lines only, over a file the
    // user may have meant to keep.
    if (e.model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return;
    }
    e.session.saveMode = SaveMode::Selected;
    if (!Save_win(e.model, e.session, true))
        return;
    std::error_code ec;
    const std::string& target = e.session.saveTarget;
    if (std::filesystem::equivalent(target, e.model.catalogueFile.native(), ec))
        // Written by the editor itself: no warning of a change by another program.
        e.catalogueFileTaken();
    e.wr_prompt("Valgte data gemt ...");
}

} // namespace

void registerSelectionPolygonModes(ModeTable& modes) {
    modes.add({mode::projectOnLine,
               "project the selection on a line",
               MapCursor::XHair1,
               projectDown,
               {},
               {},
               {}});
    modes.add({mode::selectInPickedArea,
               "select inside a picked area",
               MapCursor::XHair1,
               givenPolygonDown,
               {},
               {},
               {}});
}

void registerSelectionPolygonCommands(CommandTable& c) {
    const std::string select = std::string("&Udvælg"_cp);
    c.add({"Vlgipolygon1Click", select, std::string("Vælg i &polygon"_cp), "", polygonCommand, {}});
    c.add({"Vlgipolygongiven1Click",
           select,
           std::string("Vælg i polygon (give&n)"_cp),
           "",
           givenPolygonCommand,
           {}});
    c.add({"Projvalgte1Click",
           "V&algte",
           std::string("Proj. &valgte på linie"_cp),
           "",
           projectCommand,
           {}});
    c.add({"Gemvalgte1Click", "&Filer", "Ge&m valgte", "", saveSelectedCommand, {}});
}

void registerSelectionPolygonFamily(KuzEditor& editor) {
    editor.ports.state<AbortHandlers>().byMode[mode::selectInPolygon] = endPolygon;
}

} // namespace zov::kuz::window
