// Mutations of real SDR lines through the line reader of the SDR import: whatever
// bytes a line holds, nothing is read past it (the sanitizer build checks), nothing
// throws, and the run goes on with the next line.
#include "complib/run_state.h"
#include "host/zovdll.h"
#include "raw_line.h"
#include "zovconv/sdr_import.h"
#include "zovconv/ski_import.h"
#include "zovconv/zeiss_import.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zov::zovconv {
namespace {

std::int32_t quiet(const std::int32_t*, void*) {
    return 0;
}

// Random edits of seed lines: replaced, removed and inserted bytes, cut lines.
template <class Convert>
void mutate(const std::vector<std::string>& seeds, const std::string& alphabet, Convert&& convert) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 20000; ++round) {
        std::string line = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits && !line.empty(); ++e) {
            const std::size_t at = random() % line.size();
            switch (random() % 4) {
            case 0:
                line[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                line.erase(at, 1 + random() % 8);
                break;
            case 2:
                line.insert(at, 1, alphabet[random() % alphabet.size()]);
                break;
            default:
                line.resize(at);
                break;
            }
        }
        convert(line, round + 1);
    }
}

TEST(FuzzInstruments, MutatedSdrLinesAreReadSafely) {
    using testing::columnsLine;
    complib::runState().startRun();
    zovdll_set_handlers(&quiet, &quiet, nullptr);
    const std::vector<std::string> seeds = {
        "00NMSDR33  V04-04.030000                211121",
        columnsLine({{1, "02TP0012"}, {9, "   100.000   200.000    10.000"}, {49, "STN"}}),
        columnsLine({{1, "09F1"},
                     {5, "100"},
                     {21, "200"},
                     {37, "25.000"},
                     {53, "99.0000"},
                     {69, "10.0000"},
                     {85, "K1"}}),
        columnsLine({{1, "08KI"},
                     {5, "4711"},
                     {21, "6123.456"},
                     {37, "512.345"},
                     {53, "45.600"},
                     {69, "FS"}}),
        columnsLine({{1, "54KI"}, {5, "G2"}, {21, "55.4"}, {37, "12.3"}, {53, "31.750"}}),
        columnsLine({{1, "61NM"}, {78, "0.1"}, {94, "0.25"}}),
        "13NMD K2",
        "13NMP 12345678901234",
        "13NMQ",
        "13NMA0.5",
        "13NMS1.6",
        "05TP1013.0  20",
        "57NM1.5",
    };
    sdr::SdrImport import(-1, true); // no channel open: records go nowhere
    mutate(seeds, "0123456789+-.* ?NMDQSAPT\x02\x03\xff\t,",
           [&](const std::string& line, int number) {
               EXPECT_NO_THROW(import.convertLine(line, number));
           });
    import.finish();
    zovdll_set_handlers(nullptr, nullptr, nullptr);
}

