// Fuzz target of SOKKIA2ZOV: any bytes as the SDR file of a project, converted in both
// comment choices; a run that fails says why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeBytes(runFile("ind.sdr"), bytesOf(data, size));
    for (const char* comments : {"0", "1"})
        runOverEarlierResult({"SOKKIA2ZOV", "-1", "$/ind.sdr", "$/ud.obs", "$", comments},
                             "ud.obs");
    return 0;
}
