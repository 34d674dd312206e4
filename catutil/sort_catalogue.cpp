// SORT: sorts the point records of a catalogue by one of five keys into a new
// catalogue; the other records go first, in input order, then the header and the
// sorted points.
//
// The whole input is read before the output is opened, so a faulty or too long input
// leaves an existing output untouched, and the output may be the input itself.

#include "catutil/catalogue_files.h"
#include "catutil/zovhelp_exports.h"

#include "complib/export_frame.h"
#include "complib/fortran_format.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::catutil;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace sort_catalogue {
namespace {

constexpr int kInput = 13;
constexpr int kOutput = 12;
constexpr int kLimit = 5000;
// Long enough for a text record (132 columns), so no record is cut on the way.
constexpr std::size_t kLineLength = 255;

std::string_view titleOf(int key) {
    switch (key) {
    case 1:
        return "Sortering: Punktnr (numerisk)";
    case 2:
        return "Sortering: Punktnr (længde)"_cp;
    case 3:
        return "Sortering: Punktkode (kodesys.)";
    case 4:
        return "Sortering: Punktkode (længde)"_cp;
    case 5:
        return "Sortering: Koordinater";
    default:
        return {};
    }
}

// The code key of key 3 under the code system of the parameters.
std::string codeKey(std::string_view code10) {
    const std::string c = fixedText(code10, 10);
    auto at = [&](int p) { return p >= 1 && p <= 10 ? c[static_cast<std::size_t>(p - 1)] : ' '; };
    auto range = [&](int from, int to) {
        std::string s;
        for (int p = from; p <= to; ++p)
            s.push_back(at(p));
        return s;
    };
    const Parameters& parameters = runState().parameters;
    const std::string& typeText = parameters.text(70);
    const char type = typeText.empty() ? '1' : typeText[0];
    const int k = parameters.digit(11);
    std::string key;
    switch (type) {
    case '1':
        key = std::string(1, at(k + 2)) + range(1, k);
        break;
    case '2':
        key = range(1, k) + range(k + 2, k + 4);
        break;
    case '3':
    case '4': {
        const auto dot = c.find('.');
        const int d = dot == std::string::npos ? 0 : static_cast<int>(dot) + 1;
        if (d > 1)
            key = "LBNR" + std::string(1, at(d + (type == '3' ? 2 : 4))) + range(1, d - 1);
        else
            key = c;
        break;
    }
    default:
        key = c;
        break;
    }
    key = fixedText(key, 20);
    _stgbln_(key);
    return fixedText(key, 20);
}

// Exchange sort: for each position i and each later j the entries change places when
// entry i is greater than entry j. Kept as it is, since it decides the order of
// equal keys in the output.
template <class Greater> void exchangeSort(std::vector<int>& order, Greater greater) {
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (greater(order[i], order[j]))
                std::swap(order[i], order[j]);
}

// Straight insertion keeps equal values in input order: a stable sort.
template <class Less> void insertionSort(std::vector<int>& order, Less less) {
    std::stable_sort(order.begin(), order.end(), less);
}

void sortCatalogue(int key, std::string_view folder, std::string_view input,
                   std::string_view output) {
    if (const std::string_view title = titleOf(key); !title.empty())
        setProgramTitle(title);
    _getpar_(folder);
    _dattid_();
    std::int32_t filterStatus = 0;
    do
        _setfil_(filterStatus);
    while (filterStatus == 1 || filterStatus == 3);
    if (filterStatus == 2)
        return;

    if (!openInput(kInput, input, kModeExisting, kKindPoints))
        return;

    std::vector<std::string> otherRecords;
    std::vector<PointRecord> points;
    for (;;) {
        std::string line;
        int code = 0;
        int status = 0;
        _rdrec_(kInput, line, code, status, kLineLength);
        if (status == kLineEnd)
            break;
        if (status == kLineError) {
            failRun("Fejl i format af punktfil !");
            return;
        }
        if (status != 0)
            continue;
        // The sort holds 5000 points: a larger catalogue is not sorted at all.
        if (static_cast<int>(points.size()) >= kLimit) {
            failRun("For mange punkter i katalog " + trimmed(input) + " ! (max.: " +
                    formatI(kLimit, 4) + std::string(" punkter.) - intet er ændret"_cp));
            return;
        }
        if (code == 6) {
            PointRecord point = readPoint(line);
            std::int32_t reject = 0;
            _filter_(point.number, point.code, reject);
            if (reject == 0)
                points.push_back(std::move(point));
        } else {
            std::string copy(trimRight(line));
            put(copy, 1, formatI(code, 2));
            otherRecords.push_back(std::move(copy));
        }
    }
    closeChannel(kInput);
    if (points.empty()) {
        // Nothing to sort: the earlier sorted catalogue stays as it was.
        failRun(" Filen " + trimmed(input) +
                std::string(" har ingen punkter - intet er ændret"_cp));
        return;
    }

    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    switch (key) {
    case 1: {
        std::vector<double> value(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            int cursor = 1, status = 0;
            _rdrtas_(points[i].number, value[i], cursor, status);
            if (status != 0) {
                failRun("Fejl: Punktnummer er ikke et tal");
                return;
            }
        }
        insertionSort(order, [&](int a, int b) { return value[a] < value[b]; });
        break;
    }
    case 2:
    case 4: {
        auto text = [&](int i) -> const std::string& {
            return key == 2 ? points[i].number : points[i].code;
        };
        exchangeSort(order, [&](int a, int b) { return text(a) > text(b); });
        std::vector<int> length(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            length[i] = lastNonBlank(text(static_cast<int>(i)));
        insertionSort(order, [&](int a, int b) { return length[a] < length[b]; });
        break;
    }
    case 3: {
        std::vector<std::string> keys(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            keys[i] = codeKey(points[i].code);
        insertionSort(order, [&](int a, int b) { return keys[a] < keys[b]; });
        break;
    }
    case 5: {
        auto value = [&](int i) { return 1000000.0 * points[i].first + points[i].second; };
        exchangeSort(order, [&](int a, int b) { return value(a) > value(b); });
        break;
    }
    default:
        break;
    }

    if (!openOutput(kOutput, output, kModeOpenOrCreate, kKindBackup))
        return;
    for (const std::string& line : otherRecords)
        if (!writeLine(kOutput, line)) {
            _skrerr_();
            return;
        }
    _wfilhead_(kOutput);
    for (const int i : order)
        writePoint(kOutput, points[static_cast<std::size_t>(i)]);
    endFile(kOutput);
    closeChannel(kOutput);
    _wrmsg_(formatCount(static_cast<std::int64_t>(points.size()), 5) +
            std::string("  punkter indlæst og sorteret ..."_cp));
}

} // namespace
} // namespace sort_catalogue

ZOV_EXPORT void SORT(std::int32_t* /*option*/, std::int32_t* key, const char* folder,
                     const char* input, const char* output, int folderLength, int inputLength,
                     int outputLength) {
    using namespace sort_catalogue;
    runExport([&] {
        sortCatalogue(key ? *key : 0, textArgument(folder, folderLength),
                      textArgument(input, inputLength), textArgument(output, outputLength));
    });
}
