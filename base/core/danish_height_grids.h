#pragma once
// The geoid grids of the Danish height systems, by the file names the transformation library
// looks for and zovkms names to the user when one is missing.

#include <string_view>

namespace zov::base {

inline constexpr std::string_view dvr90Grid = "dvr90.gtx";           // shipped with the definitions
inline constexpr std::string_view dnnGrid = "dnn.gtx";               // the user's geoid folder
inline constexpr std::string_view meanSeaLevelGrid = "egm96_15.gtx"; // PROJ's own data

} // namespace zov::base
