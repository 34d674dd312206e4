#include "kuz/commands/maps/maps_commands.h"

#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/web_service_lists.h"
#include "kuz/commands/maps/web_palette_commands.h"
#include "kuz/exchange/declared_system.h"
#include "kuz/exchange/geo_transform.h"
#include "kuz/exchange/gml_reader.h"
#include "kuz/maps/http_download.h"
#include "kuz/maps/service_answers.h"
#include "kuz/maps/service_requests.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/snapping.h"
#include "kuz/window/command_table.h"
#include "kuz/window/editor.h"
#include "kuz/window/mode_table.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

PicturePort* pictures(KuzEditor& e) {
    return e.ports.find<PicturePort>();
}

WebMapPort* webMaps(KuzEditor& e) {
    return e.ports.find<WebMapPort>();
}

Picture_type* current(KuzEditor& e) {
    const int slot = e.model.currentPicture;
    if (slot < 1 || slot > std::min<int>(e.model.pictureCount, pictureSlots))
        return nullptr;
    Picture_type& p = e.model.pictures[static_cast<std::size_t>(slot)];
    return p.Used ? &p : nullptr;
}

PixelSize sizeOf(KuzEditor& e, const Picture_type& p) {
    PicturePort* port = pictures(e);
    return port ? port->bitmapSize(p) : PixelSize{};
}

void refreshWindow(KuzEditor& e) {
    if (PicturePort* port = pictures(e))
        port->refreshPictureWindow(e);
}

// A click of mode 12 as a world point: on the net, then on a point when snapping finds one.
WorldPoint snappedWorldClick(KuzEditor& e, PixelPoint pixel) {
    const WorldPoint w = e.pixelToWorld(pixel);
    double x = w.x, y = w.y, z = undefinedReal;
    if (snapToPointOrLine(e.model, e.snap, e.snapDialogs(), pixel, x, y, z).snapped)
        e.host().movePointer(pixel);
    return {x, y};
}

// The picture commands' common start: status, prompt, the mode with click step 1.
void enterMapsMode(KuzEditor& e, std::string_view status, ModePair pair, std::string_view prompt) {
    e.functionName = std::string(status);
    e.wr_status(status);
    e.setState(pair);
    e.clickStep = 1;
    e.wr_prompt(prompt);
    e.setCursor();
}

bool rightClickLeaves(KuzEditor& e, const MapMouse& m) {
    if (m.button != MouseButton::Right)
        return false;
    e.InfoState();
    return true;
}

void closeDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    for (int slot : picturesAt(e.model, m.pixel))
        closePictureInPlace(e.model, slot);
    e.model.currentPicture = -1;
    refreshWindow(e);
    e.plotpunkter();
}

void aspectDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    for (int slot : picturesAt(e.model, m.pixel)) {
        Picture_type& p = e.model.pictures[static_cast<std::size_t>(slot)];
        adjustAspect(p.Rect, sizeOf(e, p));
        e.plotpunkter();
    }
}

void rotateDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    PicturePort* port = pictures(e);
    if (!port)
        return;
    for (int slot : picturesAt(e.model, m.pixel)) {
        if (!port->rotate(e.model, slot, -mapsState(e).rotateAngle))
            continue;
        e.model.pictures[static_cast<std::size_t>(slot)].TransP = true;
        e.plotpunkter();
    }
}

void pickDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    const std::vector<int> hits = picturesAt(e.model, m.pixel);
    if (hits.empty())
        return;
    e.model.currentPicture = hits.back();
    refreshWindow(e);
}

// mode::placePicture: the picture just loaded, placed by two corners.
void placeDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    MapsState& s = mapsState(e);
    if (e.clickStep == 1) {
        s.first = snappedWorldClick(e, m.pixel);
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    s.second = snappedWorldClick(e, m.pixel);
    // Two corners on one row or column span nothing: the picture stays unplaced (its
    // aspect would divide by the zero side).
    if (s.first.x == s.second.x || s.first.y == s.second.y) {
        e.InfoState();
        return;
    }
    if (Picture_type* p = current(e)) {
        p->Rect.xmin = std::min(s.first.x, s.second.x);
        p->Rect.ymin = std::min(s.first.y, s.second.y);
        p->Rect.xmax = std::max(s.first.x, s.second.x);
        p->Rect.ymax = std::max(s.first.y, s.second.y);
        if (platform::ui().accept("Skal Højde/bredde-forhold justeres til bitmap ?"_cp))
            adjustAspect(p->Rect, sizeOf(e, *p));
        p->located = true;
    }
    e.plotpunkter();
    e.InfoState();
    refreshWindow(e);
}

