#include "kuz/commands/selection/selection_and_settings_commands.h"

#include "base/core/code_table.h"
#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/core/web_service_lists.h"
#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/exchange/exchange_dialogs.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/view_extents.h"
#include "kuz/selection/code_conversion.h"
#include "kuz/selection/desktop_shortcut.h"
#include "kuz/selection/direction_points.h"
#include "kuz/selection/extrude_selected.h"
#include "kuz/selection/net_volume.h"
#include "kuz/selection/selection_figures.h"
#include "kuz/selection/selection_transforms.h"
#include "kuz/selection/stroke_selected.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <functional>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// A work state for one command: the editor's model, its result list and active height.
// Made afresh each time, so that the numbers in use are those of the model as it is now.
struct Work {
    explicit Work(KuzEditor& e) : work(e.model, &e.results) {}
    construct::GeometryWork work;
};

void named(KuzEditor& e, std::string_view name) {
    e.functionName = name;
    e.wr_status(e.functionName);
}

// A command on the selection: the guard against a drawing in progress, the routine, and
// the redraw when it changed the model.
void addSelectionCommand(CommandTable& c, const char* id, std::string menu, std::string caption,
                         std::function<bool(KuzEditor&, construct::GeometryWork&)> routine) {
    c.add({id,
           std::move(menu),
           std::move(caption),
           "",
           [routine](KuzEditor& e) {
               if (e.checkDrawing())
                   return;
               Work w(e);
               if (routine(e, w.work)) {
                   e.model.dataChanged = true;
                   e.plotpunkter();
               }
           },
           {}});
}

// A figure: its function name, then the routine.
void addFigure(CommandTable& c, const char* id, std::string caption, std::string_view name,
               bool (*routine)(construct::GeometryWork&)) {
    addSelectionCommand(c, id, "V&algte/&Grafik", std::move(caption),
                        [name, routine](KuzEditor& e, construct::GeometryWork& w) {
                            named(e, name);
                            return routine(w);
                        });
}

bool refuseWithoutSelection(const KuzEditor& e) {
    if (e.model.selectedCount > 0)
        return false;
    platform::ui().showError("Der er ikke valgt punkter !");
    return true;
}

void volume(KuzEditor& e) {
    named(e, "Volumen-beregning");
    SelectionExtraPort* port = e.ports.find<SelectionExtraPort>();
    if (!port)
        return;
    const auto codes = port->askVolumeCodes();
    if (!codes)
        return;
    Work w(e);
    selection::computeVolume(w.work, e.snap, codes->net1, codes->net2, codes->fill, codes->cut);
    e.model.dataChanged = true;
    e.plotpunkter();
}

void about(KuzEditor& e) {
    if (SelectionExtraPort* port = e.ports.find<SelectionExtraPort>())
        port->showAbout(
            selection::aboutStatistics(e.model, base::settings().kindFolders[1], std::string()));
}

// "Indstillin&ger - ZOV": a changed axis order shows all data anew; the model takes the
// coordinate system the settings now name; a WMS or WFS list whose file is another now
// is read again (the map port then fills in the passwords the file does not hold).
void projectSettings(KuzEditor& e) {
    SelectionExtraPort* port = e.ports.find<SelectionExtraPort>();
    if (!port)
        return;
    const std::string axisOrder = base::settings().axisOrder;
    const std::string wmsFile = wmsListFile();
    const std::string wfsFile = wfsListFile();
    port->editProjectSettings();
    const base::ProjectSettings& s = base::settings();
    e.model.settings.axisOrder = s.axisOrder;
    e.model.settings.coordinateSystemName = s.coordinateSystemName;
    e.model.settings.zone = s.utmZone;
    if (s.axisOrder != axisOrder && e.model.pointCount > 0) {
        zoomToExtents(e.model, false);
        if (e.model.pointCount > 5000)
            e.model.blocksStale = true;
    }
    WebMapPort* maps = e.ports.find<WebMapPort>();
    if (wmsListFile() != wmsFile && base::readWmsServers() && maps)
        maps->sourceListRead(0);
    if (wfsListFile() != wfsFile && base::readWfsServers() && maps)
        maps->sourceListRead(1);
    e.plotpunkter();
}

