// Mutated catalogue lines (flipped, cut, doubled and foreign bytes) must never crash a
// parser or send it past the line, and whatever parses ok must survive a re-format.
// The sanitizer build runs this with address and undefined-behaviour checks.
#include "record_line_checks.h"

#include "base/core/record_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kSeeds = {
    " 6 1001         SKEL         575123.456   6224012.789        34.210 GPS           0          "
    "1",
    " 6 K17A         FIKS          -1234.500         0.000  ------------ ---------- ---- "
    "----------",
    " 4 2001         BYG        123.4567   99.8765   1.60    45.678  0.000 -0.125",
    " 3 2002         VEJ          0.0000  100.0000   0.00   102.005  0.000  0.000",
    " 2 ST1          STAT         1.55  2 1 2 0",
    " 8 1==> Demo",
    "10 TXT          575100.000  6224000.000  50   250  3 Skelsten  ved  hegn ",
    "12 TXT          575100.000  6224000.000       41.250   0   100  1 Kote",
    "    MESH     HUS1 $000000FF tag.bmp 1.50 0.25 0.00 1.00 0.00 0.00 1.00 0.00 1.00 1.00 0.00 "
    "1.00 0",
    "A;;B;\"c d\"",
};

// Bytes that matter to the readers, and some that do not.
const std::string kAlphabet = " \t,;\".-+0123456789$#eE\\/abcXYZ\xe6\xf8\xe5\xc3\xa6\x80\xff";

std::string mutate(std::string line, std::mt19937& random) {
    auto pick = [&](std::size_t n) {
        return n == 0 ? std::size_t{0} : static_cast<std::size_t>(random() % n);
    };
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
        switch (random() % 7) {
        case 0: // replace a byte
            if (!line.empty())
                line[pick(line.size())] = kAlphabet[pick(kAlphabet.size())];
            break;
        case 1: // insert a byte
            line.insert(line.begin() + static_cast<std::ptrdiff_t>(pick(line.size() + 1)),
                        kAlphabet[pick(kAlphabet.size())]);
            break;
        case 2: // delete a run
            if (!line.empty()) {
                const auto at = pick(line.size());
                line.erase(at, 1 + pick(8));
            }
            break;
        case 3: // cut the line
            line.resize(pick(line.size() + 1));
            break;
        case 4: // any byte, the zero byte too
            if (!line.empty())
                line[pick(line.size())] = static_cast<char>(random() & 0xFF);
            break;
        case 5: // a long run of digits or dashes
            line.insert(pick(line.size() + 1),
                        std::string(1 + pick(40), (random() & 1) ? '9' : '-'));
            break;
        default: // splice in part of another seed
        {
            const std::string& other = kSeeds[pick(kSeeds.size())];
            const auto from = pick(other.size());
            line.insert(pick(line.size() + 1), other.substr(from, pick(30)));
        }
        }
    }
    return line;
}

} // namespace

TEST(RecordLineMutations, NoCrashAndStableRoundTrips) {
    for (const auto& seed : kSeeds)
        ASSERT_EQ(zov::base::testing::checkRecordLine(seed), "") << seed;
    std::mt19937 random(4711);
    int pointsOk = 0; // so that the round trips are really exercised
    int textsOk = 0;
    for (int i = 0; i < 60000; ++i) {
        const std::string line = mutate(kSeeds[random() % kSeeds.size()], random);
        const std::string problem = zov::base::testing::checkRecordLine(line);
        ASSERT_EQ(problem, "") << "line: \"" << line << '"';
        zov::base::PointRecord p;
        zov::base::TextRecord t;
        const int kind = zov::base::catalogueRecordType(line);
        pointsOk += kind == 6 && zov::base::parsePointRecord(line, p);
        textsOk += (kind == 10 || kind == 12) && zov::base::parseTextRecord(line, t);
    }
    EXPECT_GT(pointsOk, 1000);
    EXPECT_GT(textsOk, 1000);
    std::printf("mutated lines read ok: %d points, %d texts\n", pointsOk, textsOk);
}