// Modes (12, 19) scale and (12, 20) move of the current picture.
void scaleOrMoveDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    Picture_type* p = current(e);
    if (!p)
        return;
    MapsState& s = mapsState(e);
    const bool scale = e.inMode(mode::scalePicture);
    const WorldPoint click = snappedWorldClick(e, m.pixel);
    if (e.clickStep == 1) {
        const auto grip = pictureGrip(e.model, p->Rect, m.pixel, click, e.snap.pickRadius);
        if (!grip)
            return;
        s.first = *grip;
        e.clickStep = 2;
        e.wr_prompt(scale ? "Udpeg skalerings-punkt" : "Udpeg ny placering af punkt");
        return;
    }
    if (!scale) {
        movePlacement(p->Rect, s.first, click);
        e.plotpunkter();
        e.clickStep = 1;
        e.wr_prompt("Udpeg punkt i billede");
        return;
    }
    if (e.clickStep == 2) {
        s.second =
            pictureGrip(e.model, p->Rect, m.pixel, click, e.snap.pickRadius, false).value_or(click);
        e.clickStep = 3;
        e.wr_prompt("Udpeg ny placering af punkt");
        return;
    }
    scalePlacement(p->Rect, s.first, s.second, click);
    e.plotpunkter();
    e.clickStep = 1;
    e.wr_prompt("Udpeg punkt i billede");
}

// A server's answer that is no picture, in one window "Fejl": its exception report, its
// text, or what it is.
void showNoPicture(const std::string& file, const std::string& source) {
    platform::ui().showInfo(wmsNoPictureText(readServiceAnswer(file), source), "Fejl");
}

// The source of an area picture: the last active one is the one whose file came back.
std::string lastActiveWmsSource() {
    const auto& list = base::wmsServices();
    std::string name;
    for (int i = 0; i <= list.lastIndex; ++i)
        if (list.services[static_cast<std::size_t>(i)].Aktiv)
            name = list.services[static_cast<std::size_t>(i)].Navn;
    return name;
}

// mode::wmsArea: the WMS picture of a picked area, by two clicks or a drag.
void wmsArea(KuzEditor& e, WorldPoint a, WorldPoint b) {
    MapsState& s = mapsState(e);
    const WorldPoint c1{std::min(a.x, b.x), std::min(a.y, b.y)};
    const WorldPoint c2{std::max(a.x, b.x), std::max(a.y, b.y)};
    e.clickStep = 1;
    const auto pixelSize =
        platform::ui().promptReal("Indtast", std::string("Indtast pixelstørrelse"_cp), 10);
    WebMapPort* port = webMaps(e);
    if (!pixelSize || !port || !(*pixelSize > 0)) {
        e.InfoState();
        return;
    }
    s.wmsEnabled = false;
    const auto file = port->updateArea(e, c1, c2, *pixelSize);
    s.wmsEnabled = true;
    if (file) {
        PictureLoad how;
        how.replace = true;
        how.redraw = true;
        how.transparent = port->transparentSource();
        how.reportUnreadable = false;
        if (loadPicture(e, *file, how) > 0) {
            refreshWindow(e);
            platform::ui().setStatus(0, "OK... WMS-kort hentet...");
        } else {
            const std::string source = lastActiveWmsSource();
            showNoPicture(*file, source);
            platform::ui().setStatus(0, "WMS-kort kunne ikke hentes fra: " + source);
        }
    }
    e.InfoState();
}

void wmsAreaDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    if (e.clickStep == 1) {
        e.firstCornerPx = m.pixel;
        mapsState(e).first = e.pixelToWorld(m.pixel);
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    wmsArea(e, mapsState(e).first, e.pixelToWorld(m.pixel));
}

// A drag's release completes the box; a release where the press was waits for a click.
void wmsAreaUp(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep != 2 || m.button != MouseButton::Left ||
        (m.pixel.x == e.firstCornerPx.x && m.pixel.y == e.firstCornerPx.y))
        return;
    wmsArea(e, mapsState(e).first, e.pixelToWorld(m.pixel));
}

