// Fuzz target of the project files every computation run reads first: the input is a
// kelu.par and, after a line "--FIL--", a kelu.adm, with which a catalogue is sorted,
// listed and merged. A run that fails says why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("kelu.par"), files[0]);
    writeBytes(runFile("kelu.adm"), files[1]);
    writeBytes(runFile("ind.pkt"),
               " 8  Punkter\r\n"
               " 6 1002         K2                 6123457.000    589013.000       13.000 GPS\r\n"
               " 6 1001         K1                 6123456.789    589012.345       12.300 GPS\r\n"
               " 4 1003         K1          100.0000  100.0000  1.50   10.000\r\n");
    writeBytes(runFile("navne.txt"), runFile("ind.pkt").string() + "\r\n");
    // The point listing's layout: number, code and the three values, nothing else.
    writeBytes(runFile("lay.txt"),
               "1\n2\n14\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    runOverEarlierResult({"SORT", "0", "1", "$", "$/ind.pkt", "$/ud.pkt"}, "ud.pkt");
    runOverEarlierResult({"PRINTPKT", "0", "1", "$", "$/lay.txt", "$/navne.txt", "$/ud.res", "-"},
                         "ud.res");
    runOverEarlierResult(
        {"SAMMENLAEG", "-1", "1", "$", "$/ind.pkt", "$/ind.pkt", "$/ud.pkt", "$/ud.res"}, "ud.pkt");
    return 0;
}
