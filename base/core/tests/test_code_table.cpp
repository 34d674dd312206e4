#include "base/core/code_table.h"

#include "base/core/colour_tables.h"
#include "base/core/text.h"
#include "project_fixture.h"

#include <cctype>
#include <functional>

using namespace zov::base;
using CodeTableFile = zov::base::testing::ProjectFixture;

namespace {

table_type sampleEntry(const std::string& code, const std::string& description) {
    table_type e = codeTableTemplate();
    e.kode = code;
    e.beskriv = description;
    e.dsfl_k = "K";
    e.dsfl_u = "1234";
    e.accu = 2;
    e.level = 12;
    e.color_org = 3;
    e.lineStyle = 2;
    e.lineWidth = 4;
    e.fontNr = 7;
    e.cell = "CELL1";
    e.text_height = 2.5;
    e.text_width = 1.25;
    e.minScale = 10;
    e.maxScale = 50000;
    e.symb = "SYM";
    e.symbColor_org = 5;
    e.symbFontNr = 99;
    e.symbSize = 3.5;
    e.textColor_org = 6;
    e.textFontNr = 8;
    e.textboks = 1;
    e.shapeFillStyle = 9;
    e.shapeLineWidth = 2;
    e.shapeLineStyle = 3;
    e.shapeLineColor_org = 11;
    e.shapeFillColor_org = 12;
    e.lineColor1_org = 13;
    e.lineWidth1 = 5;
    e.lineStyle1 = 1;
    e.textOutline = 1;
    e.textOutLineColor_org = 14;
    e.geomType = 2;
    e.feature = "BYGNING";
    e.symbType = 2;
    e.snapActive = 0;
    e.locked = 1;
    e.priority = 250;
    return e;
}

void expectSameFields(const table_type& a, const table_type& b) {
    EXPECT_EQ(a.kode, b.kode);
    EXPECT_EQ(a.beskriv, b.beskriv);
    EXPECT_EQ(a.dsfl_k, b.dsfl_k);
    EXPECT_EQ(a.dsfl_u, b.dsfl_u);
    EXPECT_EQ(a.accu, b.accu);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.color_org, b.color_org);
    EXPECT_EQ(a.lineStyle, b.lineStyle);
    EXPECT_EQ(a.lineWidth, b.lineWidth);
    EXPECT_EQ(a.fontNr, b.fontNr);
    EXPECT_EQ(a.cell, b.cell);
    EXPECT_NEAR(a.text_height, b.text_height, 1e-9);
    EXPECT_NEAR(a.text_width, b.text_width, 1e-9);
    EXPECT_NEAR(a.minScale, b.minScale, 1e-6);
    EXPECT_NEAR(a.maxScale, b.maxScale, 1e-6);
    EXPECT_EQ(a.symb, b.symb);
    EXPECT_EQ(a.symbColor_org, b.symbColor_org);
    EXPECT_EQ(a.symbFontNr, b.symbFontNr);
    EXPECT_NEAR(a.symbSize, b.symbSize, 1e-9);
    EXPECT_EQ(a.textColor_org, b.textColor_org);
    EXPECT_EQ(a.textFontNr, b.textFontNr);
    EXPECT_EQ(a.textboks, b.textboks);
    EXPECT_EQ(a.shapeFillStyle, b.shapeFillStyle);
    EXPECT_EQ(a.shapeLineWidth, b.shapeLineWidth);
    EXPECT_EQ(a.shapeLineStyle, b.shapeLineStyle);
    EXPECT_EQ(a.shapeLineColor_org, b.shapeLineColor_org);
    EXPECT_EQ(a.shapeFillColor_org, b.shapeFillColor_org);
    EXPECT_EQ(a.lineColor1_org, b.lineColor1_org);
    EXPECT_EQ(a.lineWidth1, b.lineWidth1);
    EXPECT_EQ(a.lineStyle1, b.lineStyle1);
    EXPECT_EQ(a.textOutline, b.textOutline);
    EXPECT_EQ(a.textOutLineColor_org, b.textOutLineColor_org);
    EXPECT_EQ(a.geomType, b.geomType);
    EXPECT_EQ(a.feature, b.feature);
    EXPECT_EQ(a.symbType, b.symbType);
    EXPECT_EQ(a.snapActive, b.snapActive);
    EXPECT_EQ(a.locked, b.locked);
    EXPECT_EQ(a.priority, b.priority);
}

} // namespace