// mode::pictureCutOut: a rectangular part of the selected picture saved as a picture of its own
// with its world file, when the last corner lies inside the picture.
void savePart(KuzEditor& e, PixelPoint firstPx, PixelPoint lastPx) {
    Picture_type* p = current(e);
    PicturePort* port = pictures(e);
    e.clickStep = 1;
    if (!p || !port) {
        e.InfoState();
        return;
    }
    double x = 0, y = 0, z = undefinedReal;
    {
        const WorldPoint w = e.pixelToWorld(lastPx);
        x = w.x, y = w.y;
        if (snapToPointOrLine(e.model, e.snap, e.snapDialogs(), lastPx, x, y, z).snapped)
            e.host().movePointer(lastPx);
    }
    const WorldPoint a = e.pixelToWorld(firstPx);
    const double x0 = std::min(a.x, x), x1 = std::max(a.x, x);
    const double y0 = std::min(a.y, y), y1 = std::max(a.y, y);
    const PixelPoint lo = e.model.view.worldToScreen(p->Rect.xmin, p->Rect.ymin);
    const PixelPoint hi = e.model.view.worldToScreen(p->Rect.xmax, p->Rect.ymax);
    const bool inside = lastPx.x > std::min(lo.x, hi.x) && lastPx.x < std::max(lo.x, hi.x) &&
                        lastPx.y > std::min(lo.y, hi.y) && lastPx.y < std::max(lo.y, hi.y);
    const PixelSize size = port->bitmapSize(*p);
    if (inside && size.width > 0 && p->Rect.xmax > p->Rect.xmin && p->Rect.ymax > p->Rect.ymin) {
        platform::FileRequest ask;
        ask.caption = "Gem Billede";
        ask.folder = platform::pathFromText(base::settings().kindFolders[14]);
        ask.fileName =
            std::filesystem::path(e.model.catalogueFile.native()).replace_extension().string();
        ask.filter = "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Bitmap (*.bmp)|*.bmp|Gif "
                     "(*.gif)|*.gif|Jpeg (*.jpg)|*.jpg|Png (*.png)|*.png|Tif (*.tif)|*.tif|Alle "
                     "filer (*.*)|*.*";
        ask.defaultExtension = "bmp";
        ask.save = true;
        if (const auto file = platform::ui().selectFile(ask)) {
            const double kx = size.width / (p->Rect.xmax - p->Rect.xmin);
            const double ky = size.height / (p->Rect.ymax - p->Rect.ymin);
            const int w = static_cast<int>(std::lround((x1 - x0) * kx));
            const int h = static_cast<int>(std::lround((y1 - y0) * ky));
            // The picture's left edge is at xmax, its top at ymax.
            const int column = static_cast<int>(std::lround((p->Rect.xmax - x1) * kx));
            const int row = static_cast<int>(std::lround((p->Rect.ymax - y1) * ky));
            if (w > 0 && h > 0 && port->savePart(*p, column, row, w, h, *file)) {
                platform::ui().setStatus(2, platform::pathToText(*file) + " gemt...");
                writeWorldFileOfBox(*file, w, h, view_type{x0, y0, x1, y1, 0},
                                    e.model.settings.axisOrder);
            }
        }
    }
    e.InfoState();
}

void savePartDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    if (e.clickStep == 1) {
        e.firstCornerPx = m.pixel;
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    savePart(e, e.firstCornerPx, m.pixel);
}

void savePartUp(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep != 2 || m.button != MouseButton::Left ||
        (m.pixel.x == e.firstCornerPx.x && m.pixel.y == e.firstCornerPx.y))
        return;
    savePart(e, e.firstCornerPx, m.pixel);
}

// mode::wcsArea: the terrain grid of a picked area.
void wcsAreaDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    MapsState& s = mapsState(e);
    if (e.clickStep == 1) {
        e.firstCornerPx = m.pixel;
        s.first = e.pixelToWorld(m.pixel);
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    const WorldPoint b = e.pixelToWorld(m.pixel);
    e.clickStep = 1;
    WebMapPort* port = webMaps(e);
    if (port)
        port->startCoverageArea(e, {std::min(s.first.x, b.x), std::min(s.first.y, b.y)},
                                {std::max(s.first.x, b.x), std::max(s.first.y, b.y)});
    e.InfoState();
}

// mode::wfsArea: the WFS features of a picked area.
void wfsAreaDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    MapsState& s = mapsState(e);
    if (e.clickStep == 1) {
        s.first = e.pixelToWorld(m.pixel);
        e.firstCornerPx = m.pixel; // the box's band and size read-out start here
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    e.clickStep = 1;
    wfsUpdate(e, std::pair<WorldPoint, WorldPoint>{s.first, e.pixelToWorld(m.pixel)});
    e.InfoState();
}

void featureInfoDown(KuzEditor& e, const MapMouse& m) {
    if (rightClickLeaves(e, m))
        return;
    if (WebMapPort* port = webMaps(e))
        port->featureInfo(e, m.pixel);
}

