// The object picks of the 9xx modes: information, codes and groups of a picked object,
// line and area edits by pick, constructions by pick, the raster outline trace, the
// text along a line, and the picture and texture clicks.

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/program_services.h"
#include "base/core/text.h"
#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/entry/snap_entry.h"
#include "kuz/commands/maps/picture_window_commands.h"
#include "kuz/commands/picks/map_picks.h"
#include "kuz/commands/terrain/terrain_commands.h"
#include "kuz/construct/area_division.h"
#include "kuz/construct/circles.h"
#include "kuz/construct/derived_points.h"
#include "kuz/construct/line_strings.h"
#include "kuz/construct/measuring.h"
#include "kuz/construct/polygon_clipping.h"
#include "kuz/construct/profiles.h"
#include "kuz/model/code_annotations.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/magic_wand.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/snapping.h"
#include "kuz/model/terrain.h"
#include "kuz/selection/parallel_copy.h"
#include "kuz/selection/picture_lines.h"
#include "kuz/window/mode_table.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zov::kuz::window::picks {

namespace {

PickParameters& params(KuzEditor& e) {
    return e.ports.state<PickParameters>();
}

// 941: the largest point distance as typed in the number palette ("Max Punkt-afstand")
// while it shows, else as the command set it.
double strokeDistance(KuzEditor& e) {
    const EntryState& typed = e.ports.state<EntryState>();
    if (typed.numberShown && typed.numberLabel == "Max Punkt-afstand" &&
        !isUndefinedReal(typed.enteredNumber))
        return typed.enteredNumber;
    return e.ports.state<TerrainState>().strokeDistance;
}

// The object pick of the information and attribute modes, with the pointer put back.
ObjectHit pickHere(KuzEditor& e, const MapMouse& m, bool withCurves, bool lineFallback = true) {
    const WorldPoint w = plainWorld(e, m.pixel);
    e.model.newXp = w.x;
    e.model.newYp = w.y;
    const ObjectHit h = objectPick(e, m.pixel, lineFallback, withCurves);
    putPointerBack(e, m.pixel);
    return h;
}

// ---- 901, 902, 907, 917, 940, 948, 953: one object, one attribute ----

void attributeDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    const ObjectHit h = pickHere(e, m, true);
    if (e.inMode(mode::activeCodeFromObject)) {
        if (h.point) {
            e.model.activeCode = e.model.codes().codeTableKey(h.point->pkode.view());
        } else if (!h.aborted) {
            if (txt_type* t = pickText(e.model, e.model.view, e.snap.pickRadius, m.pixel, "Kode"))
                e.model.activeCode = e.model.codes().codeTableKey(t->pkode.view());
        }
        // In every case the list shows the active code again.
        base::editorSettings().activeCode = e.model.activeCode;
        if (PickDialogPort* port = dialogs(e))
            port->activeCodeChanged(e.model.activeCode);
        return;
    }
    if (!h.point || h.point->slettet != 0) {
        // 902 reports a miss after an abort as well; the others stay silent then.
        if (!h.aborted || e.inMode(mode::objectMeasures))
            objectNotFound();
        return;
    }
    switch (e.state) {
    case mode::selectObject.state: {
        if (objectStart(e, h.point, false))
            for (punkttype* p : pickState(e).object)
                e.model.setSelected(p, true);
        e.marksOnce = true;
        e.plotpunkter();
        return;
    }
    case mode::objectMeasures.state: {
        construct::GeometryWork w = work(e);
        construct::measureObject(w,
                                 e.inMode(mode::lengthOfLine) ? construct::MeasureMode::Length
                                                              : construct::MeasureMode::Area,
                                 h.point);
        return;
    }
    case mode::activeGroupFromObject.state:
        e.model.activeGroup = h.point->grp;
        return;
    case mode::newObjectCode.state:
        refreshObjectCode(e.model, params(e).newObjectCode);
        // A new code is a change of the catalogue: it must be saved.
        changed(e);
        e.plotpunkter();
        return;
    case mode::newGroup.state:
        setGroupOfObject(e.model, e.model.activeGroup);
        changed(e);
        return;
    default:
        return;
    }
}

