#include "kuz/maps/picture_table.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace zov::kuz {

using namespace platform::literals;

namespace {

int lastPlace(const Model& model) {
    return std::min<int>(model.pictureCount, static_cast<int>(model.pictures.size()) - 1);
}

Picture_type& place(Model& model, int slot) {
    return model.pictures[static_cast<std::size_t>(slot)];
}

// Strictly between the two corners' columns and rows, either order.
bool strictlyInside(PixelPoint p, PixelPoint a, PixelPoint b) {
    return p.x > std::min(a.x, b.x) && p.x < std::max(a.x, b.x) && p.y > std::min(a.y, b.y) &&
           p.y < std::max(a.y, b.y);
}

bool within(PixelPoint p, PixelPoint corner, int radius) {
    return std::abs(p.x - corner.x) <= radius && std::abs(p.y - corner.y) <= radius;
}

} // namespace

std::string tooManyPicturesMessage() {
    return std::string("For mange billeder indlæst. Max: "_cp) + std::to_string(pictureSlots);
}

std::string pictureFileErrorMessage(const std::string& file) {
    return "Fejl i fil:\n\r" + file;
}

int pictureSlotFor(const Model& model, const std::string& file, bool replace) {
    const int last = lastPlace(model);
    if (replace)
        for (int i = 1; i <= last; ++i)
            if (model.pictures[static_cast<std::size_t>(i)].FileName == file)
                return i;
    for (int i = 1; i <= last; ++i)
        if (!model.pictures[static_cast<std::size_t>(i)].Used)
            return i;
    return -1;
}

void fillLoadedPicture(Picture_type& p, const std::string& file, bool transparent) {
    p.Used = true;
    p.Vis = true;
    p.Mono = false;
    p.TransP = transparent;
    p.AlphaPct = p.Light = p.Contrast = 0;
    p.onTop = false;
    p.plotramme = false;
    p.FileName = file;
    p.PictName = std::filesystem::path(file).filename().string();
    p.located = false;
}

void removePicture(Model& model, int slot) {
    const int last = lastPlace(model);
    if (slot < 1 || slot > last)
        return;
    for (int i = slot; i < last; ++i)
        place(model, i) = std::move(place(model, i + 1));
    Picture_type& freed = place(model, last);
    freed = Picture_type{};
    freed.Vis = true;
    model.currentPicture = -1;
}

void closePictureInPlace(Model& model, int slot) {
    if (slot < 1 || slot > lastPlace(model))
        return;
    Picture_type& p = place(model, slot);
    p.Bitmap.reset();
    p.Used = false;
    p.FileName.clear();
}

std::vector<int> picturesAt(const Model& model, PixelPoint pixel) {
    std::vector<int> hits;
    const int last = lastPlace(model);
    for (int i = 1; i <= last; ++i) {
        const Picture_type& p = model.pictures[static_cast<std::size_t>(i)];
        if (!p.Used)
            continue;
        const PixelPoint a = model.view.worldToScreen(p.Rect.xmin, p.Rect.ymin);
        const PixelPoint b = model.view.worldToScreen(p.Rect.xmax, p.Rect.ymax);
        if (strictlyInside(pixel, a, b))
            hits.push_back(i);
    }
    return hits;
}

void adjustAspect(view_type& r, PixelSize bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return;
    const double w = r.xmax - r.xmin;
    const double h = r.ymax - r.ymin;
    const double aspect = static_cast<double>(bitmap.width) / bitmap.height;
    if (h != 0 && aspect > w / h)
        r.ymax = bitmap.height * w / bitmap.width + r.ymin;
    else
        r.xmax = bitmap.width * h / bitmap.height + r.xmin;
}

std::optional<WorldPoint> pictureGrip(const Model& model, const view_type& r, PixelPoint pixel,
                                      WorldPoint click, int radius, bool insideCounts) {
    const PixelPoint p = model.view.worldToScreen(r.xmin, r.ymin);
    const PixelPoint q = model.view.worldToScreen(r.xmax, r.ymax);
    if (within(pixel, p, radius))
        return WorldPoint{r.xmin, r.ymin};
    if (within(pixel, q, radius))
        return WorldPoint{r.xmax, r.ymax};
    if (within(pixel, PixelPoint{p.x, q.y}, radius))
        return WorldPoint{r.xmin, r.ymax};
    if (within(pixel, PixelPoint{q.x, p.y}, radius))
        return WorldPoint{r.xmax, r.ymin};
    if (insideCounts && strictlyInside(pixel, p, q))
        return click;
    return std::nullopt;
}