// "Åbn billede": the tile under the view centre is proposed; the chosen file is loaded
// and placed from its world file or by two clicks.
void openPictureCommand(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    const WorldPoint a = e.model.view.screenToWorld(0, 0);
    const WorldPoint b = e.model.view.screenToWorld(e.host().mapWidth(), e.host().mapHeight());
    const base::ProjectSettings& project = base::settings();
    // A name on disk; the tile list names its pictures in Windows-1252.
    std::string folder = platform::pathFromText(project.kindFolders[14]);
    if (folder.empty())
        folder = project.projectFolder.native();
    platform::FileRequest request;
    request.caption = std::string("Åbn Billede"_cp);
    request.folder = folder;
    request.filter = "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Bitmap (*.bmp)|*.bmp|Gif "
                     "(*.gif)|*.gif|Jpeg (*.jpg)|*.jpg|Png (*.png)|*.png|Tif (*.tif)|*.tif|Alle "
                     "filer (*.*)|*.*";
    if (!folder.empty()) {
        const std::string list = (std::filesystem::path(folder) / "pict.par").string();
        base::writeDebugLog("pict.par " + platform::pathToText(list));
        const TileHit tile = findTileAtPoint(list, -(a.x + b.x) / 2, (a.y + b.y) / 2);
        base::writeDebugLog("hfile2 " + tile.name);
        if (tile.status == 0)
            request.fileName =
                (std::filesystem::path(folder) / platform::pathFromText(tile.name)).string();
    }
    const auto file = platform::ui().selectFile(request);
    if (!file)
        return;
    PictureLoad how;
    how.ask = true;
    how.transparent = true;
    loadPicture(e, *file, how);
    refreshWindow(e);
    // The two-click placement redraws when it is done.
    if (!e.inMode(mode::twelvePicks))
        e.plotpunkter();
}

void pictureMode(CommandTable& c, const char* id, std::string_view caption, std::string_view status,
                 ModePair pair, std::string_view prompt) {
    const std::string menu = std::string("&Vis/Billed&værktøj"_cp);
    c.add({id,
           menu,
           std::string(caption),
           "",
           [status = std::string(status), pair, prompt = std::string(prompt)](KuzEditor& e) {
               if (e.checkDrawing())
                   return;
               enterMapsMode(e, status, pair, prompt);
           },
           {}});
}

bool wmsCommandsEnabled(KuzEditor& e) {
    return mapsState(e).wmsEnabled;
}

} // namespace

MapsState& mapsState(KuzEditor& editor) {
    return editor.ports.state<MapsState>();
}

int loadPicture(KuzEditor& e, const std::string& file, const PictureLoad& how) {
    base::writeDebugLog("openPicture");
    Model& model = e.model;
    const int slot = pictureSlotFor(model, file, how.replace);
    if (!std::filesystem::exists(file))
        return -1;
    if (slot < 0) {
        platform::ui().showError(tooManyPicturesMessage());
        e.InfoState();
        return -1;
    }
    PicturePort* port = pictures(e);
    if (!port)
        return -1;
    model.currentPicture = slot;
    Picture_type& p = model.pictures[static_cast<std::size_t>(slot)];
    p.Bitmap.reset();
    base::writeDebugLog("HImage.Load1");
    const bool decoded = port->decode(p, file);
    base::writeDebugLog("HImage.Load2");
    if (!decoded) {
        // No stale bitmap stays behind: the place is removed from the table.
        const std::string message = pictureFileErrorMessage(file);
        base::writeDebugLog(message);
        if (how.reportUnreadable)
            platform::ui().showError(message);
        p.Used = false;
        p.FileName.clear();
        removePicture(model, slot);
        refreshWindow(e);
        e.InfoState();
        return -1;
    }
    fillLoadedPicture(p, file, how.transparent);
    MapsState& s = mapsState(e);
    const std::string world = platform::existingSpelling(worldFileName(file));
    if (std::filesystem::exists(world)) {
        base::writeDebugLog("worldfile");
        const auto values = readWorldFile(file);
        const PixelSize size = port->bitmapSize(p);
        if (!values || !placementFromWorldFile(*values, size.width, size.height, p.Rect.xmin,
                                               p.Rect.ymin, p.Rect.xmax, p.Rect.ymax)) {
            // The picture stays loaded, unplaced.
            e.InfoState();
            return slot;
        }
        s.showPictures = true;
        p.located = true;
        base::writeDebugLog("Pict located");
        if (how.redraw)
            e.plotpunkter();
    } else if (how.ask) {
        enterMapsMode(e, std::string("Angiv område for: "_cp) + p.PictName, mode::placePicture,
                      " Udpeg 1. punkt ...");
        e.crossHair = true;
        e.mapMenu = MapMenu::None;
        e.host().setMapMenu(MapMenu::None);
        s.showPictures = true;
    }
    return slot;
}