// "&Farver - Cursor": the map is redrawn also when the dialog is cancelled, since the
// cross-hair may have changed.
void coloursAndCursor(KuzEditor& e) {
    SelectionExtraPort* port = e.ports.find<SelectionExtraPort>();
    if (!port)
        return;
    auto& state = e.ports.state<DisplayDialogState>();
    base::EditorSettings& settings = base::editorSettings();
    const auto answer = port->askColourCursor(
        selection::loadColourCursor(settings, state.labelBackgroundTransparent, e.crossHair),
        [&e](bool on) { e.crossHair = on; });
    if (answer) {
        selection::storeColourCursor(*answer, settings, state.labelBackgroundTransparent);
        e.snap.pickRadius = settings.pickRadius;
    }
    e.plotpunkter();
}

void pointTexts(KuzEditor& e) {
    SelectionExtraPort* port = e.ports.find<SelectionExtraPort>();
    if (!port)
        return;
    auto& state = e.ports.state<DisplayDialogState>();
    base::EditorSettings& settings = base::editorSettings();
    const auto answer =
        port->askPointTexts(selection::loadPointTexts(settings, state.labelsOnSelectedOnly));
    if (!answer)
        return;
    if (const auto error =
            selection::storePointTexts(*answer, settings, state.labelsOnSelectedOnly)) {
        platform::ui().showError(*error);
        return;
    }
    e.plotpunkter();
}

// "&Indstillinger - KUZ": the editor takes the settings derived again and the switches
// of the run; a changed code or colour table is read and applied to the model.
void editorSettings(KuzEditor& e) {
    SelectionExtraPort* port = e.ports.find<SelectionExtraPort>();
    if (!port)
        return;
    DrawingSession& drawing = e.ports.state<DrawingSession>();
    const selection::EditorRunSwitches start{e.display.codePriority, drawing.arrowDouble,
                                             drawing.arrowLabel};
    const auto stored = port->editEditorSettings(e, start);
    if (!stored)
        return;
    e.display.codePriority = stored->runSwitches.codePriority;
    drawing.arrowDouble = stored->runSwitches.arrowDouble;
    drawing.arrowLabel = stored->runSwitches.arrowLength;
    const base::EditorSettings& s = base::editorSettings();
    e.snap.pointSnapOn = s.snapToPoints;
    e.snap.lineSnapOn = s.snapToLines;
    e.snap.pickRadius = s.pickRadius;
    e.model.view.gridSnap = s.gridSnap;
    e.model.view.gridSpacing = s.gridSpacing > 0 ? s.gridSpacing : 10;
    if (stored->codeTableChanged) {
        const base::ProjectSettings& p = base::settings();
        platform::ui().beginWait("Indlæser kodetabel..."_cp);
        base::readColorTable(base::qualifiedPath(p.colorTableFileName, 2).native());
        base::readCodeTable(p.codeTableFileName);
        applyCodeTable(e.model);
        platform::ui().endWait();
    }
    e.plotpunkter();
}

// "K&onvertér koder": the viewer loads the table; on OK the codes change.
void convertCodes(KuzEditor& e) {
    SelectionExtraPort* port = e.ports.find<SelectionExtraPort>();
    if (!port)
        return;
    auto& table = base::colourTables().connectionCodes;
    table.clear();
    if (!port->askConnectionCodes())
        return;
    selection::convertCodes(e.model, table);
    e.plotpunkter();
}

// "&Projekt genvej": a launcher on the desktop that starts this program in the project
// with its catalogue.
void projectShortcut(KuzEditor& e) {
    SelectionExtraPort* port = e.ports.find<SelectionExtraPort>();
    if (!port)
        return;
    const base::ProjectSettings& s = base::settings();
    const std::string program = platform::joinPath(s.programFolder.native(), "kuz");
    const selection::DesktopShortcut shortcut = selection::projectShortcut(
        port->desktopFolder(), program, s.projectFolder.native(), e.model.catalogueFile.native());
    std::string error;
    if (!shortcut.save(&error))
        platform::ui().showError(error);
}

