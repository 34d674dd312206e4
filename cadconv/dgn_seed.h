#pragma once
// Starting a design file from a seed file: every element of the seed that is
// not deleted is copied unchanged, so the units of resolution, the global
// origin and the dimension of the new file are those of the seed.

#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_writer.h"

namespace zov::cadconv {

enum class SeedStatus {
    Copied,
    NotDesignFile, // the seed's first element is not a type-9 design-file header
    Corrupt,       // an element too long or cut off by the end of the seed
};

// Copies the seed into `out` from its first element to its end of design. The
// reader is rewound before and after. Nothing is appended unless the whole
// seed could be read.
SeedStatus copySeed(DgnReader& seed, DgnWordStream& out);

} // namespace zov::cadconv
