#include "zovconv/geo_export.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_readers.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_texts.h"
#include "zovconv/geo_labels.h"
#include "zovconv/geo_texts.h"

namespace zov::zovconv::geo {

using namespace complib;

std::vector<std::string> pointLabelLines(std::string_view number, std::string_view code, double first,
                                         double second, double height) {
    std::vector<std::string> lines{_wg_char_(5, number), _wg_char_(4, code)};
    if (!_miss_real_(first))
        lines.push_back(_wg_real_(38, first));
    if (!_miss_real_(second))
        lines.push_back(_wg_real_(37, second));
    if (!_miss_real_(height))
        lines.push_back(_wg_real_(39, height));
    return lines;
}

std::int64_t exportPoints(int catalogueChannel, int outputChannel) {
    std::int64_t count = 0;
    const bool writing = isChannelOpen(outputChannel);
    auto write = [&](std::string_view line) {
        if (writing && !writeLine(outputChannel, line))
            _skrerr_();
    };
    std::string line;
    for (int lineNumber = 1;; ++lineNumber) {
        int code = 0;
        int status = 0;
        _rdrec_(catalogueChannel, line, code, status, 80);
        if (status == kLineError && isChannelOpen(catalogueChannel)) {
            // A read error repeats; the points read so far are kept.
            _wrerr_(std::string(texts::kLinePrefix) + std::to_string(lineNumber) +
                    std::string(texts::kGeoCatalogueReadError));
            break;
        }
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
        _rpkt_(line, cursor, number, pointCode, first, second, height, origin);
        std::int32_t reject = 0;
        _filter_(number, pointCode, reject);
        if (reject != 0)
            continue;
        ++count;
        bool tooWide = false;
        for (const std::string& label : pointLabelLines(number, pointCode, first, second, height)) {
            tooWide = tooWide || label.find("=****************") != std::string::npos;
            write(label);
        }
        if (tooWide)
            _wrerr_(std::string(texts::kGeoValueTooWide) + std::string(trimRight(number)));
    }
    write(">");
    return count;
}

} // namespace zov::zovconv::geo
