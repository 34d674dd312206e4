// Fuzz target of the files ZOV2MST takes from elsewhere: the input is a seed file and,
// after a line "--FIL--", a cell library, and a catalogue of points, lines, an arc and
// texts whose codes name cells is written on them. A run that fails says why
// in an error line.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

namespace {

const char kCatalogue[] =
    " 8  Skel og traeer\r\n"
    " 6 1            TRE0               100.000       100.000        12.300\r\n"
    " 6 2            TRE7               110.000       100.000        12.400\r\n"
    " 6 3            VEJ1               100.000       200.000\r\n"
    " 6 4            VEJ3               150.000       250.000\r\n"
    " 6 5            VEJ3               200.000       200.000\r\n"
    " 6 6            VEJ9               250.000       200.000\r\n"
    "10 TXT              120.000       130.000  -1 ------- -- Vej\r\n";
const char kCodeTable[] =
    "TRE P  -          0  9   4 0  1   0 ABC       1.00    1.00 -                   -\r\n"
    "VEJ P  -          0  3   1 0  0   0 -         1.00    1.00 -                   -\r\n"
    "TXT P  -          0  5   2 0  0   1 -         2.50    2.50 -                   -\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("seed.dgn"), files[0]);
    writeBytes(runFile("celler.cel"), files[1]);
    writeBytes(runFile("ind.pkt"), kCatalogue);
    writeBytes(runFile("ind.kod"), kCodeTable);
    runOverEarlierResult({"ZOV2MST", "0", "0", "$", "$/ind.pkt", "$/ud.dgn", "$/ind.kod",
                          "$/ud.res", "$/celler.cel", "$/seed.dgn", "0", "0", "-"},
                         "ud.dgn", false);
    return 0;
}
