#pragma once
// The choices of zovkms's "Definition af systemer": the systems, datums and height items of
// the lists, the rules that fix datum and height for some systems, and the label the
// transformation library is given for a side.

#include "base/core/number_format.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zov::transform {

inline constexpr std::array<std::string_view, 18> kmsSystems{
    "s34j",    "s34s", "s45b", "dktm1", "dktm2", "dktm3", "dktm4", "kp2000j", "kp2000s",
    "kp2000b", "crt",  "geo",  "utm31", "utm32", "utm33", "sb",    "dks",     "ssbkp"};
inline constexpr std::array<std::string_view, 3> kmsDatums{"euref89", "ed50", " "};
inline constexpr std::array<std::string_view, 5> kmsHeights{"H_dvr90", "H_dnn", "H_msl",
                                                            "Ellipsoide", "_"};
inline constexpr std::array<std::string_view, 3> kmsAngleFormats{"GMS", "GM", "G"};

// The index of the item in its list, or -1.
template <std::size_t N>
int kmsItemIndex(const std::array<std::string_view, N>& items, std::string_view item) {
    for (std::size_t i = 0; i < N; ++i)
        if (items[i] == item)
            return static_cast<int>(i);
    return -1;
}

// Which single-point group a side shows.
enum class KmsFieldGroup { Plain, DegreesMinutes, DegreesMinutesSeconds };

struct KmsSystemRules {
    KmsFieldGroup group = KmsFieldGroup::Plain;
    bool datumFixed = false;  // s34*, s45*, dktm*, kp*: datum " " and the box disabled
    bool heightFixed = false; // crt*: height "H_msl" and the box disabled
};

KmsSystemRules kmsSystemRules(std::string_view system, std::string_view angleFormat);

// system + height letter + datum without blanks + height suffix: utm32 with Ellipsoide and
// euref89 gives utm32Eeuref89, s34j with H_dvr90 and " " gives s34jH_h_dvr90.
std::string kmsSystemLabel(std::string_view system, std::string_view datum,
                           std::string_view height);

bool isGeographicSystem(std::string_view system);

// The geoid grid a height item needs ("dnn.gtx" for "H_dnn"), empty for none.
std::string_view kmsHeightGrid(std::string_view heightItem);

// What the output of a run rounds away: one Danish line for each unit of the to-side whose
// decimals can move a point by more than 1 mm (degrees in "G" with kelu.par 169's 5 decimals
// move it up to 0.56 m), with the decimals that keep 1 mm and the kelu.par entry that sets
// them; none when every unit keeps 1 mm. Shown once per run.
std::vector<std::string> kmsPrecisionNotes(std::string_view toSystem, std::string_view angleFormat,
                                           const base::FormatDecimals& decimals);
bool isDktmSystem(std::string_view system);

} // namespace zov::transform