TEST(FuzzInstruments, MutatedZeissLinesAreReadSafely) {
    using testing::columnsLine;
    complib::runState().startRun();
    zovdll_set_handlers(&quiet, &quiet, nullptr);
    const std::vector<std::string> rec = {
        columnsLine({{1, "    1"}, {9, "100 ST IH=1.550"}}),
        columnsLine({{1, "    2"},
                     {9, "101 K1"},
                     {37, "D "},
                     {39, "25.000"},
                     {52, "Hz "},
                     {55, "50.0000"},
                     {68, "V"},
                     {70, "99.5"}}),
        columnsLine({{1, "    3"},
                     {9, "104 K4"},
                     {37, "E "},
                     {39, "40.000"},
                     {52, "Hz "},
                     {55, "80.0000"},
                     {68, "h"},
                     {70, "-0.5"}}),
        columnsLine({{1, "    4"},
                     {9, "2 K1"},
                     {37, "Y "},
                     {39, "1100.000"},
                     {52, "X  "},
                     {55, "2100.000"},
                     {68, "Z"}}),
        columnsLine({{9, "TI"}, {37, "th"}, {39, "1.700"}, {52, "ih "}, {55, "1.480"}}),
        "FL=0.1 FT=0.2 SH=1.3",
    };
    const std::vector<std::string> m5 = {
        columnsLine({{1, "For M5|Adr 00001|"},
                     {22, "201 K1"},
                     {50, "SD"},
                     {52, "12.345 m"},
                     {73, "Hz"},
                     {75, "10.0"},
                     {98, "99.0"}}),
        columnsLine({{1, "For M5|Adr 00002|"},
                     {22, "TI INPUT"},
                     {50, "th"},
                     {52, "1.5"},
                     {73, "ih"},
                     {75, "1.4"}}),
    };
    for (const auto content : {zeiss::Content::Observations, zeiss::Content::Points}) {
        zeiss::ZeissImport import(-1, content);
        mutate(rec, "0123456789+-.* ?DEHzVXYNih=|\t,\xff\x01",
               [&](const std::string& line, int number) {
                   EXPECT_NO_THROW(import.convertLine(line, number));
               });
        mutate(m5, "0123456789+-.* ?SDHzXYih|\t,\xff", [&](const std::string& line, int number) {
            EXPECT_NO_THROW(import.convertLine(line, number));
        });
        import.finish();
    }
    zovdll_set_handlers(nullptr, nullptr, nullptr);
}

TEST(FuzzInstruments, MutatedSkiLinesAreReadSafely) {
    using testing::columnsLine;
    complib::runState().startRun();
    zovdll_set_handlers(&quiet, &quiet, nullptr);
    const std::vector<std::string> seeds = {
        "@%Projection set:      UTM32N",
        "@%Reference ellipsoid: WGS 1984",
        "@1K7",
        "@4",
        columnsLine({{1, "@#P1"}, {19, "612.789 512.678 45.123"}, {77, "15"}}),
        columnsLine(
            {{1, "@#P4"}, {22, "6123456.7890"}, {37, "512345.6789"}, {56, "12.3456"}, {77, "35"}}),
        columnsLine({{1, "@#G1"},
                     {19, "55 30 12.345678 S"},
                     {38, "12 34 56.789012 W"},
                     {57, "45.1250"},
                     {77, "23"}}),
        "@&    2.0 0.0001 0 0 0.0004 0 0.0009",
        "@+P1",
        "@-P2              100.123 -200.456 3.789",
        "@=    2.0 0.0001 0 0 -0.0004 0 0.0009",
    };
    for (const auto kind : {ski::FileKind::Coordinates, ski::FileKind::Vectors}) {
        ski::SkiImport import(-1, kind);
        mutate(seeds, "0123456789+-.* @#%&=NSEW\t,\xff\x03",
               [&](const std::string& line, int number) {
                   EXPECT_NO_THROW(import.convertLine(line, number));
               });
        import.finish();
    }
    zovdll_set_handlers(nullptr, nullptr, nullptr);
}

// Packed degrees, minutes and seconds split with the sign of the value.
TEST(SkiAngles, ConvGmsSplitsPackedValues) {
    struct Case {
        double value;
        std::int32_t degrees, minutes;
        double seconds;
    };
    const Case cases[] = {{553012.5, 55, 30, 12.5},
                          {-553012.5, -55, -30, -12.5},
                          {0, 0, 0, 0},
                          {125959.99, 12, 59, 59.99},
                          {100.0, 0, 1, 0}};
    for (const Case& c : cases) {
        std::int32_t d = 0, m = 0;
        double s = 0;
        ski::_conv_gms_(c.value, d, m, s);
        EXPECT_EQ(d, c.degrees) << c.value;
        EXPECT_EQ(m, c.minutes) << c.value;
        EXPECT_NEAR(s, c.seconds, 1e-9) << c.value;
    }
}

} // namespace
} // namespace zov::zovconv
