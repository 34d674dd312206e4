// LEICA2ZOV end to end through zovhost: raw GSI-8 and GSI-16 lines written here from
// the format's words, a labels file of the project, the observation catalogue read
// back. Every line of a field file is converted or named in an error line; a block
// never replaces a record it was not meant for.
#include "leica_project.h"

#include <algorithm>

namespace zov::zovconv::testing {
namespace {

const std::string kLabels = "2 11 84 85 86 88\r\n"
                            "3 11 21 22 31 87\r\n"
                            "4 11 21 22 31\r\n"
                            "6 11 81 82 83\r\n"
                            "6 11 81 82\r\n"
                            "10 41 42 43 44 45\r\n"
                            "10 41 42 43\r\n"
                            "10 41 42\r\n"
                            "11 11 32 331\r\n"
                            "11 11 32 332\r\n"
                            "11 11 32 333\r\n"
                            "11 11 83\r\n"
                            "12 11 25\r\n"
                            "12 11 21\r\n"
                            "13 11 34 35 83\r\n"
                            "10 41\r\n";

class Leica2Zov : public LeicaProject {
protected:
    HostResult convert(const std::string& raw, const std::string& labels = kLabels,
                       const std::string& mode = "-1") {
        return convertWith(raw, labels, mode);
    }
};

TEST_F(Leica2Zov, StationObservationsAndPointsOfGsi8AndGsi16) {
    const std::string raw =
        "110001+00000100 84..10+00001000 85..10+00002000 86..10+00000010 88..10+00001550 \r\n"
        "410002+00000200 42....+00000000 \r\n"
        "110003+00000101 21.324+05000000 22.324+10000000 31..00+00012345 87..10+00001300 \r\n"
        "*110004+0000000000000102 21.324+0000000010000000 22.324+0000000009950000 "
        "31..00+0000000000023456 \r\n"
        "110005+00000103 81..10+00001234 82..10+00005678 83..10+00000012 \r\n";
    const HostResult r = convert(raw);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(4)});
    const auto lines = records("out.obs");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].substr(0, 37), " 8  1==> Leica/WILD --> ZOV          ");
    EXPECT_EQ(lines[1],
              " 8  2==> Opgave: TEST                , Jnr.: J1      , Init.: AB                ");
    EXPECT_EQ(lines[2].substr(0, 32 + path("raw.gsi").size()), " 8  3==> Leica/WILD r\xe5"
                                                               "data-fil: " +
                                                                   path("raw.gsi"));
    const auto b = body();
    EXPECT_EQ(b[0],
              " 2 100          ----------   1.55 --  --  --  --                                ");
    EXPECT_EQ(b[1],
              " 4 101          200         50.0000  100.0000   1.30    12.345  ------- -------");
    EXPECT_EQ(b[2],
              " 4 102          200        100.0000   99.5000   1.30    23.456  ------- -------");
    EXPECT_EQ(b[3], " 6 103          200               1.234         5.678         0.012 TEST");
}

TEST_F(Leica2Zov, UnidentifiedLinesAreKeptAsCommentsAndNamed) {
    // Reordered station words, an unknown index, binary garbage, CR-only line ends.
    const std::string raw = "110001+00000100 88..10+00001550 84..10+00001000 \r"
                            "990001+00000100 \r"
                            "\x01\xff\x02garbage\x7f\r";
    const HostResult r = convert(raw);
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3)});
    ASSERT_EQ(r.errors.size(), 4u);
    EXPECT_EQ(r.errors[0], "Linie 1: linien er ikke identificeret");
    EXPECT_EQ(r.errors[2], "Linie 3: linien er ikke identificeret");
    EXPECT_EQ(r.errors[3], "En eller flere poster er ikke identificeret !");
    const auto b = body();
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0].substr(0, 45), " 8  Denne linie i input er ikke identificeret");
    EXPECT_EQ(b[1].substr(0, 52), " 8  110001+00000100 88..10+00001550 84..10+00001000 ");
    EXPECT_EQ(b[5].substr(0, 18), " 8  ?\xff?garbage?   ");
}