void tellDownloadProblem(const DownloadProblem& problem) {
    if (problem.kind == DownloadProblem::Kind::ServerAnswer)
        platform::ui().showInfo(problem.text, "Fejl");
    else if (problem.kind == DownloadProblem::Kind::NotSaved)
        platform::ui().showError(problem.text);
}

void webUpdateEnded(KuzEditor& e, const std::vector<DownloadedPicture>& files) {
    // The sources by whole name: one whose name is part of another's is still its own.
    std::vector<std::string> failed;
    const auto firstFailure = [&failed](const std::string& source) {
        if (std::find(failed.begin(), failed.end(), source) != failed.end())
            return false;
        failed.push_back(source);
        return true;
    };
    for (const DownloadedPicture& f : files) {
        if (!f.ok) {
            const int slot = pictureSlotFor(e.model, f.file, true);
            if (slot > 0 && e.model.pictures[static_cast<std::size_t>(slot)].FileName == f.file)
                closePictureInPlace(e.model, slot);
            // One message a source, however many of its pictures failed.
            if (firstFailure(f.source))
                tellDownloadProblem(f.problem);
            continue;
        }
        base::writeDebugLog("WmsImageFiles[i].FileName " + f.file);
        PictureLoad how;
        how.replace = true;
        how.transparent = f.transparent;
        how.reportUnreadable = false;
        if (loadPicture(e, f.file, how) < 0 && std::filesystem::exists(f.file)) {
            // A server's error report arrives as the file: what it says in a window "Fejl",
            // and the source counts as failed.
            showNoPicture(f.file, f.source);
            firstFailure(f.source);
        }
    }
    mapsState(e).wmsEnabled = true;
    refreshWindow(e);
    e.plotpunkter();
    e.setCursor();
    std::string names;
    for (const std::string& source : failed)
        names += (names.empty() ? "" : ", ") + source;
    if (failed.empty())
        platform::ui().setStatus(0, "OK...WMS-kort hentet...");
    else
        platform::ui().setStatus(0, "WMS-kort kunne ikke hentes fra: " + names);
}

int wfsUpdate(KuzEditor& e, const std::optional<std::pair<WorldPoint, WorldPoint>>& area) {
    auto& list = base::wfsServices();
    if (!list.loaded)
        base::readWfsServers();
    WebMapPort* port = webMaps(e);
    if (!list.loaded || !port)
        return 0;
    const WorldPoint a = area ? area->first : e.model.view.screenToWorld(0, 0);
    const WorldPoint b =
        area ? area->second : e.model.view.screenToWorld(e.host().mapWidth(), e.host().mapHeight());
    // The window turns while an answer is awaited: a second update waits for the first.
    MapsState& state = mapsState(e);
    if (state.wfsRunning)
        return 0;
    state.wfsRunning = true;
    int made = 0;
    std::string last;
    std::string told; // the last source's outcome
    for (int i = 0; i <= list.lastIndex; ++i) {
        const base::WFS_Type& s = list.services[static_cast<std::size_t>(i)];
        if (!s.Aktiv)
            continue;
        const auto address = featureAddress(s, {a.x, a.y}, {b.x, b.y}, e.model.currentScale);
        if (!address)
            continue;
        // Only for a source asked, so that the count of the last one stays shown.
        platform::ui().setStatus(0, "Vent ... Henter WFS-data...");
        const std::string file =
            platform::pathFromText(featureFile(platform::pathToText(base::tempFolder()), s));
        if (state.wfsShowRequest)
            platform::ui().showInfo(encodeAddress(*address));
        // A failed download skips the source, told as the download says; the answer of a
        // server that sent no features never reaches the file.
        const DownloadProblem problem = port->download(*address, file, s.Navn);
        if (problem.kind != DownloadProblem::Kind::None) {
            tellDownloadProblem(problem);
            told = "WFS-data kunne ikke hentes fra: " + s.Navn;
            platform::ui().setStatus(0, told);
            continue;
        }
        last = file;
        // An answer that holds no features is named in Danish before the GML reader sees
        // it: a server's exception report, an empty or broken document.
        const ServiceAnswer answer = readServiceAnswer(file);
        if (const auto problem = wfsAnswerProblem(answer, s.Navn)) {
            tellDownloadProblem({DownloadProblem::Kind::ServerAnswer, *problem});
            told = "WFS-data kunne ikke hentes fra: " + s.Navn;
            platform::ui().setStatus(0, told);
            continue;
        }
        deleteEarlierWfsObjects(e, s);
        GmlOptions options;
        options.themeList = s.Layers;
        options.defaultCode = s.kode.empty() ? "-" : s.kode;
        options.threeD = s.d3;
        options.nameToCode = s.FnameToCode;
        options.wfsOrigin = true;
        // An answer in another system than the project's is transformed (or refused).
        setImportGeoTransform(e.ports.find<GeoTransform>());
        // The reader takes the name as a text, as from the file dialog.
        const int points = readGml(e.model, platform::pathToText(file), options);
        if (points > 0) {
            made += points;
            e.model.dataChanged = true;
        }
        told = std::to_string(std::max(points, 0)) + " punkter hentet...";
        platform::ui().setStatus(0, told);
    }
    state.wfsRunning = false;
    e.plotpunkter();
    // The redraw puts the function's name back: the last source's outcome stays in sight.
    if (!told.empty())
        platform::ui().setStatus(0, told);
    if (!last.empty()) {
        std::error_code ignored;
        std::filesystem::remove(last, ignored);
    }
    return made;
}

