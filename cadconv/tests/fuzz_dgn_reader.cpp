// libFuzzer target of the design-file element reader (built with clang only).
// Seed it with GDAL's seed files: fuzz_dgn_reader corpus/ /usr/share/gdal/
#include "cadconv/tests/dgn_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zov::cadconv::fuzzDgnBytes(data, size);
    return 0;
}
