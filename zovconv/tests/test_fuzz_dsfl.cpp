// Mutated DSFL files through the import: whatever bytes the file holds, nothing is
// read past a line (the sanitizer build checks), nothing escapes the run, every run
// ends, and no catalogue value is NaN.
#include "complib/export_frame.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "host/zovdll.h"
#include "zovconv/dsfl_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zov::zovconv::dsfl {
namespace fuzz_dsfl_test {

namespace fs = std::filesystem;

std::int32_t quiet(const std::int32_t*, void*) {
    return 0;
}

const std::string kSeed =
    "%H1 Test\r\n%H3 YXZ\r\n%H6 500000 6000000 0\r\n%H7 -999.999\r\n%N 2\r\n"
    "%KVE%U12 %B Vejkant\r\n%P1K 1.0 2.0 3.0 4.0 5.0 6.0\r\n  7 8 9\r\n"
    "%L1KR 0 0 0 R 10 0 10 0 %L3KS 5 5 5\r\n 6 6 6 %F1KC 1 1 1 2 2 2 H1 4 3 3 3\r\n"
    "%VV 150\r\n%DNAVN \"Gade\" %B navn\r\n%TT5 3.0\r\n%T5 1 2 -999.999\r\n%D\r\n"
    "%RFELT tekst %NFELT 12\r\n%KG\r\n%P1K 1 1 1\r\n%S\r\n";

TEST(FuzzDsfl, MutatedFilesAreReadSafely) {
    const fs::path dir = fs::temp_directory_path() / ("zovdsflfuzz" + std::to_string(getpid()));
    fs::create_directories(dir);
    { std::ofstream(dir / "kelu.par") << ""; }
    {
        std::ofstream(dir / "tab.kod", std::ios::binary)
            << "VEJ VE 12         0  1   0 0  0   0 -         1.00    1.00 -\r\n";
    }
    zovdll_set_handlers(&quiet, &quiet, nullptr);
    std::mt19937 random(20261216);
    const std::string alphabet = "0123456789+-.%KULFPTDRNVBHS \",\t\r\n\xff";
    char name[61];
    for (int round = 0; round < 1500; ++round) {
        std::string file = kSeed;
        const int edits = 1 + static_cast<int>(random() % 12);
        for (int e = 0; e < edits && !file.empty(); ++e) {
            const std::size_t at = random() % file.size();
            switch (random() % 5) {
            case 0:
                file[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                file.erase(at, 1 + random() % 8);
                break;
            case 2:
                file.insert(at, 1, alphabet[random() % alphabet.size()]);
                break;
            case 3:
                file.insert(at,
                            std::string(1 + random() % 120, alphabet[random() % alphabet.size()]));
                break;
            default:
                file.resize(at);
                break;
            }
        }
        { std::ofstream(dir / "in.dsf", std::ios::binary) << file; }
        ImportOptions options;
        options.directionPoints = round % 2 == 0;
        options.carryFields = round % 3 == 0;
        options.newTable = round % 5 == 0;
        options.textSizeFromFile = true;
        options.scale = round % 7 == 0 ? 0 : 1000;
        options.dsflFile = "in.dsf";
        options.codeTable = options.newTable ? "new.kod" : "tab.kod";
        options.catalogue = "out.pkt";
        options.listing = "out.res";
        std::fill(std::begin(name), std::end(name), ' ');
        options.databaseName = name;
        options.databaseNameLength = 60;
        options.prefix = "P";
        complib::runExport([&] {
            complib::_getpar_(dir.string());
            importDsfl(options);
        });
        std::ifstream in(dir / "out.pkt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        ASSERT_EQ(s.str().find("nan"), std::string::npos) << file;
    }
    zovdll_set_handlers(nullptr, nullptr, nullptr);
    fs::remove_all(dir);
}

} // namespace fuzz_dsfl_test
} // namespace zov::zovconv::dsfl
