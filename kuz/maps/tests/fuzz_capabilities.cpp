// Fuzz target of what a map server answers: any bytes as the capabilities document of a
// WMS, WCS and WFS, asked for each of its themes, reference systems and formats and shown
// as the themes dialog shows them, and as the answer where a picture or features were
// asked for, with the editor's words for it.
#include "kuz/maps/capabilities.h"
#include "kuz/maps/service_answers.h"
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;
namespace kuz = zov::kuz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(bytesOf(data, size));
    for (const auto service : {kuz::ServiceKind::Wms, kuz::ServiceKind::Wcs, kuz::ServiceKind::Wfs})
        for (const auto kind : {kuz::CapabilityKind::Themes, kuz::CapabilityKind::ReferenceSystems,
                                kuz::CapabilityKind::Formats}) {
            const kuz::Capabilities c = kuz::readCapabilities(service, kind, body);
            const auto lines = kuz::themeLines(service, c.themes, "A,B");
            kuz::chosenThemes(service, lines);
        }
    writeBytes(runFile("svar.xml"), body);
    const kuz::ServiceAnswer answer = kuz::readServiceAnswer(runFile("svar.xml").string());
    kuz::wmsNoPictureText(answer, "Kilde");
    kuz::wfsAnswerProblem(answer, "Kilde");
    return 0;
}