// ---- 900, 910, 913, 926, 929, 930, 936, 941: line and area edits ----

void editDown(KuzEditor& e, const MapMouse& m) {
    // A cancelled stroke distance ends the mode at any click.
    if (e.inMode(mode::strokeObject) && strokeDistance(e) < 0) {
        e.InfoState();
        return;
    }
    if (rightEnds(e, m))
        return;
    // Reversing, deleting and stroking follow arcs and splines; the others their chords.
    if (e.inMode(mode::deleteObject))
        base::writeDebugLog("select_point");
    const ObjectHit h = pickHere(e, m,
                                 e.inMode(mode::reverseLineString) ||
                                     e.inMode(mode::deleteObject) || e.inMode(mode::strokeObject),
                                 !e.inMode(mode::splitLineString));
    if (e.inMode(mode::deleteObject) && (h.byLine || (!h.point && !h.aborted)))
        base::writeDebugLog("select_line");
    construct::GeometryWork w = work(e);
    switch (e.state) {
    case mode::reverseLineString.state:
        if (h.point && reverseLineString(e.model)) {
            changed(e);
            e.plotpunkter();
        }
        return;
    case mode::splitLineString.state:
        if (!h.point) {
            if (!h.aborted)
                platform::ui().showErrorOfferingSilence("Punkt ikke fundet !");
            return;
        }
        if (construct::splitLineStringAtVertex(w, h.point))
            changed(e);
        e.plotpunkter();
        return;
    case mode::divideArea.state: {
        if (!h.point) {
            if (!h.aborted)
                objectNotFound();
            e.plotpunkter();
            return;
        }
        int picked = 0;
        if (construct::measureAreaPolygon(w, h.point, picked) &&
            construct::splitAreaByKnownValue(w, picked))
            changed(e);
        e.plotpunkter();
        return;
    }
    case mode::parallelCopy.state: {
        punkttype* first = objectStart(e, h.point, true);
        if (!first)
            return;
        if (selection::parallelCopyMode(w, first))
            changed(e);
        e.plotpunkter();
        return;
    }
    case mode::deleteObject.state: {
        base::writeDebugLog("locate_objekt");
        if (punkttype* first = objectStart(e, h.point, false)) {
            base::writeDebugLog("free_sel_list");
            e.model.clearDrawVertices();
            // One delete step for the whole object, hidden vertices included: one undo
            // gives it back whole.
            const std::int32_t step = ++e.model.deleteGeneration;
            for (punkttype* p = first; p; p = p->next) {
                if (p->slettet != 0)
                    continue;
                e.model.stampPoint(p, step);
                if (Model::endsObject(p->gkod))
                    break;
            }
        } else if (!h.point && !h.aborted) {
            txt_type* t = pickText(e.model, e.model.view, e.snap.pickRadius, m.pixel, "Kode");
            if (!t) {
                putPointerBack(e, m.pixel);
                return;
            }
            e.model.deleteText(t);
        } else {
            return;
        }
        changed(e);
        e.plotpunkter();
        putPointerBack(e, m.pixel);
        return;
    }
    case mode::splitLineOrArea.state: {
        punkttype* first = objectStart(e, h.point, false);
        if (!first)
            return;
        // The cut itself is the two clicks of 102/6 on the object kept here.
        PickState& s = pickState(e);
        s.object1 = first;
        keepHandles(e);
        e.setState(mode::cutByLine);
        e.clickStep = 1;
        e.wr_prompt("Udpeg 1. punkt p\xE5 skr\xE6rings-linie");
        return;
    }
    case mode::strokeObject.state: {
        if (!h.point) {
            if (!h.aborted)
                objectNotFound();
            return;
        }
        const double spacing = strokeDistance(e);
        const std::vector<CurveVertex> input = loadSplineVertices(e.model);
        const std::vector<CurveVertex> curve = splineThroughVertices(e.model, input, 1, spacing);
        if (curve.empty())
            return;
        const bool endsClosed = !input.empty() && input.back().gkod == 8;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            char digit = curve[i].gkod == 6 ? '6' : '1';
            if (i + 1 == curve.size())
                digit = endsClosed ? '8' : '9';
            // With "Snap DTM" the curve's heights are already the terrain's.
            construct::appendPoint(w, construct::numberAfterLastPoint(w),
                                   construct::activeCodeWith(w, digit), curve[i].x, curve[i].y,
                                   curve[i].z);
        }
        changed(e);
        e.plotpunkter();
        return;
    }
    default:
        return;
    }
}

