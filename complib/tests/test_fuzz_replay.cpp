// Replays the catalogue-line fuzz target on a deterministic corpus: catalogue-like
// lines cut at every length, and random bytes weighted towards separators, signs,
// points, digits and dashes (the characters the readers decide on).

#include "capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::string& s) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

TEST(FuzzReplay, CatalogueLines) {
    zov::complib::testing::freshRunState();
    const std::string seeds[] = {
        " 6 1001         4.2          6123456.789    589012.345        12.300 GPS",
        "10 TXT              10.000       20.000  -1 ------- -- Vej",
        " 4 300          ---------     1.0000    2.0000   3.00     4.000    0.500  -0.250",
        "-- - -. .5 1/2 12,5 +- -+ 1.2.3 ** //",
    };
    for (const std::string& seed : seeds)
        for (std::size_t n = 0; n <= seed.size(); ++n)
            run(seed.substr(0, n));
    std::mt19937 random(20261215);
    const std::string alphabet = " ,\t/-+.*0123456789-- aZ\xe6\xff";
    for (int k = 0; k < 3000; ++k) {
        std::string s(random() % 200, ' ');
        for (char& c : s)
            c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                                  : alphabet[random() % alphabet.size()];
        run(s);
    }
    SUCCEED();
}

} // namespace
