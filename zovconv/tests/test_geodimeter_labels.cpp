// Geodimeter label lines: the value readers on group texts, the field readers, the
// label-line writers, the conversion file and the label texts. A label is found only
// at the start of the text or behind a blank.
#include "complib/run_state.h"
#include "host/zovdll.h"
#include "zovconv/geodimeter_import.h"
#include "zovconv/geodimeter_labels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zov::zovconv::geodimeter {
namespace {

std::vector<std::string> g_errors;

std::int32_t quiet(const std::int32_t*, void*) {
    return 0;
}

std::int32_t collect(const std::int32_t* line, void*) {
    std::string text;
    for (int i = 0; i < ZOVDLL_LINE_LENGTH; ++i)
        text.push_back(static_cast<char>(line[i]));
    text.erase(text.find_last_not_of(' ') + 1);
    g_errors.push_back(text);
    return 0;
}

class GeoLabels : public ::testing::Test {
protected:
    void SetUp() override {
        complib::runState().startRun();
        g_errors.clear();
        zovdll_set_handlers(&quiet, &collect, nullptr);
    }
    void TearDown() override { zovdll_set_handlers(nullptr, nullptr, nullptr); }
};

TEST_F(GeoLabels, LabelsMatchOnlyAtTheStartOrBehindABlank) {
    const std::string group = "  15=X 5=103 37=6170123.4 7=1.5 10=9 0=11";
    std::string text;
    EXPECT_EQ(_rdaobs_(group, 5, text, 12), kValueRead);
    EXPECT_EQ(text, "103         ");
    double value = 0;
    EXPECT_EQ(_rdrobs_(group, 7, value), kValueRead);
    EXPECT_DOUBLE_EQ(value, 1.5);
    std::int32_t whole = 0;
    EXPECT_EQ(_rdiobs_(group, 0, whole), kValueRead);
    EXPECT_EQ(whole, 11);
    EXPECT_EQ(_rdiobs_("5=1", 5, whole), kValueRead);
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(_rdrobs_("  37=1.0", 7, value), kValueAbsent);
    EXPECT_EQ(findLabel("  115=1", 15), std::string::npos);
}

TEST_F(GeoLabels, TextValues) {
    struct Case {
        const char* group;
        int label;
        std::size_t width;
        const char* value;
        int status;
    };
    const Case cases[] = {
        {"  4=PKT 5=12 7=1", 4, 10, "PKT       ", kValueRead},
        {"  4=PKT 5=12 7=1", 5, 12, "12          ", kValueRead},
        {"  50=TO ORD 53=OLE", 50, 10, "TO ORD    ", kValueRead}, // a value may hold blanks
        {"  4= 5=12", 4, 10, "          ", kValueRead},           // empty value
        {"  5=12", 4, 10, "-         ", kValueAbsent},
        {"  52=12 30 00", 52, 9, "12 30 00 ", kValueRead},
        {"  5=ABCDEFGHIJKLMN", 5, 12, "ABCDEFGHIJKL", kValueRead},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(_rdaobs_(c.group, c.label, value, c.width), c.status) << c.group;
        EXPECT_EQ(value, c.value) << c.group;
    }
    bool cut = false;
    std::string value;
    _rdaobs_("  5=ABCDEFGHIJKLMN", 5, value, 12, &cut);
    EXPECT_TRUE(cut);
}

TEST_F(GeoLabels, NumberValues) {
    struct Case {
        const char* group;
        int label;
        double real;
        int realStatus;
    };
    const Case reals[] = {
        {"  3=-0.150", 3, -0.15, kValueRead},
        {"  9=?", 9, -999.999, kValueQuestion},
        {"  9=", 9, -999.999, kValueAbsent},
        {"  9=- 8=1", 9, -999.999, kValueAbsent},
        {"  8=12.", 8, 12.0, kValueRead},
        {"  8=.5", 8, 0.5, kValueRead},
        {"  8=1A.5", 8, -999.999, kValueUnreadable},
        {"  8=1.2.3", 8, -999.999, kValueUnreadable},
        {"  38=612345.6789", 38, 612345.6789, kValueRead},
    };
    for (const Case& c : reals) {
        double value = 0;
        EXPECT_EQ(_rdrobs_(c.group, c.label, value), c.realStatus) << c.group;
        EXPECT_DOUBLE_EQ(value, c.real) << c.group;
    }
    struct WholeCase {
        const char* group;
        std::int32_t value;
        int status;
    };
    const WholeCase wholes[] = {
        {"  56=-5", -5, kValueRead},
        {"  56= 74=1", -999, kValueAbsent},
        {"  56=12.7", 12, kValueRead},
        {"  56=1x", -999, kValueUnreadable},
        {"  56=99999999999", -999, kValueUnreadable},
        {"  74=1013", -999, kValueAbsent},
    };
    for (const WholeCase& c : wholes) {
        std::int32_t value = 0;
        EXPECT_EQ(_rdiobs_(c.group, 56, value), c.status) << c.group;
        EXPECT_EQ(value, c.value) << c.group;
    }
}

TEST_F(GeoLabels, FieldReadersTryTheirLabelsInOrder) {
    GroupFaults faults;
    const DetailFields d = _rddet_("  4=K 62=P7 21=10.5 8=99 6=? 9=12.3", faults);
    EXPECT_EQ(d.number, "P7          ");
    EXPECT_EQ(d.code, "K         ");
    EXPECT_DOUBLE_EQ(d.values[0], 10.5);
    EXPECT_DOUBLE_EQ(d.values[2], 9.99);
    EXPECT_DOUBLE_EQ(d.values[3], 12.3);
    EXPECT_DOUBLE_EQ(d.values[4], -999.999);
    // An empty real tries the next label.
    const PointFields p = _rdpkt_("  2=S 38= 41=1.5 37=2 39=x", faults);
    EXPECT_EQ(p.number, "S           ");
    EXPECT_DOUBLE_EQ(p.first, 1.5);
    EXPECT_DOUBLE_EQ(p.second, 2.0);
    EXPECT_DOUBLE_EQ(p.height, -999.999);
    EXPECT_EQ(faults.unreadable, std::vector<int>{39});
    const InfoFields withNumber = _rdgeo_info_("  0=5 1=TEKST", faults);
    EXPECT_EQ(withNumber.number, 5);
    EXPECT_EQ(withNumber.text.substr(0, 6), "TEKST ");
    const InfoFields without = _rdgeo_info_("  0=X Y", faults);
    EXPECT_EQ(without.number, -999);
    EXPECT_EQ(without.text.substr(0, 4), "X Y ");
    EXPECT_EQ(_rdinfo_("  7=1", faults).substr(0, 6), "  7=1 ");
}

TEST_F(GeoLabels, LabelLineWriters) {
    EXPECT_EQ(_wg_real_(38, 612345.6789), "38=612345.679");
    EXPECT_EQ(_wg_real_(39, -0.5), "39=-0.500");
    EXPECT_EQ(_wg_real_(38, 1e15), "38=****************");
    EXPECT_EQ(_wg_char_(5, "  P101      "), "5=P101");
    EXPECT_EQ(_wg_char_(5, "            "), "5= ");
    EXPECT_EQ(_wg_int_(56, -12), "56=-12");
}

TEST_F(GeoLabels, ConversionRowsAndLabelTexts) {
    ConversionTable table;
    table.readRowLine("4 4 5 6 7 8 9 72 73", 1);
    table.readRowLine("", 2);
    table.readRowLine("100 5, 4", 3);
    ASSERT_EQ(table.rows().size(), 2u);
    EXPECT_EQ(table.rows()[0].kind, 4);
    EXPECT_EQ(table.rows()[0].labels.size(), 8u);
    EXPECT_EQ(table.rows()[1].labels, (std::vector<std::string>{"5", "4"}));
    EXPECT_TRUE(g_errors.empty());

    LabelTexts labelTexts;
    labelTexts.addLine("7    ABCDEFGHIJKLMNOPQ");
    labelTexts.addLine("5,Punktnummer");
    labelTexts.addLine("- Ikke med");
    EXPECT_EQ(labelTexts.textOf("7"), "ABCDEFGHIJKLMNOP    ");
    // The text begins with the separator behind the token.
    EXPECT_EQ(labelTexts.textOf("5 "), ",Punktnummer        ");
    EXPECT_EQ(labelTexts.textOf("-"), std::string(20, ' '));
    EXPECT_EQ(labelTexts.textOf("99"), std::string(20, ' '));
}

// The positions found in one pass are those the search finds, label by label, in
// texts full of near-labels ("05=", "115=", "5==", labels glued to values).
TEST_F(GeoLabels, LabelPositionsAreThoseOfTheSearch) {
    std::vector<std::string> groups = {"",
                                       "=",
                                       "5=",
                                       "  5=1 4=K 7=1.5",
                                       "15=3 5=4",
                                       "05=1 5=2",
                                       "5==1",
                                       "0=0 00=1",
                                       "99=9 100=1 7=",
                                       "5=1 5=2",
                                       " 37=1 7=2",
                                       "12345678901234567890=1"};
    std::mt19937 random(20261216);
    const std::string alphabet = "0123456789= -.";
    for (int i = 0; i < 2000; ++i) {
        std::string group;
        for (std::size_t n = random() % 40; n > 0; --n)
            group.push_back(alphabet[random() % alphabet.size()]);
        groups.push_back(group);
    }
    for (const std::string& group : groups) {
        const LabelPositions positions(group);
        for (int label = -1; label <= 120; ++label)
            ASSERT_EQ(positions.of(label), findLabel(group, label))
                << "\"" << group << "\" label " << label;
    }
}

TEST_F(GeoLabels, NormalisationMovesCodeNumberAndTargetHeight) {
    Normaliser n;
    const char* raw[] = {"5=P1", "4=K", "4=K2",          "6=1.5",     "21=X",
                         "7=1",  "8=2", "5=p2 4=k 21=y", "text only", "4=LOST"};
    int number = 0;
    std::vector<LabelLine> lines;
    for (const char* line : raw)
        n.add(line, ++number, lines);
    std::vector<std::string> texts;
    for (const LabelLine& l : lines)
        texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"4=K2", "5=P1", "6=1.5", "7=1", "8=2", "5=P2", "4=K",
                                               "21=Y", "TEXT", "ONLY"}));
    EXPECT_EQ(lines[0].lineNumber, 3);
}