// ---- 928: line sequences collected for an area, a line string or an area group ----

void collectDown(KuzEditor& e, const MapMouse& m) {
    setMenuDrawing(e);
    const ObjectHit h = pickHere(e, m, true);
    punkttype* first = objectStart(e, h.point, true);
    if (!first)
        return;
    PickState& s = pickState(e);
    if (e.clickStep <= 1)
        s.build.clear();
    // The end: the first shown vertex from the start on whose geometry is 9 or 8.
    punkttype* end = nullptr;
    for (punkttype* p = first; p; p = p->next) {
        if (!p->vis || !p->scaleOK || p->slettet != 0)
            continue;
        const char g = construct::geometryDigit(e.model, *p);
        if (g == '9' || g == '8') {
            end = p;
            break;
        }
    }
    s.build.emplace_back(first, end);
    keepHandles(e);
    const bool holes = e.inMode(mode::buildAreaGroup);
    if (e.clickStep <= 1) {
        e.clickStep = 2;
        e.wr_prompt(holes ? "Udpeg 2. hul/flade" : "Udpeg 2. linief\xF8lge");
    } else {
        e.wr_prompt("Udpeg " + std::to_string(s.build.size() + 1) +
                    (holes ? ". hul/flade" : ". linief\xF8lge"));
    }
    e.model.dataChanged = true;
}

// ---- 932: the polygon operation of two picked areas ----

void polygonOperationDown(KuzEditor& e, const MapMouse& m) {
    setMenuDrawing(e);
    const WorldPoint w = plainWorld(e, m.pixel);
    e.model.newXp = w.x;
    e.model.newYp = w.y;
    PickState& s = pickState(e);
    const LineHit l = linePick(e, m.pixel, true);
    putPointerBack(e, m.pixel);
    if (!l.vertex || !l.closed)
        return;
    punkttype* first = objectStart(e, l.vertex, true);
    if (e.clickStep != 2) {
        s.build.clear();
        if (!first)
            return;
        s.object1 = first;
        keepHandles(e);
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. polygon");
        return;
    }
    if (first && handleValid(e, s.object1)) {
        s.object2 = first;
        construct::GeometryWork work1 = work(e);
        if (construct::boolFaces(work1, s.object1, first,
                                 static_cast<construct::AreaOperation>(params(e).polygonOperation),
                                 e.model.activeCode) > 0)
            changed(e);
        e.plotpunkter();
    }
    e.clickStep = 1;
    e.wr_prompt("Udpeg 1. polygon");
}

// ---- 903, 911: two picked points or lines ----

void twoPointsDown(KuzEditor& e, const MapMouse& m) {
    const bool centre = e.inMode(mode::centreLine);
    PickState& s = pickState(e);
    bool aborted = false;
    punkttype* hit = pointPick(e, m.pixel, aborted);
    if (centre)
        putPointerBack(e, m.pixel);
    if (e.clickStep != 2) {
        if (!hit || (centre && !(hit = objectStart(e, hit, true))))
            return;
        s.object1 = hit;
        keepHandles(e);
        e.clickStep = 2;
        e.wr_prompt(centre ? "Udpeg 2. linief\xF8lge" : "Udpeg 2. punkt");
        return;
    }
    if (!hit)
        return;
    construct::GeometryWork w = work(e);
    if (handleValid(e, s.object1)) {
        if (centre) {
            if (punkttype* second = objectStart(e, hit, true)) {
                if (construct::centreLine(w, s.object1, second, params(e).heightMode) > 0)
                    changed(e);
                e.plotpunkter();
            }
        } else if (construct::midPoint(w, *s.object1, *hit, params(e).heightMode)) {
            changed(e);
            e.plotpunkter();
        }
    }
    e.clickStep = 1;
    if (!centre)
        e.wr_prompt("Udpeg 1. punkt");
}

