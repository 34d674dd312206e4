#pragma once
// The records of one plane network run: points, stations, sights, coordinate
// observations, the run's settings and flags, and the message channel to the host.
// Every stage of the plane network works on one NetworkRecords; the members keep
// the names the network's documents give them, so a reader can follow a stage
// member by member. Angles are radians, lengths metres.
//
// Axis convention: `x` is the first and `y` the second plane coordinate; a bearing
// runs from the +y axis towards the +x axis, so a line of length d and bearing t
// changes x by d·sin t and y by d·cos t.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovnet {

// The missing-value marker of catalogues and records.
inline constexpr double kMissing = -999.999;

// True when a value is the missing-value marker (within 0.0001).
constexpr bool isMissing(double value) {
    const double d = value - kMissing;
    return d < 0.0001 && d > -0.0001;
}

// Table capacities of a network run.
inline constexpr int kMaxFixedPoints = 1500;
inline constexpr int kMaxProvisionalPoints = 2500;
inline constexpr int kMaxNewPoints = 2500;
inline constexpr int kMaxStations = 3999;
inline constexpr int kMaxPlaneObservations = 32000;
inline constexpr int kMaxLevellings = 24000;
inline constexpr int kMaxCoordinateObservations = 512;
inline constexpr std::int64_t kMatrixSpace = 2'000'000;
// Unknowns the full inversion accepts (free networks refuse more beforehand).
inline constexpr int kMaxInversionUnknowns = 5000;

// Point numbers are 12 and codes 10 characters, blank-padded, compared in full.
inline constexpr std::size_t kPointNumberLength = 12;
inline constexpr std::size_t kPointCodeLength = 10;

// The text blank-padded or cut to `length` characters.
std::string padded(std::string_view text, std::size_t length);

struct NetworkPoint {
    std::string pktnr = std::string(kPointNumberLength, ' ');
    std::string pktkode = std::string(kPointCodeLength, '-');
    double x = kMissing;
    double y = kMissing;
    double z = kMissing;
    int nbrug = 0;         // 2 per station on the point, 1 per sight to it
    int metode = 0;        // how the provisional coordinates were found, see ProvisionalMethod
    bool kendt = false;    // both plane coordinates known
    double mx = kMissing;  // standard error of x, metres
    double my = kMissing;  // standard error of y, metres
    double pr1 = kMissing; // error ellipse: minor semi-axis, metres
    double pr2 = kMissing; // major semi-axis, metres
    double pr3 = kMissing; // bearing of the major axis, gon in [0, 200)
};

enum class ProvisionalMethod : int {
    Given = 0,
    Polar = 1,               // "Polær"
    Resection = 2,           // "Tilbageskæring"
    SideIntersection = 3,    // "Sideskæring"
    ForwardIntersection = 4, // "Fremskæring"
};

struct Sight {
    std::string sigtnr = std::string(kPointNumberLength, ' ');
    std::string sigtkode = std::string(kPointNumberLength, ' ');
    double retn = kMissing;  // horizontal direction, radians
    double zenit = kMissing; // zenith angle, radians
    double prhd = 0.0;       // target height, metres
    double afst = kMissing;  // slope distance, metres

    // Results of the adjustment's last pass (missing when the sight has none).
    double directionResidual = kMissing; // radians
    double directionStandardisedResidual = kMissing;
    double distanceResidual = kMissing; // metres
    double distanceStandardisedResidual = kMissing;

    // Results of the height network's last pass (missing when the zenith angle has none).
    double zenithResidual = kMissing; // elevation angle, radians
    double zenithStandardisedResidual = kMissing;
};

// A levelled height difference (record 7) from its station to the target.
struct Levelling {
    std::string nivnr = std::string(kPointNumberLength, ' ');
    std::string code = std::string(kPointCodeLength, ' ');
    double dh = kMissing;       // observed height difference, metres
    double distance = kMissing; // length of the levelling line, metres

    // Results of the height network's last pass.
    double residual = kMissing; // observed minus computed, metres
    double standardisedResidual = kMissing;
};

// The a-priori standard errors of a station's observations.
struct AprioriErrors {
    double directionSmallUnits = 10.0; // 10⁻⁴ of the angle unit (cc with gon)
    double directionCentringCm = 1.0;
    double distancePpm = 5.0;
    double distanceCentringCm = 1.0;
    // The height network's: zenith angle (cc), centring of zenith angles in height
    // (cm) and geometric levelling (mm per root kilometre).
    double zenithCc = 10.0;
    double zenithCentringCm = 1.0;
    double levellingMm = 5.0;
};

struct Station {
    std::string opstnr = std::string(kPointNumberLength, ' ');
    std::string opstkode = std::string(kPointNumberLength, ' ');
    double ih = 0.0;
    int nrep1 = 1; // repetitions of the directions
    int nrep2 = 1; // repetitions of the distances
    int nrep3 = 1; // sets of zenith angles
    int nrep4 = 1; // repetitions of the levelling
    AprioriErrors apriori;
    std::vector<Sight> sights;
    std::vector<Levelling> levellings; // height mode only
};

