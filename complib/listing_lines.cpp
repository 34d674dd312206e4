#include "complib/listing_lines.h"

#include "complib/record_writers.h"

#include <cmath>
#include <utility>

#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/run_state.h"
#include "complib/text.h"

namespace zov::complib {

namespace {

// The two missing-value tests in use: within 0.01 of −999.999 (bounds included),
// or `_miss_real_`'s 0.0001.
enum class Missing { Wide, Narrow };

// Listing decimals named by their letter: H heights of instrument and target,
// A angles, D distances, C coordinates, Z heights.
enum Decimals : int { H = -1, A = -2, D = -3, C = -4, Z = -5 };

int decimals(int d) {
    const Parameters& p = runState().parameters;
    switch (d) {
    case H:
        return p.digit(4);
    case A:
        return p.digit(5);
    case D:
        return p.digit(6);
    case C:
        return p.digit(7);
    case Z:
        return p.digit(123);
    default:
        return d;
    }
}

bool missing(double value, Missing test) {
    return test == Missing::Wide ? std::fabs(value - kMissingReal) <= 0.01 : _miss_real_(value);
}

class Row {
public:
    // Blanks the line over `width` characters (at least its own length when
    // `wholeLine`), lengthening it to `width` when shorter.
    Row(std::string& line, std::size_t width, Missing test, bool wholeLine = false)
        : m_line(line), m_test(test) {
        if (m_line.size() < width)
            m_line.resize(width, ' ');
        const std::size_t blank = wholeLine ? m_line.size() : width;
        m_line.replace(0, blank, blank, ' ');
        m_justify = runState().parameters.yes(42);
    }

    // A text in columns from..to; `justify` right-justifies it when entry 42 is yes.
    void text(int from, int to, std::string_view value, bool justify = true) {
        std::string field = fixedText(value, static_cast<std::size_t>(to - from + 1));
        if (justify && m_justify)
            _hjuster_(field);
        m_line.replace(static_cast<std::size_t>(from - 1), field.size(), field);
    }

    // Fw.d of the value from column `from`, blank when missing.
    void number(int from, int w, int d, double value) {
        if (missing(value, m_test))
            return;
        const std::string field =
            d == C ? formatCoordinate(value, w, decimals(d)) : formatF(value, w, decimals(d));
        m_line.replace(static_cast<std::size_t>(from - 1), field.size(), field);
    }

