// SAMMENLAEG: merges two point catalogues into one; points of the same number form a
// group written as one point, its coordinates by one of three rules, and every group
// of two or more is documented in the result listing.
//
// Both catalogues are read whole before the merged catalogue is opened, so a faulty
// input leaves an existing output untouched.

#include "catutil/catalogue_files.h"
#include "catutil/zovhelp_exports.h"

#include "complib/export_frame.h"
#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_writers.h"
#include "complib/records.h"
#include "complib/result_listing.h"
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
namespace merge_catalogues {
namespace {

constexpr int kMerged = 12;
constexpr int kA = 13;
constexpr int kB = 14;
constexpr int kListing = 15;
constexpr int kLimit = 5000;
constexpr std::size_t kGroupLimit = 10;

struct Member {
    const PointRecord* point = nullptr;
    std::string label;
};

// The key that orders and groups the points: the number as it stood in the file, right
// justified, so numbers that the 12 columns cut alike are never taken for one point.
std::string sortKey(const PointRecord& p) {
    constexpr std::size_t kWidth = 80;
    const std::string& whole = p.wholeNumber;
    return whole.size() >= kWidth ? whole : std::string(kWidth - whole.size(), ' ') + whole;
}

// Reads the catalogue `name` into `table`; false after an unreadable line (reported).
// More points than the table holds fail the run: a merge without them would be short.
bool load(int channel, std::vector<PointRecord>& table, std::string_view which,
          std::string_view name, std::string_view formatMessage) {
    for (;;) {
        std::string line;
        int code = 0, status = 0;
        _rdrec_(channel, line, code, status, 80);
        if (status == kLineError) {
            _wrerr_(formatMessage);
            return false;
        }
        if (status != 0)
            break;
        if (static_cast<int>(table.size()) >= kLimit) {
            failRun(" For mange punkter i katalog " + trimmed(name) +
                    ", max.: " + formatI(kLimit, 4) + std::string(" punkter - intet er ændret"_cp));
            return false;
        }
        if (code != 6)
            continue;
        PointRecord p = readPoint(line);
        std::int32_t reject = 0;
        _filter_(p.number, p.code, reject);
        if (reject != 0)
            continue;
        if (p.wholeNumber.size() > 12)
            _wrerr_("Advarsel: Punktnr " + p.wholeNumber + " er afkortet til " + trimmed(p.number) +
                    " (" + std::string(which) + ")");
        table.push_back(std::move(p));
    }
    closeChannel(channel);
    return true;
}

void sortByNumber(std::vector<PointRecord>& table) {
    std::vector<std::string> keys;
    for (const PointRecord& p : table)
        keys.push_back(sortKey(p));
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            if (keys[i] > keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(table[i], table[j]);
            }
}

class Merger {
public:
    Merger(int rule) : m_rule(rule) {}

    void write(const std::vector<Member>& members) {
        for (std::size_t from = 0; from < members.size(); from += kGroupLimit) {
            if (from == kGroupLimit)
                _wrerr_("Advarsel: Mere end 10 punkter med punktnr : " +
                        std::string(trimRight(members[0].point->number)));
            const std::size_t to = std::min(members.size(), from + kGroupLimit);
            writeGroup(std::vector<Member>(members.begin() + static_cast<long>(from),
                                           members.begin() + static_cast<long>(to)));
        }
    }

private:
    int m_rule;

    void writeGroup(const std::vector<Member>& group) {
        if (group.size() == 1) {
            writePoint(kMerged, *group[0].point);
            return;
        }
        const RunState& state = runState();
        const Parameters& parameters = state.parameters;
        const int c = coordinateDecimals(), h = heightDecimals();
        const int pageLength = listingState().pageLength;
        // Printed in the catalogue's own order of the plane coordinates.
        auto printed = [&](const PointRecord& p, int j) {
            if (j == 2)
                return p.third;
            return (j == 0) != state.northFirst ? p.first : p.second;
        };
        double result[3];
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            int n = 0;
            double first = kMissingReal;
            for (const Member& m : group) {
                const double v = j == 0   ? m.point->first
                                 : j == 1 ? m.point->second
                                          : m.point->third;
                if (_miss_real_(v))
                    continue;
                if (n == 0)
                    first = v;
                sum += v;
                ++n;
            }
            result[j] = n == 0 ? kMissingReal : m_rule == 3 ? first : sum / n;
        }
        PointRecord merged = *group[0].point;
        const std::string_view filler = state.filler();
        if (!filler.empty() && merged.code[0] == filler[0])
            merged.code = group[1].point->code;
        merged.first = result[0];
        merged.second = result[1];
        merged.third = result[2];