std::vector<view_type> selectedAreaBoxes(const Model& model) {
    std::vector<view_type> boxes;
    view_type box;
    bool open = false;
    int previous = -1;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0)
            continue;
        if (previous < 0 || previous == 9 || previous == 8 || previous == 0 || previous == 7) {
            box = view_type{p->xp, p->yp, p->xp, p->yp, 0};
            open = true;
        }
        previous = p->gkod;
        if (p->gkod == 8) {
            if (open && box.xmax - box.xmin > 10 && box.ymax - box.ymin > 10)
                boxes.push_back(box);
            open = false;
            continue;
        }
        box.xmin = std::min(box.xmin, p->xp);
        box.xmax = std::max(box.xmax, p->xp);
        box.ymin = std::min(box.ymin, p->yp);
        box.ymax = std::max(box.ymax, p->yp);
    }
    return boxes;
}

void fitToSource(KuzEditor& e, int index) {
    auto& list = base::wmsServices();
    if (index < 0 || index > list.lastIndex || !wmsCommandsEnabled(e))
        return;
    const base::WMS_Type& s = list.services[static_cast<std::size_t>(index)];
    const double d = e.host().mapWidth() > e.host().mapHeight() ? std::abs(s.maxy - s.miny)
                                                                : std::abs(s.maxx - s.minx);
    if (!(d > 0))
        return;
    view_type& v = e.model.view.current();
    v.xmin = -s.maxx - 0.01 * d;
    v.xmax = -s.maxx + 1.01 * d;
    v.ymin = s.miny - 0.01 * d;
    v.ymax = s.miny + 1.01 * d;
    e.plotpunkter();
    updateOneSource(e, index);
}

void updateOneSource(KuzEditor& e, int index) {
    WebMapPort* port = webMaps(e);
    if (!port || !wmsCommandsEnabled(e))
        return;
    mapsState(e).wmsEnabled = false;
    e.wr_status("Vent ... Henter WMS-kort ...");
    if (!port->startViewUpdate(e, index))
        mapsState(e).wmsEnabled = true;
}

void registerMapsModes(ModeTable& modes) {
    modes.add({mode::closePicture, "close picture", MapCursor::XHair1, closeDown, {}, {}, {}});
    modes.add({mode::pictureAspect, "picture aspect", MapCursor::XHair1, aspectDown, {}, {}, {}});
    modes.add({mode::rotatePicture, "rotate picture", MapCursor::XHair1, rotateDown, {}, {}, {}});
    modes.add({mode::pickPicture, "pick picture", MapCursor::XHair1, pickDown, {}, {}, {}});
    modes.add({mode::placePicture, "place picture", MapCursor::XHair1, placeDown, {}, {}, {}});
    modes.add(
        {mode::scalePicture, "scale picture", MapCursor::XHair1, scaleOrMoveDown, {}, {}, {}});
    modes.add({mode::movePicture, "move picture", MapCursor::XHair1, scaleOrMoveDown, {}, {}, {}});
    modes.add({mode::wmsArea, "WMS area", MapCursor::XHair1, wmsAreaDown, wmsAreaUp, {}, {}});
    modes.add({mode::pictureCutOut,
               "save part of a picture",
               MapCursor::XHair1,
               savePartDown,
               savePartUp,
               {},
               {}});
    modes.add({mode::wfsArea, "WFS area", MapCursor::XHair1, wfsAreaDown, {}, {}, {}});
    modes.add({mode::wcsArea, "WCS area", MapCursor::XHair1, wcsAreaDown, {}, {}, {}});
    modes.add(
        {mode::wmsFeatureInfo, "WMS feature info", MapCursor::XHair1, featureInfoDown, {}, {}, {}});
}

