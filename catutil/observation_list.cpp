// PRINTOBS: an observation catalogue station by station in the result listing, each
// observation with its horizontal distance and height difference.

#include "catutil/catalogue_files.h"
#include "catutil/zovhelp_exports.h"

#include "complib/angles.h"
#include "complib/export_frame.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/polar_reduction.h"
#include "complib/records.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <array>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::catutil;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace observation_list {
namespace {

constexpr int kCatalogue = 13;
constexpr int kListing = 14;
constexpr int kObservationLimit = 5000;

struct Observation {
    std::string number, code;
    std::array<double, 4> values{};
    double horizontal = kMissingReal, dz = kMissingReal;
};

struct Station {
    std::string number, code;
    double instrumentHeight = kMissingReal;
    std::vector<Observation> observations;
};

Observation reduce(std::string_view line, double instrumentHeight) {
    Observation o;
    std::array<double, 6> v{};
    int cursor = 1;
    _rdet_(line, cursor, o.number, o.code, v);
    for (int i = 0; i < 4; ++i)
        o.values[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)];
    double direction = _miss_real_(v[0]) ? kMissingReal : _torad_(v[0]);
    double zenith = _miss_real_(v[1]) ? kMissingReal : _torad_(v[1]);
    double slope = v[3];
    double first = kMissingReal, second = kMissingReal, height = kMissingReal;
    const double e1 = _miss_real_(v[4]) ? 0.0 : v[4], e2 = _miss_real_(v[5]) ? 0.0 : v[5];
    _polret_(0.0, 0.0, 0.0, slope, zenith, direction, e1, e2, instrumentHeight, v[2], 0.0, first,
             second, height);
    o.dz = height;
    if (!_miss_real_(first) && !_miss_real_(second))
        o.horizontal = _afstan_(0.0, 0.0, first, second);
    return o;
}

void print(const Station& s, int number) {
    const Parameters& parameters = runState().parameters;
    const int pageLength = listingState().pageLength;
    const std::string numberText = fixedText(parameters.text(37), 12),
                      codeText = fixedText(parameters.text(38), 10);
    _wrres_(formatI(number, 3) + ". Opstilling: ", 0, pageLength - 10);
    _wrres_(std::string_view(" ----------------"), 1, pageLength);
    std::string head;
    put(head, 2, numberText);
    put(head, 14, codeText);
    put(head, 25, "  sthd. ");
    _wrres_(head, 0, pageLength);
    std::string line;
    put(line, 2, fixedText(s.number, 12));
    put(line, 14, fixedText(s.code, 10));
    put(line, 25,
        _miss_real_(s.instrumentHeight) ? std::string(8, ' ') : formatF(s.instrumentHeight, 8, 3));
    _wrres_(line, 1, pageLength);
    _wrres_(std::string_view(" "), 0, pageLength);
    _wrres_(std::string_view(" Observationer:"), 1, pageLength - 5);
    std::string obsHead;
    put(obsHead, 4, numberText);
    put(obsHead, 17, codeText);
    put(obsHead, 28, "   Hor. ");
    put(obsHead, 38, "   Zen. ");
    put(obsHead, 48, " Prhd. ");
    put(obsHead, 55, "V. Afst.");
    put(obsHead, 65, "   dZ  ");
    _wrres_(obsHead, 0, pageLength);
    for (const Observation& o : s.observations) {
        std::string row;
        _rwdet_(row, o.number, o.code, o.values[0], o.values[1], o.values[2], o.horizontal, o.dz,
                kMissingReal);
        _wrres_(row, 0, pageLength);
    }
    _wrres_(std::string_view(" "), 1, pageLength);
}

void runObservationList(std::string_view folder, std::string_view catalogueName,
                        std::string_view listingName) {
    setProgramTitle("Observationsliste");
    ListingState& ls = listingState();
    ls.channel = kListing;
    ls.pageCount = 0;
    ls.lineCount = 1;
    _getpar_(folder);
    RunState& state = runState();
    if (!openInput(kCatalogue, catalogueName, kModeExisting, kKindObservations))
        return;
    // The listing is the run's only output: without it there is nothing to do.
    if (!openListing(kListing, listingName, kModeOpenOrCreate))
        return;
    _wrres_(std::string_view(" "), 0, 1);

    std::string line;
    int code = 0, status = 0;
    for (;;) {
        _rdrec_(kCatalogue, line, code, status, 80);
        if (status == kLineError) {
            _wrerr_("Fejl i format af observationsfil !");
            break;
        }
        if (status == kLineEnd || (status == 0 && code == 2))
            break;
    }
    int stations = 0;
    while (status == 0 && code == 2) {
        Station s;
        int cursor = 1;
        std::array<std::int32_t, 4> integers{};
        _rsta_(line, cursor, s.number, s.code, s.instrumentHeight, integers);
        ++stations;
        bool failed = false;
        for (;;) {
            _rdrec_(kCatalogue, line, code, status, 80);
            if (status == kLineError) {
                _wrerr_("Fejl i format i observationsfil !");
                failed = true;
                break;
            }
            if (status != 0 || code == 2)
                break;
            if (code != 3 && code != 4)
                continue;
            // A listing without a station's last sights would pass for the whole file's.
            if (static_cast<int>(s.observations.size()) == kObservationLimit)
                failRun("Der er for mange observationer i opstilling i " + trimmed(catalogueName) +
                        ", max.: " + formatI(kObservationLimit, 4) +
                        std::string(" - intet er ændret"_cp));
            s.observations.push_back(reduce(line, s.instrumentHeight));
        }
        if (failed)
            break;
        print(s, stations);
    }
    _wrmsg_("Slut .. ");
    if (state.listingOpen)
        endFile(kListing);
}

} // namespace
} // namespace observation_list

ZOV_EXPORT void PRINTOBS(std::int32_t* /*option*/, const char* folder, const char* observations,
                         const char* listing, int folderLength, int observationsLength,
                         int listingLength) {
    using namespace observation_list;
    runExport([&] {
        runObservationList(textArgument(folder, folderLength),
                           textArgument(observations, observationsLength),
                           textArgument(listing, listingLength));
    });
}
