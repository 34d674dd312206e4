// FIXUD and OBSUD. Both read every catalogue before they write: the output is opened
// only when the reading succeeded, so a catalogue of an earlier run is never replaced
// by a half-written one. The tables grow as needed; the documented limits of the
// network's tables give their messages.
#include "zovnet/network_extraction.h"

#include "complib/control_files.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/point_filter.h"
#include "complib/record_readers.h"
#include "complib/record_writers.h"
#include "complib/records.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "platform/cp1252.h"
#include "zovnet/name_fields.h"
#include "zovnet/network_model.h"

#include <array>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zov::zovnet {

namespace {

using namespace zov::platform::literals;
namespace cl = zov::complib;

constexpr int kControlChannel = 25;
constexpr int kCatalogueChannel = 12;
constexpr int kOutputChannel = 17;
// Catalogue records are read at full width.
constexpr std::size_t kRecordWidth = 255;
// A table of given points of OBSUD.
constexpr int kMaxGivenPoints = 1500;
// FIXUD's observation table ends at its 32000th record.
constexpr int kMaxExtractedObservations = 32000;

std::string_view observationsNotRead() {
    return "Fejl ved indlæsning af observationer !"_cp;
}
std::string_view pointsNotRead() {
    return "Fejl ved indlæsning af fastholdte punkter !"_cp;
}

// The control file of a run: the `count` names it must give, read whole first, and the
// names it still has to give. One that cannot be read whole fails the run, named.
class ControlFile {
public:
    ControlFile(const std::string& name, int count) {
        m_open = cl::readControlFile(kControlChannel, name, count, m_names);
    }
    bool open() const { return m_open; }
    // The next catalogue name; false when the file has no more.
    bool next(std::string& name) {
        if (m_next >= m_names.size())
            return false;
        name = nameField(m_names[m_next++]);
        return true;
    }
    // Names `first` to `first + count - 1` of the file, as a run's message names them.
    std::string names(std::size_t first, std::size_t count) const {
        std::string text;
        for (std::size_t i = first; i < first + count && i < m_names.size(); ++i)
            text += (text.empty() ? "" : ", ") + nameField(m_names[i]);
        return text;
    }

private:
    std::vector<std::string> m_names;
    std::size_t m_next = 0;
    bool m_open = false;
};

// Opens a catalogue to be read: one that is named and cannot be read fails the run, as
// the result would be short of its points or records.
bool openCatalogueToRead(const std::string& name, int kind) {
    return cl::openRequiredInput(kCatalogueChannel, name, kind);
}

bool closeCatalogueAndFail(std::string_view first, std::string_view second) {
    cl::closeChannel(kCatalogueChannel);
    if (!first.empty())
        cl::_wrerr_(first);
    cl::_wrerr_(second);
    return false;
}

// Reads the records of the next `catalogues` catalogues of `kind` that the control file
// names. `started` is told of each catalogue
// opened; `record(code, line)` takes every record and returns false, after its messages,
// to end the reading. `failure` is the last message of a reading that fails.
template <typename Record>
bool readCatalogues(ControlFile& control, int catalogues, int kind, std::string_view failure,
                    Record&& record, const std::function<void()>& started = {}) {
    std::string name, line;
    for (int c = 0; c < catalogues; ++c) {
        if (!control.next(name))
            return closeCatalogueAndFail({}, failure);
        if (!openCatalogueToRead(name, kind))
            return false;
        if (started)
            started();
        for (;;) {
            int code = 0, status = 0;
            cl::_rdrec_(kCatalogueChannel, line, code, status, kRecordWidth);
            if (status == cl::kLineError)
                return closeCatalogueAndFail("Fejl i format af fil !", failure);
            if (status != 0)
                break;
            if (!record(code, line))
                return false;
        }
        cl::closeChannel(kCatalogueChannel);
    }
    return true;
}

// Opens the output catalogue, lets `records` write to it, gives the run's last message
// and closes it. One that cannot be opened is named in an error line and the run ends
// without its last message.
template <typename Records>
void writeCatalogue(const std::string& output, int kind, std::string_view lastMessage,
                    Records&& records) {
    int status = kind;
    cl::_opfile_(kOutputChannel, output, cl::kModeOpenOrCreate, status);
    if (!cl::outputReady(kOutputChannel, output, status))
        return;
    const bool open = status == cl::kOpened && cl::isChannelOpen(kOutputChannel);
    if (open) {
        cl::_wfilhead_(kOutputChannel);
        records();
    }
    cl::_wrmsg_(lastMessage);
    if (open) {
        cl::endFile(kOutputChannel);
        cl::closeChannel(kOutputChannel);
    }
}

// One point record as read, to be written later.
struct PointRecord {
    std::string number, code, origin;
    double x = kMissing, y = kMissing, z = kMissing;
    std::array<double, 3> extraReals{};
    std::array<std::int32_t, 2> extraIntegers{};
};

class NumberList {
public:
    void add(const std::string& number) {
        if (m_seen.insert(number).second)
            m_order.push_back(number);
    }
    bool contains(const std::string& number) const { return m_seen.count(number) > 0; }
    std::size_t size() const { return m_order.size(); }

private:
    std::unordered_set<std::string> m_seen;
    std::vector<std::string> m_order;
};

// FIXUD's observation side: the point numbers of every station, sight and levelling.
bool collectNumbers(ControlFile& control, int catalogues, NumberList& numbers) {
    int stations = 0;
    int observations = 0;
    // Sights before a catalogue's first station belong to no station.
    bool inStation = false;
    const auto record = [&](int code, const std::string& line) {
        int cursor = 1;
        std::string number, pointCode;
        if (code == 2) {
            if (++stations >= 4000)
                return closeCatalogueAndFail("Der er for mange opstillinger i katalog !",
                                             observationsNotRead());
            double ih = kMissing;
            std::array<std::int32_t, 4> integers{};
            cl::_rsta_(line, cursor, number, pointCode, ih, integers);
            numbers.add(number);
            inStation = true;
        } else if (code == 3 || code == 4) {
            if (++observations >= kMaxExtractedObservations)
                return closeCatalogueAndFail("Der er for mange obs. i katalog !",
                                             observationsNotRead());
            std::array<double, 4> values{};
            cl::_rken_(line, cursor, number, pointCode, values);
            if (inStation)
                numbers.add(number);
        } else if (code == 7) {
            double dh = kMissing, distance = kMissing;
            cl::_rniv_(line, cursor, number, pointCode, dh, distance);
            if (inStation)
                numbers.add(number);
        }
        return true;
    };
    return readCatalogues(control, catalogues, cl::kKindObservations, observationsNotRead(), record,
                          [&] { inStation = false; });
}

bool collectPoints(ControlFile& control, int catalogues, const NumberList& numbers,
                   std::vector<PointRecord>& out) {
    return readCatalogues(control, catalogues, cl::kKindPoints, pointsNotRead(),
                          [&](int code, const std::string& line) {
                              if (code != 6)
                                  return true;
                              PointRecord r;
                              int cursor = 1;
                              cl::_rpkt_(line, cursor, r.number, r.code, r.x, r.y, r.z, r.origin);
                              if (!numbers.contains(r.number))
                                  return true;
                              r.extraReals = cl::runState().extraReals;
                              r.extraIntegers = cl::runState().extraIntegers;
                              out.push_back(std::move(r));
                              return true;
                          });
}

// OBSUD's tables.
struct ExtractedStation {
    std::string number, code;
    double ih = kMissing;
    std::array<std::int32_t, 4> integers{};
    struct Observation {
        std::string number, code;
        std::array<double, 4> values{}; // direction, zenith angle, target height, distance
    };
    std::vector<Observation> observations;
};

struct GivenPoint {
    std::string number, code;
};

bool readGivenPoints(ControlFile& control, int catalogues, std::vector<GivenPoint>& given) {
    const auto record = [&](int code, const std::string& line) {
        if (code != 6)
            return true;
        GivenPoint p;
        std::string origin;
        double x = kMissing, y = kMissing, z = kMissing;
        int cursor = 1;
        cl::_rpkt_(line, cursor, p.number, p.code, x, y, z, origin);
        std::int32_t reject = 0;
        cl::_filter_(p.number, p.code, reject);
        if (reject != 0)
            return true;
        // The limit counts the points kept: a full table may end in other lines.
        if (static_cast<int>(given.size()) >= kMaxGivenPoints)
            return closeCatalogueAndFail("Der er for mange punkter i katalog !", pointsNotRead());
        given.push_back(std::move(p));
        return true;
    };
    return readCatalogues(control, catalogues, cl::kKindFixedPoints, pointsNotRead(), record);
}

bool readStations(ControlFile& control, int catalogues, std::vector<ExtractedStation>& stations) {
    bool skipping = false;
    // A station's sights may go on in the next catalogue.
    bool inStation = false;
    int total = 0;
    const auto record = [&](int code, const std::string& line) {
        if (skipping && code != 2)
            return true;
        int cursor = 1;
        if (code == 2) {
            if (static_cast<int>(stations.size()) + 1 >= 4000)
                return closeCatalogueAndFail("Der er for mange opstillinger i katalog !",
                                             observationsNotRead());
            ExtractedStation st;
            cl::_rsta_(line, cursor, st.number, st.code, st.ih, st.integers);
            std::string code10 = st.code;
            std::int32_t reject = 0;
            cl::_filter_(st.number, code10, reject);
            skipping = reject != 0;
            if (skipping)
                return true;
            stations.push_back(std::move(st));
            inStation = true;
        } else if (code == 3 || code == 4) {
            if (++total > kMaxPlaneObservations) {
                std::string text = "Der er for mange sigter ! (max. antal = ";
                text += cl::formatI(kMaxPlaneObservations, 5);
                text += ")";
                return closeCatalogueAndFail(text, observationsNotRead());
            }
            ExtractedStation::Observation o;
            std::array<double, 6> v{};
            cl::_rdet_(line, cursor, o.number, o.code, v);
            o.values = {v[0], v[1], v[2], v[3] < 0.00001 ? kMissing : v[3]};
            std::int32_t reject = 0;
            cl::_filter_(o.number, o.code, reject);
            if (reject != 0) {
                --total;
                return true;
            }
            // A record 3 carries no eccentricities; those of a record 4 are not
            // part of a reduced observation, and dropping them changes the sight.
            if (code == 4 &&
                ((!isMissing(v[4]) && v[4] != 0.0) || (!isMissing(v[5]) && v[5] != 0.0)))
                cl::_wrerr_(" Advarsel: Excentriciteter udeladt ifm. pkt: " +
                            padded(o.number, kPointNumberLength));
            if (inStation)
                stations.back().observations.push_back(std::move(o));
        }
        return true;
    };
    return readCatalogues(control, catalogues, cl::kKindObservations, observationsNotRead(),
                          record);
}

} // namespace

