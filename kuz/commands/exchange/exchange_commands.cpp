#include "kuz/commands/exchange/exchange_commands.h"

#include "base/core/code_table.h"
#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/exchange/clipboard_paste.h"
#include "kuz/exchange/declared_system.h"
#include "kuz/exchange/geo_transform.h"
#include "kuz/exchange/geomedia_import.h"
#include "kuz/exchange/gml_reader.h"
#include "kuz/exchange/google_links.h"
#include "kuz/exchange/import_run.h"
#include "kuz/exchange/kml_reader.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/exchange/print_area.h"
#include "kuz/exchange/selection_export.h"
#include "kuz/exchange/tab_files.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/view_extents.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// At most this many files take part in one conversion run (the import list's size).
constexpr std::size_t maxImportFiles = 256;

ExchangePort* port(KuzEditor& e) {
    return e.ports.find<ExchangePort>();
}

DbaseState& dbase(KuzEditor& e) {
    return e.ports.state<DbaseState>();
}

// The state of a pasted text block waiting for its placement click.
struct PasteState {
    std::string textFile;
};

bool needSelection(KuzEditor& e) {
    if (e.model.selectedCount > 0)
        return true;
    platform::ui().showError("Der er ikke valgt punkter !");
    return false;
}

void begin(KuzEditor& e, std::string_view name) {
    e.functionName = std::string(name);
    e.wr_status(name);
}

// The imports that transform a file's own system into the project's reach the library
// through the editor's port when one is installed (tests), else the bound library.
void useEditorTransform(KuzEditor& e) {
    setImportGeoTransform(e.ports.find<GeoTransform>());
}

std::string label() {
    const base::ProjectSettings& s = base::settings();
    return systemLabel(s.coordinateSystemName, s.utmZone, s.hemisphere);
}

// The model corners of the map's pixels (0, 0) and (width, height).
void viewCorners(const KuzEditor& e, WorldPoint& a, WorldPoint& b) {
    a = e.model.view.screenToWorld(0, 0);
    b = e.model.view.screenToWorld(e.host().mapWidth(), e.host().mapHeight());
}

// A typed number of the camera fields; what does not read as a number gives nothing.
std::optional<double> typedCoordinate(const std::string& text) {
    const std::string t = base::trimBlanks(text);
    if (t.empty())
        return std::nullopt;
    return platform::parseRealText(t);
}

// After an import: the view on every object, the data box and the full redraw.
void importDone(KuzEditor& e, bool zoom) {
    if (zoom)
        zoomToExtents(e.model, false);
    computeDataBox(e.model);
    e.model.blocksStale = true;
    e.plotpunkter();
    e.InfoState();
}

// ---- shapefiles and TAB ----

bool capRows(std::vector<ShapeGridRow>& rows) {
    if (rows.size() <= maxImportFiles)
        return true;
    platform::ui().showError(std::string("For mange filer: højst "_cp) +
                             std::to_string(maxImportFiles) + " filer kan konverteres ad gangen");
    return false;
}

void shapeImport(KuzEditor& e, int mode) {
    if (e.checkDrawing())
        return;
    begin(e, mode == 1 ? "Shape --> ZOV" : "MapInfo TAB --> ZOV");
    ExchangePort* p = port(e);
    if (!p) {
        e.InfoState();
        return;
    }
    ShapeDialogStart start;
    start.mode = mode;
    WorldPoint a, b;
    viewCorners(e, a, b);
    start.area = {
        base::formatCoordinate(-std::max(a.x, b.x)), base::formatCoordinate(std::min(a.y, b.y)),
        base::formatCoordinate(-std::min(a.x, b.x)), base::formatCoordinate(std::max(a.y, b.y))};
    std::optional<ShapeDialogAnswer> answer = p->shapeConversion(start);
    if (!answer || !capRows(answer->rows)) {
        e.InfoState();
        return;
    }
    DbaseState& db = dbase(e);
    db.conversionMode = mode;
    db.databaseLinked = !answer->import.loadAttributes;
    db.importedShapeFiles = answer->rows;
    const ShapeImportOptions& o = answer->import;
    TabImportOptions tab;
    tab.swap = o.swap;
    tab.negateFirst = o.negateFirst;
    tab.negateSecond = o.negateSecond;
    tab.loadAttributes = o.loadAttributes;
    tab.includeFieldNames = o.includeFieldNames;
    tab.originFromAttribute = o.originFromAttribute;
    tab.originField = o.originField;
    tab.heightFromAttribute = o.heightFromAttribute;
    tab.heightField = o.heightField;
    std::vector<ImportRunFile> files;
    for (const ShapeGridRow& row : answer->rows)
        files.push_back({row.file, row.code});
    // Every file is tried: a damaged one does not stop the ones after it.
    useEditorTransform(e);
    const ImportRunResult result =
        runImport(e.model, mode, files, o, tab, [] { platform::ui().processEvents(); });
    // The codes the shapefiles brought join the table; every object already drawn is linked
    // to its own entry again, since the sorted table has moved the entries.
    std::vector<ImportRunFile> read;
    if (mode == 1)
        for (const ImportRunFile& f : files)
            if (std::find(result.failed.begin(), result.failed.end(), f.file) ==
                result.failed.end())
                read.push_back(f);
    addImportCodes(e.model, read);
    importDone(e, mode == 3);
    const std::string summary = importRunSummary(result);
    e.wr_status(summary);
    if (!result.partly.empty() || !result.failed.empty() || result.withoutGeometry > 0)
        platform::ui().showInfo(summary);
}

