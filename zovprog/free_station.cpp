#include "zovprog/free_station.h"

#include "complib/angles.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/projection_corrections.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/polar_settings.h"
#include "zovprog/program_frame.h"

#include <cmath>
#include <string>

namespace zov::zovprog {

using namespace zov::complib;

namespace {

using namespace zov::platform::literals;
constexpr std::string_view kAdjustmentError = " Fejl i beregning af udjævning !"_cp;

struct Row {
    std::array<double, 3> a{};
    double misclosure = 0;
    double weight = 0;
};

} // namespace

bool _matinv_(const std::array<double, 9>& a, std::array<double, 9>& b, int n) {
    if (n < 1 || n > 3)
        return false;
    std::array<double, 9> m = a;
    auto at = [&m](int row, int column) -> double& {
        return m[static_cast<std::size_t>(column * 3 + row)];
    };
    double largest = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            largest = std::max(largest, std::fabs(at(i, j)));
    if (!(largest > 0.0))
        return false;
    std::array<bool, 3> used{};
    std::array<int, 3> pivotRow{}, pivotColumn{};
    for (int step = 0; step < n; ++step) {
        double big = 0.0;
        int row = -1, column = -1;
        for (int i = 0; i < n; ++i) {
            if (used[static_cast<std::size_t>(i)])
                continue;
            for (int j = 0; j < n; ++j) {
                if (used[static_cast<std::size_t>(j)])
                    continue;
                if (std::fabs(at(i, j)) > big) {
                    big = std::fabs(at(i, j));
                    row = i;
                    column = j;
                }
            }
        }
        // A pivot lost in rounding is a singular matrix, not a number to divide by.
        if (column < 0 || big <= 1e-13 * largest)
            return false;
        used[static_cast<std::size_t>(column)] = true;
        if (row != column)
            for (int j = 0; j < n; ++j)
                std::swap(at(row, j), at(column, j));
        pivotRow[static_cast<std::size_t>(step)] = row;
        pivotColumn[static_cast<std::size_t>(step)] = column;
        const double inverse = 1.0 / at(column, column);
        at(column, column) = 1.0;
        for (int j = 0; j < n; ++j)
            at(column, j) *= inverse;
        for (int i = 0; i < n; ++i) {
            if (i == column)
                continue;
            const double factor = at(i, column);
            at(i, column) = 0.0;
            for (int j = 0; j < n; ++j)
                at(i, j) -= at(column, j) * factor;
        }
    }
    for (int step = n - 1; step >= 0; --step) {
        const int r = pivotRow[static_cast<std::size_t>(step)],
                  c = pivotColumn[static_cast<std::size_t>(step)];
        if (r != c)
            for (int i = 0; i < n; ++i)
                std::swap(at(i, r), at(i, c));
    }
    b = m;
    return true;
}

double _getvafs_(double slopeDistance, double& zenithRadians, double first1, double second1,
                 double height1, double first2, double second2, double height2) {
    if (!present(zenithRadians))
        zenithRadians = kHalfPi;
    const Parameters& p = runState().parameters;
    double scale = 1.0;
    if (scaleMode() == '4')
        scale = crossIsFirst() ? _mkorr_(first1, first2) : _mkorr_(second1, second2);
    const double horizontal = std::fabs(std::sin(zenithRadians)) * slopeDistance * scale;
    double r = 0.0;
    const double R = p.real(19);
    if (p.yes(170)) {
        if (present(height1) && present(height2))
            r = (height1 + height2) * 0.5 / R;
        else if (present(height1))
            r = height1 / R;
        else if (present(height2))
            r = height2 / R;
    }
    return horizontal * (1.0 - r);
}

FreeStationResult _friopst_(double& first, double& second, double height,
                            const std::vector<FreeStationSight>& sights, int directionRepetitions,
                            int distanceRepetitions) {
    FreeStationResult result;
    auto fail = [&result](bool message) {
        if (message)
            _wrerr_(kAdjustmentError);
        result.status = 1;
        return result;
    };
    std::vector<FreeStationSight> points;
    for (const FreeStationSight& s : sights) {
        if (!present(s.first) || !present(s.second))
            continue;
        if (points.size() == kFreeStationPoints)
            return fail(true);
        points.push_back(s);
    }
    // A start from the missing-value marker is no position to linearise around.
    if (points.empty() || !present(first) || !present(second))
        return fail(true);

    const Parameters& p = runState().parameters;
    // Small angles scale linearly with the unit (also under "360 GMS", whose packed
    // numbers are no scale): thousandths of the unit per radian.
    const double unitsPerRadian = 1.0 / oneUnitInRadians();
    const double rho = 1000.0 * unitsPerRadian;
    const double sr = p.real(12), scr = p.real(13), sd = p.real(14), scd = p.real(15);
    const double Vr = (sr / 10.0) * (sr / 10.0);
    const double Vcr = (10.0 * scr * rho) * (10.0 * scr * rho);
    const double Vd = (sd * 1e-6) * (sd * 1e-6);
    const double Vcd = (0.10000000149 * 100.0 * scd) * (0.10000000149 * 100.0 * scd);
    const double nr = directionRepetitions, nd = distanceRepetitions;
    const bool firstHasDirection = present(points.front().direction);
    // Without a direction on the first point the orientation has no equation.
    if (!firstHasDirection)
        return fail(true);

    double orientation = 0.0;
    bool converged = false;
    std::array<double, 9> Q{};
    double m0 = kMissingReal;
    int iteration = 0;
    std::vector<Row> rows;
    for (;;) {
        ++iteration;
        if (!converged && iteration % 10 == 0)
            return fail(true);
        rows.clear();
        int f = 0;
        for (const FreeStationSight& k : points) {
            const double dY = 1000.0 * (k.first - first), dX = 1000.0 * (k.second - second);
            const double D2 = dY * dY + dX * dX;
            const double D = std::sqrt(D2);
            if (std::fabs(dY) <= 1e-9 && std::fabs(dX) <= 1e-9)
                return fail(false);
            double t = std::atan(dY / (dX - 1e-9));
            if (dX <= 0.0)
                t += kPi;
            else if (dY <= 0.0)
                t += kTwoPi;
            if (present(k.direction)) {
                const double r = _rmkorr_(first, k.first, second, k.second, _torad_(k.direction));
                if (iteration == 1 && &k == &points.front()) {
                    orientation = t - r + kTwoPi;
                    if (orientation >= kTwoPi)
                        orientation -= kTwoPi;
                }
                double lambda = t - r - orientation;
                while (lambda > kPi)
                    lambda -= kTwoPi;
                while (lambda < -kPi)
                    lambda += kTwoPi;
                Row row;
                row.misclosure = 1000.0 * unitsPerRadian * lambda;
                row.a = {-rho * dX / D2, rho * dY / D2, -1.0};
                row.weight = nr / (Vr + Vcr / D2);
                rows.push_back(row);
                ++f;
            }
            Row row;
            row.a = {-dY / D, -dX / D, 0.0};
            if (present(k.slopeDistance)) {
                double z = present(k.zenith) ? _torad_(k.zenith) : kMissingReal;
                const double d = _getvafs_(k.slopeDistance, z, first, second, height, k.first,
                                           k.second, k.height);
                row.misclosure = D - 1000.0 * d;
                row.weight = nd / (Vd * D2 + Vcd);
                ++f;
            }
            rows.push_back(row);
        }
        result.equations = f;
        if (converged)
            break;
        if (f < 3)
            return fail(true);

        std::array<double, 9> N{};
        std::array<double, 3> u{};
        for (const Row& r : rows)
            for (int i = 0; i < 3; ++i) {
                u[static_cast<std::size_t>(i)] +=
                    r.a[static_cast<std::size_t>(i)] * r.weight * r.misclosure;
                for (int j = 0; j < 3; ++j)
                    N[static_cast<std::size_t>(j * 3 + i)] += r.a[static_cast<std::size_t>(i)] *
                                                              r.weight *
                                                              r.a[static_cast<std::size_t>(j)];
            }
        if (!_matinv_(N, Q, 3))
            return fail(true);
        std::array<double, 3> x{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                x[static_cast<std::size_t>(i)] -=
                    Q[static_cast<std::size_t>(j * 3 + i)] * u[static_cast<std::size_t>(j)];
        ++result.solutions;
        first += x[0] / 1000.0;
        second += x[1] / 1000.0;
        orientation += 0.00100000005 * x[2] / unitsPerRadian;
        orientation = std::fmod(orientation + kTwoPi, kTwoPi);
        converged = std::fabs(x[0]) < 1.0 && std::fabs(x[1]) < 1.0;
        double sum = 0.0;
        for (const Row& r : rows) {
            const double v = r.a[0] * x[0] + r.a[1] * x[1] + r.a[2] * x[2] + r.misclosure;
            sum += r.weight * v * v;
        }
        // Without redundancy the fit has no mean error to report.
        m0 = f > 3 ? std::sqrt(sum / (f - 3)) : kMissingReal;
    }
    result.status = 0;
    result.orientation = orientation;
    result.meanErrorUnit = m0;
    if (present(m0)) {
        result.meanErrorFirst = 0.001 * std::sqrt(std::fabs(m0 * m0 * Q[0]));
        result.meanErrorSecond = 0.001 * std::sqrt(std::fabs(m0 * m0 * Q[4]));
    }
    return result;
}

} // namespace zov::zovprog
