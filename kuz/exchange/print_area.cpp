#include "kuz/exchange/print_area.h"

#include "base/core/expression.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "platform/cp1252.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

constexpr int standardFrameAllowanceMm = 56;

std::optional<int> wholeNumber(std::string_view text) {
    const std::string trimmed = base::trimBlanks(text);
    int value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
    if (trimmed.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string integerText(double value) {
    return base::trimBlanks(base::formatReal(value, 8, 0));
}

} // namespace

PrintArea& printArea() {
    static PrintArea area;
    return area;
}

PaperFields openingPaperFields(int printerWidthMm, int printerHeightMm, bool standardFrame) {
    return {std::to_string(printerWidthMm - 6),
            std::to_string(printerHeightMm - (standardFrame ? 70 : 14))};
}

std::string heightAfterFrameChange(std::string_view heightField, bool toStandardFrame) {
    if (base::trimBlanks(heightField).empty())
        return std::string(heightField);
    const std::optional<int> height = wholeNumber(heightField);
    if (!height)
        return std::string(heightField);
    return std::to_string(*height +
                          (toStandardFrame ? -standardFrameAllowanceMm : standardFrameAllowanceMm));
}

void halfSizesFromPaper(PrintArea& area) {
    area.halfWidth = area.paperWidthMm / 1000 * area.scaleDenominator * 0.5;
    area.halfHeight = area.paperHeightMm / 1000 * area.scaleDenominator * 0.5;
}

std::array<WorldPoint, 4> frameRecordCorners(const PrintArea& area) {
    return {area.corner1, area.corner4, area.corner2, area.corner3};
}

void rebuildCorners(PrintArea& area, double rotationDeg) {
    area.centre = {(area.corner1.x + area.corner3.x) / 2, (area.corner1.y + area.corner3.y) / 2};
    const double theta = rotationDeg * std::numbers::pi / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    const double w = area.halfWidth, h = area.halfHeight;
    const auto turned = [&](double u, double v) {
        return WorldPoint{area.centre.x + u * c - v * s, area.centre.y + u * s + v * c};
    };
    area.corner1 = turned(-w, h);
    area.corner2 = turned(w, h);
    area.corner3 = turned(w, -h);
    area.corner4 = turned(-w, -h);
}

bool applyPaperFields(PrintArea& area, std::string& widthField, std::string& heightField,
                      double rotationDeg, std::string* error) {
    const double width = base::evaluateExpression(widthField);
    const double height = base::evaluateExpression(heightField);
    // An undefined or empty size would give an area without extent, and every later
    // division by the size (picture ratio, user frame scale) would fail.
    if (base::isUndefinedReal(width) || base::isUndefinedReal(height) || !(width > 0) ||
        !(height > 0)) {
        if (error)
            *error = std::string("Papir-størrelse skal være større end 0 mm"_cp);
        return false;
    }
    if (area.standardFrame) {
        widthField = integerText(width);
        heightField = integerText(height);
    }
    area.paperWidthMm = width;
    area.paperHeightMm = height;
    halfSizesFromPaper(area);
    rebuildCorners(area, rotationDeg);
    return true;
}

bool applyScaleText(PrintArea& area, std::string_view text) {
    int pos = 0, status = 0;
    const int value = base::nextInteger(text, pos, status);
    if (status != 0)
        return false;
    area.scaleDenominator = value <= 0 ? 1000 : value;
    return true;
}

void placeAreaAtView(PrintArea& area, const view_type& view) {
    halfSizesFromPaper(area);
    area.corner1 = {view.xmin, view.ymin};
    area.corner3 = {view.xmin + 2 * area.halfWidth, view.ymin + 2 * area.halfHeight};
}

bool checkPaperForPrinter(const PrintArea& area, std::string_view widthField,
                          std::string_view heightField, bool& tooSmall, std::string* error) {
    tooSmall = false;
    for (std::string_view field : {widthField, heightField}) {
        if (!wholeNumber(field)) {
            if (error)
                *error = "'" + std::string(base::trimBlanks(field)) +
                         std::string("' er ikke en gyldig heltalsværdi"_cp);
            return false;
        }
    }
    tooSmall = *wholeNumber(widthField) > area.printerWidthMm ||
               *wholeNumber(heightField) > area.printerHeightMm;
    return true;
}

void removePlotFrameObjects(Model& model, PrintArea& area) {
    area.plrFound = false;
    const std::int32_t generation = ++model.deleteGeneration;
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->plotramme && t->slettet == 0)
            model.stampText(t, generation);
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->plotramme && p->slettet == 0)
            model.stampPoint(p, generation);
    for (int i = 1; i <= pictureSlots; ++i) {
        Picture_type& picture = model.pictures[static_cast<std::size_t>(i)];
        if (picture.Used && picture.plotramme) {
            picture.Bitmap.reset();
            picture.Used = false;
            picture.PictName.clear();
            picture.plotramme = false;
        }
    }
    model.pointsEdited();
}

