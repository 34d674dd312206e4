// Fuzz target of ZEISS2ZOV: any bytes as a Zeiss recording file (REC 500, R4, R5, M5),
// read for observations after its administration lines and for points without them; a run that
// fails says why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeBytes(runFile("ind.rec"), bytesOf(data, size));
    runOverEarlierResult({"ZEISS2ZOV", "-1", "1", "0", "$/ind.rec", "$/ud.obs", "$"}, "ud.obs");
    runOverEarlierResult({"ZEISS2ZOV", "-1", "0", "1", "$/ind.rec", "$/ud.pkt", "$"}, "ud.pkt");
    return 0;
}
