// Fuzz target of the colour and font tables of a project: the input holds the colour
// conversion table, the font table, the connection codes and the code information table,
// parted by lines "--FIL--". Every index must give a colour, and a colour table that
// loads must save and load back to the same colours.
#include "base/core/colour_tables.h"
#include "platform/fake_ui_port.h"
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;
namespace base = zov::base;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(bytesOf(data, size), 4);
    writeBytes(runFile("colmap2.tab"), files[0]);
    writeBytes(runFile("fonte.tab"), files[1]);
    writeBytes(runFile("forbind.tab"), files[2]);
    writeBytes(runFile("kodeinfo.tab"), files[3]);
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    base::colourTables() = base::ColourTables{};
    base::readColorTable(runFile("colmap2.tab").string());
    base::readFontTable(runFile("fonte.tab").string());
    base::readConnectionCodes(runFile("forbind.tab").string());
    base::readCodeInfoTable(runFile("kodeinfo.tab").string());
    // Every index, in the range a drawing's codes give and beyond, maps to some colour
    // (summed without sign, so that the sum may wrap: colours are any 32-bit values).
    volatile unsigned mapped = 0;
    for (int i = -300; i <= 300; ++i)
        mapped = mapped + static_cast<unsigned>(base::indexToDrawColor(i)) +
                 static_cast<unsigned>(base::mapColorIndex(i));
    if (!base::colourTables().colorTableLoaded)
        return 0;
    // A saved table (all 256 entries, as the colour editor saves it) loads back to the
    // colours the program shows after saving.
    if (!base::writeColorTable(runFile("skrevet.tab").string()))
        fail("colour table", "a loaded table could not be written");
    std::vector<int> colours;
    for (int i = -300; i <= 300; ++i)
        colours.push_back(base::indexToDrawColor(i) ^ (base::mapColorIndex(i) << 1));
    base::colourTables() = base::ColourTables{};
    base::readColorTable(runFile("skrevet.tab").string());
    for (int i = -300; i <= 300; ++i)
        if ((base::indexToDrawColor(i) ^ (base::mapColorIndex(i) << 1)) != colours[i + 300])
            fail("colour table",
                 "a saved table does not load back to the colours it was saved with");
    return 0;
}
