#pragma once
// Angle units, bearings and distances shared by every computation program.
// Angles are radians inside a computation and in the project's angle unit at
// catalogues, parameters and listings; every program converts at its edges.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "complib/missing_values.h"
#include "complib/run_state.h"

namespace zov::complib {

// 1/π to the same 15 digits as the library's π (run_state.h).
inline constexpr double kInversePi = 0.318309886183791;

enum class AngleUnit {
    Gon,                   // "400 GON"
    Degrees,               // "360 GRAD"
    DegreesMinutesSeconds, // "360 GMS": D.MMSSsss packed in one number
    Radians,               // "RAD"
};

// The unit of a unit text compared over 10 characters, blank-padded; nothing for
// any other text.
std::optional<AngleUnit> angleUnitFromText(std::string_view text);

// An angle in `unit` to radians. A negative result is raised by 2π once; nothing
// else is reduced (a full circle or more stays as it is).
double _torad_(double angle, AngleUnit unit);
// Radians to an angle in `unit`; "360 GMS" packs degrees, minutes and seconds
// without rounding (3599.99999 seconds stay 59 minutes 59.99999 seconds).
double _frrad_(double radians, AngleUnit unit);

// The same with the unit given as its text (the run's current unit). A text that
// names no unit keeps the unit of the previous call, gon before the first one.
double _torad_(double angle, std::string_view unitText);
double _frrad_(double radians, std::string_view unitText);

// The same in the run's angle unit (parameter entry 1).
double _torad_(double angle);
double _frrad_(double radians);

// Bearing from A to B in radians in [0, 2π), measured from the first-coordinate
// axis toward the second. Points closer than 0.00001 on both axes: bearing 0 and
// status 1; otherwise status 0.
double _alfa_(double a1, double a2, double b1, double b2, std::int32_t& status);

// Plane distance from A to B.
double _afstan_(double a1, double a2, double b1, double b2);

// Point from orthogonal measures on the base line A→B: `station` along the line,
// `offset` across it, positive on the side a quarter turn from the line's
// direction toward the second axis. An undefined offset counts as 0 and is set to 0.
void _ortogo_(double a1, double a2, double b1, double b2, double station, double& offset,
              double& p1, double& p2);

void _ombyti_(std::int32_t& first, std::int32_t& second);
// Exchanges two fixed-width texts through a work text; each assignment cuts or
// blank-pads to the receiving width, so unequal widths are cut or padded on the way.
void _ombytc_(std::string& first, std::string& second, std::string& work);

} // namespace zov::complib