void movePlacement(view_type& r, WorldPoint from, WorldPoint to) {
    r.xmin += to.x - from.x;
    r.xmax += to.x - from.x;
    r.ymin += to.y - from.y;
    r.ymax += to.y - from.y;
}

void scalePlacement(view_type& r, WorldPoint fixed, WorldPoint grip, WorldPoint to) {
    constexpr double eps = 0.000001;
    const double w0 = r.xmax - r.xmin;
    const double h0 = r.ymax - r.ymin;
    const double dx = to.x - grip.x;
    const double dy = to.y - grip.y;
    const double dX = std::abs(grip.x - fixed.x);
    const double dY = std::abs(grip.y - fixed.y);
    // The placement grows from its edge farther from the first point; the shift
    // (moved - fixed) then brings the first point back where it was.
    WorldPoint moved = grip;
    if (dY > eps) {
        if (std::abs(r.ymin - fixed.y) > std::abs(r.ymax - fixed.y)) {
            r.ymin = r.ymax - h0 * (dY - dy) / dY;
            moved.y = r.ymax - (r.ymax - fixed.y) * (dY + dy) / dY;
        } else {
            const double ymin = r.ymin;
            r.ymax = ymin + h0 * (dY + dy) / dY;
            moved.y = ymin + (fixed.y - ymin) * (dY - dy) / dY;
        }
    }
    if (dX > eps) {
        if (std::abs(r.xmin - fixed.x) > std::abs(r.xmax - fixed.x)) {
            r.xmin = r.xmax - w0 * (dX - dx) / dX;
            moved.x = r.xmax - (r.xmax - fixed.x) * (dX + dx) / dX;
        } else {
            const double xmin = r.xmin;
            r.xmax = xmin + w0 * (dX + dx) / dX;
            moved.x = xmin + (fixed.x - xmin) * (dX - dx) / dX;
        }
    }
    movePlacement(r, fixed, moved);
}

view_type zoomOnPlacement(const view_type& r, int mapWidth, int mapHeight) {
    const double w = r.xmax - r.xmin;
    const double h = r.ymax - r.ymin;
    double cx = (r.xmin + r.xmax) / 2;
    double cy = (r.ymin + r.ymax) / 2;
    double side = 0;
    if (mapWidth > mapHeight) {
        side = h;
        cx += (h / 2) * (static_cast<double>(mapWidth) / mapHeight - 1);
    } else {
        side = w;
        cy += (w / 2) * (static_cast<double>(mapHeight) / std::max(1, mapWidth) - 1);
    }
    view_type v = r;
    v.xmin = cx - side / 2;
    v.xmax = cx + side / 2;
    v.ymin = cy - side / 2;
    v.ymax = cy + side / 2;
    return v;
}

std::vector<int> pictureListPlaces(const Model& model) {
    std::vector<int> places;
    const int last = lastPlace(model);
    for (int i = 1; i <= last; ++i)
        if (model.pictures[static_cast<std::size_t>(i)].Used)
            places.push_back(i);
    return places;
}

bool moveCurrentPicture(Model& model, bool up) {
    const std::vector<int> places = pictureListPlaces(model);
    const auto at = std::find(places.begin(), places.end(), model.currentPicture);
    if (at == places.end())
        return false;
    if (up ? at == places.begin() : at + 1 == places.end())
        return false;
    const int other = up ? *(at - 1) : *(at + 1);
    std::swap(place(model, model.currentPicture), place(model, other));
    model.currentPicture = other;
    return true;
}

PictureLook lookForDialog(const Picture_type& p) {
    PictureLook look;
    look.alphaPct = std::clamp(p.AlphaPct, 0, 100);
    look.contrast = std::clamp(p.Contrast, -100, 100);
    look.light = std::clamp(p.Light, -200, 200);
    look.mono = p.Mono;
    look.transparent = p.TransP;
    look.onTop = p.onTop;
    return look;
}

void applyLook(Picture_type& p, const PictureLook& look) {
    p.AlphaPct = look.alphaPct;
    p.Contrast = look.contrast;
    p.Light = look.light;
    p.Mono = look.mono;
    p.TransP = look.transparent;
    p.onTop = look.onTop;
}

} // namespace zov::kuz
