#include "zovconv/gsi_export.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/record_readers.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/catalogue_points.h"
#include "zovconv/converter_frame.h"
#include "zovconv/converter_texts.h"

#include <algorithm>
#include <cmath>

namespace zov::zovconv::gsi {

using namespace complib;

namespace {

// GSI-8 words hold the coordinates without their hundred-kilometre part.
double withoutHundredKilometres(double value) {
    return value - 100000.0 * std::trunc(value / 100000.0);
}

} // namespace

void pointBlockLine(std::string& line, WordForm form, std::int64_t blockNumber,
                    std::string_view pointNumber, double east, double north, double height,
                    bool* tooWide) {
    const bool eight = form == WordForm::Gsi8;
    const std::size_t width = wordWidth(form);
    // The line is laid out in place: "*" for GSI-16, then four words.
    const std::size_t lead = eight ? 0 : 1;
    line.assign(lead + 4 * width, ' ');
    if (!eight)
        line[0] = '*';
    char* const words = line.data() + lead;
    putFirstWord(words, form, 11, static_cast<int>(blockNumber % 10000), pointNumber);
    auto data = [&](int slot, int index, int unit, double value, bool reduce) {
        // A missing value leaves its word blank.
        if (_miss_real_(value))
            return;
        if (reduce)
            value = withoutHundredKilometres(value);
        char* const w = words + slot * width;
        putDataWord(w, form, index, unit, value);
        // A value too wide fills the data field, behind index, unit and sign, with stars.
        if (tooWide && w[7] == '*')
            *tooWide = true;
    };
    data(1, 81, 0, east, eight);
    data(2, 82, 0, north, eight);
    data(3, 83, 6, height, false);
}

std::string pointBlockLine(WordForm form, std::int64_t blockNumber, std::string_view pointNumber,
                           double east, double north, double height, bool* tooWide) {
    std::string line;
    pointBlockLine(line, form, blockNumber, pointNumber, east, north, height, tooWide);
    return line;
}

std::int64_t exportPoints(int catalogueChannel, int gsiChannel, WordForm form) {
    std::int64_t count = 0;
    const bool writing = isChannelOpen(gsiChannel);
    // Kept from point to point, so the loop allocates nothing once they have grown.
    CataloguePoints points(catalogueChannel, CataloguePoints::Filter::Applied);
    CataloguePoint point;
    std::string block;
    while (points.next(point)) {
        const std::string& number = point.number;
        ++count;
        bool tooWide = false;
        pointBlockLine(block, form, count, number, point.first, point.second, point.height,
                       &tooWide);
        // The number as the messages name it: without blanks on either side.
        const std::string_view bare = trimRight(std::string_view(number).substr(
            std::min(number.size(), number.find_first_not_of(' '))));
        if (form == WordForm::Gsi8 && bare.size() > dataWidth(form))
            _wrerr_(std::string(texts::kPointNumberCut) + std::string(bare));
        if (tooWide)
            refuseTooWide(texts::kValueTooWide, bare);
        if (writing && !writeLine(gsiChannel, block))
            _skrerr_();
    }
    if (writing && !writeLine(gsiChannel, "\x03"))
        _skrerr_();
    return count;
}

} // namespace zov::zovconv::gsi