void shapeExport(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    begin(e, "ZOV --> Shape");
    if (!needSelection(e)) {
        e.InfoState();
        return;
    }
    ExchangePort* p = port(e);
    if (!p) {
        e.InfoState();
        return;
    }
    const base::ProjectSettings& s = base::settings();
    ShapeDialogStart start;
    start.mode = 2;
    // The task's name (else the catalogue's) as a shapefile in the GIS folder.
    std::string task = base::trimBlanks(s.currentTaskText);
    if (task.empty())
        task = std::filesystem::path(e.model.catalogueFile.text()).stem().string();
    start.outputFile = base::qualifyFileName(task + ".shp", 10);
    std::optional<ShapeDialogAnswer> answer = p->shapeConversion(start);
    if (answer) {
        dbase(e).conversionMode = 2;
        ShapeExportOptions& x = answer->exportOptions;
        // A blank field name takes its default.
        const auto named = [](std::string& name, const char* fallback) {
            name = base::trimBlanks(name);
            if (name.empty())
                name = fallback;
        };
        named(x.originName, "OPR");
        named(x.heightName, "Z");
        named(x.codeName, "KODE");
        named(x.codeTextName, "KTEXT");
        named(x.infoName, "INFO");
        if (writeShapeFile(e.model, answer->outputFile, x))
            e.wr_status("Konvertering afsluttet...");
    }
    e.InfoState();
}

// ---- MIF/MID ----

void mifExport(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    begin(e, "ZOV --> MapInfo MIF/MID");
    if (!needSelection(e)) {
        e.InfoState();
        return;
    }
    ExchangePort* p = port(e);
    if (!p) {
        e.InfoState();
        return;
    }
    const base::ProjectSettings& s = base::settings();
    MifDialogStart start;
    start.mode = 2;
    start.folder = s.kindFolders[10];
    std::optional<MifDialogAnswer> answer = p->mifConversion(start);
    if (answer) {
        MifWriteOptions options;
        options.codeTableFile = base::qualifyFileName(s.codeTableFileName, 2);
        options.outputFolder = answer->folder;
        options.codeLength = s.codeLength;
        options.codeSystem = s.codeSystemType == 2 ? '2' : s.codeSystemType == 3 ? '3' : '1';
        options.coordSysLine = answer->coordSysLine;
        options.swapAxes = answer->swapAxes;
        // The result file goes beside the tables it lists, not into whatever folder the
        // program was started from.
        options.resultFile = (std::filesystem::path(answer->folder) / "zov2mif.res").string();
        if (exportMifMid(e.model, options))
            platform::ui().showInfo("Konvertering afsluttet ");
    }
    e.InfoState();
}

