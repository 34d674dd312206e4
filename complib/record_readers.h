#pragma once
// Readers of the catalogue record kinds of the computation side. Each takes the line as
// `_rdrec_` left it and a cursor (normally 1) and reads its fields in order with the
// token readers, whatever their columns. Absent fields come back undefined (−999.999,
// −999, blanks). Point numbers are 12 characters, codes 10, origin texts 12, texts 80,
// whatever the caller's strings held before. `_rpkt_` and `_rdet_` also fill the
// extra values of the run state; `_rpkt_` and `_rtext_` exchange the first two
// coordinates for north-first coordinate systems.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

// Record 1: texts of 10, 10, 8, 8 and 12 characters.
void _radm_(std::string_view line, int& cursor, std::string& jobNumber, std::string& operatorName,
            std::string& date, std::string& time, std::int32_t& temperature, std::int32_t& pressure,
            std::string& instrument);
// Record 2 (80 columns).
void _rsta_(std::string_view line, int& cursor, std::string& number, std::string& code,
            double& instrumentHeight, std::array<std::int32_t, 4>& integers);
// Record 3 (80 columns): direction, zenith angle, target height, distance.
void _rken_(std::string_view line, int& cursor, std::string& number, std::string& code,
            std::array<double, 4>& values);
// Record 4: direction, zenith angle, target height, slope distance, two eccentricities.
void _rdet_(std::string_view line, int& cursor, std::string& number, std::string& code,
            std::array<double, 6>& values);
// Record 5 (80 columns).
void _rort_(std::string_view line, int& cursor, std::string& number, std::string& code,
            std::array<double, 3>& values);
// Record 6.
void _rpkt_(std::string_view line, int& cursor, std::string& number, std::string& code,
            double& first, double& second, double& third, std::string& origin);
// Record 6 as far as its position: the number, code and coordinates exactly as `_rpkt_`
// reads them, for the passes that need nothing more. The origin and the extra values are
// not read (the run state's extra values stay as they were); the cursor ends behind the
// third coordinate.
void readPointPosition(std::string_view line, int& cursor, std::string& number, std::string& code,
                       double& first, double& second, double& third);
// The same fields of a record-6 line as read (neither cut nor padded: a
// `LineBlockReader` view), behind the record code whose cursor `readRecordCode` gave:
// exactly what `_rdrec_` with a line length of 132 and then `readPointPosition` from
// column 1 give, without the line being copied, cut or padded.
void readPointPositionOfLine(std::string_view line, int codeCursor, std::string& number,
                             std::string& code, double& first, double& second, double& third);
// The same and the origin text behind them, as `_rpkt_` reads it.
void readPointOfLine(std::string_view line, int codeCursor, std::string& number, std::string& code,
                     double& first, double& second, double& third, std::string& origin);
// Record 7 (80 columns): height value and distance.
void _rniv_(std::string_view line, int& cursor, std::string& number, std::string& code,
            double& height, double& distance);
// Record 8: columns 1-80 unchanged; the cursor is not used.
void _rkom_(std::string_view line, int& cursor, std::string& text);
// Record 9 (80 columns).
void _rmidf_(std::string_view line, int& cursor, std::array<double, 7>& values);
// Record 10 (132 columns): the text is the rest of the line after the justification.
void _rtext_(std::string_view line, int& cursor, std::string& code, double& first, double& second,
             double& rotation, double& size, std::int32_t& justification, std::string& text);
// Record 11 (80 columns): five values and a text of 10.
void _rna2000_(std::string_view line, int& cursor, std::string& number,
               std::array<double, 5>& values, std::string& text);
// Record 60.
void _rvector_(std::string_view line, int& cursor, std::string& fromNumber, std::string& toNumber,
               std::array<double, 6>& values);

} // namespace zov::complib
