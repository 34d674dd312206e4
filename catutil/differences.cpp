// DIFF: compares the points of a catalogue with fixed points loaded from the
// catalogues a control file names; lists each pair, sums the differences into
// statistics, writes the differences as a catalogue and compares the distances of
// the point pairs that records 40 name.
//
// The point catalogue is read whole before any output is opened, so a faulty input
// leaves an existing listing and difference catalogue untouched.

#include "catutil/catalogue_files.h"
#include "catutil/zovhelp_exports.h"

#include "complib/control_files.h"
#include "complib/export_frame.h"
#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_writers.h"
#include "complib/records.h"
#include "complib/reference_points.h"
#include "complib/reference_table.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::catutil;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace differences {
namespace {

constexpr int kPoints = 12;
constexpr int kDifferences = 13;
constexpr int kListing = 15;
constexpr int kControl = 16;
constexpr int kFixed = 17;
constexpr int kPairLimit = 50;
constexpr int kCopyLimit = 5000;

struct Pair {
    std::string a, b;
};

struct Sums {
    int n = 0;
    double s = 0, q = 0;
    void add(double d) {
        ++n;
        s += d;
        q += d * d;
    }
};

double difference(double a, double b) {
    return _miss_real_(a) || _miss_real_(b) ? kMissingReal : a - b;
}

double planeDistance(double a1, double a2, double b1, double b2) {
    return std::hypot(a1 - b1, a2 - b2);
}

double spaceDistance(double a1, double a2, double a3, double b1, double b2, double b3) {
    if (_miss_real_(a3) || _miss_real_(b3))
        return kMissingReal;
    return std::sqrt((a1 - b1) * (a1 - b1) + (a2 - b2) * (a2 - b2) + (a3 - b3) * (a3 - b3));
}

void listing(std::string_view text, int mode = 0, int pageLength = 0) {
    _wrres_(text, mode, pageLength == 0 ? listingState().pageLength : pageLength);
}

struct Request {
    int listingMode = -1;
    bool heights = false;  // compare and list heights too (132 columns)
    bool byNumber = false; // pair by point number, else with the nearest fixed point
    int fixedCount = 0;
    std::string_view searchText, folder, pointName, controlName, differenceName, listingName;
};

// The coordinate letters of the statistics: the first letters of captions 39 to 41.
struct Captions {
    std::string first, second, third;
};

Captions captionTexts(const Parameters& parameters) {
    Captions t{fixedText(parameters.text(39), 12), fixedText(parameters.text(40), 12),
               fixedText(parameters.text(41), 10)};
    _stgbln_(t.first);
    _stgbln_(t.second);
    _stgbln_(t.third);
    t.third = fixedText(t.third, 12);
    return t;
}

// An empty search distance means the usual 2 m; a text that is no number is refused.
bool readSearchDistance(std::string_view searchText, double& search) {
    search = 2.0;
    if (isBlank(searchText))
        return true;
    int cursor = 1, status = 0;
    _rdrtas_(searchText, search, cursor, status);
    if (status != 0) {
        _wrerr_("Fejl: Søgeafstand er ikke et tal"_cp);
        return false;
    }
    return true;
}

// What the fixed-point catalogues hold besides the points of the reference table.
struct FixedPoints {
    int count = 0; // entries in use of referencePoints()
    std::vector<Pair> pairs;
    bool pairsExist = false; // records 40 seen, also beyond the first kPairLimit
};

enum class Load { Done, Failed, Stop };

// A point record into entry i of the reference table.
void storeFixedPoint(const std::string& line, int i) {
    ReferencePoints& fixed = referencePoints();
    const PointRecord p = readPoint(line);
    const auto k = static_cast<std::size_t>(i);
    fixed.pointNumbers[k] = p.number;
    fixed.codes[k] = p.code;
    fixed.origins[k] = p.origin;
    fixed.first[k] = p.first;
    fixed.second[k] = p.second;
    fixed.third[k] = p.third;
}

// A record 40: the two point numbers of a distance pair; the first kPairLimit are kept.
void storePair(const std::string& line, FixedPoints& loaded) {
    loaded.pairsExist = true;
    if (static_cast<int>(loaded.pairs.size()) >= kPairLimit)
        return;
    Pair pair;
    int cursor = 1, s1 = 0, s2 = 0;
    _rdatas_(line, pair.a, cursor, s1, 12);
    _rdatas_(line, pair.b, cursor, s2, 12);
    loaded.pairs.push_back(pair);
}

// One fixed-point catalogue into the reference table: points (records 6) and the point
// pairs of the distance comparison (records 40). Stop: reported, and the run ends there.
Load loadFixedCatalogue(const std::string& name, FixedPoints& loaded) {
    if (!openInput(kFixed, name, kModeExisting, kKindFixedPoints))
        return Load::Stop;
    Load result = Load::Done;
    for (;;) {
        std::string line;
        int code = 0, status = 0;
        _rdrec_(kFixed, line, code, status, 128);
        if (status == kLineError) {
            _wrerr_("Fejl i format af fixpunktsfil !");
            result = Load::Failed;
            break;
        }
        if (status != 0) {
            _wrerr_(std::string("Der er indlæst "_cp) + formatCount(loaded.count, 6) + " punkter ");
            break;
        }
        if (code == 6) {
            if (loaded.count >= kReferenceCapacity) {
                _wrerr_("Der er for mange punkter i fixpunktsfil " + trimmed(name) + " !");
                result = Load::Failed;
                break;
            }
            storeFixedPoint(line, loaded.count++);
        } else if (code == 40) {
            storePair(line, loaded);
        }
    }
    closeChannel(kFixed);
    if (result == Load::Failed) {
        _wrerr_("Fejl ved indlæsning af fixpunkter !"_cp);
        // The comparison would lack points: the run ends without its result.
        failRun();
        return Load::Stop;
    }
    return result;
}

// The catalogues the control file names, in its order; the control file goes once
// they are all read.
bool loadFixedPoints(const Request& r, FixedPoints& loaded) {
    std::vector<std::string> names;
    if (!readControlFile(kControl, r.controlName, r.fixedCount, names, 132))
        return false;
    _inikat_();
    for (const std::string& name : names)
        if (loadFixedCatalogue(name, loaded) == Load::Stop)
            return false;
    deleteFile(r.controlName, kKindNone);
    return true;
}

// The whole point catalogue first, through the point filter: a faulty one changes no
// output.
bool readPointCatalogue(std::string_view pointName, std::vector<PointRecord>& points) {
    if (!openInput(kPoints, pointName, kModeExisting, kKindPoints))
        return false;
    for (;;) {
        std::string line;
        int code = 0, status = 0;
        _rdrec_(kPoints, line, code, status, 80);
        if (status == kLineEnd)
            return true;
        if (status == kLineError) {
            _wrerr_("Fejl i format af input fil !");
            return false;
        }
        if (status != 0 || code != 6)
            continue;
        PointRecord p = readPoint(line);
        std::int32_t reject = 0;
        _filter_(p.number, p.code, reject);
        if (reject == 0)
            points.push_back(std::move(p));
    }
}

// Opens the difference catalogue and the listing; `present` tells whether the catalogue
// is written. False when the run ends: a difference catalogue that was asked for and
// cannot be written (the message is sent); "-" asks for none.
bool openOutputs(const Request& r, bool& present) {
    const bool differencesPresent =
        openOutput(kDifferences, r.differenceName, kModeOpenOrCreate, kKindPoints);
    present = differencesPresent;
    if (!differencesPresent && !isBlank(r.differenceName) &&
        trimmed(r.differenceName).front() != '-')
        return false;
    openListing(kListing, r.listingName, r.listingMode);
    if (differencesPresent)
        _wfilhead_(kDifferences);
    return true;
}

// The catalogue overview and the two heading lines: 80 columns, or 132 with heights.
void listHeadings(bool heights, const Captions& t) {
    const Parameters& parameters = runState().parameters;
    const std::string numberText = fixedText(parameters.text(37), 12);
    const std::string raw1 = fixedText(parameters.text(39), 12),
                      raw2 = fixedText(parameters.text(40), 12),
                      raw3 = fixedText(parameters.text(41), 10);
    listing(" ", 0, 1);
    _wrkata_();
    listing(" ");
    std::string head1, head2;
    if (!heights) {
        put(head1, 12, "     Fixpunktkatalog     ");
        put(head1, 38, "       Punktkatalog      ");
        put(head1, 64, "  Differenser    ");
        put(head2, 2, numberText.substr(0, 11));
        put(head2, 13, raw1);
        put(head2, 25, raw2);
        put(head2, 39, raw1);
        put(head2, 51, raw2);
        put(head2, 66, t.first.substr(0, 1));
        put(head2, 74, t.second.substr(0, 1));
    } else {
        put(head1, 12, "           Fixpunktkatalog           ");
        put(head1, 50, "             Punktkatalog            ");
        put(head1, 88, "         Differenser       ");
        put(head2, 2, numberText.substr(0, 11));
        put(head2, 13, raw1);
        put(head2, 25, raw2);
        put(head2, 39, raw3);
        put(head2, 51, raw1);
        put(head2, 63, raw2);
        put(head2, 77, raw3);
        put(head2, 92, t.first.substr(0, 1));
        put(head2, 100, t.second.substr(0, 1));
        put(head2, 108, t.third.substr(0, 1));
    }
    listing(head1, 1);
    listing(head2);
}

// The fixed point a point is compared with and how far apart they are: by number the
// first with the same number, else the nearest (the first of equal distances), in
// space when both have a height and heights are compared.
bool findPartner(const PointRecord& p, const Request& r, int fixedPoints, int& partner,
                 double& distance) {
    const ReferencePoints& fixed = referencePoints();
    const auto distanceTo = [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        if (r.heights && !_miss_real_(p.third) && !_miss_real_(fixed.third[k]))
            return spaceDistance(p.first, p.second, p.third, fixed.first[k], fixed.second[k],
                                 fixed.third[k]);
        return planeDistance(p.first, p.second, fixed.first[k], fixed.second[k]);
    };
    partner = -1;
    if (r.byNumber) {
        for (int i = 0; i < fixedPoints && partner < 0; ++i)
            if (fixed.pointNumbers[static_cast<std::size_t>(i)] == p.number)
                partner = i;
        if (partner < 0)
            return false;
        distance = distanceTo(partner);
        return true;
    }
    distance = 99999999.0;
    for (int i = 0; i < fixedPoints; ++i) {
        const double di = distanceTo(i);
        if (di < distance) {
            distance = di;
            partner = i;
        }
    }
    return partner >= 0;
}

// One listing line: the fixed point, the point and their differences, the plane
// coordinates in the catalogue's own order.
struct Decimals {
    int coordinates, heights;
};

void listPair(const PointRecord& p, std::size_t k, const double (&diff)[3], bool heights,
              Decimals decimals) {
    const ReferencePoints& fixed = referencePoints();
    const int c = decimals.coordinates, h = decimals.heights;
    double f1 = fixed.first[k], f2 = fixed.second[k], p1 = p.first, p2 = p.second, d1 = diff[0],
           d2 = diff[1];
    if (runState().northFirst) {
        std::swap(f1, f2);
        std::swap(p1, p2);
        std::swap(d1, d2);
    }
    std::string line;
    put(line, 2, p.number.substr(0, 11));
    if (!heights) {
        put(line, 13, listingCoordinate(f1, 12, c));
        put(line, 25, listingCoordinate(f2, 12, c));
        put(line, 39, listingCoordinate(p1, 12, c));
        put(line, 51, listingCoordinate(p2, 12, c));
        put(line, 64, listingReal(d1, 7, c));
        put(line, 72, listingReal(d2, 7, c));
    } else {
        put(line, 13, listingCoordinate(f1, 12, c));
        put(line, 25, listingCoordinate(f2, 12, c));
        put(line, 37, listingReal(fixed.third[k], 12, h));
        put(line, 51, listingCoordinate(p1, 12, c));
        put(line, 63, listingCoordinate(p2, 12, c));
        put(line, 75, listingReal(p.third, 12, h));
        put(line, 89, listingReal(d1, 8, c));
        put(line, 97, listingReal(d2, 8, c));
        put(line, 105, listingReal(diff[2], 8, h));
    }
    listing(line);
}

// What the comparison of the points gathers for the closing blocks.
struct Comparison {
    Sums sums[3];
    int accepted = 0;
    std::vector<PointRecord> copy; // the points the distance pairs look up
    bool copyFullSent = false;
};

// Keeps the point for the distance pairs (up to kCopyLimit) and reports progress.
void countPoint(const PointRecord& p, bool pairsExist, Comparison& result) {
    if (pairsExist) {
        if (static_cast<int>(result.copy.size()) < kCopyLimit) {
            result.copy.push_back(p);
        } else if (!result.copyFullSent) {
            _wrerr_("For mange punkter til dimensioner, max.: " + formatI(kCopyLimit, 4));
            result.copyFullSent = true;
        }
    }
    ++result.accepted;
    if (result.accepted % 100 == 0)
        _wrerr_("Der er behandlet " + formatCount(result.accepted, 6) + " punkter...");
}

// Each point with its partner: summed when within the search distance, written to the
// difference catalogue when paired by number or near enough, and listed.
Comparison comparePoints(const std::vector<PointRecord>& points, const Request& r,
                         const FixedPoints& loaded, double search, bool differencesPresent) {
    const ReferencePoints& fixed = referencePoints();
    const Decimals decimals{coordinateDecimals(), heightDecimals()};
    Comparison result;
    for (const PointRecord& p : points) {
        countPoint(p, loaded.pairsExist, result);
        int partner = -1;
        double distance = 0;
        if (!findPartner(p, r, loaded.count, partner, distance))
            continue;
        const auto k = static_cast<std::size_t>(partner);
        const double diff[3] = {difference(p.first, fixed.first[k]),
                                difference(p.second, fixed.second[k]),
                                difference(p.third, fixed.third[k])};
        if (distance < search)
            for (int j = 0; j < 3; ++j)
                if (!_miss_real_(diff[j]))
                    result.sums[j].add(diff[j]);
        if (differencesPresent && (r.byNumber || distance < search)) {
            PointRecord out = p;
            out.first = diff[0];
            out.second = diff[1];
            out.third = diff[2];
            out.origin = fixedText(runState().originText, 12);
            writePoint(kDifferences, out);
        }
        listPair(p, k, diff, r.heights, decimals);
    }
    return result;
}

// The counts and the statistics blocks, one line per coordinate.
void listStatistics(const Comparison& result, int fixedPoints, double search, bool heights,
                    const Captions& t) {
    const int d = distanceDecimals();
    const Sums(&sums)[3] = result.sums;
    listing(" ");
    listing(std::string(" Antal punkter indlæst   : "_cp) + formatI(result.accepted, 12));
    listing(" Antal punkter i ref.kat.: " + formatI(fixedPoints, 12));
    listing(" ");
    listing(" Max. soge-afstand       : " + formatF(search, 12, d));
    listing(" ");
    const int shown = heights ? 3 : 2;
    auto block = [&](std::string_view word, auto value, bool written) {
        if (!written)
            return;
        for (int j = 0; j < shown; ++j) {
            const std::string label = j == 0 ? std::string(word) : std::string(14, ' ');
            const std::string text = j == 0 ? t.first : j == 1 ? t.second : fixedText(t.third, 10);
            const std::string colon = j == 2 ? "   : " : " : ";
            listing(" " + label + text + colon + value(j));
        }
        listing(" ");
    };
    // Each block is shown only when its value exists for the first coordinate; a
    // coordinate whose own count is too small gets blanks.
    block(
        " Antal fundet ", [&](int j) { return formatI(sums[j].n, 12); }, true);
    block(
        " Middelværdi  "_cp,
        [&](int j) {
            return sums[j].n > 0 ? formatF(sums[j].s / sums[j].n, 12, d) : std::string(12, ' ');
        },
        sums[0].n > 0);
    block(
        " Spredning    ",
        [&](int j) {
            if (sums[j].n < 2)
                return std::string(12, ' ');
            const Sums& s = sums[j];
            // Rounding can make the sum of squares a hair smaller than its mean part.
            const double variance = std::max(0.0, (s.q - s.s * s.s / s.n) / (s.n - 1));
            return formatF(std::sqrt(variance), 12, d);
        },
        sums[0].n > 1);
    block(
        " Middelfejl   ",
        [&](int j) {
            return sums[j].n > 0 ? formatF(std::sqrt(sums[j].q / sums[j].n), 12, d)
                                 : std::string(12, ' ');
        },
        sums[0].n > 0);
}

// The distances of the point pairs of records 40, in both catalogues; a pair with a
// point missing from either is left out.
void listPairDistances(const FixedPoints& loaded, const std::vector<PointRecord>& copy) {
    const ReferencePoints& fixed = referencePoints();
    const int d = distanceDecimals();
    listing(" ", 0, listingState().pageLength - 10);
    for (const std::string_view l :
         {std::string_view(" Dimensioner"), std::string_view(" ----------"), std::string_view(" "),
          " Afst1 = Skrå afstand i fixpunktkatalog"_cp,
          std::string_view(" Afst2 = Vandret afstand i fixpunktkatalog"),
          " Afst3 = Skrå afstand i punktkatalog"_cp,
          std::string_view(" Afst4 = Vandret afstand i punktkatalog"), std::string_view(" "),
          std::string_view(
              " 1.Punkt      2.Punkt           Afst1       Afst2       Afst3       Afst4")})
        listing(l);
    const auto inCopy = [&](const std::string& number) -> const PointRecord* {
        for (const PointRecord& q : copy)
            if (textEquals(q.number, number) && !isBlank(number))
                return &q;
        return nullptr;
    };
    for (const Pair& pair : loaded.pairs) {
        std::int32_t fa = 0, fb = 0;
        _findit_(pair.a, loaded.count, fa);
        _findit_(pair.b, loaded.count, fb);
        const PointRecord* pa = inCopy(pair.a);
        const PointRecord* pb = inCopy(pair.b);
        if (fa == 0 || fb == 0 || !pa || !pb)
            continue;
        const auto a = static_cast<std::size_t>(fa - 1), b = static_cast<std::size_t>(fb - 1);
        const double afst1 = spaceDistance(fixed.first[a], fixed.second[a], fixed.third[a],
                                           fixed.first[b], fixed.second[b], fixed.third[b]);
        const double afst2 =
            planeDistance(fixed.first[a], fixed.second[a], fixed.first[b], fixed.second[b]);
        const double afst3 =
            spaceDistance(pa->first, pa->second, pa->third, pb->first, pb->second, pb->third);
        const double afst4 = planeDistance(pa->first, pa->second, pb->first, pb->second);
        listing(" " + fixedText(pair.a, 12) + " " + fixedText(pair.b, 12) +
                listingReal(afst1, 12, d) + listingReal(afst2, 12, d) + listingReal(afst3, 12, d) +
                listingReal(afst4, 12, d));
    }
}

void runDifferences(const Request& r) {
    setProgramTitle("Differenser");
    ListingState& ls = listingState();
    ls.channel = kListing;
    ls.lineCount = 1;
    ls.pageCount = 0;
    _getpar_(r.folder);
    const Captions captions = captionTexts(runState().parameters);
    double search = 2.0;
    if (!readSearchDistance(r.searchText, search))
        return;
    FixedPoints loaded;
    if (!loadFixedPoints(r, loaded))
        return;
    std::vector<PointRecord> points;
    if (!readPointCatalogue(r.pointName, points))
        return;

    bool differencesPresent = false;
    if (!openOutputs(r, differencesPresent))
        return;
    listHeadings(r.heights, captions);
    const Comparison result = comparePoints(points, r, loaded, search, differencesPresent);
    listStatistics(result, loaded.count, search, r.heights, captions);
    if (loaded.pairsExist)
        listPairDistances(loaded, result.copy);

    _wrmsg_("Slut ...");
    if (differencesPresent)
        endFile(kDifferences);
    _close_ref_();
    if (runState().listingOpen)
        endFile(kListing);
}

} // namespace
} // namespace differences

ZOV_EXPORT void DIFF(std::int32_t* listingMode, std::int32_t* heights, std::int32_t* pairing,
                     std::int32_t* fixedCount, const char* searchDistance, const char* folder,
                     const char* points, const char* control, const char* differences,
                     const char* listing, int searchLength, int folderLength, int pointsLength,
                     int controlLength, int differencesLength, int listingLength) {
    using namespace differences;
    runExport([&] {
        Request r;
        r.listingMode = listingMode ? *listingMode : -1;
        r.heights = heights && *heights != 0;
        r.byNumber = !pairing || *pairing == 0;
        r.fixedCount = fixedCount ? *fixedCount : 0;
        r.searchText = textArgument(searchDistance, searchLength);
        r.folder = textArgument(folder, folderLength);
        r.pointName = textArgument(points, pointsLength);
        r.controlName = textArgument(control, controlLength);
        r.differenceName = textArgument(differences, differencesLength);
        r.listingName = textArgument(listing, listingLength);
        runDifferences(r);
    });
}
