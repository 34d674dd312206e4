// Fuzz target of FRI2ZOV: the input is a data file in free format and, after a line
// "--FIL--", the layout the user typed (none when empty); a run that fails says
// why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("ind.txt"), files[0]);
    // The run removes its control file, the caller's temporary file.
    writeBytes(runFile("run.sty"), runFile("ind.txt").string() + "\r\n");
    const std::string layout(files[1]);
    runOverEarlierResult(
        {"FRI2ZOV", "1", layout.empty() ? "0" : "1", "$", layout, "$/run.sty", "$/ud.pkt"},
        "ud.pkt");
    return 0;
}