        auto text = [&](int entry) { return fixedText(parameters.text(entry), 10); };
        auto mark = [](std::size_t k) {
            return k == 9 ? std::string("(*)") : "(" + std::to_string(k + 1) + ")";
        };
        std::string head;
        put(head, 1, " Punktnummer: ");
        put(head, 15, fixedText(group[0].point->number, 12));
        put(head, 27, " Punktkode: ");
        put(head, 39, fixedText(group[0].point->code, 10));
        _wrres_(head, 0, pageLength - 5);
        _wrres_(std::string_view(" "), 0, pageLength);
        std::string table;
        put(table, 1, " Nr    Fil    rec ");
        put(table, 19, text(37));
        put(table, 31, text(38));
        put(table, 42, text(39));
        put(table, 56, text(40));
        put(table, 69, text(41));
        _wrres_(table, 0, pageLength);
        for (std::size_t k = 0; k < group.size(); ++k) {
            const PointRecord& p = *group[k].point;
            std::string line;
            put(line, 2, mark(k));
            put(line, 8, group[k].label);
            put(line, 19, p.number);
            put(line, 31, p.code);
            put(line, 42, listingCoordinate(printed(p, 0), 12, c));
            put(line, 56, listingCoordinate(printed(p, 1), 12, c));
            put(line, 69, listingReal(p.third, 10, h));
            _wrres_(line, 0, pageLength);
        }
        _wrres_(std::string_view(" "), 0, pageLength - 5);
        std::string selection = " Udvalgte punkter:";
        for (std::size_t k = 0; k < group.size(); ++k)
            selection += " " + mark(k);
        _wrres_(selection, 0, pageLength);
        _wrres_(std::string_view(" "), 0, pageLength);
        std::string diffHead;
        put(diffHead, 2, "Nr");
        put(diffHead, 5, text(39));
        put(diffHead, 18, "   Diff.");
        put(diffHead, 27, text(40));
        put(diffHead, 40, "   Diff.");
        put(diffHead, 49, text(41));
        put(diffHead, 62, "   Diff.");
        _wrres_(diffHead, 0, pageLength);
        _wrres_(std::string_view(" "), 0, pageLength);
        // With rule 3 the new coordinates are no means; the differences stay those from the mean.
        double average[3];
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            int n = 0;
            for (const Member& m : group)
                if (!_miss_real_(printed(*m.point, j))) {
                    sum += printed(*m.point, j);
                    ++n;
                }
            average[j] = n == 0 ? kMissingReal : sum / n;
        }
        for (std::size_t k = 0; k < group.size(); ++k) {
            const PointRecord& p = *group[k].point;
            std::string line;
            put(line, 2, mark(k));
            const int columns[3][2] = {{5, 18}, {27, 40}, {49, 62}};
            for (int j = 0; j < 3; ++j) {
                const double v = printed(p, j);
                const int width = j == 2 ? 10 : 12, decimals = j == 2 ? h : c;
                put(line, columns[j][0], listingReal(v, width, decimals));
                if (!_miss_real_(v) && !_miss_real_(average[j]))
                    put(line, columns[j][1], formatF(v - average[j], 8, decimals));
            }
            _wrres_(line, 0, pageLength);
        }
        _wrres_(std::string_view(" "), 0, pageLength);
        std::string news;
        put(news, 1, " Nye koordinater:");
        put(news, 19, merged.number);
        put(news, 31, merged.code);
        put(news, 42, listingCoordinate(printed(merged, 0), 12, c));
        put(news, 56, listingCoordinate(printed(merged, 1), 12, c));
        put(news, 70, listingReal(merged.third, 10, h));
        _wrres_(news, 0, pageLength);
        _wrres_(std::string_view(" "), 0, pageLength);
        _wrres_(std::string_view(" "), 0, pageLength);
        writePoint(kMerged, merged);
    }
};

