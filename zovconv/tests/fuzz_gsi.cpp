// Fuzz target of LEICA2ZOV: the input is a GSI file and, after a line "--FIL--", the
// label file it is read with; a run that fails says why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("ind.gsi"), files[0]);
    writeBytes(runFile("gsi.lab"), files[1]);
    runOverEarlierResult({"LEICA2ZOV", "-1", "$/ind.gsi", "$/ud.obs", "$/gsi.lab", "$"}, "ud.obs");
    return 0;
}
