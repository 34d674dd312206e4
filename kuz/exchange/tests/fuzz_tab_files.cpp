// Fuzz target of the MapInfo TAB import: the input holds a table's .tab, .dat, .id and
// .map, parted by lines "--FIL--". The editor reads its field names and imports it with
// and without its attributes, and the kinds of its objects are read for every feature id
// the .id can hold and a few it cannot. No reader may crash or hang, the model's point
// list must stay whole, and no object kind may be outside the classes of the format.
#include "fuzz_model_checks.h"
#include "kuz/exchange/tab_files.h"
#include "kuz/exchange/tab_object_kinds.h"
#include "platform/fake_ui_port.h"

#include <algorithm>

using namespace zov::test_support::fuzz;
namespace kuz = zov::kuz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const extensions[] = {".tab", ".dat", ".id", ".map"};
    const auto files = splitFiles(bytesOf(data, size), std::size(extensions));
    for (std::size_t i = 0; i < std::size(extensions); ++i)
        writeBytes(runFile(std::string("kort") + extensions[i]),
                   i < files.size() ? files[i] : std::string_view());
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    const std::string tab = runFile("kort.tab").string();
    const auto fields = kuz::tabFieldNames(tab);
    for (const bool attributes : {false, true}) {
        kuz::Model m;
        kuz::TabImportOptions o;
        o.loadAttributes = attributes;
        o.includeFieldNames = attributes;
        o.heightFromAttribute = attributes && fields && !fields->empty();
        o.heightField = o.heightFromAttribute ? fields->back() : std::string();
        o.originFromAttribute = o.heightFromAttribute;
        o.originField = o.heightFromAttribute ? fields->front() : std::string();
        kuz::readTabFile(m, tab, "KORT", o);
        kuz::fuzz::checkPointList(m, "TAB");
    }
    kuz::TabObjectKinds kinds(tab);
    const long long ids = files.size() > 2 ? static_cast<long long>(files[2].size() / 4) : 0;
    for (long long fid = -1; fid <= std::min<long long>(ids, 4096) + 1; ++fid)
        if (const auto cls = kinds.classOf(fid); cls && (*cls < 1 || *cls > 11))
            fail("TAB", "an object kind outside the format's classes");
    kinds.classOf(1LL << 40);
    return 0;
}
