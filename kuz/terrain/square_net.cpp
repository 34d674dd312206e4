#include "kuz/terrain/square_net.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/terrain.h"
#include "kuz/model/view_extents.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace zov::kuz {

using namespace platform::literals;

namespace {

long long roundHalfEven(double value) {
    return static_cast<long long>(std::nearbyint(value));
}

// The net's points behind the last point as addCodedPoint makes them (numbered after the
// last point, the active code for "-"), in bulk: the first point of each code and digit
// is made by the model, the others are copies of it with their own number, position and
// height, and an integer number is counted on instead of parsed and written anew.
class NetPointWriter {
public:
    NetPointWriter(Model& model, std::size_t codes) : m_model(model), m_made(codes) {
        m_origin =
            defaultOrigin(model, model.settings.originMode, model.settings.specialOriginText);
        const std::string first = nextNumberText(model);
        long long v = 0;
        const auto r = std::from_chars(first.data(), first.data() + first.size(), v);
        char digits[24];
        const auto w = std::to_chars(digits, digits + sizeof digits, v);
        // Far from the 13 characters of a number, so that counting on never needs a cut.
        m_counting = r.ec == std::errc{} && r.ptr == first.data() + first.size() && v >= 1 &&
                     v < 999'999'999'999 - 4 * static_cast<long long>(maxLoadedPoints) &&
                     std::string_view(digits, std::size_t(w.ptr - digits)) == first;
        m_next = v;
    }
    // Point `code` of the net's codes (its text as the interval gives it, "-" for none).
    void add(std::size_t code, const std::string& text, char digit, double x, double y, double z) {
        const std::string_view number = nextNumberText();
        std::optional<punkttype>& made = m_made[code][digit == '8' ? 1 : 0];
        if (!made) {
            Model& m = m_model;
            m.newPointNr = number;
            m.newPointCode = makePointCode(
                m.codes(), text == "-" ? std::string_view(m.activeCode) : text, digit, '0');
            m.newPointOrigin = m_origin;
            m.newXp = x;
            m.newYp = y;
            m.newZp = z;
            punkttype* at = m.pointTail;
            m.insertPoint(at);
            made = *at;
            return;
        }
        m_model.appendCopyAt(*made, number, x, y, z);
    }

private:
    static std::string nextNumberText(const Model& m) {
        return nextPointNumber(m, m.pointTail ? m.pointTail->pktnr.view() : "");
    }
    std::string_view nextNumberText() {
        if (!m_counting) {
            m_text = nextNumberText(m_model);
            return m_text;
        }
        const auto w = std::to_chars(m_digits, m_digits + sizeof m_digits, m_next++);
        return {m_digits, std::size_t(w.ptr - m_digits)};
    }
    Model& m_model;
    std::vector<std::array<std::optional<punkttype>, 2>> m_made;
    std::string m_origin;
    bool m_counting = false;
    long long m_next = 0;
    std::string m_text;
    char m_digits[24] = {};
};

} // namespace

std::vector<HeightInterval> intervalRows(double zmin, double zmax, int n,
                                         const std::vector<HeightInterval>& existing) {
    std::vector<HeightInterval> rows;
    if (n <= 0)
        return rows;
    const double d = (zmax - zmin) / n;
    for (int r = 1; r <= n; ++r) {
        HeightInterval row;
        row.min = zmin + (r - 1) * d;
        row.max = zmin + r * d;
        if (std::size_t(r - 1) < existing.size())
            row.code = existing[std::size_t(r - 1)].code;
        rows.push_back(row);
    }
    return rows;
}

long long squareNetColumns(const SquareNetRequest& request) {
    return roundHalfEven(std::fabs(request.xmax - request.xmin) / request.spacing) + 2;
}

long long squareNetRows(const SquareNetRequest& request) {
    return roundHalfEven(std::fabs(request.ymax - request.ymin) / request.spacing) + 2;
}

