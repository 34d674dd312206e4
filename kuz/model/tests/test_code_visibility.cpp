// Code attributes come from the code table (defaults without one), switching codes
// deselects their objects, filters never bring deleted points back, and groups count
// undeleted points only.

#include "base/core/code_table.h"
#include "base/core/project_settings.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/project_code_table.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"
#include "kuz/model/tests/table_codes.h"

#include <gtest/gtest.h>

namespace zov::kuz {
namespace code_visibility_test {

punkttype* add(Model& m, punkttype*& after, const std::string& nr, const std::string& code) {
    m.newPointNr = nr;
    m.newPointCode = code;
    m.insertPoint(after);
    return after;
}

TEST(CodeVisibilityTest, AttributesFromTheTableOrTheDefaults) {
    Model plain;
    punkttype* c = nullptr;
    const punkttype* p = add(plain, c, "1", "1011");
    EXPECT_TRUE(p->vis);
    EXPECT_EQ(p->pcolor, 1);
    EXPECT_EQ(p->pwidth, 1);
    EXPECT_EQ(p->gkod, 1);

    testing::TableCodes table(
        {testing::entry("101", "Skel", 4, 0), testing::entry("200", "Bygning", 7, 3)});
    Model m;
    m.setCodeLookup(&table);
    c = nullptr;
    const punkttype* a = add(m, c, "1", "1019");
    const punkttype* b = add(m, c, "2", "2001");
    EXPECT_EQ(a->pcolor, 4);
    EXPECT_EQ(a->pwidth, 1); // a width of 0 becomes 1
    EXPECT_EQ(a->gkod, 9);
    EXPECT_EQ(a->codeTableIdx, 1);
    EXPECT_EQ(b->pwidth, 3);
}

TEST(CodeVisibilityTest, TheProjectCodeTableGivesTheAttributes) {
    base::CodeTable table;
    base::table_type e = base::codeTableTemplate();
    e.kode = "101";
    e.color = 5;
    e.lineWidth = 0;
    e.vis = true;
    e.snapActive = 0;
    ASSERT_TRUE(base::insertCodeEntry(e, table));
    base::ProjectSettings settings;
    settings.codeSystemType = 1;
    settings.codeLength = 3;
    ProjectCodeTable codes(table, settings);
    Model m;
    m.setCodeLookup(&codes);
    punkttype* c = nullptr;
    const punkttype* p = add(m, c, "1", "1019");
    EXPECT_EQ(p->pcolor, 5);
    EXPECT_EQ(p->pwidth, 1);
    EXPECT_EQ(p->gkod, 9);
    EXPECT_EQ(p->codeTableIdx, 1);
    EXPECT_EQ(codes.entrySnapActive(p->codeTableIdx), 0);
    setCodeVisible(m, "101", false);
    EXPECT_FALSE(table.at(1).vis);
}

TEST(CodeVisibilityTest, SwitchingACodeDeselectsItsObjects) {
    testing::TableCodes table({testing::entry("101", "Skel")});
    Model m;
    m.setCodeLookup(&table);
    punkttype* c = nullptr;
    punkttype* a = add(m, c, "1", "1011");
    punkttype* other = add(m, c, "2", "2001");
    m.setSelected(a, true);
    m.setSelected(other, true);
    setCodeVisible(m, "101", false);
    EXPECT_FALSE(a->vis);
    EXPECT_FALSE(a->selected);
    EXPECT_FALSE(table.entry(1).vis);
    EXPECT_TRUE(other->selected);
    EXPECT_EQ(m.selectedCount, 1);
    setCodeVisible(m, "101", true);
    EXPECT_TRUE(a->vis);
    EXPECT_FALSE(a->selected);
}

TEST(CodeVisibilityTest, WarningsNameTheCode) {
    testing::ScriptedUi ui;
    testing::TableCodes table({testing::entry("101", "Skel")});
    Model m;
    m.setCodeLookup(&table);
    table.setEntryVisible(1, false);
    warnIfCodeHidden(m, " 1011 ");
    table.setEntryVisible(1, true);
    m.scaleDependentDisplay = true;
    table.mutableEntry(1).maxScale = 500;
    m.currentScale = 1000;
    warnIfCodeHidden(m, "1011");
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowError),
              (std::vector<std::string>{"Advarsel: Aktuel kode(1011) er slukket !",
                                        "Advarsel: Aktuel kode(1011) vises ikke i denne skala !"}));
}

TEST(CodeVisibilityTest, FilterRangesHideCodesAndNumbersButNeverShowDeletedPoints) {
    testing::TempFolder folder;
    testing::writeBytes(folder.file("KUZ1.FLT"), "48 100>199\r\n47 5>7\r\n");
    Model m;
    punkttype* c = nullptr;
    std::vector<punkttype*> points;
    for (const auto& [nr, code] : std::vector<std::pair<std::string, std::string>>{{"1", "1001"},
                                                                                   {"2", "1991"},
                                                                                   {"3", "2001"},
                                                                                   {"5", "3001"},
                                                                                   {"6", "3001"},
                                                                                   {"8", "3001"}})
        points.push_back(add(m, c, nr, code));
    m.deletePoint(points[4], true); // number 6
    ASSERT_TRUE(applyFilterFile(m, 1, false, folder.path().string()));
    std::vector<bool> vis;
    for (const punkttype* p : points)
        vis.push_back(p->vis);
    EXPECT_EQ(vis, (std::vector<bool>{false, false, true, false, false, true}));
    ASSERT_TRUE(applyFilterFile(m, 1, true, folder.path().string()));
    EXPECT_TRUE(points[3]->vis);
    EXPECT_FALSE(points[4]->vis) << "a deleted point came back";

    testing::ScriptedUi ui;
    EXPECT_FALSE(applyFilterFile(m, 2, true, folder.path().string()));
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowError),
              std::vector<std::string>{"Fejl ved filter-fil :" + folder.file("KUZ2.FLT")});
}

