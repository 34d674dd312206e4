#include "complib/point_filter.h"

#include "complib/code_keys.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"

namespace zov::complib {

namespace {

constexpr int kSwitchEntry = 79;
constexpr int kCombinationEntry = 145;

// Position of the last non-blank character, 1 for a blank text.
std::size_t significantLength(std::string_view text) {
    const auto pos = text.find_last_not_of(' ');
    return pos == std::string_view::npos ? 1 : pos + 1;
}

void setSwitch(std::string_view word) {
    runState().parameters.setText(kSwitchEntry, word);
}

bool inAnyRange(std::string_view value, const std::array<FilterRange, kFilterRanges>& ranges,
                int count) {
    for (int i = 0; i < count; ++i)
        if (inFilterRange(value, ranges[static_cast<std::size_t>(i)]))
            return true;
    return false;
}

std::string tooManyMessage() {
    return fixedText("FEJL: For mange punkter i katalog (max. " + formatI(kFilterRanges, 5) +
                         " punkter i alt)",
                     60);
}

// Splits the rest of a record 47 or 48 at its first ">"; false when it holds no bound
// or a bound wider than the field (it could never match a point).
bool parseRange(std::string rest, std::size_t width, FilterRange& range) {
    _stgbln_(rest);
    const std::string_view text = trimRight(rest);
    if (text.empty())
        return false;
    const auto gt = text.find('>');
    const std::string_view lower = gt == std::string_view::npos ? text : text.substr(0, gt);
    const std::string_view upper = gt == std::string_view::npos ? text : text.substr(gt + 1);
    if (trimRight(lower).size() > width || trimRight(upper).size() > width)
        return false;
    range.from = fixedText(lower, width);
    range.to = fixedText(upper, width);
    return true;
}

void writeRanges(int channel, std::string_view record,
                 const std::array<FilterRange, kFilterRanges>& ranges, int count,
                 bool stopOnFailure, std::int32_t& status) {
    for (int i = 0; i < count; ++i) {
        const FilterRange& r = ranges[static_cast<std::size_t>(i)];
        std::string line(record);
        if (r.from == r.to) {
            line += r.from;
        } else {
            std::string lower = r.from;
            _stgbln_(lower);
            line += std::string(trimRight(lower)).substr(0, 77);
            line += '>';
            line += r.to;
        }
        line = fixedText(line, 80);
        if (!writeLine(channel, trimRight(line))) {
            _skrerr_();
            status = 1;
            if (stopOnFailure)
                return;
        }
    }
}

} // namespace

// Asked once per catalogue point: the answer is kept while the parameters stay unchanged.
bool pointFilterOn() {
    static std::uint64_t stamp = 0;
    static bool on = false;
    const Parameters& parameters = runState().parameters;
    if (parameters.stamp() != stamp) {
        on = !textEquals(parameters.text(kSwitchEntry), kNoWord);
        stamp = parameters.stamp();
    }
    return on;
}

FilterRanges& filterRanges() {
    static FilterRanges ranges;
    return ranges;
}

bool inFilterRange(std::string_view value, const FilterRange& range) {
    const std::size_t width = range.from.size();
    const std::string v = fixedText(value, width);
    const std::string& from = range.from;
    const std::string to = fixedText(range.to, width);
    if (from == to && v == from)
        return true;
    const std::size_t lv = significantLength(v), lf = significantLength(from),
                      lt = significantLength(to);
    if (lf < lv && lv < lt)
        return true;
    if (lv == lf)
        return lf == lt ? v >= from && v <= to : v >= from;
    if (lv == lt)
        return v <= to;
    return false;
}

void _filter_(std::string_view pointNumber, std::string& code, std::int32_t& reject) {
    reject = 0;
    if (!pointFilterOn())
        return;
    const FilterRanges& ranges = filterRanges();
    const std::string combination = fixedText(runState().parameters.text(kCombinationEntry), 6);
    const bool both = combination == fixedText("OG", 6);
    const bool either = combination == fixedText("ELLER", 6);

    const bool numberPasses =
        ranges.numberCount == 0 || textEquals(fixedText(pointNumber, 12), "IGRTABEL") ||
        inAnyRange(fixedText(pointNumber, 12), ranges.numbers, ranges.numberCount);
    bool codePasses = true;
    if (numberPasses || !both) {
        if (ranges.codeCount > 0) {
            std::string key(10, ' ');
            std::int32_t digit = 0, error = 0;
            _findkod_(code, key, digit, error);
            // A code that does not fit the code system has no key: it matches no range.
            codePasses = error == 0 && inAnyRange(key, ranges.codes, ranges.codeCount);
        }
    }
    if (both && !(numberPasses && codePasses))
        reject = -1;
    if (either && !numberPasses && !codePasses)
        reject = -1;
}

void _setfil2_(std::string_view fileName, std::int32_t& status) {
    status = 0;
    const std::string_view name = trimRight(fileName);
    // "-", and any name the file opener takes as "no file", leaves the filter as it is.
    if (!name.empty() && name.front() == '-')
        return;
    FilterRanges& ranges = filterRanges();
    ranges.numberCount = ranges.codeCount = 0;

    int kindStatus = kKindNone;
    _opfile_(kFilterChannel, name, kModeOpenOrCreate, kindStatus);
    if (kindStatus != kOpened) {
        status = 1;
        setSwitch(kNoWord);
        // A filter the user named and the run cannot read (a folder, a file it may not
        // open or make) would let every point through unasked; a blank name names none.
        if (!name.empty())
            failRun(cannotOpenText(name));
        return;
    }
    setSwitch(kYesWord);
    std::string line;
    for (;;) {
        int code = 0, readStatus = 0;
        _rdrec_(kFilterChannel, line, code, readStatus, 80);
        if (readStatus == kLineEnd)
            break;
        if (readStatus != kLineRead) {
            _wrerr_("Fejl i format af katalog");
            status = 2;
            break;
        }
        if (code != 47 && code != 48)
            continue;
        const bool numbers = code == 47;
        int& count = numbers ? ranges.numberCount : ranges.codeCount;
        if (count == kFilterRanges) {
            _wrerr_(tooManyMessage());
            status = 2;
            break;
        }
        FilterRange range;
        if (!parseRange(line, numbers ? 12 : 10, range)) {
            _wrerr_("Fejl i format af katalog");
            status = 2;
            break;
        }
        (numbers ? ranges.numbers : ranges.codes)[static_cast<std::size_t>(count)] = range;
        ++count;
    }
    closeChannel(kFilterChannel);
}

void _setfil_(std::int32_t& status) {
    status = 0;
    if (!pointFilterOn())
        return;
    FilterRanges& ranges = filterRanges();
    ranges.numberCount = ranges.codeCount = 0;
}

void _wr_filter_(int channel, std::int32_t& status) {
    status = 0;
    if (!pointFilterOn())
        return;
    const FilterRanges& ranges = filterRanges();
    writeRanges(channel, "47 ", ranges.numbers, ranges.numberCount, true, status);
    if (status != 0)
        return;
    writeRanges(channel, "48 ", ranges.codes, ranges.codeCount, false, status);
}

} // namespace zov::complib
