#pragma once
// Writers of the catalogue record kinds: each lays its fields out at fixed columns in a
// blank buffer (record code in columns 1-2, texts left-justified and cut, reals in Fw.d
// with the catalogue decimals of the parameters, missing values as the first w
// characters of the missing-value filler, asterisks on overflow) and writes one line.
//
// At most one width warning per run, on the first field that overflowed. A failed
// write is reported once per run (`_skrerr_`). Records 6 and 10 exchange the first two
// coordinates for north-first coordinate systems (on copies).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

// A coordinate as Fw.d for a catalogue or a listing: with `decimals`, or with as many
// as the field has room for when those would fill it with asterisks (the first such
// value of a run is told in an error line), so no coordinate whose whole part fits its
// field is lost.
std::string formatCoordinate(double value, int width, int decimals);

// Record 6. A blank number or code is replaced by the filler in the caller's variable.
void _wpkt_(int channel, std::string& number, std::string& code, double first, double second,
            double third, std::string_view origin);
// Record 10. A blank code is replaced by the filler in the caller's variable.
void _wtext_(int channel, std::string& code, double first, double second, double rotation,
             double size, std::int32_t justification, std::string_view text);
// Records 8, 90 and 91: code, two blanks and the text's first 76 characters.
void _wkom_(int channel, std::string_view text);
void _wdfelt_(int channel, std::string_view text);
void _wnfelt_(int channel, std::string_view text);
// Record 1 and its heading comment.
void _wadm_(int channel, std::string_view jobNumber, std::string_view operatorName,
            std::string_view date, std::string_view time, std::int32_t temperature,
            std::int32_t pressure, std::string_view instrument);
void _wakom_(int channel);
// The two header comments of a new catalogue; clears the width warning.
void _wfilhead_(int channel);

// Record 2.
void _wsta_(int channel, std::string_view number, std::string_view code, double instrumentHeight,
            const std::array<std::int32_t, 4>& integers);
// Record 3: direction, zenith angle, target height, distance.
void _wken_(int channel, std::string_view number, std::string_view code,
            const std::array<double, 4>& values);
// Record 4: direction, zenith angle, target height, slope distance, two eccentricities.
void _wdet_(int channel, std::string_view number, std::string_view code,
            const std::array<double, 6>& values);
// Record 5.
void _wort_(int channel, std::string_view number, std::string_view code,
            const std::array<double, 3>& values);
// Record 7: height value and distance.
void _wniv_(int channel, std::string_view number, std::string_view code, double height,
            double distance);
// Record 9.
void _wmidf_(int channel, const std::array<double, 7>& values);
// Record 11: five values, a text, two further values (left blank when missing).
void _wna2000_(int channel, std::string_view number, const std::array<double, 5>& values,
               std::string_view text, double sixth, double seventh);
// Record 60.
void _wvector_(int channel, std::string_view fromNumber, std::string_view toNumber,
               const std::array<double, 6>& values);

} // namespace zov::complib
