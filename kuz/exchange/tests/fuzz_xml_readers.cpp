// Fuzz target of the XML exchange readers: one input read as KML, GPX and GML (all
// themes, and two named). Whatever the bytes, no reader may crash, and the model's point
// list must stay whole.
#include "fuzz_model_checks.h"
#include "kuz/exchange/gml_reader.h"
#include "kuz/exchange/kml_reader.h"
#include "platform/fake_ui_port.h"

using namespace zov::test_support::fuzz;
namespace kuz = zov::kuz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    kuz::fuzz::Identity transform;
    const std::string file = runFile("ind.xml").string();
    writeBytes(file, bytesOf(data, size));
    {
        kuz::Model m;
        kuz::readKmlFile(m, file, "utm32nEwgs84", transform);
        kuz::fuzz::checkPointList(m, "KML");
    }
    {
        kuz::Model m;
        kuz::readGpxFile(m, file, "utm32nEwgs84", transform);
        kuz::fuzz::checkPointList(m, "GPX");
    }
    for (const char* theme : {"-", "BYGNING,FEATURE"}) {
        kuz::Model m;
        kuz::GmlOptions o;
        o.themeList = theme;
        o.threeD = true;
        kuz::readGml(m, file, o);
        kuz::fuzz::checkPointList(m, "GML");
    }
    return 0;
}
