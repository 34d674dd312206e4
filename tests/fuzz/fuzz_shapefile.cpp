// Fuzz target of the shapefile readers: the input holds a shapefile's .shp, .shx, .dbf and
// .prj, parted by lines "--FIL--". The editor describes it, reads its table's field names
// and imports it with its attributes (heights and origins from the table, and without the
// table); shp2zov appends it to a catalogue. The model's point list must stay whole, and
// a conversion that fails must leave the catalogue as it was.
#include "companions/core/shape_catalogue.h"
#include "kuz/exchange/shape_files.h"
#include "kuz/exchange/tests/fuzz_model_checks.h"
#include "platform/fake_ui_port.h"

#include <ctime>

using namespace zov::test_support::fuzz;
namespace kuz = zov::kuz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const extensions[] = {".shp", ".shx", ".dbf", ".prj"};
    const auto files = splitFiles(bytesOf(data, size), std::size(extensions));
    for (std::size_t i = 0; i < files.size(); ++i)
        writeBytes(runFile(std::string("vejkant") + extensions[i]), files[i]);
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    const std::string shp = runFile("vejkant.shp").string();
    kuz::shapeFileInfo(shp);
    const std::vector<std::string> fields = kuz::dbfFieldNames(shp);
    for (const bool attributes : {false, true}) {
        kuz::Model m;
        kuz::ShapeImportOptions o;
        o.loadAttributes = attributes;
        o.includeFieldNames = attributes;
        o.heightFromAttribute = attributes && !fields.empty();
        o.heightField = fields.empty() ? std::string() : fields.back();
        o.originFromAttribute = o.heightFromAttribute;
        o.originField = fields.empty() ? std::string() : fields.front();
        kuz::readShapeFile(m, shp, "VEJ", o);
        kuz::fuzz::checkPointList(m, "shapefile");
    }
    zov::companions::ShapeConversionOptions c;
    c.shapeBase = runFile("vejkant").string();
    c.catalogue = runFile("ud.pkt").string();
    c.kode = fields.empty() ? "12" : fields.front();
    c.swapXY = true;
    writeBytes(c.catalogue, earlierResult());
    std::tm now{};
    now.tm_year = 126;
    now.tm_mday = 1;
    const auto result = zov::companions::convertShapefile(c, now);
    if (result.exitCode != 0 && readBytes(c.catalogue) != earlierResult())
        fail("shp2zov", "a conversion that failed changed the catalogue");
    return 0;
}