namespace {

void Billede1Click(KuzEditor& e) {
    MapsState& s = mapsState(e);
    s.showPictures = !s.showPictures;
    e.plotpunkter();
}

void Billede2Click(KuzEditor& e) {
    if (PicturePort* port = pictures(e))
        port->showPictureWindow(e);
}

void Rotr2Click(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    const auto angle = platform::ui().promptReal("Indtast", " Vinkel (0->360): ", 0);
    if (!angle)
        return;
    mapsState(e).rotateAngle = *angle;
    enterMapsMode(e, std::string("Rotér billede"_cp), mode::rotatePicture, "Udpeg billede");
}

void Gemudsnit1Click(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    if (!current(e)) {
        platform::ui().showError(std::string("Udpeg billede i liste først"_cp));
        return;
    }
    enterMapsMode(e, "Billede udsnit", mode::pictureCutOut, " Udpeg 1. punkt ...");
    e.crossHair = true;
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(MapMenu::None);
}

void WEBMapServer1Click(KuzEditor& e) {
    mapsState(e).wmsEnabled = true;
    if (WebMapPort* port = webMaps(e))
        port->showSourceList(e, 0);
}

void WMSUpdate1Click(KuzEditor& e) {
    // A running update keeps the command disabled until its last task ends.
    WebMapPort* port = webMaps(e);
    if (!port || !wmsCommandsEnabled(e))
        return;
    mapsState(e).wmsEnabled = false;
    e.wr_status("Vent ... Henter WMS-kort ...");
    if (!port->startViewUpdate(e))
        mapsState(e).wmsEnabled = true;
}

void WMSOpdatromrde1Click(KuzEditor& e) {
    if (e.checkDrawing() || !wmsCommandsEnabled(e))
        return;
    enterMapsMode(e, std::string("WMS opdatér område"_cp), mode::wmsArea, " Udpeg 1. punkt ...");
    e.crossHair = true;
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(MapMenu::None);
}

void Opdatrvalgteomrder1Click(KuzEditor& e) {
    WebMapPort* port = webMaps(e);
    if (e.checkDrawing() || !port || !wmsCommandsEnabled(e))
        return;
    if (e.model.selectedCount <= 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return;
    }
    e.wr_status(std::string("Opdatér valgte områder"_cp));
    const auto pixelSize =
        platform::ui().promptReal("Indtast", std::string("Indtast pixelstørrelse"_cp), 1);
    if (!pixelSize || !(*pixelSize > 0))
        return;
    const bool showMap = platform::ui().accept(" Vis WMS-kort J/N ?");
    mapsState(e).wmsEnabled = false;
    if (!port->startAreasUpdate(e, selectedAreaBoxes(e.model), *pixelSize, showMap))
        mapsState(e).wmsEnabled = true;
}

void WMSInfo1Click(KuzEditor& e) {
    if (e.checkDrawing() || !wmsCommandsEnabled(e))
        return;
    enterMapsMode(e, "WMS Info", mode::wmsFeatureInfo, "Udpeg objekt");
}

void UdvidWMS1Click(KuzEditor& e) {
    MapsState& s = mapsState(e);
    const int now = static_cast<int>(std::lround((s.wmsExtendFactor - 1) * 100));
    const auto percent = platform::ui().promptInteger("Indtast", "Udvidelse i %", now);
    if (percent)
        s.wmsExtendFactor = 1 + *percent / 100.0;
}

void Web1Click(KuzEditor& e) {
    if (WebMapPort* port = webMaps(e))
        port->toggleWebPalette(e);
}

void WFSadmin1Click(KuzEditor& e) {
    if (WebMapPort* port = webMaps(e))
        port->showSourceList(e, 1);
}

void WFSOpdatromrde1Click(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    enterMapsMode(e, std::string("WFS opdatér område"_cp), mode::wfsArea, " Udpeg 1. punkt ...");
    e.crossHair = true;
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(MapMenu::None);
}

void WCSUpdate1Click(KuzEditor& e) {
    if (WebMapPort* port = webMaps(e))
        if (port->startCoverageUpdate(e))
            e.wr_status("Vent ... Henter WCS-data ...");
}

void WCSOpdatromrde1Click(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    enterMapsMode(e, std::string("WCS opdatér område"_cp), mode::wcsArea, " Udpeg 1. punkt ...");
    e.crossHair = true;
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(MapMenu::None);
}

void WCSadmin1Click(KuzEditor& e) {
    if (WebMapPort* port = webMaps(e))
        port->showSourceList(e, 2);
}

} // namespace

