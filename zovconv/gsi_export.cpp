#include "zovconv/gsi_export.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_readers.h"
#include "complib/tokens.h"
#include "complib/text.h"
#include "zovconv/converter_texts.h"

#include <cmath>

namespace zov::zovconv::gsi {

using namespace complib;

namespace {

// GSI-8 words hold the coordinates without their hundred-kilometre part.
double withoutHundredKilometres(double value) {
    return value - 100000.0 * std::trunc(value / 100000.0);
}

} // namespace

std::string pointBlockLine(WordForm form, std::int64_t blockNumber, std::string_view pointNumber, double east,
                           double north, double height, bool* tooWide) {
    const bool eight = form == WordForm::Gsi8;
    const std::size_t width = wordWidth(form);
    std::string line = eight ? std::string() : std::string("*");
    line.reserve(1 + 4 * width);
    std::string word(width, ' ');
    const int block = static_cast<int>(blockNumber % 10000);
    if (eight)
        _wgrw_1_(word, 11, block, pointNumber);
    else
        _wgrw_1_24_(word, 11, block, pointNumber);
    line += word;
    auto data = [&](int index, int unit, double value, bool reduce) {
        word.assign(width, ' ');
        if (!_miss_real_(value)) {
            if (reduce)
                value = withoutHundredKilometres(value);
            if (eight)
                _wgr_word_(word, index, unit, value);
            else
                _wgr_word_24_(word, index, unit, value);
            if (tooWide && word.find('*') != std::string::npos)
                *tooWide = true;
        }
        line += word;
    };
    data(81, 0, east, eight);
    data(82, 0, north, eight);
    data(83, 6, height, false);
    return line;
}

std::int64_t exportPoints(int catalogueChannel, int gsiChannel, WordForm form) {
    std::int64_t count = 0;
    const bool writing = isChannelOpen(gsiChannel);
    std::string line;
    for (;;) {
        int code = 0;
        int status = 0;
        _rdrec_(catalogueChannel, line, code, status, 80);
        if (status != kLineRead)
            break;
        if (code != 6)
            continue;
        std::string number;
        std::string pointCode;
        std::string origin;
        double first = kMissingReal;
        double second = kMissingReal;
        double height = kMissingReal;
        int cursor = 1;
        // The reader gives easting first in every axis order.
        _rpkt_(line, cursor, number, pointCode, first, second, height, origin);
        std::int32_t reject = 0;
        _filter_(number, pointCode, reject);
        if (reject != 0)
            continue;
        ++count;
        bool tooWide = false;
        const std::string block = pointBlockLine(form, count, number, first, second, height, &tooWide);
        std::string bare = number;
        _stgbln_(bare);
        bare = std::string(trimRight(bare));
        if (form == WordForm::Gsi8 && bare.size() > dataWidth(form))
            _wrerr_(std::string(texts::kPointNumberCut) + bare);
        if (tooWide)
            _wrerr_(std::string(texts::kValueTooWide) + bare);
        if (writing && !writeLine(gsiChannel, block))
            _skrerr_();
    }
    if (writing && !writeLine(gsiChannel, "\x03"))
        _skrerr_();
    return count;
}

} // namespace zov::zovconv::gsi
