#include "zovconv/zeiss_export.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_readers.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/instrument_texts.h"

namespace zov::zovconv::zeiss {

using namespace complib;

namespace {

void put(std::string& line, int column, std::string_view text) {
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

} // namespace

std::string pointLine(std::int64_t runningNumber, std::string_view pointNumber, std::string_view code, double first,
                      double second, double height) {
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
    std::string line;
    for (;;) {
        int code = 0;
        int status = 0;
        _rdrec_(catalogueChannel, line, code, status, 80);
        if (status != kLineRead) {
            if (status == kLineError && isChannelOpen(catalogueChannel))
                _wrerr_(texts::kCatalogueReadError);
            break;
        }
        if (code != 6)
            continue;
        std::string number, pointCode, origin;
        double first = kMissingReal, second = kMissingReal, height = kMissingReal;
        int cursor = 1;
        _rpkt_(line, cursor, number, pointCode, first, second, height, origin);
        std::int32_t reject = 0;
        _filter_(number, pointCode, reject);
        if (reject != 0)
            continue;
        ++count;
        if (_miss_real_(first) || _miss_real_(second))
            continue;
        const std::string text = pointLine(count, number, pointCode, first, second, height);
        std::string bare = number;
        _stgbln_(bare);
        bare = std::string(trimRight(bare));
        if (trimRight(pointCode).size() > 9)
            _wrerr_(std::string(texts::kZeissCodeCut) + std::string(trimRight(pointCode)));
        if (text.find('*') != std::string::npos)
            _wrerr_(std::string(texts::kZeissValueTooWide) + bare);
        if (writing && !writeLine(zeissChannel, text))
            _skrerr_();
    }
    // An older file ends here even when no line was written.
    if (writing)
        endFile(zeissChannel);
    return count;
}

} // namespace zov::zovconv::zeiss
