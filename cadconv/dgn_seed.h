#pragma once
// Starting a design file from a seed file: every element of the seed that is
// not deleted is copied unchanged, so the units of resolution, the global
// origin and the dimension of the new file are those of the seed.

#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_writer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::cadconv {

enum class SeedStatus {
    Copied,
    NotDesignFile, // the seed's first element is not a type-9 design-file header
    Corrupt,       // an element too long or cut off by the end of the seed
};

// What the design-file header element (type 9) says of the file: its dimension,
// its units of resolution per master unit and its global origin (in UOR).
struct DgnFileHeader {
    bool is3d = false;
    double uorPerMaster = 0;
    double origin[3] = {0, 0, 0};
};
// Empty when the element is no type-9 header or too short to hold these words.
std::optional<DgnFileHeader> readFileHeader(const DgnElement& first);

// A file's coordinates are counted in its own units and dimension: they replace the
// project's (kelu.par entries 91 and 93, given in `is3d` and `uorPerMetre`), and each
// that differs gives a note naming both. `which` names the file: "design-filen" or
// "seed-filen". A header without units keeps the project's. The global origin needs
// no note: the readers take it off and the export adds the seed's.
std::vector<std::string> takeFileUnits(const DgnFileHeader& header, std::string_view which,
                                       bool& is3d, double& uorPerMetre);

// The z value of the global origin (UOR) a 3D file gets from a seed whose origin is
// `seedZ`: the seed's own when heights from -10,000 m to +10,000 m fit in the design
// cube around it, else the cube's middle (0). A 3D file that ogr2ogr writes has its
// origin at the floor of the cube (-2^31 UOR), where no height below 0 m fits.
double heightOrigin(double seedZ, double uorPerMaster);

// Writes `z` as the z value of the global origin into the design-file header that
// starts `copy` (a copied seed). False when the copy does not start with one.
bool setHeightOrigin(DgnWordStream& copy, double z);

// Copies the seed into `out` from its first element to its end of design. The
// reader is rewound before and after. Nothing is appended unless the whole
// seed could be read.
SeedStatus copySeed(DgnReader& seed, DgnWordStream& out);

} // namespace zov::cadconv
