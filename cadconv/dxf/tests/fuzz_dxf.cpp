// Fuzz target of dxf2zov: any bytes as a DXF drawing, read whole with and without a
// divisor and a turn. A run that fails says why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeBytes(runFile("ind.dxf"), bytesOf(data, size));
    runOverEarlierResult({"dxf2zov", "1", "0", "0", "$/ind.dxf", "$/ud.pkt", "$"}, "ud.pkt");
    runOverEarlierResult({"dxf2zov", "1000", "1", "1", "$/ind.dxf", "$/ud.pkt", "$"}, "ud.pkt");
    return 0;
}
