#pragma once
// Plane Helmert transformation: the four-parameter similarity that carries the
// source coordinates of the common points onto their target coordinates by least
// squares (two translations, rotation and scale, or with the scale fixed at 1),
// with the residual of every point and the fit mean error.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

inline constexpr int kWorkTableSize = 5000;
inline constexpr int kSourceTableSize = 2500;

// The shared point work tables of the computation programs. Entries are numbered
// from 1 by the routines; entry i is element i − 1 here.
struct PointWorkTables {
    // _ph1_: the fit's target coordinates in `first` and `second`, then a third
    // table, then the four means the fit leaves (target first, target second,
    // source first, source second).
    std::array<double, kWorkTableSize> first{}, second{}, third{};
    std::array<double, 4> means{};
    // _ph2_: four tables of 2500; the fit's source coordinates are the second and
    // the third. The residual tables hold one entry per source entry (the stored
    // layout's 500 would be overrun by the 2500 common points a program may pass).
    std::array<double, kSourceTableSize> ph2First{}, sourceFirst{}, sourceSecond{}, ph2Fourth{};
    std::array<double, kSourceTableSize> residualSecond{}, residualFirst{};
    // _ph3_: point numbers (12 characters) and codes (10).
    std::array<std::string, kWorkTableSize> pointNumbers, codes;

    PointWorkTables();
};

// The library's one set of work tables.
PointWorkTables& pointWorkTables();

struct HelmertFit {
    bool ok = false;
    int commonPoints = 0;
    double a = 0, b = 0, t1 = 0, t2 = 0;
    double rotation = 0, meanError = 0, scale = 0;
};

// Fits entries 1..n of the tables; a common point has none of its four
// coordinates undefined. Residuals of entries 1..n are set (0 for other points).
// Fails (ok false, tables untouched) when fewer than two common points remain,
// when their source points coincide, or when n exceeds the source tables.
HelmertFit fitPlaneHelmert(PointWorkTables& tables, int n, bool fixedScale);

inline constexpr std::string_view kTooFewHelmertPoints =
    "Der er < 2 punkter til tranformations beregning";
inline constexpr std::string_view kTooManyHelmertPoints =
    "Der er > 2500 punkter til tranformations beregning";

// The fit on the library's work tables with the arguments of the computation
// programs. `fixedScale` is the program's fixed-scale switch (JA fixes the scale
// at 1). On success the mode comes back 0. With fewer than two usable points (or
// coinciding source points, or more than the tables hold) the fit fails whatever
// the mode: the message goes to the host, the mode comes back 1, t1, t2 and
// `spare` become undefined and the other results keep their values.
void _planh_(std::int32_t& n, double& a, double& b, double& t1, double& t2, double& spare,
             double& rotation, double& meanError, double& scale, std::int32_t& mode,
             bool fixedScale);

} // namespace zov::complib
