// What a server sent where a picture or features were asked for: the kinds of answer and the
// editor's Danish words for them (never the XML parser's English).

#include "kuz/maps/service_answers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zov::kuz {
namespace {

namespace fs = std::filesystem;

TEST(ServiceAnswers, EachKindOfAnswerIsNamedInDanish) {
    std::string pattern = (fs::temp_directory_path() / "zov-answers-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    using Kind = ServiceAnswer::Kind;
    struct Case {
        const char* what;
        std::string body;
        Kind kind;
        const char* wms; // the start of the WMS window's text
        const char* wfs; // the WFS message, "" for none
    };
    const Case cases[] = {
        {"empty", "", Kind::Empty, "WMS-serveren Kort sendte et tomt svar.",
         "WFS-serveren Veje sendte et tomt svar."},
        {"OWS report",
         "<?xml version=\"1.0\"?>\n<ows:ExceptionReport xmlns:ows=\"http://www.opengis.net/ows\">"
         "<ows:Exception exceptionCode=\"InvalidParameterValue\">\n"
         "  <ows:ExceptionText>Ukendt lag: veje2</ows:ExceptionText>\n"
         "  <ows:ExceptionText>  \n  Anden linie  </ows:ExceptionText>\n"
         "</ows:Exception></ows:ExceptionReport>\n",
         Kind::ExceptionReport,
         "WMS-serveren Kort sendte intet billede, men en fejlmeddelelse:\r\nUkendt lag: "
         "veje2\r\nAnden linie",
         "WFS-serveren Veje sendte ingen data, men en fejlmeddelelse:\r\nUkendt lag: "
         "veje2\r\nAnden linie"},
        {"cut off GML",
         "<?xml version=\"1.0\"?>\n<wfs:FeatureCollection xmlns:wfs=\"x\">\n<gml:featureMember",
         Kind::BrokenXml, "WMS-serveren Kort sendte intet billede, men denne tekst:\r\n<?xml",
         "Svaret fra WFS-serveren Veje er ikke gyldig XML (linie 3)."},
        {"a page of text", "Service Unavailable\r\n\r\nTry later", Kind::Text,
         "WMS-serveren Kort sendte intet billede, men denne tekst:\r\nService "
         "Unavailable\r\nTry later",
         "WFS-serveren Veje sendte ingen GML-data."},
        {"bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), Kind::Binary,
         "WMS-serveren Kort sendte intet billede: svaret (16 bytes) kan ikke l\xE6ses.",
         "WFS-serveren Veje sendte ingen GML-data."},
        {"features", "<?xml version=\"1.0\"?>\n<FeatureCollection/>\n", Kind::Xml, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "svar";
        std::ofstream(file, std::ios::binary) << c.body;
        const ServiceAnswer answer = readServiceAnswer(file.string());
        EXPECT_EQ(answer.kind, c.kind);
        if (*c.wms) {
            EXPECT_EQ(wmsNoPictureText(answer, "Kort").rfind(c.wms, 0), 0u)
                << wmsNoPictureText(answer, "Kort");
        }
        const auto problem = wfsAnswerProblem(answer, "Veje");
        if (*c.wfs) {
            ASSERT_TRUE(problem);
            EXPECT_EQ(*problem, c.wfs);
        } else {
            EXPECT_FALSE(problem);
        }
    }
    EXPECT_EQ(readServiceAnswer((dir / "ingen").string()).kind, Kind::Missing);
    fs::remove_all(dir);
}

} // namespace
} // namespace zov::kuz