TEST(CodeVisibilityTest, RangeComparisonCountsLengthsFirst) {
    const std::vector<FilterRange> r = {{"100", "199"}};
    EXPECT_TRUE(passesRanges(r, "150"));
    EXPECT_FALSE(passesRanges(r, "99"));
    EXPECT_FALSE(passesRanges(r, "1000"));
    const std::vector<FilterRange> mixed = {{"9", "12"}};
    EXPECT_TRUE(passesRanges(mixed, "10"));
    EXPECT_TRUE(passesRanges(mixed, "9"));
    EXPECT_FALSE(passesRanges(mixed, "8"));
    EXPECT_FALSE(passesRanges(mixed, "13"));
}

TEST(CodeVisibilityTest, UsedCodesCountPointsAndTexts) {
    Model m;
    punkttype* c = nullptr;
    add(m, c, "1", "1001");
    add(m, c, "2", "1009");
    add(m, c, "3", "2001");
    m.textTemplate.pkode = "100";
    m.addText();
    const auto used = listUsedCodes(m);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].kode, "100");
    EXPECT_EQ(used[0].antal, 3);
    EXPECT_EQ(used[0].beskriv, "Ikke i kodetabel !");
    EXPECT_EQ(used[1].kode, "200");
}

TEST(CodeVisibilityTest, Groups) {
    Model m;
    punkttype* c = nullptr;
    punkttype* a = add(m, c, "1", "1000");
    punkttype* b = add(m, c, "2", "1000");
    add(m, c, "3", "1000");
    m.setSelected(a, true);
    m.setSelected(b, true);
    setGroupOfSelected(m, 4);
    m.deletePoint(b, true);
    const auto groups = countGroups(m);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].group, 0);
    EXPECT_EQ(groups[1].group, 4);
    EXPECT_EQ(groups[1].count, 1);
    EXPECT_EQ(highestGroupNumber(m), 4);
    m.setSelected(a, false);
    selectGroup(m, 0);
    EXPECT_EQ(m.selectedCount, 0);
    selectGroup(m, 4);
    EXPECT_EQ(m.selectedCount, 1); // the deleted member stays unselected
}

} // namespace code_visibility_test
} // namespace zov::kuz

namespace zov::kuz {
namespace code_visibility_test {

// The look the redraw reads comes from the code table file's line, priority included.
TEST(CodeVisibilityTest, TheProjectCodeTableGivesTheLookOfItsObjects) {
    base::CodeTable written;
    base::table_type e = base::codeTableTemplate();
    e.kode = "205";
    e.symb = "12";
    e.symbType = 2;
    e.symbSize = 2.5;
    e.symbFontNr = 3;
    e.symbColor_org = 4;
    e.lineColor1_org = 5;
    e.lineWidth1 = 2;
    e.lineStyle1 = 1;
    e.shapeLineColor_org = 6;
    e.shapeLineWidth = 0;
    e.shapeLineStyle = 3;
    e.shapeFillColor_org = 7;
    e.shapeFillStyle = 5;
    e.textColor_org = 10;
    e.textOutline = 1;
    e.textOutLineColor_org = 11;
    e.priority = 12;
    ASSERT_TRUE(base::insertCodeEntry(e, written));
    base::CodeTable table;
    ASSERT_EQ(
        base::readCodeTableLines(base::formatCodeTableLines(written, true, "2026.01.01"), table),
        0);
    base::ProjectSettings settings;
    settings.codeSystemType = 1;
    settings.codeLength = 3;
    ProjectCodeTable codes(table, settings);
    const int index = codes.findCode("205");
    ASSERT_GT(index, 0);
    const CodeEntry c = codes.entry(index);
    EXPECT_EQ(base::trimBlanks(c.symb), "12");
    EXPECT_EQ(c.symbType, 2);
    EXPECT_NEAR(c.symbSize, 2.5, 1e-9); // drawn in whole hundredths
    EXPECT_EQ(c.symbFontNr, 3);
    EXPECT_EQ(c.symbColor, 4);
    EXPECT_EQ(c.lineColor1, 5);
    EXPECT_EQ(c.lineWidth1, 2);
    EXPECT_EQ(c.lineStyle1, 1);
    EXPECT_EQ(c.shapeLineColor, 6);
    EXPECT_EQ(c.shapeLineWidth, 0);
    EXPECT_EQ(c.shapeLineStyle, 3);
    EXPECT_EQ(c.shapeFillColor, 7);
    EXPECT_EQ(c.shapeFillStyle, 5);
    EXPECT_EQ(c.textColor, 10);
    EXPECT_EQ(c.textOutline, 1);
    EXPECT_EQ(c.textOutLineColor, 11);
    EXPECT_EQ(c.priority, 12);
}

} // namespace code_visibility_test
} // namespace zov::kuz
