#include "kuz/model/view_transform.h"

#include "base/core/number_format.h"
#include "base/core/text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz {

namespace {
constexpr double realTolerance = 1e-6;

double roundHalfEven(double v) {
    return std::nearbyint(v);
} // default rounding mode: to even
} // namespace

void DataExtents::extend(double x, double y, double z) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
    if (!isUndefinedReal(z)) {
        zmin = std::min(zmin, z);
        zmax = std::max(zmax, z);
    }
}

DataBox DataBox::fromExtents(const DataExtents& e) {
    DataBox b;
    b.boxW = 1.2 * (e.xmax - e.xmin);
    b.boxH = 1.2 * (e.ymax - e.ymin);
    b.boxX0 = e.xmin - 0.1 * b.boxW;
    b.boxY0 = e.ymin - 0.1 * b.boxH;
    b.boxSide = std::max(b.boxW, b.boxH);
    return b;
}

int DataBox::quadCellCode(double x, double y) const {
    if (!(boxW >= 0.01) || !(boxH >= 0.01))
        return 0;
    double w = boxW, h = boxH, x0 = boxX0, y0 = boxY0;
    int code = 0;
    for (int level = 0; level < 4; ++level) {
        w /= 2;
        h /= 2;
        const double mx = x0 + w;
        const double my = y0 + h;
        int digit;
        if (x < mx) {
            digit = y < my ? 1 : 2;
        } else {
            digit = y < my ? 3 : 4;
            x0 = mx;
        }
        if (y >= my)
            y0 += h;
        code = code * 10 + digit;
    }
    return code;
}

int commonQuadPrefix(int a, int c) {
    if (a / 1000 != c / 1000)
        return 0;
    if (a / 100 != c / 100)
        return a / 1000 * 1000;
    if (a / 10 != c / 10)
        return a / 100 * 100;
    if (a == c)
        return a;
    return a / 10 * 10;
}

bool quadCodesMatch(int a, int c) {
    if (a == 0 || c == 0 || a == c)
        return true;
    // A 0 digit matches anything: compare from the thousands down while both codes
    // still have a digit other than 0 at that place.
    for (int k = 1000; k >= 1; k /= 10) {
        const int da = a / k % 10;
        const int dc = c / k % 10;
        if (da == 0 || dc == 0)
            return true;
        if (da != dc)
            return false;
    }
    return true;
}

bool ViewState::rotated() const {
    return std::abs(current().rot) > realTolerance;
}

void ViewState::initTrans() {
    const view_type& v = current();
    if (!(v.xmax - v.xmin >= 0.01) || !(v.ymax - v.ymin >= 0.01))
        return;
    const double r = v.rot * std::numbers::pi / 180.0;
    viewCos = std::cos(r);
    viewSin = std::sin(r);
    viewCentreX = (v.xmin + v.xmax) / 2;
    viewCentreY = (v.ymin + v.ymax) / 2;
    viewScaleX = scaleBasisX / (v.xmax - v.xmin);
    viewScaleY = scaleBasisY / (v.ymax - v.ymin);
}

WorldPoint ViewState::rotateForward(double x, double y) const {
    if (!rotated())
        return {x, y};
    const double dx = x - viewCentreX;
    const double dy = y - viewCentreY;
    return {viewCentreX + dx * viewCos + dy * viewSin, viewCentreY - dx * viewSin + dy * viewCos};
}

WorldPoint ViewState::worldToScreenUnclamped(double x, double y) const {
    const WorldPoint r = rotateForward(x, y);
    const view_type& v = current();
    return {roundHalfEven((v.xmax - r.x) * viewScaleX + outputOrigin.x),
            roundHalfEven((v.ymax - r.y) * viewScaleY + outputOrigin.y)};
}

PixelPoint ViewState::worldToScreen(double x, double y) const {
    const WorldPoint r = rotateForward(x, y);
    const view_type& v = current();
    const auto clampRound = [](double value) {
        if (!(value > -32768.0))
            return -32768;
        if (!(value < 32767.0))
            return 32767;
        return static_cast<int>(roundHalfEven(value));
    };
    return {clampRound((v.xmax - r.x) * viewScaleX + outputOrigin.x),
            clampRound((v.ymax - r.y) * viewScaleY + outputOrigin.y)};
}

WorldPoint ViewState::screenToWorld(double column, double row) const {
    const view_type& v = current();
    double x = v.xmax - column * (v.xmax - v.xmin) / scaleBasisX;
    double y = v.ymax - row * (v.ymax - v.ymin) / scaleBasisY;
    if (rotated()) {
        const double dx = x - viewCentreX;
        const double dy = y - viewCentreY;
        x = viewCentreX + dx * viewCos - dy * viewSin;
        y = viewCentreY + dx * viewSin + dy * viewCos;
    }
    return {x, y};
}