void mifImport(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    begin(e, "MapInfo MIF/MID --> ZOV");
    ExchangePort* p = port(e);
    std::optional<MifDialogAnswer> answer;
    if (p)
        answer = p->mifConversion(MifDialogStart{1, {}});
    if (answer) {
        MifReadOptions options;
        options.axisMode = answer->axisMode;
        useEditorTransform(e);
        for (const std::string& file : answer->files) {
            if (importMifMid(e.model, file, options) < 0)
                break;
            platform::ui().processEvents();
        }
        computeDataBox(e.model);
        e.model.blocksStale = true;
    }
    // Redrawn also after an error: what was appended before it shows.
    e.plotpunkter();
    e.InfoState();
}

// ---- KML, GPX and GML readers ----

std::optional<std::string> openFile(KuzEditor& e, std::string_view caption,
                                    const std::string& extension) {
    platform::FileRequest request;
    request.caption = std::string(caption);
    request.folder = platform::pathFromText(base::settings().kindFolders[8]);
    request.fileName = std::filesystem::path(e.model.catalogueFile.native())
                           .replace_extension(extension)
                           .filename()
                           .string();
    request.filter = "Alle filer|*";
    // The readers take names as the project's texts.
    const std::optional<std::string> file = platform::ui().selectFile(request);
    if (!file)
        return std::nullopt;
    return platform::pathToText(*file);
}

void kmlImport(KuzEditor& e) {
    begin(e, "KML format");
    const std::optional<std::string> file = openFile(e, "Åbn KML-fil"_cp, ".kml");
    if (!file) {
        e.InfoState();
        return;
    }
    readKmlFile(e.model, *file, label(), exchangeTransform(e), projectGeoidFolder());
    computeDataBox(e.model);
    e.model.blocksStale = true;
    e.InfoState();
}

void gpxImport(KuzEditor& e) {
    begin(e, "GPX format");
    const std::optional<std::string> file = openFile(e, "Åbn GPX-fil"_cp, ".gpx");
    if (!file) {
        e.InfoState();
        return;
    }
    readGpxFile(e.model, *file, label(), exchangeTransform(e), projectGeoidFolder());
    importDone(e, true);
}

void gmlImport(KuzEditor& e, bool city) {
    begin(e, city ? "CityGML" : "GML format");
    const std::optional<std::string> file =
        openFile(e, city ? "Åbn CityGML-fil"_cp : "Åbn GML-fil"_cp, ".gml");
    if (!file) {
        e.InfoState();
        return;
    }
    const std::optional<std::string> themes =
        platform::ui().promptText("GML", city ? "Indtast tema" : "Indtast tema(-liste)", "-");
    if (!themes) {
        platform::ui().showError("Brugerafbrydelse");
        e.InfoState();
        return;
    }
    GmlOptions options;
    options.themeList = *themes;
    options.codeLength = base::settings().codeLength;
    options.activeHeight = e.model.newZp;
    if (city) {
        options.threeD = true;
        // The 3D code table of the textures has no writer here: the question is not asked.
    } else {
        options.threeD = platform::ui().accept("3D-koordinater J/N ?");
    }
    useEditorTransform(e);
    readGml(e.model, *file, options);
    importDone(e, true);
}

void gridImport(KuzEditor& e) {
    begin(e, "Asc grid (pkt)");
    platform::FileRequest request;
    request.caption = "Indlæs ArcInfo grid-data (*.asc)"_cp;
    request.folder = platform::pathFromText(base::settings().kindFolders[19]);
    request.filter = "Grid-filer|*.asc;*.zip;*.tif|Alle filer|*";
    const std::optional<std::string> file = platform::ui().selectFile(request);
    if (!file) {
        e.InfoState();
        return;
    }
    importGridPoints(e.model, platform::pathToText(*file));
    // Also after a cancelled density or a grid that did not read: the map is refreshed.
    importDone(e, true);
}

void geoMediaImport(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    begin(e, "GeoMedia");
    ExchangePort* p = port(e);
    const std::optional<GeoMediaAnswer> answer = p ? p->geoMediaImport() : std::nullopt;
    if (!answer) {
        e.InfoState();
        return;
    }
    WorldPoint a, b;
    viewCorners(e, a, b);
    runGeoMediaImport(e.model, answer->settings, base::tempFolder(), answer->converter,
                      geoMediaFilterText(a.x, a.y, b.x, b.y));
    importDone(e, true);
}

// ---- Google Earth and Google Maps ----

