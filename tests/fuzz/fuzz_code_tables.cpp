// Fuzz target of the code-table readers: any bytes as a project's code table, read by the
// desktop programs, by the MapInfo export, by the 3D viewer (its "#3D" table) and, through
// NYKODE and zov2dxf, by the computation side. A table the desktop or the 3D viewer reads
// whole must write and read back to the same lines; a run that fails says why and
// leaves no output cut short.
#include "base/core/code_table.h"
#include "kuz/exchange/mif_files.h"
#include "platform/fake_ui_port.h"
#include "tests/support/fuzz_run.h"
#include "viewer3d/core/code_table_3d.h"

using namespace zov::test_support::fuzz;
namespace base = zov::base;

namespace {

void checkDesktopTable(const std::string& file) {
    base::codeTable() = base::CodeTable{};
    base::readCodeTable(file);
    if (!base::codeTable().completeRead)
        return;
    const auto written = base::formatCodeTableLines(base::codeTable(), true, "2026.01.01");
    base::CodeTable back;
    base::readCodeTableLines(written, back);
    const auto again = base::formatCodeTableLines(back, true, "2026.01.01");
    if (again != written) {
        if (std::getenv("ZOV_FUZZ_VERBOSE"))
            for (const auto* lines : {&written, &again})
                for (const std::string& line : *lines)
                    std::fprintf(stderr, "%s|%s\n", lines == &written ? "written" : "again",
                                 line.c_str());
        fail("code table", "a table read whole does not write and read back to the same lines");
    }
}

void checkViewerTable(std::string_view bytes) {
    zov::viewer3d::CodeTable3D table;
    if (!table.readLines(textLines(bytes)).complete)
        return;
    const auto written = table.formatLines("2026.01.01");
    zov::viewer3d::CodeTable3D back;
    back.readLines(written);
    if (back.formatLines("2026.01.01") != written)
        fail("3D code table", "a table read whole does not write and read back to the same lines");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = bytesOf(data, size);
    const std::string file = runFile("ind.kod").string();
    writeBytes(file, bytes);
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    checkDesktopTable(file);
    zov::kuz::readMifCodeTable(file);
    checkViewerTable(bytes);
    writeBytes(runFile("ind.pkt"),
               " 6 1001         K1                 6123456.789    589012.345       12.300\r\n"
               " 6 1002         VEJ1               6123457.000    589013.000       13.000\r\n"
               " 6 1003         VEJ9               6123458.120    589014.250       12.800\r\n"
               "10 TXT              6123459.000    589015.000  -1 ------- -- Vej\r\n");
    runOverEarlierResult({"NYKODE", "$", "$/ind.pkt", "$/ud.kod", "$/ind.kod", "-"}, "ud.kod");
    runOverEarlierResult(
        {"zov2dxf", "1", "0", "0", "0", "$/ind.pkt", "$/ud.dxf", "$/ind.kod", "$", "-", "-", "-"},
        "ud.dxf");
    return 0;
}