    bool present(double value) const { return !missing(value, m_test); }

private:
    std::string& m_line;
    Missing m_test;
    bool m_justify = false;
};

// The coordinates in the order they are printed (exchanged for north-first systems).
std::pair<double, double> printed(double first, double second) {
    return runState().northFirst ? std::pair{second, first} : std::pair{first, second};
}

std::string_view prefix(std::string_view text, std::size_t n) {
    return text.substr(0, std::min(n, text.size()));
}

} // namespace

void _wa132_(std::string& line, std::string_view number, std::string_view code, double first,
             double second, double v1, double a1, double v2, double a2, double f1, double f2,
             double perp) {
    Row row(line, 132, Missing::Wide);
    row.text(2, 13, number);
    row.text(15, 24, code);
    row.number(25, 12, C, first);
    row.number(37, 12, C, second);
    row.number(53, 9, A, v1);
    row.number(62, 9, D, a1);
    row.number(71, 9, A, v2);
    row.number(80, 9, D, a2);
    row.number(89, 10, D, f1);
    row.number(99, 10, D, f2);
    row.number(109, 10, D, perp);
    row.text(120, 131, number);
}

void _wa132z_(std::string& line, std::string_view number, std::string_view code, double first,
              double second, double height, double v1, double z1, double sa1, double v2, double z2,
              double sa2) {
    Row row(line, 132, Missing::Wide);
    row.text(2, 13, number);
    row.text(15, 24, code);
    row.number(25, 12, C, first);
    row.number(37, 12, C, second);
    row.number(49, 12, Z, height);
    row.number(65, 9, A, v1);
    row.number(74, 9, A, z1);
    row.number(83, 9, D, sa1);
    row.number(92, 9, A, v2);
    row.number(101, 9, A, z2);
    row.number(110, 9, D, sa2);
}

void _wa132oz_(std::string& line, std::string_view number, std::string_view code, double first,
               double second, double height, double foot, double perp, double setDown) {
    Row row(line, 132, Missing::Wide);
    row.text(2, 13, number);
    row.text(15, 24, code);
    row.number(26, 12, C, first);
    row.number(39, 12, C, second);
    row.number(52, 12, Z, height);
    row.number(65, 9, D, foot);
    row.number(76, 9, D, perp);
    row.number(87, 9, D, setDown);
}

void _wa80_(std::string& line, std::string_view number, double v1, double a1, double v2, double a2,
            double f1, double f2, double perp) {
    Row row(line, 80, Missing::Wide);
    row.text(2, 13, number);
    row.number(14, 9, A, v1);
    row.number(23, 9, D, a1);
    row.number(32, 9, A, v2);
    row.number(41, 9, D, a2);
    row.number(50, 10, D, f1);
    row.number(60, 10, D, f2);
    row.number(70, 10, D, perp);
}

void _wa80z_(std::string& line, std::string_view number, std::string_view code, double v1,
             double z1, double sa1, double v2, double z2, double sa2) {
    Row row(line, 80, Missing::Wide);
    row.text(2, 13, number);
    row.text(15, 24, code);
    row.number(25, 9, A, v1);
    row.number(34, 9, A, z1);
    row.number(43, 9, D, sa1);
    row.number(52, 9, A, v2);
    row.number(61, 9, A, z2);
    row.number(70, 9, D, sa2);
}

void _wa80oz_(std::string& line, std::string_view number, std::string_view code, double foot,
              double perp, double setDown) {
    Row row(line, 80, Missing::Wide);
    row.text(2, 13, number);
    row.text(15, 24, code);
    row.number(26, 9, D, foot);
    row.number(37, 9, D, perp);
    row.number(48, 9, D, setDown);
}

void _wnpkt_(std::string& line, std::string_view number, double first, double second,
             double errorFirst, double errorSecond, double pointError) {
    Row row(line, 80, Missing::Narrow);
    row.text(2, 13, number);
    const auto [c1, c2] = printed(first, second);
    const auto [e1, e2] = printed(errorFirst, errorSecond);
    row.number(15, 12, C, c1);
    row.number(29, 12, C, c2);
    row.number(43, 8, C, e1);
    row.number(53, 8, C, e2);
    if (row.present(e1) && row.present(e2)) {
        const std::string field = formatF(pointError, 9, decimals(C));
        line.replace(62, field.size(), field);
    }
}

void _whpkt_(std::string& line, std::string_view number, double first, double second, double height,
             double heightError) {
    Row row(line, 80, Missing::Narrow);
    row.text(2, 13, number, false);
    const auto [c1, c2] = printed(first, second);
    row.number(14, 12, C, c1);
    row.number(27, 12, C, c2);
    row.number(40, 10, Z, height);
    row.number(51, 8, 4, heightError);
}

void _wnu132_(std::string& line, std::string_view station, std::string_view target,
              const double (&v)[8], std::string_view remark) {
    Row row(line, 132, Missing::Narrow);
    row.text(2, 13, station);
    row.text(14, 23, prefix(target, 10));
    row.number(25, 9, A, v[0]);
    row.number(35, 10, 1, v[1]);
    row.number(46, 5, 1, v[2]);
    row.number(52, 9, A, v[3]);
    row.number(62, 9, D, v[4]);
    row.number(74, 9, D, v[5]);
    row.number(86, 11, 1, v[6]);
    row.number(98, 5, 1, v[7]);
    row.text(104, 114, remark, false);
    row.text(116, 126, prefix(station, 11));
}

void _wnu80_(std::string& line, std::string_view station, const double (&v)[7]) {
    Row row(line, 80, Missing::Wide);
    row.text(2, 13, station);
    row.number(14, 9, A, v[0]);
    row.number(24, 10, 1, v[1]);
    row.number(35, 5, 1, v[2]);
    row.number(41, 9, A, v[3]);
    row.number(51, 9, D, v[4]);
    row.number(63, 11, 1, v[5]);
    row.number(75, 5, 1, v[6]);
}

void _whu132_(std::string& line, std::string_view station, std::string_view target,
              const double (&v)[8], std::string_view remark) {
    Row row(line, 132, Missing::Wide);
    row.text(2, 13, station);
    row.text(14, 23, prefix(target, 10));
    row.number(24, 6, H, v[0]);
    row.number(31, 9, A, v[1]);
    row.number(41, 10, 0, v[2]);
    row.number(52, 5, 1, v[3]);
    row.number(58, 9, D, v[4]);
    row.number(70, 10, 1, v[5]);
    row.number(82, 5, 1, v[6]);
    row.number(90, 11, D, v[7]);
    row.text(104, 114, remark, false);
    row.text(116, 126, prefix(station, 11));
}

void _whu80_(std::string& line, std::string_view station, const double (&v)[7]) {
    Row row(line, 80, Missing::Wide);
    row.text(2, 13, station);
    row.number(14, 6, H, v[0]);
    row.number(20, 9, A, v[1]);
    row.number(30, 10, 0, v[2]);
    row.number(41, 5, 1, v[3]);
    row.number(47, 9, D, v[4]);
    row.number(59, 10, 1, v[5]);
    row.number(71, 5, 1, v[6]);
}

void _wnyhed_(std::string& line) {
    Row row(line, 80, Missing::Narrow);
    const Parameters& p = runState().parameters;
    const auto errorLabel = [](std::string heading) {
        _stgbln_(heading);
        return fixedText(heading, 2);
    };
    row.text(2, 13, p.text(37), false);
    row.text(15, 26, p.text(39), false);
    row.text(29, 40, p.text(40), false);
    row.text(43, 48, "    M-", false);
    row.text(49, 50, errorLabel(p.text(39)), false);
    row.text(53, 58, "    M-", false);
    row.text(59, 60, errorLabel(p.text(40)), false);
    row.text(63, 71, "    M-P  ", false);
}

void _rwpktq_(std::string& line, std::string_view number, std::string_view code, double first,
              double second, double height) {
    std::string work(80, ' ');
    Row row(work, 80, Missing::Narrow);
    row.text(4, 15, number);
    row.text(17, 26, code);
    const auto [c1, c2] = printed(first, second);
    row.number(28, 12, C, c1);
    row.number(42, 12, C, c2);
    row.number(56, 10, Z, height);
    line = fixedText(work, line.empty() ? work.size() : line.size());
}

void _rwobs_(std::string& line, std::string_view number, std::string_view code, double direction,
             double zenith, double distance, double targetHeight, double eccentricity1,
             double eccentricity2, double first, double second, double height) {
    const std::string& variantWord = runState().parameters.text(8);
    const char variant = variantWord.empty() ? '1' : variantWord[0];
    const std::size_t width = variant == '5' ? 90 : variant == '6' ? 102 : 80;
    Row row(line, width, Missing::Wide, true);
    row.text(4, 15, number);
    row.text(17, 26, code);
    row.number(28, 8, A, direction);
    row.number(38, 8, A, zenith);
    row.number(48, 8, D, distance);
    const auto [c1, c2] = printed(first, second);
    switch (variant) {
    case '2':
        row.number(65, 7, D, eccentricity1);
        row.number(74, 7, D, eccentricity2);
        break;
    case '3':
        row.number(58, 5, H, targetHeight);
        break;
    case '4':
        row.number(58, 5, H, targetHeight);
        row.number(65, 7, D, eccentricity1);
        row.number(74, 7, D, eccentricity2);
        break;
    case '5':
        row.number(65, 12, C, c1);
        row.number(79, 12, C, c2);
        break;
    case '6':
        row.number(58, 5, H, targetHeight);
        row.number(65, 12, C, c1);
        row.number(79, 12, C, c2);
        row.number(93, 10, Z, height);
        break;
    default:
        break;
    }
}

void _rwpobs_(std::string& line, std::string_view number, std::string_view code, double direction,
              double zenith, double targetHeight, double distance) {
    Row row(line, 59, Missing::Wide, true);
    row.text(2, 13, number);
    row.text(14, 23, code);
    row.number(25, 8, A, direction);
    row.number(35, 8, A, zenith);
    row.number(45, 5, H, targetHeight);
    row.number(52, 8, D, distance);
}

void _rwken_(std::string& line, std::string_view number, std::string_view code, double direction,
             double zenith, double targetHeight, double distance) {
    Row row(line, 63, Missing::Narrow, true);
    row.text(4, 15, number);
    row.text(17, 26, code);
    row.number(28, 8, A, direction);
    row.number(38, 8, A, zenith);
    row.number(48, 5, H, targetHeight);
    row.number(55, 9, D, distance);
}

void _rwdet_(std::string& line, std::string_view number, std::string_view code, double direction,
             double zenith, double targetHeight, double slopeDistance, double eccentricity1,
             double eccentricity2) {
    Row row(line, 80, Missing::Wide, true);
    row.text(4, 15, number);
    row.text(17, 26, code);
    row.number(28, 8, A, direction);
    row.number(38, 8, A, zenith);
    row.number(48, 5, H, targetHeight);
    row.number(55, 8, D, slopeDistance);
    row.number(65, 7, D, eccentricity1);
    row.number(74, 7, D, eccentricity2);
}

} // namespace zov::complib
