#include "zovconv/zeiss_export.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovconv/catalogue_points.h"
#include "zovconv/converter_frame.h"
#include "zovconv/instrument_texts.h"

namespace zov::zovconv::zeiss {

using namespace complib;

namespace {

void put(std::string& line, int column, std::string_view text) {
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

} // namespace

std::string pointLine(std::int64_t runningNumber, std::string_view pointNumber,
                      std::string_view code, double first, double second, double height) {
    std::string line(80, ' ');
    put(line, 1, formatI(runningNumber, 7));
    put(line, 9, fixedText(pointNumber, 12));
    put(line, 22, fixedText(code, 9));
    put(line, 37, "Y ");
    put(line, 39, formatF(first, 12, 3));
    put(line, 52, "X ");
    put(line, 54, formatF(second, 13, 3));
    put(line, 68, "Z ");
    if (!_miss_real_(height))
        put(line, 70, formatF(height, 9, 3));
    return line;
}

std::int64_t exportPoints(int catalogueChannel, int zeissChannel) {
    const bool writing = isChannelOpen(zeissChannel);
    std::int64_t count = 0;
    std::int64_t withoutPlane = 0;
    CataloguePoints points(catalogueChannel, CataloguePoints::Filter::Applied);
    CataloguePoint p;
    while (points.next(p)) {
        ++count;
        if (_miss_real_(p.first) || _miss_real_(p.second)) {
            ++withoutPlane;
            continue;
        }
        const std::string text = pointLine(count, p.number, p.code, p.first, p.second, p.height);
        std::string bare = p.number;
        _stgbln_(bare);
        bare = std::string(trimRight(bare));
        if (trimRight(p.code).size() > 9)
            _wrerr_(std::string(texts::kZeissCodeCut) + std::string(trimRight(p.code)));
        if (text.find('*') != std::string::npos)
            refuseTooWide(texts::kZeissValueTooWide, bare);
        if (writing && !writeLine(zeissChannel, text))
            _skrerr_();
    }
    if (points.readFailed())
        _wrerr_(texts::kCatalogueReadError);
    // The format has no place for a point without both plane coordinates; it is left
    // out, and the run says how many were.
    if (withoutPlane > 0)
        _wrerr_("NB: " + std::to_string(withoutPlane) + std::string(texts::kPointsWithoutPlane));
    // A catalogue that gives no line leaves an older file as it was.
    using namespace platform::literals;
    if (count == withoutPlane)
        failRun(" Filen " + channelName(catalogueChannel) +
                std::string(count == 0
                                ? " har ingen punkter - intet er ændret"_cp
                                : " har ingen punkter med plankoordinater - intet er ændret"_cp));
    if (writing)
        endFile(zeissChannel);
    return count;
}

} // namespace zov::zovconv::zeiss
