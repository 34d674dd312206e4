// The entity pass walks the records the range pass kept, or reads the catalogue again
// when they passed the memory bound. Guards: both ways, and a bound passed halfway
// through the range pass, give the same drawing byte for byte and the same messages,
// with strings, arcs (whole, open and degenerate), texts, missing heights, digit-7
// points, lines past column 80, a code table with number and height rows, a level
// table and a header template, scale, turn and the point filter.

#include "cadconv/dxf/dxf_catalogue_records.h"
#include "cadconv/dxf/zov2dxf.h"
#include "complib/export_frame.h"
#include "dxf_host_fixture.h"
#include "host/zovdll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace zov::cadconv::dxf;
using zov::cadconv::dxf::testing::ProjectTest;
using zov::test_support::readFile;
using zov::test_support::writeFile;

// The lines the run sends, each marked as message or error, in order.
std::int32_t collect(const std::int32_t line[ZOVDLL_LINE_LENGTH], void* user, char kind) {
    std::string& all = *static_cast<std::string*>(user);
    all += kind;
    for (int i = 0; i < ZOVDLL_LINE_LENGTH; ++i)
        all += static_cast<char>(line[i]);
    all += '\n';
    return 0;
}
std::int32_t collectMessage(const std::int32_t line[ZOVDLL_LINE_LENGTH], void* user) {
    return collect(line, user, 'M');
}
std::int32_t collectError(const std::int32_t line[ZOVDLL_LINE_LENGTH], void* user) {
    return collect(line, user, 'E');
}

// A code table row of solid lines in font 1.
std::string codeRow(const std::string& code, int level, int colour, const std::string& height) {
    return zov::cadconv::dxf::testing::codeRow(code, level, colour, 0, 1, height);
}

std::string point(int number, const std::string& code, const std::string& coordinates) {
    return " 6 " + std::to_string(number) + " " + code + " " + coordinates + "\r\n";
}

std::string catalogue() {
    std::string c = " 8  Blandet\r\n";
    int n = 0;
    auto add = [&](const std::string& code, const std::string& coordinates) {
        c += point(++n, code, coordinates);
    };
    for (int round = 0; round < 12; ++round) {
        const std::string x = std::to_string(1000 + round * 10);
        add("VEJ", x + ".5 2000.25 12.5");
        add("HUS1", x + " 2010 3"), add("HUS1", x + " 2020 3"), add("HUS8", x + " 2030");
        add("BUE3", "10 0 1"), add("BUE1", "0 10 1"), add(round % 2 ? "BUE8" : "BUE9", "-10 0 1");
        add("BUE3", "1 1"), add("BUE1", "2 2"), add("BUE1", "3 3"); // degenerate
        c += "10 TXT " + x + " 2040 270 1000 2 Storegade " + std::to_string(round) + "\r\n";
        add("VEJ7", x + " 2050 1");
        add("VEJ1", x + " 2060 -999.999"), add("VEJ2", x + " 2070 4"), add("VEJ9", x + " 2080 5");
        std::string wide = " 6 " + std::to_string(++n) + " VEJ " + x + " 2090";
        c += wide + std::string(84 - wide.size(), ' ') + "7.25\r\n";
        c += " 8  kommentar\r\n";
        add("ABCDEFGHIJKL", x + " 2100 1");
    }
    add("HUS1", "1 1 1"), add("HUS1", "2 2 2"); // open at the end
    return c;
}

class KeptRecordsTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        writeFile(project / "ind.pkt", catalogue());
        writeFile(project / "qyv.kod",
                  "999   Kodetabel\r\n" + codeRow("VEJ", 1, 1, "   1.00") +
                      codeRow("HUS", 2, 3, "   1.00") + codeRow("BUE", 3, 5, "   1.00") +
                      codeRow("TXT", 4, 7, "   2.50") + codeRow("PKT", 6, 2, "   1.50") +
                      codeRow("KOT", 8, 4, "   1.00"));
        writeFile(project / "level.tab", "1 VEJ\r\n2 HUS\r\n3 BUE\r\n4 TXT\r\n6 PKT\r\n");
        writeFile(project / "hoved.dxf",
                  "  0\nSECTION\n  2\nHEADER\n  9\n$EXTMIN\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                  "  9\n$EXTMAX\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  0\nENDSEC\n"
                  "  0\nSECTION\n  2\nTABLES\n");
        writeFile(project / "filter.pkt", "47 1>150\r\n48 BUE>VEJ\r\n");
    }
    void TearDown() override {
        KeptRecords::setLimit(KeptRecords::kDefaultLimit);
        ProjectTest::TearDown();
    }

    struct Run {
        std::string drawing, lines;
    };

    Run convert(std::size_t limit, std::int32_t scale, std::int32_t turn, std::int32_t filter) {
        KeptRecords::setLimit(limit);
        const std::string folder = project.string();
        const auto file = [&](const char* name) { return (project / name).string(); };
        const std::string catalogue = file("ind.pkt"), drawing = file("ud.dxf"),
                          codes = file("qyv.kod"), levels = file("level.tab"),
                          header = file("hoved.dxf"), filters = file("filter.pkt");
        fs::remove(drawing);
        Run run;
        zovdll_set_handlers(&collectMessage, &collectError, &run.lines);
        zov::complib::runExport([&] {
            Zov2DxfArguments a;
            a.scale = scale;
            a.turn = turn;
            a.filter = filter;
            a.header = 1;
            a.catalogue = catalogue;
            a.dxfFile = drawing;
            a.codeTable = codes;
            a.projectFolder = folder;
            a.filterCatalogue = filter ? std::string_view(filters) : std::string_view("-");
            a.levelTable = levels;
            a.headerTemplate = header;
            runZov2dxf(a);
        });
        zovdll_set_handlers(nullptr, nullptr, nullptr);
        run.drawing = readFile(drawing);
        return run;
    }
};

TEST_F(KeptRecordsTest, ReadingAgainGivesTheSameDrawingAndMessages) {
    struct Case {
        std::int32_t scale, turn, filter;
    };
    for (const Case c : {Case{1, 0, 0}, Case{10, 1, 0}, Case{1, 0, 1}}) {
        const Run kept = convert(KeptRecords::kDefaultLimit, c.scale, c.turn, c.filter);
        ASSERT_NE(kept.lines.find(" poster konverteret ..."), std::string::npos) << kept.lines;
        ASSERT_NE(kept.drawing.find("TEXT"), std::string::npos);
        for (const std::size_t limit : {std::size_t{0}, std::size_t{3000}}) {
            const Run read = convert(limit, c.scale, c.turn, c.filter);
            EXPECT_EQ(read.lines, kept.lines) << limit << " " << c.scale;
            EXPECT_TRUE(read.drawing == kept.drawing) << limit << " " << c.scale;
        }
    }
}

} // namespace