void help(KuzEditor& e, HelpAddress which) {
    SelectionExtraPort* port = e.ports.find<SelectionExtraPort>();
    if (!port)
        return;
    const std::string address =
        helpAddress(which, base::settings().programFolder.native(),
                    which == HelpAddress::Manual ? std::string() : port->configuredAddress(which));
    if (address.empty()) {
        platform::ui().showError(std::string("Adressen er ikke angivet i indstillingerne !"_cp));
        return;
    }
    port->openAddress(address);
}

} // namespace

std::string wmsListFile() {
    const base::ProjectSettings& s = base::settings();
    return base::fileInAlternativeFolder(s.projectFolder, s.wmsListFolder, "kuzwms.par").native();
}

std::string wfsListFile() {
    return base::fileInFolder(base::settings().projectFolder, "kuzwfs.par").native();
}

int selectByDbaseRecord(KuzEditor& e, int record, std::string_view codeKey) {
    const std::string origin = std::to_string(record - 1);
    int count = 0;
    for (punkttype* p = e.model.pointHead; p; p = p->next) {
        if (p->slettet || p->selected || base::trimBlanks(p->oprind.view()) != origin)
            continue;
        if (!codeKey.empty() && e.model.codes().codeTableKey(p->pkode) != codeKey)
            continue;
        e.model.setSelected(p, true);
        ++count;
    }
    platform::ui().showInfo(std::to_string(e.model.selectedCount) + " punkter valgt");
    e.plotpunkter();
    return count;
}

std::string helpAddress(HelpAddress which, const std::string& programFolder,
                        const std::string& configured) {
    switch (which) {
    case HelpAddress::Manual:
        return platform::joinPath(programFolder, "kuz.pdf");
    case HelpAddress::Website:
        return configured;
    case HelpAddress::SupportMail:
        return configured.empty() ? std::string() : "mailto:" + configured + "?Subject=ZOV&Body=";
    }
    return {};
}

