// Fuzz target of DSFL2ZOV: the input is a DSFL file and, after a line "--FIL--", the code
// table it is read with; the file is also read into a new code table. A run that fails
// says why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("ind.dsf"), files[0]);
    writeBytes(runFile("tab.kod"), files[1]);
    runOverEarlierResult({"DSFL2ZOV", "0", "1", "1", "0", "0", "0", "0", "1", "500", "$",
                          "$/ind.dsf", "$/tab.kod", "$/ud.pkt", "$/ud.res", "x", "P"},
                         "ud.pkt");
    runOverEarlierResult({"DSFL2ZOV", "-1", "0", "0", "0", "0", "0", "1", "0", "500", "$",
                          "$/ind.dsf", "$/ny.kod", "$/ud.pkt", "-", "x", "-"},
                         "ud.pkt");
    return 0;
}
