// Fuzz target of the MapInfo import: the input is a MIF file and, after a line "--FIL--",
// its MID file, imported into the model and converted to a catalogue. Whatever the bytes,
// no reader may crash, and the model's point list must stay whole.
#include "fuzz_model_checks.h"
#include "kuz/exchange/mif_files.h"
#include "platform/fake_ui_port.h"

using namespace zov::test_support::fuzz;
namespace kuz = zov::kuz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    const auto files = splitFiles(bytesOf(data, size), 2);
    writeBytes(runFile("ind.mif"), files[0]);
    writeBytes(runFile("ind.mid"), files[1]);
    kuz::Model m;
    kuz::importMifMid(m, runFile("ind.mif").string(), {});
    kuz::fuzz::checkPointList(m, "MIF");
    kuz::readMifMid(runFile("ind.mif").string(), runFile("ud.pkt").string(), {});
    return 0;
}