void movePlotFrameObjects(Model& model, double dx, double dy) {
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->plotramme) {
            t->xp += dx;
            t->yp += dy;
        }
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->plotramme) {
            p->xp += dx;
            p->yp += dy;
        }
    for (int i = 1; i <= pictureSlots; ++i) {
        Picture_type& picture = model.pictures[static_cast<std::size_t>(i)];
        if (picture.Used && picture.plotramme) {
            picture.Rect.xmin += dx;
            picture.Rect.xmax += dx;
            picture.Rect.ymin += dy;
            picture.Rect.ymax += dy;
        }
    }
    model.pointsEdited();
}

bool loadUserFrame(Model& model, PrintArea& area, double rotationDeg, const UserFrameHooks& hooks) {
    std::error_code ec;
    if (area.userFrameFile.empty() || !std::filesystem::is_regular_file(area.userFrameFile, ec) ||
        area.plrFound || area.standardFrame || !hooks.load)
        return false;
    model.view.backupViews();
    punkttype* lastPoint = model.pointTail;
    txt_type* lastText = model.textTail;
    std::array<bool, pictureSlots + 1> usedBefore{};
    for (int i = 1; i <= pictureSlots; ++i)
        usedBefore[static_cast<std::size_t>(i)] = model.pictures[static_cast<std::size_t>(i)].Used;
    if (!hooks.load(model, area.userFrameFile)) {
        model.view.restoreViews();
        return false;
    }
    punkttype* firstPoint = lastPoint ? lastPoint->next : model.pointHead;
    txt_type* firstText = lastText ? lastText->next : model.textHead;

    double sx = 1, sy = 1;
    double minX = 99999999, maxX = -99999999, minY = 99999999, maxY = -99999999;
    if (firstPoint) {
        double plrMinX = 99999999, plrMaxX = -99999999, plrMinY = 99999999, plrMaxY = -99999999;
        for (punkttype* p = firstPoint; p; p = p->next) {
            minX = std::min(minX, p->xp);
            maxX = std::max(maxX, p->xp);
            minY = std::min(minY, p->yp);
            maxY = std::max(maxY, p->yp);
            if (base::trimBlanks(model.codes().codeTableKey(p->pkode.view())) == "PLR") {
                area.plrFound = true;
                plrMinX = std::min(plrMinX, p->xp);
                plrMaxX = std::max(plrMaxX, p->xp);
                plrMinY = std::min(plrMinY, p->yp);
                plrMaxY = std::max(plrMaxY, p->yp);
            }
        }
        const double extentX = maxX - minX, extentY = maxY - minY;
        // A frame of one point, or of points on a line, has no extent in that axis: it
        // keeps its own size there and its PLR box spans that axis whole.
        const bool hasX = extentX > 1e-9, hasY = extentY > 1e-9;
        if (hasX)
            sx = 2 * area.halfWidth / extentX;
        if (hasY)
            sy = 2 * area.halfHeight / extentY;
        if (area.plrFound) {
            area.plrFractions = {hasX ? std::fabs(plrMinX / extentX) : 0.0,
                                 hasY ? std::fabs(plrMinY / extentY) : 0.0,
                                 hasX ? std::fabs(plrMaxX / extentX) : 1.0,
                                 hasY ? std::fabs(plrMaxY / extentY) : 1.0};
        }
    }
    if (model.settings.axisOrder != "NE")
        sx = -sx;
    double ox = 0, oy = 0;
    if (area.areaDefined) {
        ox = area.corner3.x;
        oy = area.corner3.y;
    } else if (firstPoint) {
        ox = -0.5 * minX * sx;
        oy = -0.5 * maxY * sy;
        area.corner1 = {ox, oy};
        area.corner3 = {-ox, -oy};
        rebuildCorners(area, rotationDeg);
        if (model.settings.axisOrder != "NE")
            ox += area.halfWidth;
    }
    for (punkttype* p = firstPoint; p; p = p->next) {
        p->xp = p->xp * sx + ox;
        p->yp = p->yp * sy + oy;
        p->plotramme = true;
    }
    for (txt_type* t = firstText; t; t = t->next) {
        t->xp = t->xp * sx + ox;
        t->yp = t->yp * sy + oy;
        t->size = static_cast<std::int32_t>(std::nearbyint(t->size * sy));
        t->plotramme = true;
    }
    std::filesystem::path list(area.userFrameFile);
    list.replace_extension(".lis");
    if (hooks.loadPictures && std::filesystem::is_regular_file(list, ec)) {
        hooks.loadPictures(model, list.string());
        for (int i = 1; i <= pictureSlots; ++i) {
            Picture_type& picture = model.pictures[static_cast<std::size_t>(i)];
            if (picture.Used && !usedBefore[static_cast<std::size_t>(i)]) {
                picture.Rect.xmin = picture.Rect.xmin * sx + ox;
                picture.Rect.xmax = picture.Rect.xmax * sx + ox;
                picture.Rect.ymin = picture.Rect.ymin * sy + oy;
                picture.Rect.ymax = picture.Rect.ymax * sy + oy;
                picture.plotramme = true;
            }
        }
    }
    model.dataChanged = true;
    model.pointsEdited();
    model.view.restoreViews();
    area.userFrameLoaded = true;
    return true;
}

} // namespace zov::kuz