void runMerge(int listingMode, int rule, std::string_view folder, std::string_view nameA,
              std::string_view nameB, std::string_view mergedName, std::string_view listingName) {
    ListingState& ls = listingState();
    ls.channel = kListing;
    ls.lineCount = 2;
    ls.pageCount = 0;
    setProgramTitle("Sammenlæg punktkataloger"_cp);
    _getpar_(folder);
    RunState& state = runState();
    state.listingOpen = false;

    std::int32_t filterStatus = 0;
    do
        _setfil_(filterStatus);
    while (filterStatus == 1 || filterStatus == 3);
    if (filterStatus == 2)
        return;
    _inikat_();

    std::vector<PointRecord> a, b;
    if (!openInput(kA, nameA, kModeExisting, kKindPoints))
        return;
    if (!load(kA, a, "A", nameA, "Fejl i format af punktkatalog"))
        return;
    if (!openInput(kB, nameB, kModeExisting, kKindPoints))
        return;
    if (!load(kB, b, "B", nameB, "Fejl i format af punktkatalog " + trimmed(nameB)))
        return;
    // Nothing to merge: the merged catalogue of an earlier run stays as it was.
    if (a.empty() && b.empty()) {
        failRun(" Filerne " + trimmed(nameA) + " og " + trimmed(nameB) +
                std::string(" har ingen punkter - intet er ændret"_cp));
        return;
    }

    if (!openOutput(kMerged, mergedName, kModeOpenOrCreate, kKindPoints))
        return;
    openListing(kListing, listingName, listingMode);
    _wfilhead_(kMerged);
    const int pageLength = ls.pageLength;
    _wrres_(std::string_view(" "), 0, 1);
    _wrkata_();
    _wrres_(std::string_view(" "), 0, pageLength);
    if (rule == 1)
        _wrres_(std::string_view(" Koordinater midles individuelt"), 0, pageLength);
    else if (rule == 2)
        _wrres_(std::string_view(" Koordinater midles automatisk"), 0, pageLength);
    else if (rule == 3)
        _wrres_(" Ved sammenfald vælges 1. koordinat fra 1. katalog"_cp, 0, pageLength);
    _wrres_(std::string_view(" "), 0, pageLength);

    sortByNumber(a);
    sortByNumber(b);
    auto label = [](std::string_view source, std::size_t position) {
        return std::string(source) + formatI(static_cast<std::int64_t>(position + 1), 4);
    };

    Merger merger(rule);
    std::vector<bool> bOnly(b.size(), false);
    std::size_t ia = 0, next = 0; // next: the first B point not yet examined
    while (ia < a.size()) {
        std::vector<Member> group{{&a[ia], label(" A    ", ia)}};
        for (++ia; ia < a.size() && a[ia].wholeNumber == a[ia - 1].wholeNumber; ++ia)
            group.push_back({&a[ia], label(" A    ", ia)});
        const std::string groupKey = sortKey(*group[0].point);
        for (; next < b.size(); ++next) {
            bOnly[next] = false;
            if (sortKey(b[next]) < groupKey) {
                bOnly[next] = true;
                continue;
            }
            if (b[next].wholeNumber == group[0].point->wholeNumber) {
                group.push_back({&b[next], label(" B    ", next)});
                continue;
            }
            break;
        }
        merger.write(group);
    }
    const std::string lastA = a.empty() ? std::string() : sortKey(a.back());
    for (std::size_t ib = 0; ib < b.size();) {
        if (!(a.empty() || bOnly[ib] || sortKey(b[ib]) > lastA)) {
            ++ib;
            continue;
        }
        std::vector<Member> group{{&b[ib], label(" B    ", ib)}};
        for (++ib; ib < b.size() && b[ib].wholeNumber == b[ib - 1].wholeNumber; ++ib)
            group.push_back({&b[ib], label(" B    ", ib)});
        merger.write(group);
    }

    if (state.listingOpen)
        endFile(kListing);
    _wrmsg_("Slut ...");
    endFile(kMerged);
}

} // namespace
} // namespace merge_catalogues

ZOV_EXPORT void SAMMENLAEG(std::int32_t* listingMode, std::int32_t* rule, const char* folder,
                           const char* a, const char* b, const char* merged, const char* listing,
                           int folderLength, int aLength, int bLength, int mergedLength,
                           int listingLength) {
    using namespace merge_catalogues;
    runExport([&] {
        runMerge(listingMode ? *listingMode : -1, rule ? *rule : 2,
                 textArgument(folder, folderLength), textArgument(a, aLength),
                 textArgument(b, bLength), textArgument(merged, mergedLength),
                 textArgument(listing, listingLength));
    });
}