// ---- 904, 914, 944, 951-like single-object constructions ----

void stationDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    const ObjectHit h = pickHere(e, m, e.inMode(mode::stationObject));
    construct::GeometryWork w = work(e);
    if (e.inMode(mode::stationObject)) {
        if (punkttype* first = objectStart(e, h.point, true)) {
            if (construct::stationLine(w, first) > 0)
                changed(e);
            e.plotpunkter();
        }
        return;
    }
    // 914: the centroid of the picked area.
    if (!h.point) {
        objectNotFound();
        return;
    }
    int picked = 0;
    if (construct::measureAreaPolygon(w, h.point, picked) && construct::centroidPoint(w)) {
        changed(e);
        e.plotpunkter();
    }
}

// ---- 905, 915: two picked circles ----

bool isCircleVertex(const punkttype* p) {
    return p && (p->gkod == 3 || (p->gkod == 8 && p->prev && p->prev->gkod == 3));
}

void circlesDown(KuzEditor& e, const MapMouse& m) {
    e.mousePixel = m.pixel;
    const SnappedClick c = snappedClick(e, m.pixel, activeHeight());
    const punkttype* hit = c.point;
    bool aborted = false;
    if (!c.snapped)
        hit = pointPick(e, m.pixel, aborted);
    PickState& s = pickState(e);
    const bool tangents = e.inMode(mode::circleTangents);
    if (e.clickStep != 2) {
        if (!isCircleVertex(hit))
            return;
        if (tangents)
            e.pickPoint3 = {hit->xp, hit->yp, hit->zp};
        punkttype* first = objectStart(e, hit, true);
        if (!first)
            return;
        s.object1 = first;
        keepHandles(e);
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. cirkel");
        return;
    }
    if (isCircleVertex(hit) && handleValid(e, s.object1)) {
        if (tangents)
            e.pickPoint4 = {hit->xp, hit->yp, hit->zp};
        if (punkttype* second = objectStart(e, hit, true)) {
            construct::GeometryWork w = work(e);
            w.pickedPoint3 = {e.pickPoint3.x, e.pickPoint3.y};
            w.pickedPoint4 = {e.pickPoint4.x, e.pickPoint4.y};
            const bool made = tangents ? construct::circleTangents(w, s.object1, second)
                                       : construct::circleCircleIntersection(w, s.object1, second);
            if (made)
                changed(e);
            e.plotpunkter();
        }
    }
    e.clickStep = 0;
    e.InfoState();
}

// ---- 931: the outline of a coloured region of the map traced into an area ----

void rasterDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    PickDialogPort* port = dialogs(e);
    const std::optional<MapPicture> picture = port ? port->mapPicture() : std::nullopt;
    if (!picture || picture->width < 3 || picture->height < 3 ||
        picture->pixels.size() < static_cast<std::size_t>(picture->width) * picture->height)
        return;
    const int width = picture->width, height = picture->height;
    if (m.pixel.x < 0 || m.pixel.y < 0 || m.pixel.x >= width || m.pixel.y >= height)
        return;
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < picture->pixels.size() && i * 3 + 2 < bgr.size(); ++i) {
        const std::uint32_t rgb = picture->pixels[i];
        bgr[i * 3] = rgb & 0xFF;
        bgr[i * 3 + 1] = (rgb >> 8) & 0xFF;
        bgr[i * 3 + 2] = (rgb >> 16) & 0xFF;
    }
    const Bitmap24 bitmap{bgr.data(), width, height, width * 3};
    RegionMask mask(width, height);
    const std::uint32_t seed =
        picture->pixels[static_cast<std::size_t>(m.pixel.y) * width + m.pixel.x];
    const std::uint32_t reference =
        ((seed >> 16) & 0xFF) | (seed & 0xFF00) | ((seed & 0xFF) << 16); // 0x00BBGGRR
    magicWand(bitmap, m.pixel.x, m.pixel.y, mask, params(e).colourTolerance / 100.0, reference);
    const std::vector<PixelPoint> outline = regionOutline(mask);
    const std::int32_t step = ++e.model.deleteGeneration;
    if (outline.size() < 4) {
        e.plotpunkter();
        return;
    }
    const std::vector<std::size_t> order = traceOutline(outline);
    construct::GeometryWork w = work(e);
    std::vector<punkttype*> traced;
    traced.reserve(order.size());
    for (const std::size_t i : order) {
        const WorldPoint at = e.pixelToWorld(outline[i]);
        punkttype* p =
            construct::appendPoint(w, construct::numberAfterLastPoint(w),
                                   construct::activeCodeWith(w, '1'), at.x, at.y, activeHeight());
        e.model.stampPoint(p, step);
        traced.push_back(p);
    }
    punkttype* last = traced.back();
    last->pkode = construct::activeCodeWith(w, '8');
    last->gkod = 8;
    for (punkttype* p : {traced.front(), last}) {
        if (p->slettet != 0) {
            p->slettet = 0;
            p->vis = true;
            ++e.model.pointCount;
        }
    }
    if (params(e).maxSagitta > 0 && traced.size() > 2)
        construct::douglasPeucker(e.model, traced, 0, traced.size() - 1, true,
                                  params(e).maxSagitta);
    changed(e);
    e.plotpunkter();
}

// ---- 947: a text laid letter by letter along a line ----

void curveTextDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    const ObjectHit h = pickHere(e, m, true);
    if (!h.point) {
        if (!h.aborted)
            objectNotFound();
        return;
    }
    base::EditorSettings& settings = base::editorSettings();
    const std::optional<double> spacing =
        platform::ui().promptReal("ZOV", "Bogstav afstand", settings.textSize * 0.008);
    if (!spacing || !(*spacing > 0))
        return;
    const std::vector<CurveVertex> curve =
        splineThroughVertices(e.model, loadSplineVertices(e.model), 1, *spacing);
    if (curve.size() < 2)
        return;
    std::size_t k = 0;
    double best = 99999999;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double d = base::distance2D(curve[i].x, curve[i].y, e.model.newXp, e.model.newYp);
        if (d < best) {
            best = d;
            k = i;
        }
    }
    const std::optional<std::string> text =
        platform::ui().promptText("ZOV", "Indtast tekst", std::to_string(k + 1));
    if (!text) {
        platform::ui().showError("Brugerafbrydelse");
        e.InfoState();
        return;
    }
    construct::GeometryWork w = work(e);
    std::size_t i = k;
    bool added = false;
    for (const char letter : *text) {
        if (i + 1 >= curve.size()) {
            platform::ui().showError("Teksten er afsk\xE5ret");
            break;
        }
        const CurveVertex& q = curve[i];
        const CurveVertex& p = curve[i + 1];
        int null = 0;
        const double d = base::directionAngle(null, p.x - q.x, p.y - q.y);
        double r = 180 - d * 180 / M_PI;
        if (r < 0)
            r += 360;
        r += 180;
        if (r > 360)
            r -= 360;
        txt_type& tpl = e.model.textTemplate;
        tpl.xp = (q.x + p.x) / 2;
        tpl.yp = (q.y + p.y) / 2;
        tpl.zp = undefinedReal;
        tpl.rot = r;
        tpl.txt = std::string(1, letter);
        tpl.pkode = construct::activeCodeWith(w, '0');
        tpl.size = settings.textSize;
        tpl.just = settings.textJustification;
        e.model.addText();
        added = true;
        ++i;
    }
    if (added)
        e.model.dataChanged = true;
    e.plotpunkter();
}