TEST_F(Leica2Zov, BadWordsAreNamedWithTheirLine) {
    const std::string raw = "110003+00000101 21.324+0500X000 22.324+10000000 31..00+000123\r\n";
    const HostResult r = convert(raw);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "Linie 1: ord kan ikke læses: 21 31");
    const auto b = body();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].substr(0, 45), " 4 101          --------- ---------  100.0000");
}

TEST_F(Leica2Zov, LabelsFileLimitsAndBadLines) {
    std::string labels = "101 11 21\r\nxx 11 21\r\n100 11 21\r\n";
    for (int i = 0; i < 50; ++i)
        labels += "2 11 84\r\n";
    const HostResult r = convert("110001+00000100 84..10+00001000 \r\n", labels);
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0], "Label type: 101 ikke fundet");
    EXPECT_EQ(r.errors[1], "Labels-fil linie 2: label type er ikke et heltal");
    EXPECT_EQ(r.errors[2], "Der er for mange labels i labels-fil !");
    // Entry 1 (type 100) has another pattern; entries 2-50 make the line a station.
    ASSERT_EQ(body().size(), 1u);
    EXPECT_EQ(body()[0].substr(0, 4), " 2 1");
}

TEST_F(Leica2Zov, MissingInputsLeaveTheCatalogueAsItWas) {
    write("out.obs", "kept\r\n");
    write("labels.lab", kLabels);
    HostResult r = host(
        {"LEICA2ZOV", "-1", path("none.gsi"), path("out.obs"), path("labels.lab"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :" + path("none.gsi") + " findes ikke !"});
    EXPECT_TRUE(r.messages.empty());
    write("raw.gsi", "110001+00000100 \r\n");
    r = host({"LEICA2ZOV", "-1", path("raw.gsi"), path("out.obs"), path("none.lab"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :" + path("none.lab") + " findes ikke !"});
    EXPECT_EQ(read("out.obs"), "kept\r\n");
    // Mode 0 keeps an existing catalogue (entry 75 "JA") and says so.
    r = host(
        {"LEICA2ZOV", "0", path("raw.gsi"), path("out.obs"), path("labels.lab"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :" + path("out.obs") +
                                                 " findes allerede og er ikke overskrevet !"});
    EXPECT_EQ(read("out.obs"), "kept\r\n");
}

// A raw file without one block holds nothing of the format: refused by its name, and no
// catalogue is made.
TEST_F(Leica2Zov, ARawFileWithoutABlockIsRefusedByName) {
    const HostResult r = convert("\r\n   \r\n\x03\r\n");
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(r.errors, std::vector<std::string>{" Filen " + path("raw.gsi") +
                                                 " er ikke en GSI-fil - intet er ændret"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(path("out.obs")));
}

TEST_F(Leica2Zov, RewritesReplaceOnlyAnObservation) {
    // A type-13 block right after the header has no observation to extend: the header
    // stays and the line is named. After an observation it replaces that record.
    const std::string raw =
        "110001+00000100 34..10+00001000 35..10+00002000 83..10+00000010 \r\n"
        "110003+00000101 21.324+05000000 22.324+10000000 31..00+00012345 87..10+00001300 \r\n"
        "110001+00000101 34..10+00001000 35..10+00002000 83..10+00000010 \r\n";
    setParameters("122 FULDT\r\n");
    const HostResult r = convert(raw);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "Linie 1: ingen observation at tilføje til - linien er sprunget over");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(2)});
    const auto lines = records("out.obs");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].substr(0, 9), " 8  3==> ");
    EXPECT_EQ(lines[3].substr(0, 4), " 4 1");
    EXPECT_NE(lines[3].find("     1.000      2.000      0.010 ------ ------"), std::string::npos)
        << lines[3];
}

TEST_F(Leica2Zov, FreeStationOffsetsAndReduction) {
    // Offset 10 gon by word 25: 5 gon becomes 395 gon.
    const std::string raw = "110001+00000001 25.324+01000000 \r\n"
                            "110003+00000101 21.324+00500000 22.324+10000000 31..00+00012345 \r\n"
                            "110003+00000102 21.324+02000000 22.324+10000000 31..00+00000001 \r\n";
    const HostResult r = convert(raw);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    const auto b = body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].substr(0, 42), " 8  NB: Fri opstilling, HZ-kreds forskudt!");
    EXPECT_EQ(b[1].substr(26, 9), " 395.0000");
    EXPECT_EQ(b[2].substr(26, 9), "  10.0000");
    EXPECT_EQ(b[2].substr(53, 8), "--------"); // one millimetre is no distance
}

TEST_F(Leica2Zov, CodeBlocksInfoCodesAndGiveBack) {
    const std::string raw =
        "410001+00000200 42....+00000012 43....+00000013 \r\n" // main list 200 12 13
        "410002+00000005 42....+00000020 43....+00001013 \r\n" // INFO 5: 20 C, 1013 mb
        "110003+00000101 21.324+05000000 22.324+10000000 31..00+10000000 \r\n"
        "410004+00000004 42....+00000ABC \r\n" // INFO 4 comment
        "410005+00000009 \r\n";                // INFO 9 removes it
    const HostResult r = convert(raw);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(2)});
    const auto b = body();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].substr(0, 41), " 8  Temperatur (C):  20,  Tryk (mb): 1013");
    EXPECT_EQ(b[1].substr(0, 26), " 4 101          200       ");
    EXPECT_EQ(b[2].substr(0, 26), " 4 101          12        ");
    EXPECT_EQ(b[3].substr(0, 26), " 4 101          13        ");
    // 10000 m with 7 ppm.
    EXPECT_EQ(b[1].substr(53, 9), "10000.070");
}