void googleEarth(KuzEditor& e) {
    begin(e, "Vis i Google Earth");
    ExchangePort* p = port(e);
    if (!p) {
        e.InfoState();
        return;
    }
    const base::ProjectSettings& s = base::settings();
    KmlDialogValues start;
    const std::string task = e.model.settings.task;
    start.file = s.projectFolder / platform::SystemPath::fromText(task + ".kml");
    start.placeName = task;
    const view_type& v = e.model.view.current();
    // The view's centre as the project's first and second coordinate.
    double first = 0, second = 0;
    modelToCatalogue(s.axisOrder, (v.xmin + v.xmax) / 2, (v.ymin + v.ymax) / 2, first, second);
    start.cameraFirst = base::trimBlanks(base::formatCoordinate(first));
    start.cameraSecond = base::trimBlanks(base::formatCoordinate(second));
    const double z = e.model.newZp;
    start.cameraAltitude =
        base::trimBlanks(base::formatHeight(std::abs(z - undefinedReal) < 1e-6 ? 0 : z));
    start.options.iconAddress = defaultKmlIcon(googleMapsHost);
    start.options.pictures = true;
    start.options.codeFolders = true;
    std::optional<KmlDialogValues> answer = p->kmlOptions(e, start);
    if (!answer) {
        e.InfoState();
        return;
    }
    KmlOptions& o = answer->options;
    o.geoidFolder = projectGeoidFolder();
    if (o.camera) {
        const auto c1 = typedCoordinate(answer->cameraFirst);
        const auto c2 = typedCoordinate(answer->cameraSecond);
        const auto h = typedCoordinate(answer->cameraAltitude);
        if (!c1 || !c2 || !h) {
            platform::ui().showError("Ugyldig kamera-position");
            e.InfoState();
            return;
        }
        catalogueToModel(s.axisOrder, *c1, *c2, o.cameraX, o.cameraY);
        o.cameraAltitude = *h;
    }
    if (!base::trimBlanks(answer->webAddress).empty() && !o.overlayImage.empty())
        o.overlayImage =
            answer->webAddress + std::filesystem::path(o.overlayImage).filename().string();
    bool written = false;
    if (o.region && answer->networkLinks) {
        written = writeKmlNetworkSet(e.model, answer->file.native(), answer->placeName, label(), o,
                                     answer->blockLevel, answer->blocks, answer->webAddress,
                                     answer->showFolders, exchangeTransform(e));
        e.plotpunkter();
    } else {
        written = writeKmlFile(e.model, answer->file.native(), answer->placeName, label(), o,
                               exchangeTransform(e));
    }
    if (written && answer->openResult)
        p->openFile(answer->file);
    e.InfoState();
}

void googleMaps(KuzEditor& e) {
    begin(e, "Google Maps");
    WorldPoint a, b;
    viewCorners(e, a, b);
    const std::string url =
        googleMapsViewUrl(googleMapsHost, label(), a.x, a.y, b.x, b.y, e.host().mapWidth(),
                          exchangeTransform(e), projectGeoidFolder());
    if (!url.empty())
        if (ExchangePort* p = port(e))
            p->openDocument(url);
    e.InfoState();
}

// ---- clipboard ----

void paste(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    begin(e, "Sæt ind"_cp);
    ExchangePort* p = port(e);
    // A clipboard that holds a picture as well as text is taken as a picture.
    if (p && p->pastePicture(e)) {
        // A picture waiting for its corners keeps the placing mode.
        if (!e.inMode(mode::placePicture)) {
            e.plotpunkter();
            e.InfoState();
        }
        return;
    }
    const PasteOutcome outcome =
        pasteClipboardText(e.model, p ? p->clipboardText() : std::optional<std::string>());
    if (outcome.kind == PasteOutcome::Kind::AwaitPlacement) {
        e.ports.state<PasteState>().textFile = outcome.textFile;
        e.setState(mode::pasteClipboard);
        e.clickStep = 1;
        e.wr_prompt("Udpeg placering");
        return;
    }
    if (outcome.kind == PasteOutcome::Kind::Points)
        importDone(e, false);
    else
        e.InfoState();
}

void placePaste(KuzEditor& e, const MapMouse& mouse) {
    if (mouse.button != MouseButton::Left) {
        e.InfoState();
        return;
    }
    const WorldPoint w = e.pixelToWorld(mouse.pixel);
    Position3 pick{w.x, w.y, e.model.newZp};
    placePastedText(e.model, e.ports.state<PasteState>().textFile, pick);
    e.model.dataChanged = true;
    e.plotpunkter();
    e.InfoState();
}

