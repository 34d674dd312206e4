// The result list is laid out to the column, pages break only in page mode, and a
// closed list keeps nothing.

#include "kuz/model/model.h"
#include "kuz/model/result_list.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"

#include <gtest/gtest.h>

namespace zov::kuz {
namespace result_list_test {

TEST(ResultListTest, FileInfoAndPointLinesAreLaidOutToTheColumn) {
    Model m;
    m.catalogueFile = "/p/a.pkt";
    ResultList list;
    list.settings.angleUnit = "400 GON";
    list.settings.coordinateSystem = "UTM";
    list.writeFileInfo(m);
    list.writeResultHeader("Afstand");
    list.writeResultPoint(std::string("Fra   "), "12", undefinedReal, 100.5, 200.25, "NE");
    list.writeResultPoint(std::nullopt, "13", 10.0, 1.0, 2.0, "NW");

    std::vector<std::string> expected = {
        "       " + std::string(60, '-'),
        "       ZOV Grafisk Editor, version: 2017.03.01" + std::string(12, ' ') + "Side:   1",
        "       " + std::string(60, '-'),
        "       " + std::string(40, ' ') + "Dato : DATE",
        "       " + std::string(40, ' ') + "Tid  : TIME",
        "       " + std::string(40, ' ') + "Init.:",
        "       " + std::string(40, ' ') + "Jnr. :",
        "       ",
        "       " + std::string(60, '-'),
        "       Katalog          : /p/a.pkt",
        "       Antal punkter    :      0",
        "       Gradsystem       : 400 GON",
        "       Koordinatsystem  : UTM",
        "       " + std::string(60, '-'),
        "       ",
        "       ",
        "       ",
        "       Funktion: Afstand",
        "       ",
        "       Fra",
        "       # 12          " + std::string(" ") + "     100.500    -200.250",
        "       # 13          " + std::string(" ") + "       1.000       2.000      10.000",
    };
    std::vector<std::string> lines = list.resultLines();
    ASSERT_EQ(lines.size(), expected.size());
    lines[3] = lines[3].substr(0, 54) + "DATE";
    lines[4] = lines[4].substr(0, 54) + "TIME";
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    // Without height: 2 + 12 + 1 + 12 + 12 characters after the seven blanks.
    EXPECT_EQ(lines[20].size(), 7u + 39u);
}

// The header names the catalogue in Windows-1252, as the listing is written: Danish
// letters as they are, a letter the code page lacks as "?" with the user told once.
TEST(ResultListTest, TheHeaderNamesTheCatalogueInWindows1252) {
    struct Case {
        platform::SystemPath onDisk;
        std::string shown;
        bool told;
    };
    const Case cases[] = {
        {"/p/a.pkt", "/p/a.pkt", false},
        {"/Sag 2026 Åbyhøj/måling æøå.pkt",
         "/Sag 2026 \xC5"
         "byh\xF8j/m\xE5ling \xE6\xF8\xE5.pkt",
         false},
        {"/Sag/måling ő.pkt", "/Sag/m\xE5ling ?.pkt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onDisk.native());
        testing::ScriptedUi ui;
        Model m;
        m.catalogueFile = c.onDisk;
        ResultList list;
        list.writeFileInfo(m);
        const std::vector<std::string> lines = list.resultLines();
        ASSERT_GT(lines.size(), 9u);
        EXPECT_EQ(lines[9], "       Katalog          : " + c.shown);
        const std::vector<std::string> told = ui.port.texts(platform::UiCallKind::ShowInfo);
        EXPECT_EQ(told, c.told ? std::vector<std::string>{"Navnet " + c.shown +
                                                          " har tegn, som Windows-tegns\xE6ttet "
                                                          "ikke har. De skrives som \"?\"."}
                               : std::vector<std::string>{});
    }
}

TEST(ResultListTest, PagesBreakOnlyInPageMode) {
    for (const std::string mode : {"J", "S1", "N"}) {
        Model m;
        ResultList list;
        list.settings.pageMode = mode;
        list.settings.linesPerPage = 20;
        list.writeFileInfo(m); // 15 lines
        for (int i = 0; i < 10; ++i)
            list.writeResultLine("linie " + std::to_string(i));
        EXPECT_EQ(list.resultPage(), mode == "N" ? 1 : 2) << mode;
        list.writeResultLine("ny side", true);
        EXPECT_EQ(list.resultPage(), mode == "N" ? 1 : 3) << mode;
    }
}

TEST(ResultListTest, ClosingWithACancelledDialogDiscardsTheLines) {
    testing::ScriptedUi ui;
    testing::TempFolder folder;
    Model m;
    ResultList list;
    list.writeFileInfo(m);
    list.writeResultLine("x");
    ui.port.answerCancel();
    EXPECT_TRUE(list.closeResultList("Opgave"));
    EXPECT_FALSE(list.resultListOpen());
    EXPECT_TRUE(list.resultLines().empty());
    list.writeResultLine("ignored");
    EXPECT_TRUE(list.resultLines().empty());

    list.writeFileInfo(m);
    ui.port.answerFile(folder.file("r.res"));
    EXPECT_TRUE(list.closeResultList("Opgave"));
    EXPECT_EQ(ui.port.calls().back().file.fileName, "Opgave.res");
    EXPECT_EQ(testing::readBytes(folder.file("r.res")).substr(0, 9), "       --");
    EXPECT_EQ(list.resultFile(), folder.file("r.res"));
}

} // namespace result_list_test
} // namespace zov::kuz
