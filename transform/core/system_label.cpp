#include "transform/core/system_label.h"

#include <array>
#include <cctype>
#include <utility>

namespace zov::transform {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// Longer names before the names they begin with (kp2000j before nothing shorter, gsb before
// gs, ssbkp before sb is not needed, since they differ in the first letters).
constexpr std::array<std::pair<std::string_view, CoordinateSystem>, 24> kSystems{{
    {"geo", CoordinateSystem::Geographic},    {"crt", CoordinateSystem::Cartesian},
    {"utm31n", CoordinateSystem::Utm31},      {"utm32n", CoordinateSystem::Utm32},
    {"utm33n", CoordinateSystem::Utm33},      {"utm31", CoordinateSystem::Utm31},
    {"utm32", CoordinateSystem::Utm32},       {"utm33", CoordinateSystem::Utm33},
    {"dktm1", CoordinateSystem::Dktm1},       {"dktm2", CoordinateSystem::Dktm2},
    {"dktm3", CoordinateSystem::Dktm3},       {"dktm4", CoordinateSystem::Dktm4},
    {"kp2000j", CoordinateSystem::Kp2000J},   {"kp2000s", CoordinateSystem::Kp2000S},
    {"kp2000b", CoordinateSystem::Kp2000B},   {"ssbkp", CoordinateSystem::StorstromBridge},
    {"s34j", CoordinateSystem::S34J},         {"s34s", CoordinateSystem::S34S},
    {"s45b", CoordinateSystem::S45B},         {"sb", CoordinateSystem::StoreBaelt},
    {"dks", CoordinateSystem::OresundBridge}, {"gsb", CoordinateSystem::GeneralStaffBornholm},
    {"gs", CoordinateSystem::GeneralStaff},   {"kk", CoordinateSystem::CopenhagenMunicipality},
}};

constexpr std::array<std::pair<std::string_view, Datum>, 4> kDatums{{
    {"euref89", Datum::Etrs89},
    {"etrs89", Datum::Etrs89},
    {"wgs84", Datum::Etrs89},
    {"ed50", Datum::Ed50},
}};

constexpr std::array<std::pair<std::string_view, HeightSystem>, 3> kSuffixes{{
    {"_h_dvr90", HeightSystem::Dvr90},
    {"_h_dnn", HeightSystem::Dnn},
    {"_h_msl", HeightSystem::MeanSeaLevel},
}};

template <typename Table, typename Value>
bool takePrefix(std::string_view& rest, const Table& table, Value& value) {
    for (const auto& [name, v] : table) {
        if (startsWithNoCase(rest, name)) {
            rest.remove_prefix(name.size());
            value = v;
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<SystemLabel> parseSystemLabel(std::string_view label) {
    SystemLabel result;
    std::string_view rest = label;
    // A system name that another one begins with must not swallow its height letter:
    // "gs" followed by "b..." is gsb; the table lists the longer name first.
    if (!takePrefix(rest, kSystems, result.system))
        return std::nullopt;
    if (rest.empty())
        return result; // a bare system name: no height, the system's own datum
    const char letter = rest.front();
    rest.remove_prefix(1);
    if (letter == 'E' || letter == 'e')
        result.heightKind = HeightKind::Ellipsoidal;
    else if (letter == 'H' || letter == 'h')
        result.heightKind = HeightKind::Orthometric;
    else if (letter != '_')
        return std::nullopt;
    takePrefix(rest, kDatums, result.datum);
    if (!rest.empty() && !takePrefix(rest, kSuffixes, result.heightSystem))
        return std::nullopt;
    if (!rest.empty())
        return std::nullopt;
    // A height system belongs to H, and H needs one.
    if ((result.heightKind == HeightKind::Orthometric) !=
        (result.heightSystem != HeightSystem::None))
        return std::nullopt;
    return result;
}

} // namespace zov::transform
