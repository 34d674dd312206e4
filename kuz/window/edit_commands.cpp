#include "kuz/window/edit_commands.h"

#include "base/core/editor_parameters.h"
#include "base/core/text.h"
#include "kuz/model/selection.h"
#include "kuz/model/snapping.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <optional>
#include <string>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// Info: a right click opens the map's current pop-up menu (the window does that);
// the record dialogs of a left click come with the object editors.
void infoDown(KuzEditor&, const MapMouse&) {}

// A click of the move modes as a world point, snapped to a point or line when snapping
// is on; `snapped` tells whether the height came from the snapped object.
PickedPoint snappedClick(KuzEditor& e, PixelPoint pixel, double height) {
    const WorldPoint w = e.pixelToWorld(pixel);
    PickedPoint p{w.x, w.y, height};
    e.snap.options.heightSnap = e.heightSnap;
    const SnapResult r = snapToPointOrLine(e.model, e.snap, e.snapDialogs(), pixel, p.x, p.y, p.z);
    if (r.snapped)
        e.host().movePointer(pixel);
    return p;
}

void moveSelectionDown(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep == 1) {
        e.pickPoint1.z = 0;
        if (m.button == MouseButton::Right) {
            e.InfoState();
            return;
        }
        e.pickPoint1 = snappedClick(e, m.pixel, 0);
        e.heightAtClick1 = e.heightSnap;
        e.host().movePointer(m.pixel);
        e.clickStep = 2;
        e.wr_prompt("Udpeg ny placering");
        e.rubberBand = true;
        e.host().rubberBandChanged();
        e.mapMenu = MapMenu::Drawing;
        e.host().setMapMenu(e.mapMenu);
        return;
    }
    if (e.clickStep != 2)
        return;
    e.rubberBand = false;
    e.host().rubberBandChanged();
    e.model.clearDrawVertices();
    if (m.button == MouseButton::Right)
        return;
    e.pickPoint2 = snappedClick(e, m.pixel, base::undefinedReal);
    e.heightAtClick2 = e.heightSnap;
    const double dx = e.pickPoint2.x - e.pickPoint1.x;
    const double dy = e.pickPoint2.y - e.pickPoint1.y;
    const bool heights = e.heightAtClick1 && e.heightAtClick2 &&
                         !base::isUndefinedReal(e.pickPoint1.z) &&
                         !base::isUndefinedReal(e.pickPoint2.z);
    const double dz = heights ? e.pickPoint2.z - e.pickPoint1.z : 0;
    if (moveSelected(e.model, dx, dy, dz)) {
        e.model.dataChanged = true;
        if (e.model.pointCount > 5000)
            e.model.blocksStale = true;
    }
    e.clickStep = 1;
    e.wr_prompt("Udpeg punkt");
    e.plotpunkter();
}

void Flyt2Click(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    e.functionName = "Flyt valgte";
    e.wr_err(e.functionName);
    if (e.model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return;
    }
    e.host().setMapCursor(MapCursor::XHair1);
    e.setState(102, 2);
    e.clickStep = 1;
    e.wr_prompt("Udpeg punkt");
}

void selectAllCommand(KuzEditor& e, bool select) {
    selectAll(e.model, select, base::editorSettings().showTexts);
    e.marksOnce = true;
    e.plotpunkter();
}

void invertCommand(KuzEditor& e) {
    invertSelection(e.model, base::editorSettings().showTexts);
    e.marksOnce = true;
    e.plotpunkter();
}

// "Punktkode (inkl. &geom.)": the whole code against a typed mask.
void selectByFullCodeCommand(KuzEditor& e) {
    const std::optional<std::string> mask =
        platform::ui().promptText("ZOV", "Indtast fuld kode (*,? kan benyttes)", "");
    if (!mask)
        return;
    selectByCode(e.model, base::trimBlanks(*mask), true, true);
    e.marksOnce = true;
    e.plotpunkter();
}

void selectStartsCommand(KuzEditor& e) {
    selectObjectStarts(e.model);
    e.marksOnce = true;
    e.plotpunkter();
}