// ---- 927, 935: the picture list window's area clicks (925 is the picture family's) ----

void pictureAreaDown(KuzEditor& e, const MapMouse& m) {
    setMenuDrawing(e);
    bool aborted = false;
    punkttype* hit = pointPick(e, m.pixel, aborted);
    punkttype* first = objectStart(e, hit, true);
    if (first) {
        const int slot = e.model.currentPicture; // chosen in the picture window
        selection::PictureFrame frame;
        if (slot >= 1 && slot <= e.model.pictureCount && e.model.pictures[slot].Used) {
            frame.picture = &e.model.pictures[slot];
            if (PickDialogPort* port = dialogs(e)) {
                const std::pair<int, int> size = port->pictureSize(*frame.picture);
                frame.width = size.first;
                frame.height = size.second;
            }
        }
        // The lists "&Afbryd" saves (the picture window's command started them).
        DrawingSession& session = e.ports.state<DrawingSession>();
        std::vector<std::string>& lines =
            e.inMode(mode::imageMapArea) ? session.imageMapLines : session.textureLines;
        if (e.inMode(mode::imageMapArea)) {
            selection::imageMapArea(frame, first, lines);
        } else if (frame.picture) {
            // The texture is the file "&Tekstur" kept; the line's blanks-to-"#" rewrite
            // works on a copy, so the picture keeps its name in the picture window.
            Picture_type named = *frame.picture;
            const std::string& kept = pictureWindowState(e).textureFile;
            named.PictName = kept.empty() ? named.FileName : kept;
            frame.picture = &named;
            selection::textureMeshLine(frame, first, lines);
        }
    }
    e.wr_prompt("Udpeg hj\xF8rne i flade, H\xF8jreklik for afbryd");
}

} // namespace

std::vector<PixelPoint> regionOutline(const RegionMask& mask) {
    std::vector<PixelPoint> outline;
    for (int y = 1; y <= mask.height - 2; ++y)
        for (int x = 1; x <= mask.width - 2; ++x)
            if (mask.at(x, y) && (!mask.at(x - 1, y) || !mask.at(x + 1, y) || !mask.at(x, y - 1) ||
                                  !mask.at(x, y + 1)))
                outline.push_back({x, y});
    return outline;
}

namespace {

// The tests a next outline pixel may pass, first to last.
int nearness(int dx, int dy) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    if (dx == 0 && dy <= 1)
        return 0;
    if (dy == 0 && dx <= 1)
        return 1;
    if (dx <= 1 && dy <= 1)
        return 2;
    if (dx <= 2 && dy <= 2)
        return 3;
    if (dx <= 4 && dy <= 4)
        return 4;
    return 5;
}

} // namespace

std::vector<std::size_t> traceOutlineByList(const std::vector<PixelPoint>& outline) {
    std::vector<std::size_t> order;
    if (outline.empty())
        return order;
    std::vector<bool> visited(outline.size());
    std::size_t at = 0;
    while (true) {
        visited[at] = true;
        order.push_back(at);
        std::size_t best = outline.size();
        for (int test = 0; test < 5 && best == outline.size(); ++test)
            for (std::size_t i = 0; i < outline.size(); ++i)
                if (!visited[i] &&
                    nearness(outline[i].x - outline[at].x, outline[i].y - outline[at].y) == test) {
                    best = i;
                    break;
                }
        if (best == outline.size())
            return order;
        at = best;
    }
}

