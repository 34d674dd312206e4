// Fuzz target of the Leica SKI ASCII imports: any bytes as an SKI file, read for points
// (SUB3SKIA) and for vectors (SUB3SKIB); a run that fails says why and
// leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeBytes(runFile("ind.ski"), bytesOf(data, size));
    runOverEarlierResult({"SUB3SKIA", "$/ind.ski", "$/ud.pkt", "$"}, "ud.pkt");
    runOverEarlierResult({"SUB3SKIB", "$/ind.ski", "$/ud.vek", "$"}, "ud.vek");
    return 0;
}
