// Mutated copies of GDAL's seed files (and of files our writers make) must
// never make the reader or the element accessors read outside their buffers:
// run under the sanitizer build this is the fuzz test of the element reader.
#include "cadconv/dgn_reader.h"
#include "cadconv/tests/dgn_fuzz_entry.h"
#include "dgn_test_words.h"

#include <gtest/gtest.h>

#include <random>

using namespace zov::cadconv;

TEST(DgnReaderFuzz, MutatedSeedFilesNeverOverrun) {
    if (!test::haveSeeds())
        GTEST_SKIP() << "gdal-data is not installed";
    std::mt19937 rng(20261215);
    for (const char* path : {test::kSeed2d, test::kSeed3d}) {
        const auto original = DgnReader::loadFile(path);
        ASSERT_TRUE(original);
        for (int round = 0; round < 400; ++round) {
            std::vector<std::uint8_t> bytes = *original;
            const int edits = 1 + static_cast<int>(rng() % 16);
            for (int k = 0; k < edits && !bytes.empty(); ++k) {
                const std::size_t at = rng() % bytes.size();
                switch (rng() % 4) {
                case 0: bytes[at] = static_cast<std::uint8_t>(rng()); break;
                case 1: bytes[at] = 0xFF; break;
                case 2: bytes.resize(at); break;
                default: // a wild words-to-follow at an element-like position
                    if (at + 3 < bytes.size()) {
                        bytes[at | 1] = static_cast<std::uint8_t>(rng());
                        bytes[(at | 1) + 1] = static_cast<std::uint8_t>(rng());
                    }
                }
            }
            fuzzDgnBytes(bytes.data(), bytes.size());
        }
    }
}
