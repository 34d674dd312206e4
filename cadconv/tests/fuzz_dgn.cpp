// Fuzz target of MST2ZOV: the input is a design file and, after a line "--FIL--", the
// code table it is read with; read in 2D with that table and cells as origins, and in
// 3D building a new table with cells as their members. A run that fails says
// why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("ind.dgn"), files[0]);
    writeBytes(runFile("ind.kod"), files[1]);
    writeBytes(runFile("kelu.par"), "");
    runOverEarlierResult({"MST2ZOV", "1", "0", "-", "$", "$/ind.dgn", "$/ud.pkt", "$/ind.kod",
                          "$/ud.res", "0", "0", "0"},
                         "ud.pkt");
    writeBytes(runFile("kelu.par"), "91 3D\r\n100 JA\r\n");
    runOverEarlierResult({"MST2ZOV", "1", "1", "P", "$", "$/ind.dgn", "$/ud.pkt", "$/ny.kod",
                          "$/ud.res", "10.5", "-20", "1"},
                         "ud.pkt");
    return 0;
}