void fixud(const ExtractionArguments& a) {
    cl::setProgramTitle("Udtræk af fixpunkter"_cp);
    cl::_dattid_();
    cl::_getpar_(a.folder);
    ControlFile control(a.controlFile, a.observationCatalogues + a.pointCatalogues);
    if (!control.open())
        return;
    NumberList numbers;
    if (!collectNumbers(control, a.observationCatalogues, numbers))
        return;
    std::vector<PointRecord> records;
    if (!collectPoints(control, a.pointCatalogues, numbers, records))
        return;
    // No point of the observations found: the extract of an earlier run stays. Without
    // observation catalogues the catalogue is its header alone, as asked.
    if (records.empty() && a.observationCatalogues > 0)
        cl::failRun(std::string(" Ingen punkter at udtrække fra "_cp) +
                    control.names(static_cast<std::size_t>(a.observationCatalogues),
                                  static_cast<std::size_t>(a.pointCatalogues)) +
                    std::string(" - intet er ændret"_cp));
    writeCatalogue(a.output, cl::kKindFixedPoints, " ... Slut ...", [&] {
        for (PointRecord& r : records) {
            cl::runState().extraReals = r.extraReals;
            cl::runState().extraIntegers = r.extraIntegers;
            cl::_wpkt_(kOutputChannel, r.number, r.code, r.x, r.y, r.z, r.origin);
        }
    });
}

