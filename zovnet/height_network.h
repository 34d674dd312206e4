#pragma once
// The height network: the heights of the new points of a survey network from zenith
// angles (trigonometric levelling with earth curvature and refraction) and levelled
// height differences, with the heights of the fixed points held.
//
// The network works on its own point table, built from the plane network's records
// (fixed points first, then the provisional points, then the stations and targets
// that no catalogue gave). So the plane records keep every point they had, whatever
// the height network drops; the adjusted heights are handed back by point number.
//
// Heights are metres, angles radians. Inside the observation equations heights and
// distances are centimetres, as the a-priori standard errors are given.
#include "zovnet/envelope_matrix.h"
#include "zovnet/network_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zov::zovnet {

// Limits of the height network.
inline constexpr int kMaxHeightUnknowns = 2499;
inline constexpr int kMaxRowsPerStation = 100; // the station and 99 observations
// The a-priori standard error of the refraction coefficient.
inline constexpr double kRefractionStandardError = 0.02;

// How a point's provisional height was found.
enum class HeightSource : int {
    Given = 0,           // "Opgivet" (also the network's mean height)
    Zenith = 1,          // "Polær"
    HeightDifference = 2 // "Højdedifferens"
};

struct HeightPoint {
    std::string pktnr = std::string(kPointNumberLength, ' ');
    std::string pktkode = std::string(kPointCodeLength, ' ');
    double x = kMissing;
    double y = kMissing;
    double z = kMissing;
    double mh = kMissing; // standard error of the adjusted height, metres
    // 0 unused, 1 the target of one observation and no station (not overdetermined),
    // 2 or more any other use.
    int count = 0;
    HeightSource source = HeightSource::Given;
    bool hasHeight = false;
    int unknown = 0;             // 1 .. nny for a new point, 0 for a fixed point
    bool planeOnlyFixed = false; // a fixed point without height, adjusted as a new one
    bool undetermined = false;   // no usable observation determines its height
};

struct HeightNetwork {
    // Fixed points [0, nfix), new points [nfix, npkt).
    std::vector<HeightPoint> points;
    int nfix = 0;
    int nny = 0;
    int npkt() const { return static_cast<int>(points.size()); }

    bool failed = false; // the run could not be finished (its message was sent)
    bool free = false;   // no fixed points: the corrections sum to zero
    bool konv = false;
    double m0 = 0.0;                // standard error of unit weight; missing without redundancy
    bool withoutRedundancy = false; // the observations just determine the new heights
    double hmid = 0.0;              // mean of the heights given at the start
    int nfri = 0;                   // degrees of freedom
    int nzen = 0;                   // zenith angles used in the last pass
    int nhdif = 0;                  // height differences used in the last pass
    int iterations = 0;
    int undeterminedCount = 0;

    // The layout of the normal matrix: column heights of the unknowns 1 .. n and of
    // the datum and absolute-term columns (index 0 unused), and the profile's size.
    std::vector<int> len;
    std::int64_t profileSize = 0;
};

// Adjusts the height network of the records: the points `net.points` [0, nfast) are
// the fixed points, [nfast, nfast + nforel) the provisional ones; the stations carry
// the zenith angles and height differences. A fixed point without a height (combined
// mode) is no datum: it is adjusted as a new point, with a warning when `warn` is set.
// Leaves the residuals in the stations' observations, the distance found for a height
// difference given without one, and everything else in `h`. A failure is sent through
// `net.report` and sets `h.failed`; nothing of `net` but the observations' results
// and distances is changed.
void _hojber_(NetworkRecords& net, HeightNetwork& h, bool warn);

// The stages, for the tests: provisional heights, numbering and layout.
void _forhoj_(const NetworkRecords& net, HeightNetwork& h);
void _profil_(const NetworkRecords& net, HeightNetwork& h);
// The matrix layout from the column heights; false when it exceeds the matrix space.
bool _neqtab_(const HeightNetwork& h, EnvelopeMatrix& m);

// Index of the point in the height network's table, or -1.
int findHeightPoint(const HeightNetwork& h, std::string_view number);

} // namespace zov::zovnet