struct CoordinateObservation {
    std::string kobsnr = std::string(kPointNumberLength, ' ');
    std::string code = std::string(kPointCodeLength, ' ');
    double kobsx = kMissing;
    double kobsy = kMissing;
};

// Projection corrections of the current coordinate system. The default is a plane
// local system: scale 1 and directions unchanged.
class ProjectionCorrections {
public:
    virtual ~ProjectionCorrections() = default;
    // Scale factor of a line from its two end coordinates across the projection axis.
    virtual double lineScale(double across1, double across2) const;
    // A measured direction (radians) from point 1 to point 2 reduced to the chord.
    virtual double reduceDirection(double x1, double y1, double x2, double y2,
                                   double direction) const;
    // True when the first coordinate `x` runs across the projection axis (the
    // transverse-Mercator systems), false when the second does.
    virtual bool firstCoordinateAcrossAxis() const;
};

// Parameter-file settings the plane stages read.
struct NetworkSettings {
    // The unit of a station's a-priori direction error per radian: 10⁻⁴ of the
    // project's angle unit (cc with gon, 10⁻⁴ degree with either degree unit).
    double aprioriDirectionUnitsPerRadian = 2.0e6 / 3.14159265358979323846;
    // The unit of the listings' small angle differences per radian: 10⁻⁴ of the unit,
    // but arc seconds for the degree units.
    double smallAngleUnitsPerRadian = 2.0e6 / 3.14159265358979323846;
    double minimumOrientationDistance = 0.0;           // parameter 180, metres
    int iterationLimit = 99;                           // parameter 166
    bool keepNotOverdetermined = false;                // option 7 of netud (`ikkeoverb` "JA ")
    bool planning = false;                             // parameter 23 "JA": simulated network
    bool fullInversion = false;                        // parameter 167 "JA" (`lpar167`)
    bool heightReduction = true;                       // parameter 72
    bool projectionCorrection = true;                  // parameter 73
    double earthRadius = 6378388.0;                    // parameter 19, metres
    double refraction = 0.15;                          // parameter 20, coefficient k
    double coordinateSigma = 0.01;                     // parameter 64, metres
    const ProjectionCorrections* projection = nullptr; // null: plane local system
    // Cofactors of free networks and of `fullInversion` by the dense Gauss–Jordan
    // inversion (n³ work) instead of the inverse within the envelope of the factor;
    // both give the same values.
    bool denseInversion = false;
};

// One line to the host's error channel, Windows-1252 bytes.
using MessageSink = std::function<void(std::string_view line)>;

// Adjustment statistics left for the listing.
struct AdjustmentCounters {
    int nretn = 0;    // directions used
    int nafsopst = 0; // stations without an orientation
    int nafst = 0;    // distances used
    // Repetitions are the catalogue's own integers: their sums need more than an int.
    long long nmretn = 0; // measured directions (repetitions counted)
    long long nmafst = 0; // measured distances (repetitions counted)
    int orientations = 0; // oriented stations that contributed directions
    int coordinateObservationsUsed = 0;
};

struct NetworkRecords {
    // Point table: entries [0, nny) are the new points, [nny, npktber) the fixed ones.
    std::vector<NetworkPoint> points;
    int nny = 0;     // new points (the unknowns)
    int npktber = 0; // points of the computation
    int nfast = 0;   // fixed points loaded
    int nforel = 0;  // provisional points left after data control
    int npkt = 0;    // over-determined new points after the adjustment

    std::vector<Station> stations;
    std::vector<CoordinateObservation> coordinateObservations;

    bool lfrit = false;       // free network: no fixed points
    bool localSystem = false; // no given coordinates at all: the first station defines them
    bool lplan = false;       // the plane part is active: the adjustment orders the new points
    bool lstop = false;       // a stage found that the run cannot go on

    NetworkSettings settings;
    MessageSink wrerr; // may be empty: messages are then dropped

    // Results of the adjustment.
    double sigma0 = 0.0;
    double kmiddel = 1.0;
    double hmiddel = 0.0;
    double hmfaktor = 0.0;
    int iterations = 0;
    int redundancy = 0;
    bool withoutRedundancy = false; // the observations just determine the new points
    bool singular = false;          // some unknown could not be determined
    AdjustmentCounters counters;

    void report(std::string_view line) const {
        if (wrerr)
            wrerr(line);
    }
    // Sets `lstop` after sending the line.
    void stop(std::string_view line) {
        report(line);
        lstop = true;
    }
    bool isFixed(int index) const { return index >= nny; }
};

// Index of the first of the first `count` points whose number equals `number`
// (all 12 characters), or -1.
int findPoint(const NetworkRecords& net, std::string_view number, int count);

// Index of every point number for repeated look-ups (first occurrence wins).
class PointIndex {
public:
    PointIndex(const NetworkRecords& net, int count);
    int find(std::string_view number) const;

private:
    std::vector<std::pair<std::string, int>> m_sorted;
};

} // namespace zov::zovnet
