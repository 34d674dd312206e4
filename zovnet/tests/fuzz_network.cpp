// Fuzz target of netud's plane network: the input is an observation catalogue and, after
// a line "--FIL--", the catalogue of fixed points it is adjusted to. A run that fails
// says why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("ind.obs"), files[0]);
    writeBytes(runFile("net.fix"), files[1]);
    writeBytes(runFile("ctl.sty"),
               runFile("net.fix").string() + "\r\n" + runFile("ind.obs").string() + "\r\n");
    runOverEarlierResult({"netud", "0", "1", "0", "1", "-1", "-1", "0", "$", "$/ctl.sty",
                          "$/ud.res", "$/ud.pkt", "", "", ""},
                         "ud.pkt");
    return 0;
}