TEST(CodeTableLine, FieldsSitInTheirFixedColumns) {
    const std::string line = formatCodeTableLine(sampleEntry("1234", "Skel"));
    ASSERT_EQ(line.size(), 205u);
    const auto col = [&](int from, int to) { return line.substr(from - 1, to - from + 1); };
    EXPECT_EQ(col(1, 6), "1234  ");
    EXPECT_EQ(col(8, 9), "K ");
    EXPECT_EQ(col(11, 18), "1234    ");
    EXPECT_EQ(col(20, 22), "  2");
    EXPECT_EQ(col(24, 25), "12");
    EXPECT_EQ(col(27, 29), "  3");
    EXPECT_EQ(col(31, 31), "2");
    EXPECT_EQ(col(33, 34), " 4");
    EXPECT_EQ(col(36, 38), "  7");
    EXPECT_EQ(col(40, 45), "CELL1 ");
    EXPECT_EQ(col(47, 53), "   2.50");
    EXPECT_EQ(col(55, 61), "   1.25");
    EXPECT_EQ(col(63, 81), "Skel               ");
    EXPECT_EQ(col(82, 86), " --- ");
    EXPECT_EQ(col(87, 96), "        10");
    EXPECT_EQ(col(98, 107), "     50000");
    EXPECT_EQ(col(109, 114), "SYM   ");
    EXPECT_EQ(col(116, 118), "  5");
    EXPECT_EQ(col(120, 122), " 99");
    EXPECT_EQ(col(124, 130), "   3.50");
    EXPECT_EQ(col(132, 134), "  6");
    EXPECT_EQ(col(140, 140), "1");
    EXPECT_EQ(col(142, 142), "9");
    EXPECT_EQ(col(150, 152), " 11");
    EXPECT_EQ(col(173, 173), "2");
    EXPECT_EQ(col(175, 194), "BYGNING             ");
    EXPECT_EQ(col(196, 196), "2");
    EXPECT_EQ(col(202, 205), " 250");
}

TEST(CodeTableLine, WriteAndReadGiveTheSameEntry) {
    for (const std::string& description :
         {std::string("Skel"), std::string("Nittentegn-beskriv"), std::string("a b c")}) {
        const table_type original = sampleEntry("K12", description);
        table_type back;
        EXPECT_TRUE(parseCodeTableLine(formatCodeTableLine(original), back));
        expectSameFields(back, original);
    }
    // 19 characters survive; the 20th is lost; a code of 8 is written with its first 6.
    table_type e = sampleEntry("12345678", "1234567890123456789X");
    table_type back;
    parseCodeTableLine(formatCodeTableLine(e), back);
    EXPECT_EQ(back.beskriv, "1234567890123456789");
    EXPECT_EQ(back.kode, "123456");
    EXPECT_EQ(formatCodeTableLine(sampleEntry("1", "x")).find("-999"), std::string::npos);
    e.symbColor_org = undefinedInteger;
    EXPECT_EQ(formatCodeTableLine(e).substr(115, 3), "---");
}

