#pragma once
// The system labels of the transformation library: `<system><height letter><datum><suffix>`,
// for example utm32Eeuref89, s34jH_h_dvr90, utm32_ed50, geoEwgs84 or kp2000s_. The system is
// one of the names below (a UTM zone may carry its hemisphere letter, utm32n); the height
// letter is E (ellipsoidal), H (heights of the suffix's height system) or _ (no height); the
// datum is euref89, etrs89, wgs84, ed50 or nothing; the suffix _h_dvr90, _h_dnn, _h_msl or
// nothing. Letters are matched without regard to case.

#include <optional>
#include <string>
#include <string_view>

namespace zov::transform {

enum class CoordinateSystem {
    Geographic, // geo: longitude and latitude in radians
    Cartesian,  // crt: geocentric X, Y, Z in metres
    Utm31,
    Utm32,
    Utm33,
    Dktm1,
    Dktm2,
    Dktm3,
    Dktm4,
    Kp2000J,
    Kp2000S,
    Kp2000B,
    StorstromBridge, // ssbkp
    S34J,
    S34S,
    S45B,
    StoreBaelt,             // sb
    OresundBridge,          // dks
    GeneralStaff,           // gs
    GeneralStaffBornholm,   // gsb
    CopenhagenMunicipality, // kk
};

enum class Datum {
    Unnamed, // nothing given: the system's own datum (ETRS89 for geo, crt and utm)
    Etrs89,  // euref89, etrs89 and wgs84 (the two agree within the accuracy of WGS84 itself)
    Ed50,
};

enum class HeightKind {
    None,        // _: heights are not transformed
    Ellipsoidal, // E
    Orthometric, // H with a height-system suffix
};

enum class HeightSystem { None, Dvr90, Dnn, MeanSeaLevel };

struct SystemLabel {
    CoordinateSystem system = CoordinateSystem::Geographic;
    Datum datum = Datum::Unnamed;
    HeightKind heightKind = HeightKind::None;
    HeightSystem heightSystem = HeightSystem::None;
};

// The label read, or nothing when it does not follow the syntax above (an H without a
// height system, a suffix without H, an unknown system or datum, trailing characters).
std::optional<SystemLabel> parseSystemLabel(std::string_view label);

} // namespace zov::transform