void copySelected(KuzEditor& e) {
    begin(e, "Kopier valgte");
    if (!needSelection(e)) {
        e.InfoState();
        return;
    }
    if (copySelectionAsCatalogueLines(e.model, e.session))
        if (ExchangePort* p = port(e))
            p->setClipboardText(e.session.clipboardText);
    e.InfoState();
}

// ---- the print area on the map ----

// Mode 1/3: two corners; the half sizes along the view's axes.
void pickAreaDown(KuzEditor& e, const MapMouse& mouse) {
    if (mouse.button != MouseButton::Left) {
        e.InfoState();
        return;
    }
    const WorldPoint w = e.pixelToWorld(mouse.pixel);
    if (e.clickStep <= 1) {
        e.pickPoint1 = {w.x, w.y, 0};
        e.firstCornerPx = mouse.pixel; // the box's band and size read-out start here
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    PrintArea& area = printArea();
    const double rot = e.model.view.current().rot;
    const double t = -rot * 3.14159265358979323846 / 180;
    const double dx = w.x - e.pickPoint1.x, dy = w.y - e.pickPoint1.y;
    const double u = dx * std::cos(t) - dy * std::sin(t);
    const double v = dx * std::sin(t) + dy * std::cos(t);
    area.halfWidth = std::abs(u) / 2;
    area.halfHeight = std::abs(v) / 2;
    const double denominator = area.scaleDenominator > 0 ? area.scaleDenominator : 1000;
    area.paperWidthMm = 2 * area.halfWidth * 1000 / denominator;
    area.paperHeightMm = 2 * area.halfHeight * 1000 / denominator;
    area.corner1 = {e.pickPoint1.x, e.pickPoint1.y};
    area.corner3 = {w.x, w.y};
    rebuildCorners(area, rot);
    const view_type& view = e.model.view.current();
    area.northArrowPos = {view.xmin, view.ymin - 1000};
    area.scaleBarPos = area.northArrowPos;
    area.areaDefined = true;
    if (ExchangePort* p = port(e))
        p->printAreaChanged(e);
    e.plotpunkter();
    e.InfoState();
}

void shiftArea(KuzEditor& e, double dx, double dy) {
    PrintArea& area = printArea();
    for (WorldPoint* c : {&area.corner1, &area.corner2, &area.corner3, &area.corner4, &area.centre})
        c->x += dx, c->y += dy;
    if (area.userFrameLoaded)
        movePlotFrameObjects(e.model, dx, dy);
}

// Mode 4/3: press at one point of the area and release where it goes.
void moveAreaDown(KuzEditor& e, const MapMouse& mouse) {
    if (mouse.button != MouseButton::Left) {
        e.InfoState();
        return;
    }
    const WorldPoint w = e.pixelToWorld(mouse.pixel);
    e.pickPoint1 = {w.x, w.y, 0};
    e.clickStep = 2;
}

void moveAreaUp(KuzEditor& e, const MapMouse& mouse) {
    if (e.clickStep != 2)
        return;
    const WorldPoint w = e.pixelToWorld(mouse.pixel);
    shiftArea(e, w.x - e.pickPoint1.x, w.y - e.pickPoint1.y);
    if (ExchangePort* p = port(e))
        p->printAreaChanged(e);
    e.plotpunkter();
    e.InfoState();
}

// Mode 4/4: how far the area prepared by "Placér" moves when the user clicks at `corner`:
// the click becomes the first corner of its paper, the lower left one before the view's
// rotation turns the sheet about its centre.
WorldPoint placementShift(const PrintArea& area, WorldPoint corner) {
    const WorldPoint centre{(area.corner1.x + area.corner3.x) / 2,
                            (area.corner1.y + area.corner3.y) / 2};
    return {corner.x + area.halfWidth - centre.x, corner.y + area.halfHeight - centre.y};
}

void placeAreaDown(KuzEditor& e, const MapMouse& mouse) {
    if (mouse.button != MouseButton::Left) {
        e.InfoState();
        return;
    }
    PrintArea& area = printArea();
    const WorldPoint shift = placementShift(area, e.pixelToWorld(mouse.pixel));
    shiftArea(e, shift.x, shift.y);
    rebuildCorners(area, e.model.view.current().rot);
    area.areaDefined = true;
    if (ExchangePort* p = port(e))
        p->printAreaChanged(e);
    e.plotpunkter();
    e.InfoState();
}

// The outline of a sheet as the map shows it while the mouse moves.
void frameBand(KuzEditor& e, const PrintArea& area) {
    const std::array<WorldPoint, 4> ring{area.corner1, area.corner2, area.corner3, area.corner4};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const WorldPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        e.feedback.segment(e.model.view.worldToScreen(a.x, a.y),
                           e.model.view.worldToScreen(b.x, b.y), bandWidth(), feedbackRed);
    }
}

