// Fuzz target of GEO2ZOV: the input is a Geodimeter file and, after a line "--FIL--", the
// label file it is read with; a run that fails says why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("ind.geo"), files[0]);
    writeBytes(runFile("lab.txt"), files[1]);
    runOverEarlierResult({"GEO2ZOV", "-1", "$/ind.geo", "$/ud.obs", "$/lab.txt", "$"}, "ud.obs");
    return 0;
}