TEST_F(CodeTableFile, LineLayoutTableWritesAndReadsBackIdentically) {
    CodeTable& table = codeTable();
    table = CodeTable{};
    for (const char* code : {"300", "100", "2000", "110"})
        ASSERT_TRUE(insertCodeEntry(sampleEntry(code, std::string("Kode ") + code)));
    ASSERT_EQ(writeCodeTable(path("test.kod"), true), CodeTableWrite::Written);
    const std::string written = read("test.kod");
    // "999   ZOV kodetabel V6 (YYYY.MM.DD) #2D", then "999".
    ASSERT_GE(written.size(), 45u);
    EXPECT_EQ(written.substr(0, 24), "999   ZOV kodetabel V6 (");
    EXPECT_EQ(written.substr(34, 12), ") #2D\r\n999\r\n");
    for (int i : {24, 25, 26, 27, 29, 30, 32, 33})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(written[i]))) << written.substr(0, 46);
    EXPECT_EQ(written[28], '.');
    EXPECT_EQ(written[31], '.');
    readCodeTable(path("test.kod"));
    ASSERT_EQ(table.codeCount, 4);
    EXPECT_EQ(table.entries[1].kode, "100");
    EXPECT_EQ(table.entries[2].kode, "110");
    EXPECT_EQ(table.entries[3].kode, "2000"); // ordinal order
    EXPECT_EQ(table.entries[4].kode, "300");
    ASSERT_EQ(writeCodeTable(path("test.kod"), true), CodeTableWrite::Written);
    EXPECT_EQ(read("test.kod"), written);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CodeTableFile, CompletionOfShortLines) {
    write("q.kod", "999   ZOV kodetabel V6 (2024.01.02) #2D\r\n999\r\n\r\n- comment\r\n  "
                   "555\r\n600 K 77 0 2 4 -3 0 -2 CELLX 0 0\r\n");
    readCodeTable(path("q.kod"));
    CodeTable& t = codeTable();
    ASSERT_EQ(t.codeCount, 2);
    bool found = false;
    const table_type& bare = t.entries[findCode("555", found)];
    ASSERT_TRUE(found);
    EXPECT_TRUE(bare.vis);
    EXPECT_EQ(bare.maxScale, 1000000000);
    EXPECT_EQ(bare.minScale, 0);
    EXPECT_EQ(bare.lineWidth, 1);
    EXPECT_EQ(bare.lineStyle, 1); // -999 below 0 becomes 1
    EXPECT_EQ(bare.text_height, 1.0);
    EXPECT_EQ(bare.symbSize, 1.0);
    EXPECT_EQ(bare.snapActive, 1);
    EXPECT_EQ(bare.beskriv, "");
    const table_type& e = t.entries[findCode("600", found)];
    EXPECT_EQ(e.color_org, 4);
    EXPECT_EQ(e.lineStyle, 1); // -3 becomes 1
    EXPECT_EQ(e.lineWidth, 1); // 0 becomes 1
    EXPECT_EQ(e.fontNr, 0);    // -2 becomes 0
    EXPECT_EQ(e.shapeLineColor_org, 4);
    EXPECT_EQ(e.symb, "CELLX"); // symbol from the cell
    EXPECT_EQ(e.symbType, 0);
    EXPECT_NEAR(e.text_height, 0, 1e-12); // a written 0 is a value, not a missing one
}

namespace {

// A column-layout line: the text at its 1-based columns.
std::string columnLine(std::initializer_list<std::pair<int, std::string>> texts) {
    std::string l(130, ' ');
    for (const auto& [column, text] : texts)
        l.replace(column - 1, text.size(), text);
    return l;
}

} // namespace

