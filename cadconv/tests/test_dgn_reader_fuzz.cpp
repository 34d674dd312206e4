// Mutated copies of GDAL's seed files (and of files our writers make) must
// never make the reader or the element accessors read outside their buffers:
// run under the sanitizer build this is the fuzz test of the element reader.
#include "cadconv/dgn_cell_library.h"
#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_writer.h"
#include "cadconv/tests/dgn_fuzz_entry.h"
#include "dgn_test_library.h"
#include "dgn_test_words.h"
#include "tests/support/peers.h"

#include <gtest/gtest.h>

#include <random>

using namespace zov::cadconv;

namespace {

// Every element kind our writers make, and a cell library, as further seeds:
// GDAL's seeds hold no graphic elements.
std::vector<std::vector<std::uint8_t>> writtenSeeds() {
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const bool is3d : {false, true}) {
        DgnWordStream out;
        std::vector<Word> header(40, 0);
        header[0] = 9 * 256 + 8;
        header[1] = 38;
        out.append(header);
        DgnElementCounts counts;
        DgnElementWriter w({is3d, 1000, false}, out, counts);
        const Point3 v[] = {{0, 0, 0}, {1000, 0, 5}, {1000, 1000, 5}, {0, 1000, 0}, {-500, 500, 0}};
        w.line(v[0], v[1]);
        w.lineString(v);
        w.shape(v);
        w.curve(v, 1, 5);
        w.complexHeader(12, 100, 2, v);
        w.complexMember = true;
        w.lineString(std::span(v, 3));
        w.arc({0, 0, 0}, 500, 0, 2);
        w.complexMember = false;
        w.circle({0, 0, 0}, 300);
        DgnTextLabel t;
        t.characters = "Skel";
        t.heightSize = 20;
        t.widthSize = 20;
        t.rotation = 1;
        w.text({5, 5, 5}, t);
        test::LibraryBuilder lib(is3d);
        lib.cell("ABC", 0, 0, 10, 10);
        lib.line(0, 0, 10, 0);
        lib.ellipse(5, 5, 3);
        lib.text('X');
        DgnCellLibrary library(test::toBytes(lib.words()));
        CellPlacement p;
        p.rotation = 0.5;
        std::string problem;
        library.place(0, p, w, problem);
        out.endDesign();
        seeds.push_back(out.bytes());
        seeds.push_back(test::toBytes(lib.words()));
    }
    return seeds;
}

} // namespace

TEST(DgnReaderFuzz, MutatedSeedFilesNeverOverrun) {
    ZOV_REQUIRE_PEER(test::haveSeeds(), "GDAL's seed files (gdal-data)");
    std::mt19937 rng(20261215);
    std::vector<std::vector<std::uint8_t>> seeds = writtenSeeds();
    for (const char* path : {test::kSeed2d, test::kSeed3d}) {
        const auto bytes = DgnReader::loadFile(path);
        ASSERT_TRUE(bytes);
        seeds.push_back(*bytes);
    }
    for (const auto& original : seeds) {
        for (int round = 0; round < 300; ++round) {
            std::vector<std::uint8_t> bytes = original;
            const int edits = 1 + static_cast<int>(rng() % 16);
            for (int k = 0; k < edits && !bytes.empty(); ++k) {
                const std::size_t at = rng() % bytes.size();
                switch (rng() % 4) {
                case 0:
                    bytes[at] = static_cast<std::uint8_t>(rng());
                    break;
                case 1:
                    bytes[at] = 0xFF;
                    break;
                case 2:
                    bytes.resize(at);
                    break;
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