// Whatever bytes a raw file holds, the passes read nothing past a line and never throw.
TEST_F(GeoLabels, MutatedRawLinesAreReadSafely) {
    zovdll_set_handlers(&quiet, &quiet, nullptr);
    ConversionTable table;
    const char* rows[] = {"2 2 3",          "4 4 5 6 7 8 9", "4 5 7 8 9", "1 50 53 51 52 56 74 55",
                          "5 5 4 72 73 67", "10 0 1",        "10 0",      "8 0",
                          "6 4 5 38 37 39", "3 15 5"};
    int n = 0;
    for (const char* row : rows)
        table.readRowLine(row, ++n);
    LabelTexts labelTexts;
    labelTexts.addLine("7 Horisontal vinkel");
    const std::vector<std::string> seeds = {"5=101",
                                            "4=KANT",
                                            "6=?",
                                            "7=100.1234",
                                            "8=99.5",
                                            "9=12.345",
                                            "2=ST1",
                                            "3=1.55",
                                            "0=11 1=X",
                                            "0=9",
                                            "0=6 1=0.5",
                                            "0=10 1=A",
                                            "50=JOB 53=OLE 56=-5",
                                            "38=1.5 37=2 39=3",
                                            "72=1 73=2 67=3",
                                            "=",
                                            "5="};
    std::mt19937 random(20261216);
    const std::string alphabet = "0123456789=-.? ,\t\x01\xff\xe6";
    for (int round = 0; round < 200; ++round) {
        Normaliser normaliser;
        std::vector<LabelLine> lines;
        for (int i = 0; i < 60; ++i) {
            std::string line = seeds[random() % seeds.size()];
            const int edits = static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = line.empty() ? 0 : random() % (line.size() + 1);
                switch (random() % 3) {
                case 0:
                    line.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
                case 1:
                    if (at < line.size())
                        line.erase(at, 1);
                    break;
                default:
                    if (at < line.size())
                        line[at] = alphabet[random() % alphabet.size()];
                    break;
                }
            }
            normaliser.add(line, i + 1, lines);
        }
        GeoImport import(-1, table, labelTexts); // no channel open: records go nowhere
        for (const LabelLine& l : lines)
            import.group(l);
        import.endGroups();
        import.finish();
        EXPECT_GE(import.count(), 0);
    }
}

} // namespace
} // namespace zov::zovconv::geodimeter