// Lines that lack text fields, in both layouts (a bare code, a code with its DSFL code only,
// a "%D" or "%K" without its second code, no symbol in its column) are saved with the
// placeholders of the missing texts, so the saved table reads back with every entry and
// saves again to the same lines. A code in its own column that a saved table would skip
// ("999…", "-…") or read as a layout key ("!TYP…") is a line that cannot be read.
TEST(CodeTableSave, ShortLinesSurviveASave) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int codes;
        std::vector<std::size_t> bad;
    };
    const Case cases[] = {
        {"line layout", {"999", "555", "GOOD", "600 K"}, 3, {}},
        {"column layout",
         {"!TYP:001", "!DSF:110", columnLine({{1, "4100"}, {110, "%D"}}),
          columnLine({{1, "4200"}, {110, "%K12"}}), columnLine({{1, "4300"}, {37, "Sym1"}}),
          columnLine({{1, "4400"}})},
         4,
         {}},
        {"column layout, code in its own column",
         {"!TYP:005", columnLine({{1, "A"}, {5, "999A"}}), columnLine({{1, "A"}, {5, "-7"}}),
          columnLine({{1, "A"}, {5, "!TYPE"}}), columnLine({{1, "A"}, {5, "KEEP"}})},
         1,
         {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodeTable table;
        std::vector<std::size_t> bad;
        readCodeTableLines(c.lines, table, &bad);
        EXPECT_EQ(bad, c.bad);
        ASSERT_EQ(table.codeCount, c.codes);
        const auto saved = formatCodeTableLines(table, true, "2026.01.02");
        CodeTable back;
        std::vector<std::size_t> badBack;
        readCodeTableLines(saved, back, &badBack);
        EXPECT_TRUE(badBack.empty());
        ASSERT_EQ(back.codeCount, c.codes);
        for (int i = 1; i <= c.codes; ++i) {
            EXPECT_EQ(back.entries[i].kode, table.entries[i].kode);
            EXPECT_EQ(back.entries[i].dsfl_k, table.entries[i].dsfl_k);
            EXPECT_EQ(back.entries[i].dsfl_u, table.entries[i].dsfl_u);
            EXPECT_FALSE(trimBlanks(back.entries[i].dsfl_u).empty());
        }
        EXPECT_EQ(formatCodeTableLines(back, true, "2026.01.02"), saved);
    }
}

// A saved table reads back as the same entries, whichever layout it was read from: the
// column layout's style, weight and font take the bounds the line layout gives them, and a
// text field that needs quotes is cut so that its closing quote stays in its columns (it
// swallowed the rest of the line, and the entry was lost on reading).
TEST(CodeTableSave, EveryFieldKeepsItsColumnsInASave) {
    struct Row {
        const char* what;
        std::function<void(table_type&)> set;  // the entry as read
        std::function<void(table_type&)> kept; // what a save keeps of it
    };
    const auto columns = [](const std::string& style, const std::string& weight,
                            const std::string& font) {
        CodeTable table;
        readCodeTableLines(
            {"!TYP:001", "!STY:040", "!WGT:045", "!FON:050", "!CEL:055",
             columnLine({{1, "4100"}, {40, style}, {45, weight}, {50, font}, {55, "Sym1"}})},
            table);
        table_type e = table.codeCount == 1 ? table.entries[1] : table_type{}; // none: unread
        e.cell = "------"; // the template's, of which a save keeps six characters
        return e;
    };
    const Row rows[] = {
        {"column weight 0", [&](table_type& e) { e = columns("2", "0", "7"); },
         [](table_type& e) { e.lineWidth = e.lineWidth1 = e.shapeLineWidth = 1; }},
        {"column style -3", [&](table_type& e) { e = columns("-3", "2", "7"); },
         [](table_type& e) { e.lineStyle = e.lineStyle1 = e.shapeLineStyle = 1; }},
        {"column font -2", [&](table_type& e) { e = columns("2", "2", "-2"); },
         [](table_type& e) { e.fontNr = e.textFontNr = e.symbFontNr = e.symbType = 0; }},
        {"code", [](table_type& e) { e.kode = "AB CDE"; }, [](table_type& e) { e.kode = "AB C"; }},
        {"short code", [](table_type& e) { e.kode = "A B"; }, [](table_type&) {}},
        {"DSFL kind", [](table_type& e) { e.dsfl_k = "K 1"; },
         [](table_type& e) { e.dsfl_k = "K"; }},
        {"DSFL kind after a blank", [](table_type& e) { e.dsfl_k = " K"; },
         [](table_type& e) { e.dsfl_k = "K"; }},
        {"DSFL kind of blank and comma", [](table_type& e) { e.dsfl_k = " ,"; },
         [](table_type& e) { e.dsfl_k = "-"; }},
        {"DSFL code", [](table_type& e) { e.dsfl_u = "12 34567"; },
         [](table_type& e) { e.dsfl_u = "12 345"; }},
        {"cell", [](table_type& e) { e.cell = "C D EF"; }, [](table_type& e) { e.cell = "C D "; }},
        {"symbol", [](table_type& e) { e.symb = "Sy,mbol"; },
         [](table_type& e) { e.symb = "Sy,m"; }},
        {"feature", [](table_type& e) { e.feature = "VEJ KANT MIDT LINJE "; },
         [](table_type& e) { e.feature = "VEJ KANT MIDT LINJ"; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CodeTable table;
        table_type entry = sampleEntry("4100", "Kode");
        r.set(entry);
        ASSERT_TRUE(insertCodeEntry(entry, table));
        const auto saved = formatCodeTableLines(table, true, "2026.01.02");
        CodeTable back;
        std::vector<std::size_t> bad;
        readCodeTableLines(saved, back, &bad);
        EXPECT_TRUE(bad.empty());
        if (back.codeCount != 1) {
            ADD_FAILURE() << back.codeCount << " entries read back";
            continue;
        }
        r.kept(entry);
        expectSameFields(back.entries[1], entry);
        EXPECT_EQ(formatCodeTableLines(back, true, "2026.01.02"), saved);
    }
}

// Entries of one code keep the file's order through a save, so the same one is found.
TEST(CodeTableSave, EntriesOfOneCodeKeepTheirOrder) {
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back((i % 3 ? "VEJ K " : "HEGN K ") + std::to_string(1000 + i));
    CodeTable table;
    readCodeTableLines(lines, table);
    ASSERT_EQ(table.codeCount, 40);
    std::vector<std::string> order;
    for (const std::string code : {"HEGN", "VEJ"})
        for (const std::string& line : lines)
            if (line.rfind(code + " ", 0) == 0)
                order.push_back(line.substr(line.rfind(' ') + 1));
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(table.entries[i].dsfl_u, order[static_cast<std::size_t>(i - 1)]) << i;
    const auto saved = formatCodeTableLines(table, true, "2026.01.02");
    CodeTable back;
    readCodeTableLines(saved, back);
    EXPECT_EQ(formatCodeTableLines(back, true, "2026.01.02"), saved);
}

TEST_F(CodeTableFile, ColumnLayout) {
    std::string line1(100, ' ');
    const auto put = [](std::string& l, int column, const std::string& text) {
        l.replace(column - 1, text.size(), text);
    };
    put(line1, 1, "4100");
    put(line1, 24, "5");
    put(line1, 37, "Sym1");
    put(line1, 60, "Vejkant med tekst ud");
    put(line1, 28, "3");
    put(line1, 30, "2");
    put(line1, 44, "2.5");
    put(line1, 33, "99");
    put(line1, 84, "100");
    put(line1, 94, "20000");
    std::string line2(100, ' ');
    put(line2, 1, "0");
    std::string line3(130, ' ');
    put(line3, 1, "4200");
    put(line3, 110, "%K12%U345");
    std::string line4(130, ' ');
    put(line4, 1, "4300");
    put(line4, 110, "%D987");
    write("c.kod", "!TYP:001\r\n" + line1 + "\r\n" + line2 + "\r\n!DSF:110\r\n" + line3 + "\r\n" +
                       line4 + "\r\n");
    readCodeTable(path("c.kod"));
    CodeTable& t = codeTable();
    ASSERT_EQ(t.codeCount, 3);
    const table_type& a = t.entries[1];
    EXPECT_EQ(a.kode, "4100");
    EXPECT_EQ(a.color_org, 5);
    EXPECT_EQ(a.symb, "Sym1");
    EXPECT_EQ(a.beskriv, "Vejkant med tekst u");
    EXPECT_EQ(a.lineStyle, 3);
    EXPECT_EQ(a.lineWidth, 2);
    EXPECT_NEAR(a.text_height, 2.5, 1e-9);
    EXPECT_EQ(a.symbFontNr, 99);
    EXPECT_EQ(a.symbType, 2);
    EXPECT_NEAR(a.minScale, 100, 1e-9);
    EXPECT_NEAR(a.maxScale, 20000, 1e-9);
    EXPECT_EQ(a.dsfl_k, "-");
    EXPECT_EQ(t.entries[2].dsfl_k, "12");
    EXPECT_EQ(t.entries[2].dsfl_u, "345");
    EXPECT_EQ(t.entries[2].lineStyle, 1);
    EXPECT_EQ(t.entries[2].maxScale, 1000000000);
    EXPECT_EQ(t.entries[3].dsfl_k, "D");
    EXPECT_EQ(t.entries[3].dsfl_u, "987");
}

TEST_F(CodeTableFile, MissingEmptyAndUnreadable) {
    readCodeTable(path("findes-ikke.kod"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Kodetabel: " + path("findes-ikke.kod") + " eksisterer ikke!");
    EXPECT_EQ(codeTable().codeCount, 0);
    write("empty.kod", "999   ZOV kodetabel V6 (2024.01.02) #2D\r\n999\r\n");
    readCodeTable(path("empty.kod"));
    EXPECT_EQ(codeTable().codeCount, 0);
    bool found = true;
    EXPECT_EQ(findCode("100", found), 0);
    EXPECT_FALSE(found);
}

TEST_F(CodeTableFile, UpperCaseFileNameFromAWindowsProject) {
    write("QYV.KOD", "999\r\n100 K 1 0 0 3 0 1 0 C 1 1\r\n");
    readCodeTable(path("qyv.kod"));
    EXPECT_EQ(codeTable().codeCount, 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CodeTableFile, OverfullTableIsReportedAndNotSavedOver) {
    std::string text = "999\r\n999\r\n";
    for (int i = 0; i < 510; ++i)
        text += std::to_string(1000 + i) + " K 1 0 0 3 0 1 0 C 1 1\r\n";
    write("big.kod", text);
    readCodeTable(path("big.kod"));
    EXPECT_EQ(codeTable().codeCount, maxCodeTableEntries);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("499"), std::string::npos);
    EXPECT_EQ(writeCodeTable(path("big.kod"), true), CodeTableWrite::Refused);
    EXPECT_EQ(read("big.kod"), text);
    EXPECT_FALSE(insertCodeEntry(sampleEntry("9999", "fuld")));
    EXPECT_EQ(codeTable().codeCount, maxCodeTableEntries);
}

// Lines that are no code table lines are left out with their line numbers, the good
// ones kept; the table is then never written over the file. Numbers too wide for their
// columns would push every later column aside when written back.
TEST_F(CodeTableFile, GarbledLinesAreNamedAndLeftOut) {
    // Symbol colour (columns 116-118) far too wide; and undefined, written as dashes.
    std::string wide = formatCodeTableLine(sampleEntry("400", "Bred farve"));
    wide.replace(115, 3, "77777");
    table_type undefinedColour = sampleEntry("500", "Streger");
    undefinedColour.symbColor_org = undefinedInteger;
    const std::string dashes = formatCodeTableLine(undefinedColour);
    ASSERT_EQ(dashes.substr(115, 3), "---");
    const std::string text = "999\r\n"
                             "100 K 1 0 0 3 0 1 0 C 1 1\r\n"
                             "200 K 1 0 0 12345 0 1 0 C 1 1\r\n"
                             "300 K 1 0 0 abc 0 1 0 C 1 1\r\n"
                             "\x01\x7f\x02garbage\r\n" +
                             wide + "\r\n" + dashes + "\r\n";
    write("skidt.kod", text);
    readCodeTable(path("skidt.kod"));
    CodeTable& t = codeTable();
    ASSERT_EQ(t.codeCount, 2);
    EXPECT_EQ(t.entries[1].kode, "100");
    EXPECT_EQ(t.entries[2].kode, "500"); // dashes are undefined values, not garbage
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "Kodetabel: " + path("skidt.kod") +
                            ": linierne 3, 4, 5 og 6 kan ikke l\xe6ses som koder og er ikke "
                            "indl\xe6st; tabellen gemmes ikke over filen!"});
    EXPECT_EQ(writeCodeTable(path("skidt.kod"), true), CodeTableWrite::Refused);
    EXPECT_EQ(read("skidt.kod"), text);
    // Every kept entry writes back inside its columns.
    for (int i = 1; i <= t.codeCount; ++i)
        EXPECT_EQ(formatCodeTableLine(t.entries[i]).size(), 205u);
}

// The file holds six characters of a code: a longer one is cut only when the user says
// so, and the question names the codes that would become one.
TEST_F(CodeTableFile, CodesLongerThanSixAreCutOnlyAfterAYes) {
    struct Case {
        std::vector<std::string> codes;
        const char* question; // empty: no question
    };
    const Case cases[] = {
        {{"KOTETX", "HEGN"}, ""},
        {{"KOTETXT", "HEGN"},
         ": koder har kun 6 tegn i filen; der gemmes KOTETXT som KOTETX. "
         "Gem alligevel J/N ?"},
        {{"KOTETX", "KOTETXT"},
         ": koder har kun 6 tegn i filen; der gemmes KOTETXT som KOTETX (bliver samme kode som "
         "en anden). Gem alligevel J/N ?"},
        {{"AB CDE", "AB C"},
         ": koder har kun 6 tegn i filen; der gemmes AB CDE som AB C (bliver samme kode som "
         "en anden). Gem alligevel J/N ?"},
    };
    for (const Case& c : cases) {
        for (const auto answer :
             {zov::platform::ConfirmAnswer::No, zov::platform::ConfirmAnswer::Yes}) {
            ui.clear();
            CodeTable& table = codeTable();
            table = CodeTable{};
            for (const std::string& code : c.codes)
                ASSERT_TRUE(insertCodeEntry(sampleEntry(code, "Kode")));
            std::filesystem::remove(path("lang.kod"));
            const bool asks = *c.question != '\0';
            if (asks)
                ui.answerConfirm(answer);
            const CodeTableWrite written = writeCodeTable(path("lang.kod"), true);
            const auto questions = ui.texts(zov::platform::UiCallKind::Confirm);
            if (!asks) {
                EXPECT_TRUE(questions.empty());
                EXPECT_EQ(written, CodeTableWrite::Written);
                break;
            }
            EXPECT_EQ(questions,
                      std::vector<std::string>{"Kodetabel: " + path("lang.kod") + c.question});
            const bool yes = answer == zov::platform::ConfirmAnswer::Yes;
            EXPECT_EQ(written, yes ? CodeTableWrite::Written : CodeTableWrite::Refused);
            EXPECT_EQ(std::filesystem::exists(path("lang.kod")), yes);
        }
    }
}

TEST(CodeTableSearch, FindIsExactAndCaseSensitive) {
    CodeTable t;
    for (const char* code : {"B", "a", "A", "10", "9"})
        ASSERT_TRUE(insertCodeEntry(sampleEntry(code, ""), t));
    EXPECT_FALSE(insertCodeEntry(sampleEntry("A", ""), t)); // already there
    bool found = false;
    EXPECT_EQ(t.entries[findCode(" A ", found, t)].kode, "A");
    EXPECT_TRUE(found);
    EXPECT_EQ(findCode("b", found, t), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(t.entries[1].kode, "10");
    EXPECT_EQ(t.entries[5].kode, "a");
    t.entries[3].feature = std::string("VEJMÆRKE");
    const std::string lower = danishLowerCase(t.entries[3].feature);
    EXPECT_EQ(findCodeByFeature(lower, found, t), 3);
    EXPECT_TRUE(found);
}

TEST(CodeKeys, KeysAndSuffixesOfTheFourCodeSystems) {
    struct Case {
        const char* code;
        int type, length;
        const char* key;
        char geometry, second;
    };
    const Case cases[] = {
        {"1234", 1, 3, "123", '4', '0'},  {"12.5", 1, 3, "12", '5', '0'},
        {"12345", 2, 3, "123", '4', '5'}, {"12.5", 2, 3, "12.", '5', '0'},
        {"123", 1, 3, "123", '0', '0'},   {"4100.1", 3, 3, "4100", '1', '0'},
        {"4100", 3, 3, "4100", '0', '0'}, {"12.99", 4, 3, "12", '8', '9'},
        {"12.95", 4, 3, "12", '9', '5'},  {"12.9", 4, 3, "12", '9', '0'},
        {"-100", 3, 3, "-100", '0', '0'}, {"12.x", 3, 3, "12", '0', '0'},
        {".57", 3, 3, "", '7', '0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codeTableKey(c.code, c.type, c.length), c.key) << c.code << " type " << c.type;
        const CodeSuffix s = splitCodeSuffix(c.code, c.type, c.length);
        EXPECT_EQ(s.geometryDigit, c.geometry) << c.code << " type " << c.type;
        EXPECT_EQ(s.secondDigit, c.second) << c.code << " type " << c.type;
    }
}
