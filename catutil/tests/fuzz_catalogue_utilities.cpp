// Fuzz target of the catalogue readers of the computation side, run whole as the catalogue
// utilities run: the input is a catalogue and, after a line "--FIL--", a second one. The
// first is sorted, listed as points and as observations, turned into a code table and
// extracted from; the two are merged; the first is compared with the second. A run that
// fails says why and leaves no output cut short.
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("a.pkt"), files[0]);
    writeBytes(runFile("b.pkt"), files[1]);
    writeBytes(runFile("styr.txt"), runFile("b.pkt").string() + "\n");
    writeBytes(runFile("navne.txt"), runFile("a.pkt").string() + "\r\n");
    writeBytes(runFile("krit.txt"), std::string(13, '\n'));
    // The point listing's layout: number, code and the three values, nothing else.
    writeBytes(runFile("lay.txt"),
               "1\n2\n14\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    runOverEarlierResult({"SORT", "0", "1", "$", "$/a.pkt", "$/ud.pkt"}, "ud.pkt");
    runOverEarlierResult({"SORT", "0", "2", "$", "$/a.pkt", "$/ud.pkt"}, "ud.pkt");
    runOverEarlierResult({"SAMMENLAEG", "-1", "1", "$", "$/a.pkt", "$/b.pkt", "$/ud.pkt", "-"},
                         "ud.pkt");
    runOverEarlierResult({"PRINTPKT", "0", "1", "$", "$/lay.txt", "$/navne.txt", "$/ud.res", "-"},
                         "ud.res");
    runOverEarlierResult({"PRINTOBS", "0", "$", "$/a.pkt", "$/ud.res"}, "ud.res");
    runOverEarlierResult({"NYKODE", "$", "$/a.pkt", "$/ud.kod", "-", "-"}, "ud.kod");
    runOverEarlierResult({"UDTRAEK", "1", "$", "$/navne.txt", "$/krit.txt", "$/ud.pkt"}, "ud.pkt");
    runOverEarlierResult(
        {"DIFF", "-1", "0", "0", "1", "0.05", "$", "$/a.pkt", "$/styr.txt", "$/ud.res", "-"},
        "ud.res");
    return 0;
}