TEST_F(Leica2Zov, InfoCodeThresholdAndCodeListLimit) {
    setParameters("171 5\r\n");
    std::string raw = "410001+00000012 42....+00000AAA \r\n"; // INFO 12 with threshold 5
    for (int i = 0; i < 6; ++i)
        raw +=
            "410002+00000027 42....+0000000A 43....+0000000B 44....+0000000C 45....+0000000D \r\n";
    const HostResult r = convert(raw);
    const auto b = body();
    ASSERT_GE(b.size(), 1u);
    EXPECT_EQ(b[0].substr(0, 27), " 8  12 ==> AAA             ");
    // 1 + 4 * 4 codes fit, the fifth INFO 27 line fills the list, the sixth is refused.
    ASSERT_EQ(r.errors.size(), 5u);
    EXPECT_EQ(r.errors[0], "Linie 6: kodelisten er fuld (20 koder), kode ikke tilføjet: D");
    EXPECT_EQ(r.errors[1], "Linie 7: kodelisten er fuld (20 koder), kode ikke tilføjet: A");
}

// The INFO codes whose meaning depends on the INFO code system (entry 208), and those
// that change what the next records take: each row a raw file and the records after
// the header, blanks at the ends of lines trimmed.
TEST_F(Leica2Zov, InfoCodesBySystem) {
    const std::string sight =
        "110003+00000101 21.324+05000000 22.324+10000000 31..00+10000000 \r\n";
    const std::string sightRecord =
        " 4 101          ---------   50.0000  100.0000 ------ 10000.000  ------- -------";
    const std::string administrationComment =
        " 8  Jobnr.      Operat\xF8r    Dato      Tid      Temp  Tryk  Instrument";
    struct Row {
        const char* what;
        int system;
        std::string raw;
        int count;
        std::vector<std::string> records;
    };
    const Row rows[] = {
        {"INFO 1 in system 1 is a station with its code",
         1,
         "410001+00000001 42....+00001234 43....+00000567 44....+0000ABCD 45....+00000000 \r\n" +
             sight,
         2,
         {" 2 1234         ABCD         0.57 --  --  --  --", sightRecord}},
        {"INFO 1 in system 2 is job number and date",
         2,
         "410001+00000001 42....+00001234 43....+00000567 44....+0000ABCD 45....+00000000 \r\n" +
             sight,
         2,
         {administrationComment,
          " 1  1234        ----------  567       --------  ---  ----  ------------", sightRecord}},
        {"INFO 3 carries temperature and pressure into the administration record",
         1,
         "410001+00000003 42....+00000611 43....+00000042 44....+00000020 45....+00001013 \r\n",
         1,
         {administrationComment,
          " 1  42          ----------  611       --------   20  1013  ------------"}},
        {"INFO 11 in system 1 is the staff check",
         1,
         "410001+00000011 42....+00001500 43....+00000077 \r\n",
         1,
         {" 8  11 ==> Stadiekontrol"}},
        {"INFO 11 in system 2 is a station: height, then number",
         2,
         "410001+00000011 42....+00001500 43....+00000077 \r\n" + sight,
         2,
         {" 2 77           ----------   1.50 --  --  --  --", sightRecord}},
        {"INFO 16 in system 1 is a comment of four words",
         1,
         "410001+00000016 42....+00000001 43....+00000002 44....+00000003 45....+00000004 \r\n",
         1,
         {" 8  16 ==> 1                2                3                4"}},
        {"INFO 16 in system 2 holds a value back and writes nothing",
         2,
         "410001+00000016 42....+00000001 43....+00000002 44....+00000003 45....+00000004 \r\n",
         1,
         {}},
        {"INFO 2 sets the target height in thousandths; -1 clears it",
         1,
         "410001+00000002 42....+00001500 \r\n" + sight + "410001+00000002 42....-00000001 \r\n" +
             sight,
         2,
         {" 4 101          ---------   50.0000  100.0000   1.50 10000.000  ------- -------",
          sightRecord}},
        {"INFO 28 takes a code off the main list",
         1,
         "410000+00000200 42....+00000012 \r\n410001+00000028 42....+00000012 \r\n" + sight,
         2,
         {" 4 101          200         50.0000  100.0000 ------ 10000.000  ------- -------"}},
    };
    const auto trimmed = [](std::string line) {
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setParameters("208 " + std::to_string(row.system) + "\r\n");
        const HostResult r = convert(row.raw);
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        EXPECT_EQ(r.messages, std::vector<std::string>{count(row.count)});
        std::vector<std::string> records;
        for (const std::string& line : body())
            records.push_back(trimmed(line));
        EXPECT_EQ(records, row.records);
    }
}

TEST_F(Leica2Zov, DigitalLevelReadings) {
    const std::string raw = "110001+00000001 32...8+00150000 333.08+00123450 \r\n" // intermediate
                            "110002+00000001 83..08+01000000 \r\n"                 // its height
                            "110003+00000002 32...8+00200000 332.08+00234560 \r\n" // foresight
                            "110004+00000002 83..08+01100000 \r\n";                // own record
    const HostResult r = convert(raw);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    const auto b = body();
    ASSERT_EQ(b.size(), 3u);
    // The intermediate sight takes the height of the line after it; the foresight keeps
    // the height it had, and its height line gives a record of its own.
    EXPECT_EQ(b[0].substr(0, 67),
              "11 1             --------  --------     1.235     1.500     10.000 ");
    EXPECT_EQ(b[1].substr(0, 67),
              "11 2             --------     2.346  --------     2.000     10.000 ");
    EXPECT_EQ(b[2].substr(0, 67),
              "11 2             --------  --------  --------  --------     11.000 ");
}

} // namespace
} // namespace zov::zovconv::testing