// 4/3 during the drag and 4/4 before its click: the sheet where the release or the click
// would put it.
void moveAreaMove(KuzEditor& e, const MapMouse& mouse) {
    if (e.clickStep != 2)
        return;
    const WorldPoint w = e.pixelToWorld(mouse.pixel);
    PrintArea moved = printArea();
    for (WorldPoint* c : {&moved.corner1, &moved.corner2, &moved.corner3, &moved.corner4})
        c->x += w.x - e.pickPoint1.x, c->y += w.y - e.pickPoint1.y;
    frameBand(e, moved);
}

void placeAreaMove(KuzEditor& e, const MapMouse& mouse) {
    PrintArea placed = printArea();
    const WorldPoint shift = placementShift(placed, e.pixelToWorld(mouse.pixel));
    for (WorldPoint* c : {&placed.corner1, &placed.corner2, &placed.corner3, &placed.corner4})
        c->x += shift.x, c->y += shift.y;
    rebuildCorners(placed, e.model.view.current().rot);
    frameBand(e, placed);
}

// Modes 12/14 and 12/21: the north arrow or the scale bar of the sheet at the click.
MouseHandler placeSheetMark(bool northArrow) {
    return [northArrow](KuzEditor& e, const MapMouse& mouse) {
        if (mouse.button == MouseButton::Left) {
            PrintArea& area = printArea();
            const WorldPoint w = e.pixelToWorld(mouse.pixel);
            (northArrow ? area.northArrowOn : area.scaleBarOn) = true;
            (northArrow ? area.northArrowPos : area.scaleBarPos) = w;
            e.plotpunkter();
        }
        e.InfoState();
    };
}

// A window command: the window when there is one, else back to Info.
CommandHandler window(std::string_view name, bool (ExchangePort::*open)(KuzEditor&)) {
    return [name = std::string(name), open](KuzEditor& e) {
        begin(e, name);
        // The rest state first: a modeless window asks for its map modes afterwards.
        e.InfoState();
        if (ExchangePort* p = port(e))
            (p->*open)(e);
    };
}

} // namespace

bool openPastedPicture(KuzEditor& e, const std::string& file) {
    PictureLoad how;
    how.ask = true;
    const int slot = loadPicture(e, file, how);
    if (PicturePort* pictures = e.ports.find<PicturePort>())
        pictures->refreshPictureWindow(e);
    return slot > 0;
}

GeoTransform& exchangeTransform(KuzEditor& editor) {
    if (GeoTransform* installed = editor.ports.find<GeoTransform>())
        return *installed;
    return importGeoTransform();
}

void registerExchangeModes(ModeTable& modes) {
    modes.add({mode::printArea,
               "print area by two corners",
               MapCursor::XHair1,
               pickAreaDown,
               {},
               {},
               {}});
    modes.add({mode::movePrintFrame,
               "move the print area",
               MapCursor::Recentre,
               moveAreaDown,
               moveAreaUp,
               moveAreaMove,
               {}});
    modes.add({mode::placePrintFrame,
               "place the print area",
               MapCursor::XHair1,
               placeAreaDown,
               {},
               placeAreaMove,
               {}});
    modes.add({mode::printNorthArrow,
               "place the north arrow",
               MapCursor::XHair1,
               placeSheetMark(true),
               {},
               {},
               {}});
    modes.add({mode::printScaleBar,
               "place the scale bar",
               MapCursor::XHair1,
               placeSheetMark(false),
               {},
               {},
               {}});
    modes.add(
        {mode::pasteClipboard, "place the pasted text", MapCursor::XHair1, placePaste, {}, {}, {}});
}

