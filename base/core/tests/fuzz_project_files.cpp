// Fuzz target of the project's parameter files as the desktop programs read them at
// start: the input holds kelu.par, kelu.adm, kuz.par, kelu2.par, kelu3.par, kuzwms.par,
// kuzwfs.par and kuzwcs.par, parted by lines "--FIL--", each read from the project folder.
// What a reader keeps must write and read back to the same lines, so a project saved
// unchanged loses nothing.
#include "base/core/admin_lines.h"
#include "base/core/editor_parameters.h"
#include "base/core/instrument_table.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/tool_menu.h"
#include "base/core/web_service_lists.h"
#include "platform/fake_ui_port.h"
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;
namespace base = zov::base;

namespace {

// format(parse(lines)) must be the lines a reader's result formats to.
template <class Value, class Parse, class Format>
void checkRoundTrip(const char* file, const Value& read, Parse parse, Format format) {
    const std::vector<std::string> written = format(read);
    Value back;
    parse(written, back);
    if (format(back) != written)
        fail(file, "what was read does not write and read back to the same lines");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const names[] = {"kelu.par",  "kelu.adm",   "kuz.par",    "kelu2.par",
                                        "kelu3.par", "kuzwms.par", "kuzwfs.par", "kuzwcs.par"};
    const auto files = splitFiles(bytesOf(data, size), std::size(names));
    for (std::size_t i = 0; i < files.size(); ++i)
        writeBytes(runFile(names[i]), files[i]);
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    base::settings() = base::ProjectSettings{};
    base::settings().projectFolder = zov::platform::SystemPath(runFolder().string());
    if (base::readProjectParameters() == 0)
        checkRoundTrip("kelu.par", base::projectParameters(), base::parseProjectParameterLines,
                       base::formatProjectParameterLines);
    if (base::readProjectAdmin() == 0)
        checkRoundTrip("kelu.adm", base::projectAdminLines(), base::parseAdminLines,
                       base::formatAdminLines);
    if (base::readEditorParameters() == 0)
        checkRoundTrip("kuz.par", base::editorParameters(), base::parseEditorParameterLines,
                       base::formatEditorParameterLines);
    if (base::readInstrumentTable() == 0)
        checkRoundTrip("kelu2.par", base::instrumentTable(), base::parseInstrumentLines,
                       base::formatInstrumentLines);
    if (base::readToolMenu() == 0)
        checkRoundTrip("kelu3.par", base::toolMenuEntries(), base::parseToolMenuLines,
                       base::formatToolMenuLines);
    base::readWmsServers();
    base::readWfsServers();
    base::readWcsServers();
    return 0;
}
