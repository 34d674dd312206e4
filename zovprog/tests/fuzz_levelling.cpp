// Fuzz target of the levelling readers: any bytes as the raw levelling file NIVRED
// reduces, and as the levelling observations netud adjusts in its height mode between
// two fixed points and a provisional one. A run that fails says why and
// leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = bytesOf(data, size);
    writeBytes(runFile("kelu.par"), " 2 LOK\r\n168 JA\r\n");
    writeBytes(runFile("ind.niv"), input);
    runOverEarlierResult({"NIVRED", "0", "4", "DVR90", "$", "$/ind.niv", "$/ud.obs", "$/ud.res"},
                         "ud.obs");
    writeBytes(runFile("fix.pkt"), "6 A FIKS 6123000.000 575000.000 10.000\r\n"
                                   "6 B FIKS 6123200.000 575000.000 12.000\r\n");
    writeBytes(runFile("forel.pkt"), "6 N NY 6123100.000 575000.000\r\n");
    writeBytes(runFile("net.sty"), runFile("fix.pkt").string() + "\r\n" +
                                       runFile("forel.pkt").string() + "\r\n" +
                                       runFile("ind.niv").string() + "\r\n");
    runOverEarlierResult({"netud", "1", "1", "1", "1", "-1", "-1", "0", "$", "$/net.sty",
                          "$/ud.res", "$/ny.pkt", "", "", ""},
                         "ny.pkt");
    return 0;
}