std::vector<std::size_t> traceOutline(const std::vector<PixelPoint>& outline) {
    std::vector<std::size_t> order;
    if (outline.empty())
        return order;
    // The outline pixels by position: the next pixel lies within 4 pixels, so a pixel's
    // neighbourhood replaces the walk of the whole list. Passing a test exactly as the
    // list walk does, the first in list order wins: the list runs row by row, so the
    // smallest index among the candidates of the first test any of them passes (the
    // list walk's answer, since a pixel passes a later test whenever an earlier one).
    int x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
    for (const PixelPoint& p : outline) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const long w = x1 - x0 + 1, h = y1 - y0 + 1;
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> at(static_cast<std::size_t>(w * h), none);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        std::size_t& cell =
            at[static_cast<std::size_t>((outline[i].y - y0) * w + (outline[i].x - x0))];
        cell = i; // each pixel is listed once
    }
    // The neighbourhood by test: the offsets that pass test t (and no earlier one).
    std::array<std::vector<std::pair<int, int>>, 5> offsets;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if ((dx || dy) && nearness(dx, dy) < 5)
                offsets[static_cast<std::size_t>(nearness(dx, dy))].emplace_back(dx, dy);
    std::vector<bool> visited(outline.size());
    std::size_t cur = 0;
    while (true) {
        visited[cur] = true;
        order.push_back(cur);
        const PixelPoint c = outline[cur];
        std::size_t best = none;
        for (const auto& ring : offsets) {
            for (const auto& [dx, dy] : ring) {
                const long x = c.x + dx - x0, y = c.y + dy - y0;
                if (x < 0 || x >= w || y < 0 || y >= h)
                    continue;
                const std::size_t i = at[static_cast<std::size_t>(y * w + x)];
                if (i != none && !visited[i] && (best == none || i < best))
                    best = i;
            }
            if (best != none)
                break; // the first test any pixel passes
        }
        if (best == none)
            return order;
        cur = best;
    }
}

void registerObjectModes(ModeTable& modes) {
    for (ModePair pair : {mode::selectObject, mode::objectMeasures, mode::activeCodeFromObject,
                          mode::activeGroupFromObject, mode::newObjectCode, mode::newGroup})
        modes.add({pair,
                   "an attribute of a picked object",
                   pair == mode::selectObject ? MapCursor::Select : MapCursor::XHair1,
                   attributeDown,
                   {},
                   {},
                   {}});
    for (ModePair pair :
         {mode::reverseLineString, mode::splitLineString, mode::divideArea, mode::parallelCopy,
          mode::deleteObject, mode::splitLineOrArea, mode::strokeObject})
        modes.add({pair, "edit a picked line or area", MapCursor::XHair1, editDown, {}, {}, {}});
    modes.add({mode::buildFromLineStrings,
               "collect line sequences",
               MapCursor::XHair1,
               collectDown,
               {},
               {},
               {}});
    modes.add({mode::polygonOperationByPick,
               "polygon operation by pick",
               MapCursor::Select,
               polygonOperationDown,
               {},
               {},
               {}});
    modes.add({mode::centreLine, "centre line", MapCursor::XHair1, twoPointsDown, {}, {}, {}});
    modes.add(
        {mode::stationObject, "stations along a line", MapCursor::XHair1, stationDown, {}, {}, {}});
    modes.add({mode::centroid, "centroid", MapCursor::XHair1, stationDown, {}, {}, {}});
    modes.add(
        {mode::circleCircle2, "circle intersections", MapCursor::XHair1, circlesDown, {}, {}, {}});
    modes.add(
        {mode::circleTangents, "circle tangents", MapCursor::XHair1, circlesDown, {}, {}, {}});
    modes.add(
        {mode::rasterToVector, "raster to vector", MapCursor::XHair1, rasterDown, {}, {}, {}});
    modes.add(
        {mode::textOnCurve, "text along a line", MapCursor::XHair1, curveTextDown, {}, {}, {}});
    modes.add(
        {mode::imageMapArea, "image-map area", MapCursor::XHair1, pictureAreaDown, {}, {}, {}});
    modes.add({mode::textureArea, "texture area", MapCursor::XHair1, pictureAreaDown, {}, {}, {}});
}

} // namespace zov::kuz::window::picks
