// UDTRAEK: copies the points of one or more catalogues that lie in a coordinate
// window and in the point-number and code ranges of a criteria file into a new
// catalogue, shifted, with a number prefix and a new origin text when asked.

#include "catutil/catalogue_files.h"
#include "catutil/zovhelp_exports.h"

#include "complib/code_keys.h"
#include "complib/control_files.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/records.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::catutil;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace extract_points {
namespace {

constexpr int kFirstInput = 12;
constexpr int kOutput = 17;
constexpr int kNames = 25;
constexpr int kCriteria = 26;
constexpr int kRangeLimit = 25;

struct Range {
    std::string from, to;
};

// A value lies in a range when it equals a single value, or when by length and then
// character order it lies between the bounds, so numbers of different length compare
// as numbers.
bool inRange(const std::string& value, const Range& range) {
    if (range.from == range.to && value == range.from)
        return true;
    const int n = lastNonBlank(value), nf = lastNonBlank(range.from), nt = lastNonBlank(range.to);
    if (n > nf && n < nt)
        return true;
    bool fromOk = n > nf || (n == nf && value >= range.from);
    bool toOk = n < nt || (n == nt && value <= range.to);
    return fromOk && toOk && (n == nf || n == nt);
}

// Up to 25 ranges "from>to" or single values; a 26th fails the run.
std::vector<Range> ranges(std::string_view text, std::size_t width, std::string_view what,
                          std::string_view criteriaName) {
    std::vector<Range> out;
    int cursor = 1;
    for (;;) {
        std::string token;
        int status = 0;
        _rdatas_(text, token, cursor, status, 80);
        if (status == -1)
            break;
        // Extracting by only the first ranges would give other points than were asked for.
        if (static_cast<int>(out.size()) == kRangeLimit)
            failRun("Der er for mange " + std::string(what) + " i " + trimmed(criteriaName) +
                    ", max.: " + formatI(kRangeLimit, 2) + std::string(" - intet er ændret"_cp));
        const std::string t(trimRight(token));
        const auto gt = t.find('>');
        Range r;
        r.from = fixedText(gt == std::string::npos ? t : t.substr(0, gt), width);
        r.to = fixedText(gt == std::string::npos ? t : t.substr(gt + 1), width);
        out.push_back(r);
    }
    return out;
}

double add(double value, double shift) {
    return _miss_real_(value) || _miss_real_(shift) ? value : value + shift;
}

void runExtract(int catalogueCount, std::string_view folder, std::string_view namesName,
                std::string_view criteriaName, std::string_view outputName) {
    setProgramTitle("Udtræk af punkter"_cp);
    _getpar_(folder);
    RunState& state = runState();

    std::vector<std::string> names;
    if (!readControlFile(kNames, namesName, catalogueCount, names))
        return;

    // All thirteen lines: a criteria file cut short would widen the extract unasked.
    std::vector<std::string> criteria;
    if (!readControlFile(kCriteria, criteriaName, 13, criteria, 80))
        return;
    double limits[9];
    for (int i = 0; i < 9; ++i)
        if (!controlReal(criteriaName, i + 1, criteria[static_cast<std::size_t>(i)], limits[i]))
            return;
    const std::string numberText = criteria[9], codeText = criteria[10];
    const std::string prefix = fixedText(criteria[11], 10), origin = fixedText(criteria[12], 10);

    const std::vector<Range> numberRanges =
        ranges(numberText, 12, "punktnummerintervaller", criteriaName);
    const std::vector<Range> codeRanges = ranges(codeText, 10, "kodeintervaller", criteriaName);

    // Inputs are opened one at a time, so any number of catalogues fits the channels.
    std::vector<std::string> inputs;
    for (const std::string& name : names) {
        // A named catalogue that cannot be read would be left out of the extract unsaid.
        if (!openInput(kFirstInput, name, kModeExisting, kKindPoints))
            return;
        inputs.push_back(name);
        closeChannel(kFirstInput);
    }
    if (!openOutput(kOutput, outputName, kModeOpenOrCreate, kKindPoints))
        return;
    _wfilhead_(kOutput);

    const std::string prefixText = trimmed(prefix);
    int written = 0;
    bool numberCut = false;
    for (const std::string& name : inputs) {
        if (!openInput(kFirstInput, name, kModeExisting, kKindPoints))
            continue;
        bool failed = false;
        for (;;) {
            std::string line;
            int code = 0, status = 0;
            _rdrec_(kFirstInput, line, code, status, 80);
            if (status == kLineError) {
                _wrerr_("Fejl i format af fil !");
                failed = true;
                break;
            }
            if (status != 0)
                break;
            if (code != 6)
                continue;
            PointRecord p = readPoint(line);
            state.originText = p.origin;
            const double values[3] = {p.first, p.second, p.third};
            bool keep = true;
            for (int j = 0; j < 3 && keep; ++j) {
                if (_miss_real_(values[j]))
                    continue;
                if (!_miss_real_(limits[2 * j]) && values[j] < limits[2 * j])
                    keep = false;
                if (!_miss_real_(limits[2 * j + 1]) && values[j] > limits[2 * j + 1])
                    keep = false;
            }
            if (keep && !numberRanges.empty())
                keep = std::any_of(numberRanges.begin(), numberRanges.end(),
                                   [&](const Range& r) { return inRange(p.number, r); });
            if (keep && !codeRanges.empty()) {
                std::string key(10, ' ');
                std::int32_t digit = 0, error = 0;
                std::string code10 = p.code;
                _findkod_(code10, key, digit, error);
                key = fixedText(key, 10);
                keep = std::any_of(codeRanges.begin(), codeRanges.end(),
                                   [&](const Range& r) { return inRange(key, r); });
            }
            if (!keep)
                continue;
            const std::string numbered = prefixText + trimmed(p.number);
            if (numbered.size() > 12)
                numberCut = true;
            p.number = fixedText(numbered, 12);
            p.first = add(p.first, limits[6]);
            p.second = add(p.second, limits[7]);
            p.third = add(p.third, limits[8]);
            if (!isBlank(origin))
                p.origin = fixedText(origin, 12);
            writePoint(kOutput, p);
            ++written;
        }
        closeChannel(kFirstInput);
        if (failed)
            break;
    }
    if (numberCut)
        _wrerr_("Advarsel: Punktnumre med præfiks er afkortet til 12 tegn"_cp);
    // Nothing found: the extract of an earlier run stays as it was.
    if (written == 0) {
        std::string from;
        for (const std::string& name : inputs)
            from += (from.empty() ? "" : ", ") + trimmed(name);
        failRun(std::string(" Ingen punkter at udtrække fra "_cp) +
                (from.empty() ? trimmed(namesName) : from) + std::string(" - intet er ændret"_cp));
        return;
    }
    _wrmsg_("Der er skrevet i alt " + formatCount(written, 4) + " punkter ");
    endFile(kOutput);
}

} // namespace
} // namespace extract_points

ZOV_EXPORT void UDTRAEK(std::int32_t* catalogueCount, const char* folder, const char* names,
                        const char* criteria, const char* output, int folderLength, int namesLength,
                        int criteriaLength, int outputLength) {
    using namespace extract_points;
    runExport([&] {
        runExtract(catalogueCount ? *catalogueCount : 0, textArgument(folder, folderLength),
                   textArgument(names, namesLength), textArgument(criteria, criteriaLength),
                   textArgument(output, outputLength));
    });
}