void obsud(const ExtractionArguments& a) {
    cl::setProgramTitle("Udtræk af net"_cp);
    cl::_dattid_();
    cl::_getpar_(a.folder);
    ControlFile control(a.controlFile, a.pointCatalogues + a.observationCatalogues);
    if (!control.open())
        return;
    std::int32_t filterAnswer = 0;
    cl::_setfil_(filterAnswer);
    std::vector<GivenPoint> given;
    if (!readGivenPoints(control, a.pointCatalogues, given))
        return;
    cl::_setfil_(filterAnswer);
    std::vector<ExtractedStation> stations;
    if (!readStations(control, a.observationCatalogues, stations))
        return;
    // No station to extract: the extract of an earlier run stays.
    if (stations.empty() && a.observationCatalogues > 0)
        cl::failRun(std::string(" Ingen opstillinger at udtrække fra "_cp) +
                    control.names(static_cast<std::size_t>(a.pointCatalogues),
                                  static_cast<std::size_t>(a.observationCatalogues)) +
                    std::string(" - intet er ændret"_cp));

    // Determination counts: 2 per station on a point, 1 per sight to it.
    std::unordered_map<std::string, int> place;
    std::vector<int> count(given.size(), 0);
    for (std::size_t i = given.size(); i-- > 0;)
        place[given[i].number] = static_cast<int>(i);
    const auto use = [&](const std::string& number, int usage) {
        auto [it, added] = place.emplace(number, static_cast<int>(count.size()));
        if (added)
            count.push_back(0);
        count[static_cast<std::size_t>(it->second)] += usage;
    };
    for (const ExtractedStation& st : stations) {
        use(st.number, 2);
        for (const auto& o : st.observations)
            use(o.number, 1);
    }
    const int fixedCount = static_cast<int>(given.size());
    for (ExtractedStation& st : stations) {
        std::erase_if(st.observations, [&](const ExtractedStation::Observation& o) {
            const int i = place.at(o.number);
            return i >= fixedCount && count[static_cast<std::size_t>(i)] == 1;
        });
    }

    writeCatalogue(a.output, cl::kKindObservations, " ... SLUT ...", [&] {
        for (const ExtractedStation& st : stations) {
            cl::_wsta_(kOutputChannel, st.number, st.code, st.ih, st.integers);
            for (const auto& o : st.observations)
                cl::_wken_(kOutputChannel, o.number, o.code, o.values);
        }
    });
}

} // namespace zov::zovnet
