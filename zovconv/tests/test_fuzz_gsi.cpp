// Mutations of real GSI lines through the word, block and line readers of the
// import: whatever bytes a line holds, nothing is read past it (the sanitizer build
// checks), nothing throws, and every line is either converted or reported.
#include "complib/files.h"
#include "complib/run_state.h"
#include "host/zovdll.h"
#include "zovconv/gsi_blocks.h"
#include "zovconv/gsi_import.h"
#include "zovconv/gsi_labels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zov::zovconv::gsi {
namespace fuzz_gsi_test {

const std::vector<std::string> kSeeds = {
    "110001+00000100 84..10+00001000 85..10+00002000 86..10+00000010 88..10+00001550 ",
    "110003+00000101 21.324+05000000 22.324+10000000 31..00+00012345 87..10+00001300 "
    "51....+0012+017 ",
    "*110004+0000000000000102 21.324+0000000010000000 22.324+0000000009950000 "
    "31..00+0000000000023456 ",
    "410002+00000005 42....+00000020 43....+00001013 ",
    "410001+?......1 ",
    "110001+00000001 32...8+00150000 333.08+00123450 390..0+00000003 391..0+00000005 ",
    "110001+00000100 34..10+00001000 35..10+00002000 83..10+00000010 ",
};

std::int32_t quiet(const std::int32_t*, void*) {
    return 0;
}

TEST(FuzzGsi, MutatedLinesAreReadSafely) {
    complib::runState().startRun();
    zovdll_set_handlers(&quiet, &quiet, nullptr);
    LabelTable labels;
    const char* labelLines[] = {"2 11 84 85 86 88",
                                "3 11 21 22 31 87 51",
                                "4 11 21 22 31",
                                "10 41 42 43",
                                "10 41",
                                "11 11 32 333 390 391",
                                "13 11 34 35 83",
                                "14 11 44 47",
                                "15 11 34 35 81 82",
                                "16 11 42 43",
                                "17 11 81 82 83 87",
                                "18 11 34 35",
                                "19 11 44",
                                "12 11 25"};
    int n = 0;
    for (const char* line : labelLines)
        labels.readLabelsLine(line, ++n);
    GsiImport import(-1, labels); // no channel open: records go nowhere
    std::mt19937 random(20261215);
    const std::string alphabet = "0123456789+-.* ?!\"\x03\xff";
    int lineNumber = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string line = kSeeds[random() % kSeeds.size()];
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits && !line.empty(); ++e) {
            const std::size_t at = random() % line.size();
            switch (random() % 4) {
            case 0:
                line[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                line.erase(at, 1 + random() % 8);
                break;
            case 2:
                line.insert(at, 1, alphabet[random() % alphabet.size()]);
                break;
            default:
                line.resize(at);
                break;
            }
        }
        // Each line alone, and as the next of a run with its state.
        const Block block(line);
        LineFaults faults;
        DetailBlock d;
        PointBlock p;
        StationBlock s;
        _rddetw_(block, "--------------------", d, faults);
        _rdpktw_(block, "--------------------", p, faults);
        _rdstaw_(block, "--------------------", s, faults);
        for (int k = 1; k <= kBlockWords; ++k) {
            _rdaord_(block.word(k), 12);
            _rdrord_(block.word(k), ReadMode::Unit);
            _rdrord_(block.word(k), ReadMode::Plain);
            _rdiord_(block.word(k));
        }
        EXPECT_NO_THROW(import.convertLine(line, ++lineNumber));
    }
    import.finish();
    zovdll_set_handlers(nullptr, nullptr, nullptr);
}

} // namespace fuzz_gsi_test
} // namespace zov::zovconv::gsi
