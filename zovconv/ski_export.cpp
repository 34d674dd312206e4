#include "zovconv/ski_export.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/text.h"
#include "zovconv/catalogue_points.h"
#include "zovconv/converter_frame.h"
#include "zovconv/instrument_texts.h"
#include "zovconv/ski_import.h"

#include <cmath>

namespace zov::zovconv::ski {

using namespace complib;

namespace {

void put(std::string& line, int column, std::string_view text) {
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

// Degrees, minutes and seconds of a packed value, the seconds rounded to 6 decimals
// with the carry into minutes and degrees.
void splitAngle(double packed, std::int32_t& degrees, std::int32_t& minutes, double& seconds) {
    _conv_gms_(std::fabs(packed), degrees, minutes, seconds);
    seconds = roundDecimal(seconds, 6);
    if (seconds >= 60.0) {
        seconds -= 60.0;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
}

void putAngle(std::string& line, int column, double packed, char positive, char negative) {
    std::int32_t degrees = 0, minutes = 0;
    double seconds = 0;
    splitAngle(packed, degrees, minutes, seconds);
    put(line, column, formatI(degrees, 3));
    put(line, column + 4, formatI(minutes, 2));
    put(line, column + 7, formatF(seconds, 9, 6));
    put(line, column + 17, std::string(1, packed < 0 ? negative : positive));
}

} // namespace

CoordinateForm coordinateForm(std::string_view text) {
    const std::string_view form = trimRight(text);
    if (form == "1")
        return CoordinateForm::Geodetic;
    if (form == "2")
        return CoordinateForm::Cartesian;
    if (form == "3")
        return CoordinateForm::Grid;
    return CoordinateForm::Other;
}

std::string headerLines(CoordinateForm form) {
    const std::string_view type = form == CoordinateForm::Cartesian ? "Cartesian"
                                  : form == CoordinateForm::Grid    ? "Grid"
                                                                    : "Geodetic";
    return "@%Unit:                m\r\n"
           "@%Coordinate type:     " +
           std::string(type) + "\r\n" + "@%Reference ellipsoid: " + std::string(kEllipsoid) +
           "\r\n" + "@%Projection set:      " + std::string(kProjection) + "\r\n";
}

std::string pointLine(CoordinateForm form, std::string_view pointNumber, double x, double y,
                      double z) {
    const bool hasX = !_miss_real_(x), hasY = !_miss_real_(y), hasZ = !_miss_real_(z);
    if (!hasZ && (!hasX || !hasY))
        return {};
    int pointClass = form == CoordinateForm::Cartesian ? 10
                     : form == CoordinateForm::Grid    ? 30
                                                       : 20;
    pointClass += !hasZ ? 3 : (hasX || hasY) ? 5 : 9;
    std::string line(78, ' ');
    put(line, 1, "@#");
    put(line, 3, fixedText(pointNumber, 12));
    switch (form) {
    case CoordinateForm::Cartesian:
    case CoordinateForm::Grid:
        if (hasX)
            put(line, 19, formatF(x, 15, 4));
        if (hasY)
            put(line, 34, formatF(y, 15, 4));
        if (hasZ)
            put(line, 49, formatF(z, 15, 4));
        break;
    case CoordinateForm::Geodetic:
        if (hasX)
            putAngle(line, 19, x, 'N', 'S');
        if (hasY)
            putAngle(line, 38, y, 'E', 'W');
        if (hasZ)
            put(line, 57, formatF(z, 10, 4));
        break;
    case CoordinateForm::Other:
        break;
    }
    put(line, 77, formatI(pointClass, 2));
    return std::string(trimRight(line));
}

std::int64_t exportPoints(int catalogueChannel, int skiChannel, CoordinateForm form) {
    const bool writing = isChannelOpen(skiChannel);
    auto write = [&](std::string_view text) {
        if (writing && !writeLine(skiChannel, text))
            _skrerr_();
    };
    const std::string header = headerLines(form);
    for (std::size_t at = 0; at < header.size();) {
        const auto end = header.find("\r\n", at);
        write(std::string_view(header).substr(at, end - at));
        at = end + 2;
    }
    std::int64_t count = 0;
    CataloguePoints points(catalogueChannel, CataloguePoints::Filter::NotApplied);
    CataloguePoint p;
    while (points.next(p)) {
        ++count;
        const std::string text = pointLine(form, p.number, p.first, p.second, p.height);
        if (text.empty())
            continue;
        if (text.find('*') != std::string::npos) {
            std::string bare = p.number;
            _stgbln_(bare);
            refuseTooWide(texts::kSkiValueTooWide, bare);
        }
        write(text);
    }
    if (points.readFailed())
        _wrerr_(texts::kCatalogueReadError);
    return count;
}

} // namespace zov::zovconv::ski
