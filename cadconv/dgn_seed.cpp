// Seed-file copy (see dgn_seed.h).
#include "cadconv/dgn_seed.h"

#include "cadconv/dgn_codec.h"
#include "platform/cp1252.h"

#include <charconv>
#include <cmath>

namespace zov::cadconv {

SeedStatus copySeed(DgnReader& seed, DgnWordStream& out) {
    seed.seek(1);
    DgnWordStream copy;
    DgnElement e;
    SeedStatus status = SeedStatus::Copied;
    for (;;) {
        const ReadStatus s = seed.next(e);
        if (s == ReadStatus::Element) {
            copy.append(e.words);
            continue;
        }
        if (s == ReadStatus::NotDesignFile)
            status = SeedStatus::NotDesignFile;
        else if (s != ReadStatus::End)
            status = SeedStatus::Corrupt;
        else if (copy.words().empty())
            status = SeedStatus::NotDesignFile; // an empty seed has no header either
        break;
    }
    seed.seek(1);
    if (status == SeedStatus::Copied)
        out.append(copy.words());
    return status;
}

} // namespace zov::cadconv

namespace zov::cadconv {

namespace {

std::string fixed(double v, int decimals) {
    char buffer[64];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

// A count of units as kelu.par gives it: whole when it is whole to the third decimal.
std::string units(double v) {
    const std::string three = fixed(v, 3);
    return three.ends_with(".000") ? three.substr(0, three.size() - 4) : three;
}

} // namespace

std::optional<DgnFileHeader> readFileHeader(const DgnElement& first) {
    // Words of the type-9 element (from 1): sub-units per master unit 557, UOR per
    // sub-unit 559 (32-bit values), the dimension flag in the low byte of 608 and
    // the global origin as three VAX D values from word 621.
    if (first.type != 9 || !first.has(621, 12))
        return std::nullopt;
    DgnFileHeader h;
    const auto subPerMaster = static_cast<double>(static_cast<std::uint32_t>(first.longAt(557)));
    const auto uorPerSub = static_cast<double>(static_cast<std::uint32_t>(first.longAt(559)));
    h.uorPerMaster = subPerMaster * uorPerSub;
    h.is3d = (first.word(608) & 0x40) != 0;
    for (int i = 0; i < 3; ++i)
        h.origin[i] = first.realAt(621 + 4 * static_cast<std::size_t>(i));
    return h;
}

double heightOrigin(double seedZ, double uorPerMaster) {
    constexpr double kHeightRoom = 10000; // metres on either side of 0 m
    const double room = kHeightRoom * uorPerMaster;
    const bool fits =
        std::isfinite(seedZ) && seedZ - room >= -2147483648.0 && seedZ + room < kNoHeightUnits;
    return fits ? seedZ : 0.0;
}

bool setHeightOrigin(DgnWordStream& copy, double z) {
    const std::vector<Word>& words = copy.words();
    // The header's type in the high byte of its first word; the origin's z value in
    // words 629-632 (from 1).
    constexpr std::size_t kOriginZ = 628;
    if (words.size() < kOriginZ + 4 || ((words[0] >> 8) & 0x7F) != 9)
        return false;
    const auto value = toVaxDExact(z);
    return value && copy.overwrite(kOriginZ, *value);
}

std::vector<std::string> takeFileUnits(const DgnFileHeader& header, std::string_view which,
                                       bool& is3d, double& uorPerMetre) {
    using namespace zov::platform::literals;
    std::vector<std::string> out;
    const std::string owner = " NB: " + std::string(which) + "s ";
    if (header.is3d != is3d)
        out.push_back(owner + "dimension (" + (header.is3d ? "3D" : "2D") +
                      ") bruges, ikke kelu.par (91) " + (is3d ? "3D" : "2D"));
    is3d = header.is3d;
    if (header.uorPerMaster > 0 && std::isfinite(header.uorPerMaster)) {
        if (std::fabs(header.uorPerMaster - uorPerMetre) > 1e-6 * header.uorPerMaster)
            out.push_back(owner + units(header.uorPerMaster) +
                          std::string(" UOR pr. hovedenhed bruges, ikke kelu.par (93) "_cp) +
                          units(uorPerMetre));
        uorPerMetre = header.uorPerMaster;
    }
    return out;
}

} // namespace zov::cadconv