void registerMapsCommands(CommandTable& c) {
    c.add({"Billede1Click", "&Vis", "&Billeder", "", Billede1Click, [](const KuzEditor& e) {
               return const_cast<KuzEditor&>(e).ports.state<MapsState>().showPictures;
           }});
    c.add({"Billede2Click",
           std::string("&Vis/Billed&værktøj"_cp),
           "B&illeder",
           "",
           Billede2Click,
           {}});
    c.add({"bnbillede1Click",
           std::string("&Vis/Billed&værktøj"_cp),
           std::string("Åbn billede"_cp),
           "",
           openPictureCommand,
           {}});
    pictureMode(c, "LukBillede1Click", "Luk billede", "Luk billede", mode::closePicture,
                "Udpeg billede");
    pictureMode(c, "Originalforhold1Click", std::string("Justér billede"_cp),
                std::string("Justér billede"_cp), mode::pictureAspect, "Udpeg billede");
    c.add({"Rotr2Click",
           std::string("&Vis/Billed&værktøj"_cp),
           std::string("Rotér billede"_cp),
           "",
           Rotr2Click,
           {}});
    pictureMode(c, "Flyt3Click", std::string("Skalér billede"_cp), std::string("Skalér billede"_cp),
                mode::scalePicture, "Udpeg 0-punkt for skalering");
    pictureMode(c, "Flyt4Click", "Flyt billede", "Flyt billede", mode::movePicture,
                "Udpeg punkt i billede");
    c.add({"Gemudsnit1Click",
           std::string("&Vis/Billed&værktøj"_cp),
           "Gem &udsnit",
           "",
           Gemudsnit1Click,
           {}});
    pictureMode(c, "Udpeg1Click", "Udpeg billede", "Udpeg billede", mode::pickPicture,
                "Udpeg billede");

    const std::string wms = "&WMS";
    c.add({"WEBMapServer1Click", wms, "&Admin", "", WEBMapServer1Click, {}});
    c.add({"WMSUpdate1Click", wms, std::string("&Opdatér"_cp), "Ctrl+W", WMSUpdate1Click, {}});
    c.add({"WMSOpdatromrde1Click",
           wms,
           std::string("O&pdatér om&råde"_cp),
           "",
           WMSOpdatromrde1Click,
           {}});
    c.add({"Opdatrvalgteomrder1Click",
           wms,
           std::string("Opdatér &valgte områder"_cp),
           "",
           Opdatrvalgteomrder1Click,
           {}});
    c.add({"WMSInfo1Click", wms, "&Info", "", WMSInfo1Click, {}});
    c.add({"UdvidWMS1Click", wms, "&Udvid WMS", "", UdvidWMS1Click, {}});
    c.add({"Web1Click", wms, "&Web", "", Web1Click, [](const KuzEditor& e) {
               const WebMapPort* port = e.ports.find<WebMapPort>();
               return port && port->webPaletteShown();
           }});
    c.add({"WFSadmin1Click", "W&FS", "&Admin", "", WFSadmin1Click, {}});
    c.add({"WFSUpdate1Click",
           "W&FS",
           std::string("&Opdatér"_cp),
           "",
           [](KuzEditor& e) { wfsUpdate(e, std::nullopt); },
           {}});
    c.add({"WFSOpdatromrde1Click",
           "W&FS",
           std::string("Opdatér om&råde"_cp),
           "",
           WFSOpdatromrde1Click,
           {}});
    c.add({"WCSUpdate1Click", "W&CS (DTM)", "Opdater WCS", "", WCSUpdate1Click, {}});
    c.add({"WCSOpdatromrde1Click",
           "W&CS (DTM)",
           std::string("Opdater WCS-kort (område)"_cp),
           "",
           WCSOpdatromrde1Click,
           {}});
    c.add({"WCSadmin1Click", "W&CS (DTM)", "&Admin", "", WCSadmin1Click, {}});
}

} // namespace zov::kuz::window
