#include "kuz/window/editor.h"

#include "base/core/program_services.h"
#include "kuz/model/view_transform.h"
#include "kuz/window/hover_list.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"
#include "platform/ui_port.h"

#include <cmath>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

namespace zov::kuz::window {

using namespace platform::literals;

bool FrameSnapDialogs::acceptPoint(const punkttype& candidate, PixelPoint, SnapOptions&) {
    if (m_autoAccept)
        return true;
    return platform::ui().accept("Snap til punkt " + std::string(candidate.pktnr.view()) + " " +
                                 std::string(candidate.pkode.view()) + " ?");
}

bool FrameSnapDialogs::acceptLine(const punkttype& from, const punkttype&, SnapOptions&) {
    if (m_autoAccept)
        return true;
    return platform::ui().accept("Snap til linie fra " + std::string(from.pktnr.view()) + " ?");
}

#ifndef ZOV_SUPPORT_ADDRESS
#define ZOV_SUPPORT_ADDRESS "ZOV support"
#endif

namespace {

// The standard library's exceptions carry English texts; the program's own say what
// happened in Danish and pass as they are.
std::string unexpectedErrorText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return std::string("Der er ikke hukommelse nok til funktionen"_cp);
    if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string text = "Filfejl: " + platform::systemErrorText(file->code().value());
        if (!file->path1().empty())
            text += ": " + platform::pathToText(file->path1().string());
        return text;
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error);
        system != nullptr && (system->code().category() == std::generic_category() ||
                              system->code().category() == std::system_category()))
        return "Systemfejl: " + platform::systemErrorText(system->code().value());
    if (dynamic_cast<const std::logic_error*>(&error) != nullptr)
        return std::string("Intern fejl i programmet ("_cp) + error.what() + ")";
    return error.what();
}

} // namespace

void reportUnexpected(const std::exception& error) {
    platform::ui().showError(unexpectedErrorText(error));
    platform::ui().showInfo(std::string("Kontakt venligst ") + ZOV_SUPPORT_ADDRESS +
                            std::string(" med oplysninger om hvordan fejlen opstod - på "
                                        "forhånd TAK !"_cp));
}

KuzEditor::KuzEditor(MapHost& host) : m_host(host) {
    model.setCodeLookup(&codes);
}

void KuzEditor::setSnapDialogs(SnapDialogs* dialogs) {
    m_snapDialogs = dialogs ? dialogs : &m_frameSnapDialogs;
}

void KuzEditor::setState(ModePair pair) {
    state = pair.state;
    substate = pair.substate;
    feedback.shapes.clear(); // the bands of the old mode
    if (pair != mode::startUp && pair != mode::redrawThenInfo)
        for (const auto& hook : modeChangeHooks)
            hook(*this);
}

void KuzEditor::InfoState() {
    setState(mode::info);
    functionName = "Info";
    wr_status(functionName);
    platform::ui().setStatus(1, scaleText());
    m_host.setModeButton(ModeButton::None);
    m_host.setMapCursor(MapCursor::PntCirc);
    mapMenu = MapMenu::Map;
    m_host.setMapMenu(mapMenu);
    wr_prompt(" Udpeg for info...");
}

bool KuzEditor::checkDrawing() {
    if (drawingActive && platform::ui().accept("Afbryd aktiv funktion J/N ?"))
        drawingActive = false;
    return drawingActive;
}

void KuzEditor::wr_status(std::string_view text) {
    platform::ui().setStatus(0, text);
}

void KuzEditor::wr_prompt(std::string_view text) {
    prompt = text;
    if (shFunktion)
        m_host.showFunctionWindow(functionName, text);
    platform::ui().setStatus(1, text);
}

void KuzEditor::wr_err(std::string_view text) {
    platform::ui().setStatus(2, text);
}

std::string KuzEditor::scaleText() const {
    const view_type& v = model.view.current();
    return "1:" + std::to_string(std::llround(model.currentScale)) + " (" +
           std::to_string(std::llround(v.xmax - v.xmin)) + "x" +
           std::to_string(std::llround(v.ymax - v.ymin)) + "m)";
}

std::string KuzEditor::caption() const {
    return "ZOV Version " + std::string(programVersion) + " - " + model.catalogueFile.text();
}

MapCursor KuzEditor::cursorForMode() const {
    const ModeRow* row = m_modes.find(mode());
    if (!row)
        return MapCursor::XHair1;
    if (row->cursorOf)
        return row->cursorOf(*this);
    return row->cursor;
}

void KuzEditor::setCursor() {
    if (!hoverOwnsCursor)
        m_host.setMapCursor(cursorForMode());
}

bool KuzEditor::plotpunkter() {
    if (redrawRunning) {
        // The running redraw is not the one the selection change asked for.
        selectionOnlyChanged = false;
        return false;
    }
    redrawRunning = true;
    mapBusy = true;
    hoverTimerOn = false;
    housekeepingTimerOn = false;
    timersChanged();
    base::writeDebugLog("plotpunkter");
    // The flags come back however the drawing ends, so a failed redraw never blocks
    // the next one.
    struct End {
        KuzEditor& e;
        ~End() {
            e.redrawRunning = false;
            e.mapBusy = false;
            e.selectionOnlyChanged = false;
            e.hoverAllowed = true;
            e.housekeepingTimerOn = true;
            e.timersChanged();
        }
    } end{*this};
    for (const auto& hook : redrawHooks)
        hook(*this);
    // A right click stops the drawing of the objects (the window takes it meanwhile); not
    // while the blocks are worked out afresh.
    wr_status(model.blocksStale ? "Vent ..." : "Vent ... Afbryd med højreklik"_cp);
    // The bands stood on the old view; the next move draws them on the new one.
    feedback.shapes.clear();
    m_host.drawMap(*this);
    wr_status(functionName);
    ++redrawCount;
    return true;
}

