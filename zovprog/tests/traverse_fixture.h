#pragma once
// The traverse the traverse tests share: known coordinates of two known stations
// with their orientation points and three new stations, and the observation
// catalogue measured from them.

#include "project_fixture.h"

#include <cmath>
#include <stdexcept>

namespace zovprog_test {

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kGon = kPi / 200.0;

inline std::string fixed(double value, int decimals) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << value;
    return s.str();
}

inline std::string pad(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 1, ' ');
}

struct Known {
    const char* number;
    double Y, X, H;
};

// The truth: A oriented to RA, three new stations, B oriented to RB.
inline const Known kPoints[] = {
    {"RA", 1000.000, 2000.000, 10.000}, {"A", 1100.000, 1900.000, 12.000},
    {"P1", 1250.000, 1950.000, 13.500}, {"P2", 1400.000, 1880.000, 11.250},
    {"P3", 1530.000, 1990.000, 14.000}, {"B", 1700.000, 1960.000, 12.800},
    {"RB", 1800.000, 2100.000, 9.000},
};
inline const Known& pointOf(const std::string& number) {
    for (const Known& k : kPoints)
        if (number == k.number)
            return k;
    throw std::logic_error("no point");
}

inline double bearing(const Known& from, const Known& to) {
    double t = std::atan2(to.Y - from.Y, to.X - from.X);
    return t < 0 ? t + 2 * kPi : t;
}
inline double distance(const Known& from, const Known& to) {
    return std::hypot(to.Y - from.Y, to.X - from.X);
}
inline double wrap(double a) {
    while (a < 0)
        a += 2 * kPi;
    while (a >= 2 * kPi)
        a -= 2 * kPi;
    return a;
}

inline constexpr double kInstrument = 1.500, kTarget = 1.600;

// One sight of a station with zero direction `zero`: direction, a zenith angle from
// the heights and the slope distance; `angleError` in gon and `lengthError` in metres.
inline std::string sight(const Known& from, const Known& to, double zero, double angleError = 0,
                         double lengthError = 0) {
    const double direction = wrap(bearing(from, to) - zero) / kGon + angleError;
    const double horizontal = distance(from, to) + lengthError;
    const double rise = to.H + kTarget - from.H - kInstrument;
    const double zenith = std::atan2(horizontal, rise);
    const double slope = std::hypot(horizontal, rise);
    return " 3 " + pad(to.number, 12) + " PG        " + fixed(direction, 6) + "  " +
           fixed(zenith / kGon, 6) + "  " + fixed(kTarget, 3) + "  " + fixed(slope, 5) + "\r\n";
}

inline std::string stationRecord(const std::string& number) {
    return " 2 " + pad(number, 12) + " ST        " + fixed(kInstrument, 3) + "\r\n";
}

inline std::string knownRecord(const Known& k) {
    return " 6 " + pad(k.number, 12) + " FIX        " + fixed(k.Y, 3) + "  " + fixed(k.X, 3) +
           "  " + fixed(k.H, 3) + "\r\n";
}

// The observation catalogue of the traverse A-P1-P2-P3-B, the angle at P2 read 20 cc
// too large and the leg P3-B measured 2 cm too long.
inline std::string traverseCatalogue(double angleError = 0.0020, double lengthError = 0.020) {
    const char* order[] = {"A", "P1", "P2", "P3", "B"};
    const double zeros[] = {0.3, 1.1, 2.5, 4.0, 5.9};
    std::string text = " 8  polygon\r\n";
    for (int j = 0; j < 5; ++j) {
        const Known& e = pointOf(order[j]);
        text += stationRecord(e.number);
        if (j == 0)
            text += sight(e, pointOf("RA"), zeros[j]);
        if (j > 0)
            text += sight(e, pointOf(order[j - 1]), zeros[j]);
        if (j < 4)
            text += sight(e, pointOf(order[j + 1]), zeros[j], j == 2 ? angleError : 0,
                          j == 3 ? lengthError : 0);
        if (j == 4)
            text += sight(e, pointOf("RB"), zeros[j]);
    }
    return text;
}

// The field-th blank-separated token of a line as a number.
inline double number(const std::string& line, int field) {
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string token;
    for (int k = 0; k <= field; ++k)
        in >> token;
    std::istringstream value(token);
    value.imbue(std::locale::classic());
    double v = 0;
    value >> v;
    return v;
}

struct PointRecord {
    std::string number;
    double Y = 0, X = 0, H = 0;
};

inline std::vector<PointRecord> pointRecords(const std::string& catalogue) {
    std::vector<PointRecord> out;
    for (const std::string& line : lines(catalogue)) {
        if (line.rfind(" 6 ", 0) != 0)
            continue;
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        int code;
        std::string pointCode;
        PointRecord p;
        std::string height;
        in >> code >> p.number >> pointCode >> p.Y >> p.X >> height;
        // The missing height is written as the filler's hyphens.
        p.H = -999.999;
        if (height.find_first_not_of('-') != std::string::npos) {
            std::istringstream value(height);
            value.imbue(std::locale::classic());
            value >> p.H;
        }
        out.push_back(p);
    }
    return out;
}

} // namespace zovprog_test