void registerSelectionExtraCommands(CommandTable& c) {
    const std::string selected = "V&algte";
    addFigure(c, "Cirkelomvalgte1Click", "&Cirkel om valgte", selection::circlesFunctionName,
              selection::circlesAroundSelected);
    addFigure(c, "Firkantomvalgte1Click", "&Firkant om valgte", selection::squaresFunctionName,
              selection::squaresAroundSelected);
    addFigure(c, "Krydsivalgte1Click", "&Kryds i valgte", selection::crossesFunctionName,
              selection::crossesInSelected);
    addFigure(c, "Punktivalgte1Click", "&Punkt i valgte", selection::pointsFunctionName,
              selection::pointsInSelected);
    addSelectionCommand(c, "Valgtetillinieflge1Click", selected,
                        std::string("Valgte til &liniefølge"_cp),
                        [](KuzEditor& e, construct::GeometryWork& w) {
                            named(e, selection::lineFunctionName);
                            return selection::lineFromSelected(w);
                        });
    addSelectionCommand(c, "Split1Click", selected + "/&Diverse", "Spl&it",
                        [](KuzEditor& e, construct::GeometryWork& w) {
                            if (!selection::splitObjects(w))
                                return false;
                            e.InfoState();
                            return true;
                        });
    addSelectionCommand(
        c, "Matrix1Click", selected, "&Matrix",
        [](KuzEditor& e, construct::GeometryWork&) { return selection::matrixCopy(e.model); });
    addSelectionCommand(c, "VendFlader1Click", selected, "Vend &flader",
                        [](KuzEditor& e, construct::GeometryWork&) {
                            if (refuseWithoutSelection(e))
                                return false;
                            return selection::reverseAreaOrientation(e.model) > 0;
                        });
    addSelectionCommand(c, "Stroke2Click", selected + "/&Diverse", "&Stroke",
                        [](KuzEditor& e, construct::GeometryWork& w) {
                            named(e, "Stroke valgte");
                            if (refuseWithoutSelection(e))
                                return false;
                            return selection::strokeSelectedAsked(w).value_or(0) > 0;
                        });
    addSelectionCommand(c, "N2D3D1Click", selected + std::string("/&Redigér"_cp), "&2D --> 3D",
                        [](KuzEditor& e, construct::GeometryWork& w) {
                            named(e, selection::extrudeFunctionName);
                            return selection::extrudeSelected(w);
                        });
    addSelectionCommand(
        c, "Danretningspunkt1Click", selected, "Dan &retningspunkt",
        [](KuzEditor& e, construct::GeometryWork& w) {
            platform::ui().showInfo(std::string("### Snap funktion ###\r\n"
                                                "Snap skal være aktiv.\r\n"
                                                "Der dannes retning på Udvalgte punkter.\r\n"
                                                "Slå blokke fra (Par; Benyt Blokke)."_cp));
            const auto count = selection::directionPoints(w, e.snap);
            if (!count)
                return false;
            platform::ui().showInfo(std::to_string(*count) + " retningspunkter dannet !");
            return *count > 0;
        });
    c.add({"Volumenberegning1Click",
           "&Konstruktion/D&TM - Trekanter",
           "Volumen&beregning",
           "",
           volume,
           {}});
    // The record window at the first record of the table the list window ("&Database
    // konfig") or the import made the active one.
    c.add({"Databseredigr1Click",
           "Spe&cial",
           std::string("Database &redigér"_cp),
           "",
           [](KuzEditor& e) {
               DbaseState& link = e.ports.state<DbaseState>();
               link.activeDbfRecord = 1;
               auto& state = e.ports.state<DbaseRecordState>();
               state.file = link.activeDbfFile;
               state.databaseOpen = link.databaseLinked;
               state.openAtRecord = link.activeDbfRecord;
               if (SelectionExtraPort* port = e.ports.find<SelectionExtraPort>())
                   port->showDbaseRecords(e, state);
           },
           {}});
    c.add({"FarverCursor1Click", "&Vis", "&Farver - Cursor", "", coloursAndCursor, {}});
    c.add({"PunktTekster1Click", "&Vis", "&Punkt Tekster", "", pointTexts, {}});
    c.add({"Redigerfilter1Click",
           std::string("&Vis/&Sluk / tænd"_cp),
           std::string("Redigér filter"_cp),
           "",
           [](KuzEditor& e) {
               if (SelectionExtraPort* port = e.ports.find<SelectionExtraPort>())
                   port->showFilterDialog();
           },
           {}});
    c.add({"Konverterkoder1Click",
           std::string("&Vis/&Sluk / tænd"_cp),
           std::string("K&onvertér koder"_cp),
           "",
           convertCodes,
           {}});
    c.add({"Projektgenvej1Click", "&Filer", "&Projekt genvej", "", projectShortcut, {}});
    c.add({"Omkuz1Click", std::string("&Hjælp"_cp), "&Om KUZ...", "", about, {}});
    c.add({"IndstillingerKUZ1Click", "&Par", "&Indstillinger - KUZ", "", editorSettings, {}});
    c.add({"IndstillingerZOV1Click", "&Par", "Indstillin&ger - ZOV", "", projectSettings, {}});
    c.add({"Brugervejledning1Click",
           std::string("&Hjælp"_cp),
           "&Brugervejledning (PDF)",
           "",
           [](KuzEditor& e) { help(e, HelpAddress::Manual); },
           {}});
    c.add({"ZOVHjemmeside1Click",
           std::string("&Hjælp"_cp),
           "ZOV &Hjemmeside",
           "",
           [](KuzEditor& e) { help(e, HelpAddress::Website); },
           {}});
    c.add({"Mailsupport1Click",
           std::string("&Hjælp"_cp),
           "&Mail til ZOV support",
           "",
           [](KuzEditor& e) { help(e, HelpAddress::SupportMail); },
           {}});
}

} // namespace zov::kuz::window
