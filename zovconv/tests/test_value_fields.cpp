// Every export to an instrument's file through zovhost with a point whose value does not
// fit its field: the run fails with the point named, and the file of an earlier run stays
// as it was (a file of asterisks in place of a coordinate is no result). The same point
// with a value that fits is written.

#include "zovconv/tests/host_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zov::zovconv::testing {
namespace {

class ValueFields : public ProjectFixture {};

// A point record with the given plane coordinates and height.
std::string pointRecord(const std::string& first, const std::string& second,
                        const std::string& height) {
    return " 6 9            K1         " + first + "  " + second + "  " + height + "\r\n";
}

TEST_F(ValueFields, AValueTooWideForItsFieldFailsTheRun) {
    struct Case {
        const char* format;
        std::vector<std::string> arguments; // "@" the catalogue, "#" the instrument's file
        std::string tooWide, fits;          // the point record
        std::string told;
    };
    const std::string good = pointRecord("100.000", "200.000", "10.000");
    const std::vector<Case> cases = {
        {"SDR2 (F10.3)",
         {"ZOV2SOKKIA", "0", "$", "@", "#"},
         pointRecord("6223921.408", "575040.250", "31.250"),
         pointRecord("223921.408", "575040.250", "31.250"),
         "Værdi for stor til SDR-feltet, punkt: 9"},
        {"GSI-8, a height of eight digits",
         {"ZOV2LEICA", "0", "$", "@", "#"},
         pointRecord("6223921.408", "575040.250", "12345.000"),
         pointRecord("6223921.408", "575040.250", "1234.500"),
         "Værdi for stor til GSI-8, punkt: 9"},
        {"REC 500",
         {"ZOV2ZEISS", "$", "@", "#"},
         pointRecord("123456789.000", "1.000", "1.000"),
         pointRecord("6223921.408", "1.000", "1.000"),
         "Værdi for stor til REC 500-feltet, punkt: 9"},
        {"SKI (F15.4)",
         {"SUB3SKIC", "e", "p", "2", "#", "@", "$"},
         pointRecord("12345678901.000", "575040.250", "31.250"),
         pointRecord("1234567890.000", "575040.250", "31.250"),
         "Værdi for stor til SKI-feltet, punkt: 9"},
        {"Geodimeter (16 characters)",
         {"ZOV2GEO", "$", "@", "#"},
         pointRecord("12345678901234.5", "1.000", "1.000"),
         pointRecord("123456789012.5", "1.000", "1.000"),
         "Værdi for stor til 16 tegn, punkt: 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::vector<std::string> arguments;
        for (const std::string& a : c.arguments)
            arguments.push_back(a == "@"   ? path("in.pkt")
                                : a == "#" ? path("out.raw")
                                : a == "$" ? dir.string()
                                           : a);
        write("out.raw", "an earlier file\r\n");
        write("in.pkt", good + c.tooWide);
        HostResult r = host(arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.errors, std::vector<std::string>{" " + c.told + " - intet er ændret"});
        EXPECT_EQ(r.messages, std::vector<std::string>{});
        EXPECT_EQ(read("out.raw"), "an earlier file\r\n");

        write("in.pkt", good + c.fits);
        r = host(arguments);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        EXPECT_EQ(r.messages, std::vector<std::string>{count(2)});
        EXPECT_EQ(read("out.raw").find('*'), std::string::npos) << read("out.raw");
    }
}

} // namespace
} // namespace zov::zovconv::testing