void registerExchangeCommands(CommandTable& c) {
    const std::string in = "Spe&cial/&Import";
    const std::string out = "Spe&cial/E&xport";
    const std::string special = "Spe&cial";
    const std::string file = "&Filer";
    const std::string edit = "&Rediger";
    c.add({"Shapeformat1Click",
           in,
           "ArcView S&hape",
           "",
           [](KuzEditor& e) { shapeImport(e, 1); },
           {}});
    c.add(
        {"MapInfoTAB1Click", in, "MapInfo TA&B", "", [](KuzEditor& e) { shapeImport(e, 3); }, {}});
    c.add({"MapinfoMIFMID2Click", in, "Map&Info MIF/MID", "", mifImport, {}});
    c.add({"KMLformat1Click", in, "&KML format", "", kmlImport, {}});
    c.add({"GPXformat1Click", in, "GP&X format", "", gpxImport, {}});
    c.add(
        {"GMLformat1Click", in, "GM&L format", "", [](KuzEditor& e) { gmlImport(e, false); }, {}});
    c.add({"CityGML1Click", in, "&CityGML", "", [](KuzEditor& e) { gmlImport(e, true); }, {}});
    c.add({"GeoMedia1Click", in, "&GeoMedia", "", geoMediaImport, {}});
    c.add({"ArcInfogridfil1Click", in, "Asc grid (pkt)", "", gridImport, {}});
    c.add({"Shapeformat2Click", out, "ArcView S&hape", "", shapeExport, {}});
    c.add({"MapinfoMIFMID1Click", out, "Map&Info MIF/MID", "", mifExport, {}});
    c.add({"KMSmatr1Click",
           out,
           "KMS &matr.",
           "",
           [](KuzEditor& e) {
               if (!needSelection(e))
                   return e.InfoState();
               exportSelectionAsKmsList(e.model);
               e.InfoState();
           },
           {}});
    c.add({"KMSTrans1Click",
           special,
           "&Transformation",
           "",
           [](KuzEditor& e) {
               begin(e, "Transformation");
               if (!needSelection(e))
                   return e.InfoState();
               ExchangePort* p = port(e);
               if (p && p->transformSelection(e)) {
                   zoomToExtents(e.model, true);
                   computeDataBox(e.model);
                   e.model.blocksStale = true;
                   e.plotpunkter();
               }
               e.InfoState();
           },
           {}});
    c.add({"GoogleMaps1Click", special, "&Google Maps", "", googleMaps, {}});
    c.add({"Database1Click",
           special,
           "&Database konfig",
           "",
           [](KuzEditor& e) {
               dbaseListShown(dbase(e));
               if (ExchangePort* p = port(e))
                   p->showDatabaseList(e);
           },
           {}});
    c.add({"VisiGoogleEarth1Click", edit, "Vis i Google &Earth", "", googleEarth, {}});
    c.add({"Kopiervalgte1Click", edit, "Kopier valgte", "", copySelected, {}});
    c.add({"Paste1Click", edit, std::string("&Sæt ind"_cp), "", paste, {}});
    c.add({"Copy1Click",
           edit,
           std::string("&Kopiér"_cp),
           "Ctrl+C",
           window("Kopiér"_cp, &ExchangePort::copyWindowPicture),
           {}});
    c.add({"Print1Click",
           file,
           "&Print...",
           "",
           window("Print Sideopsætning"_cp, &ExchangePort::openPrintWindow),
           {}});
    c.add({"PrinttilBillede1Click",
           file,
           "Print til &Billede",
           "",
           window("Print til Billede", &ExchangePort::openPictureWindow),
           {}});
    c.add({"GemsomBillede1Click",
           file,
           "Gem som Bi&llede",
           "",
           window("Gem som Billede", &ExchangePort::saveWindowAsPicture),
           {}});
    c.add({"Hovedoplysninger1Click",
           file,
           "Hove&doplysninger",
           "",
           window("Hovedoplysninger", &ExchangePort::editHeaderTexts),
           {}});
    // The plot window's item is carried hidden: no menu shows it.
    c.add({"Plot1Click",
           "",
           "HPGL-P&lot",
           "",
           window("HPGL-Plot", &ExchangePort::openPlotWindow),
           {}});
}

} // namespace zov::kuz::window