SquareNetResult makeSquareNet(Model& model, const SquareNetRequest& request,
                              const HeightAt& height) {
    SquareNetResult result;
    result.level = request.level;
    const double s = request.spacing;
    if (!(s > 0))
        return result;
    const double x0 = double(roundHalfEven(request.xmin / s)) * s - s;
    const double y0 = double(roundHalfEven(request.ymin / s)) * s - s;
    const long long columns = squareNetColumns(request), rows = squareNetRows(request);
    const int n = int(request.intervalCodes.size());
    const double d = n > 0 ? (request.zmax - request.zmin) / n : 0;
    const bool levelDefined = !base::isUndefinedReal(request.level);
    const double cellArea = s * s;
    platform::UiPort& ui = platform::ui();
    long points = 0;
    // The memory of the net's points is made ready in the background while the heights
    // are found.
    const bool prepared = columns > 0 && rows > 0 && 4 * columns * rows <= maxLoadedPoints;
    if (prepared)
        model.preparePointStorage(std::size_t(4 * columns * rows), false);
    NetPointWriter writer(model, std::size_t(n) + 1);
    for (long long j = 0; j < rows; ++j) {
        const double y = y0 + double(j) * s;
        for (long long i = 0; i < columns; ++i) {
            const double x = x0 + double(i) * s;
            const auto h1 = height(x, y), h2 = height(x, y + s), h3 = height(x + s, y + s),
                       h4 = height(x + s, y);
            if (!h1 || !h2 || !h3 || !h4)
                continue;
            const double m = (*h1 + *h2 + *h3 + *h4) / 4;
            std::size_t interval = std::size_t(n); // none: "-"
            for (int k = 0; k < n; ++k)
                if (request.zmin + k * d < m && m < request.zmin + (k + 1) * d) {
                    if (!request.intervalCodes[std::size_t(k)].empty())
                        interval = std::size_t(k);
                    break;
                }
            static const std::string noCode = "-";
            const std::string& code =
                interval < std::size_t(n) ? request.intervalCodes[interval] : noCode;
            writer.add(interval, code, '1', x, y, *h1);
            writer.add(interval, code, '1', x, y + s, *h2);
            writer.add(interval, code, '1', x + s, y + s, *h3);
            writer.add(interval, code, '8', x + s, y, *h4);
            points += 4;
            if (points % 400 == 0) {
                ui.setStatus(0, std::to_string(points) + " punkter");
                ui.processEvents();
            }
            ++result.cells;
            result.volume += cellArea * m;
            result.area += cellArea;
            if (levelDefined) {
                if (m > request.level) {
                    result.volumeAbove += (m - request.level) * cellArea;
                    result.areaAbove += cellArea;
                } else {
                    result.volumeBelow += (request.level - m) * cellArea;
                    result.areaBelow += cellArea;
                }
            }
        }
    }
    if (prepared)
        model.releaseSpareRecords();
    if (result.cells > 0) {
        model.dataChanged = true;
        model.blocksStale = true;
        model.pointsEdited();
    }
    return result;
}

std::string squareNetReport(const SquareNetResult& r) {
    using base::formatCoordinate;
    return "Volumen: " + formatCoordinate(r.volume) + " - Areal: " + formatCoordinate(r.area) +
           "\r\n" + "Kote-niveau: " + formatCoordinate(r.level) + "\r\n" +
           "Volumen over: " + formatCoordinate(r.volumeAbove) +
           " - Areal over: " + formatCoordinate(r.areaAbove) + "\r\n" +
           "Volumen under: " + formatCoordinate(r.volumeBelow) +
           " - Areal under: " + formatCoordinate(r.areaBelow);
}

long Dannet2Click(Model& model, const IntervalDialog& dialog) {
    platform::UiPort& ui = platform::ui();
    DataExtents extents;
    if (!getSelectedExtents(model, extents)) {
        ui.showError("Der er ikke valgt punkter !");
        return 0;
    }
    SquareNetRequest request;
    request.xmin = extents.xmin;
    request.xmax = extents.xmax;
    request.ymin = extents.ymin;
    request.ymax = extents.ymax;
    // A cancelled prompt keeps the default spacing 1.
    request.spacing = ui.promptReal("", "Afstand mellem punkter i net", 1.0).value_or(1.0);
    if (!(request.spacing > 0) || !std::isfinite(request.spacing)) {
        ui.showError("Ugyldig net afstand !");
        return 0;
    }
    const long long cells = squareNetColumns(request) * squareNetRows(request);
    if (4 * cells > maxLoadedPoints) {
        ui.showError("For mange punkter i nettet: " + std::to_string(4 * cells));
        return 0;
    }
    const long long announced =
        roundHalfEven(std::fabs(request.xmax - request.xmin) / request.spacing *
                      std::fabs(request.ymax - request.ymin) / request.spacing);
    if (!ui.accept("Der dannes max. " + std::to_string(announced) + " punkter." +
                   std::string(" Acceptér J/N ?"_cp)))
        return 0;
    request.zmin = extents.zmin;
    request.zmax = extents.zmax;
    if (dialog) {
        if (const std::optional<IntervalChoice> choice =
                dialog(extents.zmin, extents.zmax, model.activeCode)) {
            request.zmin = choice->zmin;
            request.zmax = choice->zmax;
            for (const HeightInterval& row : choice->rows)
                request.intervalCodes.push_back(base::trimBlanks(row.code));
        }
    }
    const std::optional<std::string> level =
        ui.promptText("", "Kote for udgangsniveau (volumen)", "0.000");
    if (!level)
        return 0;
    int status = 0, pos = 1;
    const double value = base::nextReal(*level, pos, status);
    request.level = status == base::tokenFound ? value : base::undefinedReal;
    TerrainHeights terrain(model);
    const SquareNetResult result = makeSquareNet(
        model, request, [&terrain](double x, double y) { return terrain.heightAt(x, y); });
    ui.showInfo(squareNetReport(result));
    return result.cells;
}

} // namespace zov::kuz
