#pragma once
// Line formatters of the result listing: each fills the caller's text with one table
// row, every field at fixed columns, for the program to write with `_wrres_`.
// Numbers are edited Fw.d with the listing decimals (entries 4-7 and 123); a missing
// value leaves its field blank; point numbers and codes are right-justified when
// entry 42 says so; "exchanged" coordinates follow the north-first flag.
//
// The line is made blank over the row's width first; a caller's text shorter than
// the row's last column is lengthened to it, never written past.

#include <string>
#include <string_view>

namespace zov::complib {

// Setting-out rows.
void _wa132_(std::string& line, std::string_view number, std::string_view code, double first,
             double second, double v1, double a1, double v2, double a2, double f1, double f2,
             double perp);
void _wa132z_(std::string& line, std::string_view number, std::string_view code, double first,
              double second, double height, double v1, double z1, double sa1, double v2, double z2,
              double sa2);
void _wa132oz_(std::string& line, std::string_view number, std::string_view code, double first,
               double second, double height, double foot, double perp, double setDown);
void _wa80_(std::string& line, std::string_view number, double v1, double a1, double v2, double a2,
            double f1, double f2, double perp);
void _wa80z_(std::string& line, std::string_view number, std::string_view code, double v1,
             double z1, double sa1, double v2, double z2, double sa2);
void _wa80oz_(std::string& line, std::string_view number, std::string_view code, double foot,
              double perp, double setDown);

// Network adjustment rows: points, observations (values in `netud`'s column order)
// and the heading of the plane point table.
void _wnpkt_(std::string& line, std::string_view number, double first, double second,
             double errorFirst, double errorSecond, double pointError);
void _whpkt_(std::string& line, std::string_view number, double first, double second, double height,
             double heightError);
void _wnu132_(std::string& line, std::string_view station, std::string_view target,
              const double (&values)[8], std::string_view remark);
void _wnu80_(std::string& line, std::string_view station, const double (&values)[7]);
void _whu132_(std::string& line, std::string_view station, std::string_view target,
              const double (&values)[8], std::string_view remark);
void _whu80_(std::string& line, std::string_view station, const double (&values)[7]);
void _wnyhed_(std::string& line);

// Point, polar and traverse rows.
void _rwpktq_(std::string& line, std::string_view number, std::string_view code, double first,
              double second, double height);
void _rwobs_(std::string& line, std::string_view number, std::string_view code, double direction,
             double zenith, double distance, double targetHeight, double eccentricity1,
             double eccentricity2, double first, double second, double height);
void _rwpobs_(std::string& line, std::string_view number, std::string_view code, double direction,
              double zenith, double targetHeight, double distance);

// Observation-record rows.
void _rwken_(std::string& line, std::string_view number, std::string_view code, double direction,
             double zenith, double targetHeight, double distance);
void _rwdet_(std::string& line, std::string_view number, std::string_view code, double direction,
             double zenith, double targetHeight, double slopeDistance, double eccentricity1,
             double eccentricity2);

} // namespace zov::complib
