#pragma once
// Plot codes of the plot programs: the catalogue code that the code system of the
// project forms from a code name and a geometry digit.

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::catutil {

// Under a code system that forms no code from a name (type 2) the code name itself,
// so a plot record never carries an empty code.
std::string plotCode(std::string_view name, std::int32_t digit);

} // namespace zov::catutil