void KuzEditor::timersChanged() {
    m_host.timersChanged(hoverTimerOn, housekeepingTimerOn);
}

bool KuzEditor::runCommand(std::string_view id) {
    const Command* c = m_commands.find(id);
    if (!c || !c->run)
        return false;
    c->run(*this);
    return true;
}

bool KuzEditor::runCommandByCaption(std::string_view caption) {
    const Command* c = m_commands.findByCaption(caption);
    if (!c || !c->run)
        return false;
    c->run(*this);
    return true;
}

WorldPoint KuzEditor::pixelToWorld(PixelPoint pixel) const {
    return model.view.screenToWorldSnapped(pixel.x, pixel.y);
}

PixelPoint KuzEditor::netLocked(PixelPoint pixel) const {
    if (model.view.gridSnap != "J")
        return pixel;
    const WorldPoint w = pixelToWorld(pixel);
    return model.view.worldToScreen(w.x, w.y);
}

void KuzEditor::mouseDown(const MapMouse& mouse) {
    panActive = false;
    if (mouse.button == MouseButton::Left && mouse.shift) {
        // A Shift drag pans in every mode and leaves the mode as it was.
        firstCornerPx = mouse.pixel;
        m_host.setMapCursor(MapCursor::Recentre);
        panActive = true;
        return;
    }
    if (!crossHair)
        m_host.setMapCursor(cursorForMode());
    mousePixel = mouse.pixel;
    // The click changes what the bands start from: the next move draws them anew.
    feedback.shapes.clear();
    base::writeDebugLog("State Funktion:" + std::to_string(state));
    const ModeRow* row = m_modes.find(mode());
    if (row && row->down)
        row->down(*this, mouse);
}

namespace {

// Every box mode after its first corner: the box from that corner to the cursor. The box
// object and the grid file area take their corners on the net, and the box object's first
// corner is its world point (the view may have moved since).
void boxBand(KuzEditor& e, PixelPoint cursor) {
    if (!e.inMode(mode::boxes) || e.clickStep != 2)
        return;
    if (e.inMode(mode::boxObject) || e.inMode(mode::gridFileArea))
        cursor = e.netLocked(cursor);
    PixelPoint origin = e.firstCornerPx;
    if (e.inMode(mode::boxObject))
        origin = e.model.view.worldToScreen(e.pickPoint1.x, e.pickPoint1.y);
    e.feedback.rectangle(origin, cursor, bandWidth(), feedbackRed);
}

} // namespace

void KuzEditor::mouseMove(const MapMouse& mouse) {
    mousePixel = mouse.pixel;
    feedback.shapes.clear();
    if (crossHair) {
        feedback.crossHair = netLocked(mouse.pixel);
        feedback.crossHairColour = crossHairColour();
    } else {
        feedback.crossHair.reset();
    }
    boxBand(*this, mouse.pixel);
    const ModeRow* row = m_modes.find(mode());
    if (row && row->move)
        row->move(*this, mouse);
    if (!hoverShown && !inMode(mode::startUp))
        platform::ui().setStatus(2, cursorReadout(*this, mouse.pixel));
}

void KuzEditor::mouseUp(const MapMouse& mouse) {
    mousePixel = mouse.pixel;
    feedback.shapes.clear(); // a release ends the drag its band followed
    if (panActive) {
        panActive = false;
        if (!mouse.shift)
            return;
        secondCornerPx = mouse.pixel;
        rubberBand = inMode(mode::drawing) && newType != 11;
        if (secondCornerPx.x == firstCornerPx.x && secondCornerPx.y == firstCornerPx.y)
            return;
        const WorldPoint a = pixelToWorld(firstCornerPx);
        const WorldPoint b = pixelToWorld(secondCornerPx);
        view_type& v = model.view.current();
        v.xmin += a.x - b.x;
        v.xmax += a.x - b.x;
        v.ymin += a.y - b.y;
        v.ymax += a.y - b.y;
        plotpunkter();
        return;
    }
    const ModeRow* row = m_modes.find(mode());
    if (row && row->up)
        row->up(*this, mouse);
}

void KuzEditor::resized() {
    if (appClosing || mapBusy)
        return;
    base::writeDebugLog("FormResize");
    formResized = true;
}

void KuzEditor::catalogueFileTaken() {
    if (const auto age = catalogueFileTime())
        session.catalogueFileAge = *age;
}

std::optional<std::filesystem::file_time_type> KuzEditor::catalogueFileTime() const {
    if (model.catalogueFile.native() == untitledCatalogue)
        return std::nullopt;
    const auto path = platform::resolveExisting(model.catalogueFile.native());
    if (!path)
        return std::nullopt;
    std::error_code ec;
    const auto age = std::filesystem::last_write_time(*path, ec);
    if (ec)
        return std::nullopt;
    return age;
}

void KuzEditor::housekeepingTick() {
    if (mapBusy || catalogueLoading)
        return;
    if (inMode(mode::redrawThenInfo)) {
        plotpunkter();
        InfoState();
        return;
    }
    setCursor();
    if (formResized) {
        plotpunkter();
        formResized = false;
    }
    if (const auto age = catalogueFileTime(); age && *age != session.catalogueFileAge) {
        mapBusy = true;
        platform::ui().showInfo("Filen blev ændret af et andet program!\r\nGenindlæs evt. filen, "
                                "hvis aktuelle rettelser ikke ønskes gemt."_cp);
        session.catalogueFileAge = *age;
        mapBusy = false;
    }
}

} // namespace zov::kuz::window
