#include "zovconv/geodimeter_export.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/text.h"
#include "zovconv/catalogue_points.h"
#include "zovconv/converter_frame.h"
#include "zovconv/converter_texts.h"
#include "zovconv/geodimeter_labels.h"
#include "zovconv/geodimeter_texts.h"
#include "zovconv/raw_fields.h"

namespace zov::zovconv::geodimeter {

using namespace complib;

std::vector<std::string> pointLabelLines(std::string_view number, std::string_view code,
                                         double first, double second, double height) {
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
    CataloguePoints points(catalogueChannel, CataloguePoints::Filter::Applied);
    CataloguePoint p;
    while (points.next(p)) {
        ++count;
        bool tooWide = false;
        for (const std::string& label :
             pointLabelLines(p.number, p.code, p.first, p.second, p.height)) {
            tooWide = tooWide || label.find("=****************") != std::string::npos;
            write(label);
        }
        if (tooWide)
            refuseTooWide(texts::kGeoValueTooWide, p.number);
    }
    // The points read before an unreadable line are kept.
    if (points.readFailed())
        _wrerr_(lineMessage(points.lineNumber(), texts::kGeoCatalogueReadError));
    write(">");
    return count;
}

} // namespace zov::zovconv::geodimeter