WorldPoint ViewState::screenToWorldSnapped(double column, double row) const {
    WorldPoint w = screenToWorld(column, row);
    if (gridSnap == "J" && gridSpacing > 0) {
        const double step = gridSpacing / 10;
        w.x = roundHalfEven(w.x / step) * step;
        w.y = roundHalfEven(w.y / step) * step;
    }
    return w;
}

int ViewState::cmToPixelsX(double cm) const {
    return static_cast<int>(roundHalfEven(cm * pixelsPerCmX));
}
int ViewState::cmToPixelsY(double cm) const {
    return static_cast<int>(roundHalfEven(cm * pixelsPerCmY));
}

void ViewState::fitScreen(int width, int height) {
    view_type& cur = current();
    // A box that is square but for rounding stays as it is, so that a view the user
    // has not moved is saved as it was read.
    const double w = cur.xmax - cur.xmin, h = cur.ymax - cur.ymin;
    const double tolerance = 1e-9 * std::max(std::abs(w), std::abs(h));
    if (w - h > tolerance)
        cur.ymax = cur.ymin + w;
    else if (h - w > tolerance)
        cur.xmax = cur.xmin + h;
    scaleBasisX = scaleBasisY = std::min(width, height);
    outputOrigin = {0, 0};
    initTrans();
}

void ViewState::squareCurrentView() {
    view_type& v = current();
    double w = v.xmax - v.xmin;
    double h = v.ymax - v.ymin;
    if (w < 1e-4)
        w = 10;
    if (h < 1e-4)
        h = 10;
    const double l = std::max(w, h);
    v.xmax = v.xmin + 1.01 * l;
    v.ymax = v.ymin + 1.01 * l;
    v.xmin -= 0.01 * l;
    v.ymin -= 0.01 * l;
    viewScaleX = scaleBasisX / (v.xmax - v.xmin);
    viewScaleY = scaleBasisY / (v.ymax - v.ymin);
}

void ViewState::viewFromExtents(const DataExtents& e) {
    view_type& v = current();
    v.xmin = e.xmin;
    v.xmax = e.xmax;
    v.ymin = e.ymin;
    v.ymax = e.ymax;
    v.rot = 0;
}

void ViewState::updateNetMenu() {
    const view_type& v = current();
    if (v.ymax - v.ymin < gridSpacing || v.xmax - v.xmin < gridSpacing)
        gridShown = false;
    gridSnap.assign(1, 'N');
}

void ViewState::rememberView() {
    const view_type& v = current();
    prevView.xmin = v.xmin;
    prevView.ymin = v.ymin;
    prevView.xmax = v.xmax;
    prevView.ymax = v.ymax;
}

void ViewState::backupViews() {
    for (std::size_t i = 1; i <= 7; ++i)
        savedViews[i] = views[i];
}

void ViewState::restoreViews() {
    for (std::size_t i = 1; i <= 7; ++i)
        views[i] = savedViews[i];
}

void ViewState::panViewByKey(PanKey key, Modifiers modifiers) {
    const double factor = modifiers == Modifiers::None   ? 0.5
                          : modifiers == Modifiers::Ctrl ? 0.05
                                                         : 0.0;
    view_type& v = current();
    const double dx = factor * (v.xmax - v.xmin);
    const double dy = factor * (v.ymax - v.ymin);
    switch (key) {
    case PanKey::Left:
        v.xmin += dx;
        v.xmax += dx;
        break;
    case PanKey::Right:
        v.xmin -= dx;
        v.xmax -= dx;
        break;
    case PanKey::Up:
        v.ymin += dy;
        v.ymax += dy;
        break;
    case PanKey::Down:
        v.ymin -= dy;
        v.ymax -= dy;
        break;
    case PanKey::Other:
        break;
    }
}

void setDefaultExtents(DataExtents& e, std::string_view axisOrder) {
    e.ymin = 0;
    e.ymax = 110;
    if (axisOrder == "NE") {
        e.xmin = -110;
        e.xmax = 0;
    } else {
        e.xmin = 0;
        e.xmax = 110;
    }
}

std::string coordinateToText(int kind, double value, std::string_view axisOrder,
                             int coordinateDecimals, int heightDecimals) {
    if (isUndefinedReal(value))
        return "-----------";
    if (kind == 2 && (axisOrder == "EN" || axisOrder == "NE"))
        value = -value;
    return base::trimBlanks(
        base::formatReal(value, 12, kind == 3 ? heightDecimals : coordinateDecimals));
}

double textToCoordinate(std::string_view textValue, int kind, std::string_view axisOrder) {
    int pos = 1;
    int status = 0;
    double v = base::nextReal(textValue, pos, status);
    if (status != 0)
        return undefinedReal;
    if (kind == 2 && (axisOrder == "EN" || axisOrder == "NE"))
        v = -v;
    return v;
}

} // namespace zov::kuz
