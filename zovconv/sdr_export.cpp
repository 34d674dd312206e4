#include "zovconv/sdr_export.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/text.h"
#include "zovconv/catalogue_points.h"
#include "zovconv/converter_frame.h"
#include "zovconv/instrument_texts.h"

#include <algorithm>

namespace zov::zovconv::sdr {

using namespace complib;

namespace {

constexpr std::string_view kSdr2Header = "00NMSDR2     V02-08S1169 Koord. fra ZOV 213121";
constexpr std::string_view kSdr33Header = "00NMSDR33  V04-04.030000                211121";
constexpr std::string_view kStartLine = "\x02";
constexpr std::string_view kEndLine = "\x03"
                                      "00000";

std::string bareNumber(std::string_view pointNumber) {
    std::string number(pointNumber);
    _stgbln_(number);
    return std::string(trimRight(number));
}

} // namespace

std::string_view headerRecord(Layout layout) {
    return layout == Layout::Sdr2 ? kSdr2Header : kSdr33Header;
}

std::string zeroFilled(double value, int width) {
    const std::string formatted = formatF(value, width, 3);
    if (formatted.find('*') != std::string::npos)
        return formatted;
    const bool negative = formatted.find('-') != std::string::npos;
    std::string digits;
    for (char c : formatted)
        if (c != ' ' && c != '-')
            digits += c;
    const std::size_t zeros = static_cast<std::size_t>(width) - digits.size() - (negative ? 1 : 0);
    return (negative ? std::string("-") : std::string()) + std::string(zeros, '0') + digits;
}

std::string coordinateRecord(Layout layout, std::string_view pointNumber, std::string_view code,
                             double x, double y, double z, bool* tooWide) {
    const bool sdr2 = layout == Layout::Sdr2;
    const int width = sdr2 ? 10 : 16;
    const std::string number = bareNumber(pointNumber);
    std::string line = "08KI";
    if (sdr2) {
        std::string justified = fixedText(number, 12);
        _hjuster_(justified);
        std::string last4 = justified.substr(8);
        std::replace(last4.begin(), last4.end(), ' ', '0');
        line += last4;
    } else {
        line +=
            std::string(16 - std::min<std::size_t>(number.size(), 16), ' ') + number.substr(0, 16);
    }
    auto field = [&](double value) {
        const std::string text = zeroFilled(value, width);
        if (tooWide && text.find('*') != std::string::npos)
            *tooWide = true;
        line += text;
    };
    field(x);
    field(y);
    if (_miss_real_(z))
        line += std::string(static_cast<std::size_t>(width), ' ');
    else
        field(z);
    line += fixedText(fixedText(code, 10), 16);
    return line;
}

std::int64_t exportPoints(int catalogueChannel, int sdrChannel, Layout layout) {
    const bool writing = isChannelOpen(sdrChannel);
    auto write = [&](std::string_view text) {
        if (writing && !writeLine(sdrChannel, text))
            _skrerr_();
    };
    write(kStartLine);
    write(headerRecord(layout));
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
        bool tooWide = false;
        const std::string record =
            coordinateRecord(layout, p.number, p.code, p.first, p.second, p.height, &tooWide);
        const std::string bare = bareNumber(p.number);
        if (layout == Layout::Sdr2 && bare.size() > 4)
            _wrerr_(std::string(texts::kSdr2NumberCut) + bare);
        if (tooWide)
            refuseTooWide(texts::kSdrValueTooWide, bare);
        write(record);
    }
    // A catalogue that is not open reads as empty.
    if (points.readFailed())
        _wrerr_(texts::kCatalogueReadError);
    // The format has no place for a point without both plane coordinates; it is left
    // out, and the run says how many were.
    if (withoutPlane > 0)
        _wrerr_("NB: " + std::to_string(withoutPlane) + std::string(texts::kPointsWithoutPlane));
    write(kEndLine);
    return count;
}

} // namespace zov::zovconv::sdr