// "&Slet" of the selection: asks first; one undo step for the whole selection.
void deleteSelectionCommand(KuzEditor& e) {
    if (!deleteSelected(e.model, DeleteMode::Asking))
        return;
    e.model.dataChanged = true;
    if (e.model.pointCount > 5000)
        e.model.blocksStale = true;
    e.plotpunkter();
}

void moveToTopCommand(KuzEditor& e) {
    if (!moveSelectedToEnd(e.model))
        return;
    if (e.model.pointCount > 5000)
        e.model.blocksStale = true;
    e.plotpunkter();
}

void undoDeleteCommand(KuzEditor& e) {
    if (e.model.deleteGeneration == 0) {
        platform::ui().showError("Der kan ikke gendannes flere punkter !");
        return;
    }
    e.model.undoLastDelete();
    e.model.pointsEdited();
    e.model.dataChanged = true;
    if (e.model.pointCount > 5000)
        e.model.blocksStale = true;
    e.plotpunkter();
}

// "R&enummerér": the question, the start number, then the numbers in list order.
void renumberCommand(KuzEditor& e) {
    if (e.model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return;
    }
    if (!platform::ui().accept("Ret " + std::to_string(e.model.selectedCount) + " valgte ?"))
        return;
    const std::optional<std::string> answer =
        platform::ui().promptText("ZOV", "Indtast start pktnr: ", " ");
    if (!answer)
        return;
    const std::string start = base::trimBlanks(*answer);
    if (start.empty()) {
        platform::ui().showError("Der er ikke angivet et punktnummer !");
        return;
    }
    if (renumberSelected(e.model, start))
        e.plotpunkter();
}

} // namespace

void registerEditModes(ModeTable& modes) {
    modes.add({100, 0, "info", MapCursor::PntCirc, infoDown, {}, {}, {}});
    modes.add({102, 2, "move the selection", MapCursor::XHair1, moveSelectionDown, {}, {}, {}});
}

void registerEditCommands(CommandTable& c) {
    c.add({"Info1Click",
           "&Rediger",
           "&Info",
           "",
           [](KuzEditor& e) {
               if (!e.checkDrawing())
                   e.InfoState();
           },
           {}});
    const std::string selectMenu = std::string("&Udvælg"_cp);
    c.add({"Vlgalle1Click",
           selectMenu,
           std::string("Vælg &alle"_cp),
           "Ctrl+A",
           [](KuzEditor& e) { selectAllCommand(e, true); },
           {}});
    c.add({"Fravlgalle1Click",
           selectMenu,
           std::string("&Fravælg alle"_cp),
           "",
           [](KuzEditor& e) { selectAllCommand(e, false); },
           {}});
    c.add(
        {"Invertvalg1Click", selectMenu, std::string("&Invertér valg"_cp), "", invertCommand, {}});
    c.add({"Punktkodegeom1Click",
           selectMenu,
           std::string("Punktkode (inkl. &geom.)"_cp),
           "",
           selectByFullCodeCommand,
           {}});
    c.add({"Startpunkt1Click",
           selectMenu,
           std::string("&Startpunkt"_cp),
           "",
           selectStartsCommand,
           {}});
    c.add({"Flyt2Click", "V&algte", "&Flyt", "", Flyt2Click, {}});
    c.add(
        {"Flytoverst1Click", "V&algte", std::string("Flyt &øverst"_cp), "", moveToTopCommand, {}});
    c.add({"Slet2Click", "V&algte", "&Slet", "", deleteSelectionCommand, {}});
    c.add({"Renummerer1Click", "V&algte", std::string("R&enummerér"_cp), "", renumberCommand, {}});
    c.add({"Fortrydslet1Click", "&Rediger", "&Fortryd slet", "", undoDeleteCommand, {}});
    c.add({"Vis2Click", "V&algte", "&Vis", "",
           [](KuzEditor& e) {
               e.showSelected = !e.showSelected;
               e.plotpunkter();
           },
           [](const KuzEditor& e) { return e.showSelected; }});
}

} // namespace zov::kuz::window
