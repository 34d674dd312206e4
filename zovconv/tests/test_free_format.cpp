// FRI2ZOV end to end: data files and a control file written here, the layout as the
// host's text argument or as "!" lines, the point catalogue read back byte for byte.
// The layout outlives the call, so one test calls the export twice in one process.
#include "host_run.h"

#include <dlfcn.h>

namespace zov::zovconv::testing {
namespace free_format_test {

class Fri2Zov : public ProjectFixture {
protected:
    // Writes the data files and a control file naming them, then runs the export.
    HostResult convert(const std::vector<std::string>& data, const std::string& layoutSwitch,
                       const std::string& layout) {
        std::string control;
        for (std::size_t i = 0; i < data.size(); ++i) {
            const std::string name = "data" + std::to_string(i + 1) + ".txt";
            write(name, data[i]);
            control += name + "\r\n";
        }
        write("ctl.tmp", control);
        return host({"FRI2ZOV", std::to_string(data.size()), layoutSwitch, dir.string(), layout,
                     "ctl.tmp", path("out.pkt")});
    }
    // The records after the two header comments and one comment per data file.
    std::vector<std::string> body(std::size_t files = 1) const {
        auto lines = records("out.pkt");
        if (lines.size() >= 2 + files)
            lines.erase(lines.begin(), lines.begin() + static_cast<long>(2 + files));
        return lines;
    }
};

TEST_F(Fri2Zov, TokenLayoutWithBlanksCommasAndTabs) {
    const HostResult r = convert({"12 fs 1000.12 2000.34 10.5\r\n12,fs,1000.12,2000.34,10.5\r\n"
                                  "12\tfs\t1000.12\t2000.34\t10.5\r\n"},
                                 "1", "PKT KOD K1 K2 K3");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3)});
    const auto lines = records("out.pkt");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].substr(0, 37), " 8  1==> Frit format --> ZOV         ");
    EXPECT_EQ(lines[2], " 8  3==> Data fil: data1.txt" + std::string(80 - 28, ' '));
    for (std::size_t i = 3; i < 6; ++i)
        EXPECT_EQ(lines[i], " 6 12           FS             1000.120      2000.340        10.500");
    // The control file is the host's temporary file: it is gone after the call.
    EXPECT_FALSE(fs::exists(dir / "ctl.tmp"));
}

// Values that cannot be what their fields hold are named by line, left out and
// counted, in point lines and in catalogue records alike; the other lines convert.
TEST_F(Fri2Zov, ImplausibleValuesAreNamedAndLeftOut) {
    const std::string data = "1 FIKS 6223990.500 575040.250 31.25\r\n"
                             "2 FIKS 6223944,216 575187,533 28,926\r\n"
                             "3 FIKS 6223950.000 575100.000 12345.000\r\n"
                             "4 FIKS 6223960.000 575110.000 -10000.5\r\n"
                             "5 FIKS 6223970.000 575120.000 -9999.000\r\n";
    HostResult r = convert({data}, "1", "PKT KOD K2 K1 K3");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Linie 2 i data1.txt: decimalkomma i et tal - linien er udeladt",
                            "Linie 3 i data1.txt: højde uden for ±10000 m - linien er udeladt: "
                            "12345",
                            "Linie 4 i data1.txt: højde uden for ±10000 m - linien er udeladt: "
                            "-10001",
                            "3 linier med værdier, der ikke passer til deres felter, er udeladt",
                        }));
    EXPECT_EQ(r.messages, std::vector<std::string>{count(2)});
    auto b = body();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].substr(0, 5), " 6 1 ");
    EXPECT_EQ(b[1].substr(0, 5), " 6 5 ");
    EXPECT_NE(b[1].find("-9999.000"), std::string::npos) << b[1];

    // The same values as catalogue records.
    r = convert({" 6 2 FIKS 575187,533 6223944,216 28,926\r\n"
                 " 6 3 FIKS 575100.000 6223950.000 12345.000\r\n"
                 " 4 101 K 50,0000 100,0000 1.50 12,345\r\n"
                 " 6 5 FIKS 575120.000 6223970.000 -9999.000\r\n"},
                "0", "");
    EXPECT_EQ(r.errors.size(), 4u);
    EXPECT_EQ(r.errors.back(),
              "3 linier med værdier, der ikke passer til deres felter, er udeladt");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(1)});
    b = body();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].substr(0, 5), " 6 5 ");
}

TEST_F(Fri2Zov, WithoutPointNumbersTheLinesAreNumberedAcrossFiles) {
    const HostResult r = convert({"1 2 3\r\n4 5 6\r\n", "7 8\r\n"}, "1", "K1 K2 K3");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3)});
    EXPECT_EQ(body(2), (std::vector<std::string>{
                           " 6 1            ----------        1.000         2.000         3.000",
                           " 6 2            ----------        4.000         5.000         6.000",
                           " 6 3            ----------        7.000         8.000  ------------",
                       }));
}

TEST_F(Fri2Zov, ColumnLayout) {
    auto at = [](std::string line, std::size_t column, const std::string& text) {
        line.resize(std::max(line.size(), column - 1 + text.size()), ' ');
        line.replace(column - 1, text.size(), text);
        return line;
    };
    const std::string line1 =
        at(at(at(at("", 1, "P100"), 20, "1000.000"), 33, "2000.000"), 46, "10.000");
    // Nothing in the columns of K2; text outside every range is not read.
    const std::string line2 =
        at(at(at(at("", 1, "P101"), 10, "ignored"), 20, "1001.000"), 48, "11.000");
    const HostResult r =
        convert({line1 + "\r\n" + line2 + "\r\n"}, "1", "PKT(1-8) K1(20-31) K2(33-44) K3(46-55)");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(body(), (std::vector<std::string>{
                          " 6 P100         ----------     1000.000      2000.000        10.000",
                          " 6 P101         ----------     1001.000  ------------        11.000",
                      }));
}

TEST_F(Fri2Zov, CatalogueRecordsAreWrittenAgainAndALayoutLineSwitchesToPoints) {
    const std::string data = " 1 JOB OLE 20261215 1230 12 1013 GEO\r\n"
                             " 2 S1 K 1.55 1 2 3 4\r\n"
                             " 3 P1 K 100.1 99.9 1.5 12.3\r\n"
                             " 4 P2 K 100.1 99.9 1.5 12.3 0.1 0.2\r\n"
                             " 5 P3 K 1 2 3\r\n"
                             " 6 P4 K 1000.5 2000.5 10.25 ORIG\r\n"
                             " 7 P5 K 1.234 45.6\r\n"
                             " 9 1 2 3 4 5 6 7\r\n"
                             "10 TXT 100.0 200.0 50.0 2.5 5 En tekst med ord\r\n"
                             "11 P6 1 2 3 4 5 TXT\r\n"
                             " 8 kommentar her\r\n"
                             "82 ogs\xe5 kommentar\r\n"
                             "90 ukendt\r\n"
                             "-5 negativ\r\n"
                             "100 stor\r\n"
                             "INGEN KODE\r\n"
                             "! PKT K1 K2\r\n"
                             "P7 1 2\r\n"
                             "\r\n";
    const HostResult r = convert({data}, "0", "");
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{"Post type: 90 ikke fundet", "Post type: -5 ikke fundet",
                                        "Post type: ** ikke fundet"}));
    EXPECT_EQ(r.messages, std::vector<std::string>{count(15)});
    EXPECT_EQ(
        body(),
        (std::vector<std::string>{
            " 1  JOB         OLE         20261215  1230       12  1013  GEO                  ",
            " 8  -------------------------------------------------------                     ",
            " 2 S1           K            1.55  1   2   3   4                                ",
            " 3 P1           K          100.1000   99.9000   1.50    12.300                  ",
            " 4 P2           K          100.1000   99.9000   1.50    12.300    0.100   0.200",
            " 5 P3           K                 1.000        2.000        3.000               ",
            " 6 P4           K              1000.500      2000.500        10.250 ORIG",
            " 7 P5           K             1.234    45.600                                   ",
            " 9    1.0   2.00    3.0   4.00    5.0   6.00   7.00                             ",
            "10 TXT             100.000      200.000  50       3  5 En tekst med ord",
            "11 P6               1.000     2.000     3.000     4.000      5.000 TXT" +
                std::string(58, ' '),
            " 8  kommentar her                                                               ",
            " 8  ogs\xe5 kommentar                                                              ",
            "INGEN KODE                                                                      ",
            " 6 P7           ----------        1.000         2.000  ------------",
            " 6 ------------ ---------- ------------  ------------  ------------",
        }));
}

TEST_F(Fri2Zov, ALayoutLineWithoutABlankLosesItsFirstToken) {
    const HostResult r = convert({"!PKT K1 K2\r\n5 6\r\n"}, "0", "");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(1)});
    EXPECT_EQ(body(), (std::vector<std::string>{
                          " 6 1            ----------        5.000         6.000  ------------"}));
}

TEST_F(Fri2Zov, UnreadableNumbersLongLinesAndCutTextsAreNamed) {
    const HostResult r =
        convert({"ABCDEFGHIJKLMN K 1x 2 3\r\n1 K 1 2 3" + std::string(80, ' ') + "X\r\n"}, "1",
                "PKT KOD K1 K2 K3");
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Linie 1 i data1.txt: tekst afkortet: ABCDEFGHIJKLMN",
                            "Linie 1 i data1.txt: tal kan ikke l\xc3\xa6ses: 1X",
                            "Linie 2 i data1.txt: linien er for lang - resten er ikke l\xc3\xa6st",
                        }));
    EXPECT_EQ(r.messages, std::vector<std::string>{count(2)});
}

TEST_F(Fri2Zov, LayoutFaultsAreNamed) {
    const HostResult r =
        convert({"! PKT K1(3) K2\r\n1 2 3\r\n"}, "1", "PKT K1 K2 X X X X X X X OPR");
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{
                  "Layout: mere end 10 felter - resten er sprunget over: OPR",
                  "Linie 1 i data1.txt: Layout: kolonneinterval kan ikke l\xc3\xa6ses: K1(3)",
              }));
    EXPECT_EQ(r.messages, std::vector<std::string>{count(1)});
}

TEST_F(Fri2Zov, MissingControlFileWritesNothing) {
    write("out.pkt", "a good catalogue\r\n");
    const HostResult r =
        host({"FRI2ZOV", "1", "1", dir.string(), "PKT K1 K2", "none.tmp", path("out.pkt")});
    // The control file is named, with the cause.
    EXPECT_EQ(r.errors,
              std::vector<std::string>{"Filen none.tmp kan ikke åbnes (den findes ikke) !"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(read("out.pkt"), "a good catalogue\r\n");
}

TEST_F(Fri2Zov, FileCountsOutsideOneToFiveAndMissingNamesAreRefused) {
    write("ctl.tmp", "data1.txt\r\n");
    HostResult r =
        host({"FRI2ZOV", "6", "1", dir.string(), "PKT K1 K2", "ctl.tmp", path("out.pkt")});
    EXPECT_EQ(r.errors,
              std::vector<std::string>{"Antal datafiler skal v\xc3\xa6re 1 til 5, ikke 6"});
    EXPECT_TRUE(fs::exists(dir / "ctl.tmp"));
    EXPECT_FALSE(fs::exists(dir / "out.pkt"));
    write("data1.txt", "1 2 3\r\n");
    r = host({"FRI2ZOV", "3", "1", dir.string(), "PKT K1 K2", "ctl.tmp", path("out.pkt")});
    // A catalogue without the points of the files it was asked for is not written.
    EXPECT_EQ(r.errors, std::vector<std::string>{" Filen ctl.tmp har for få linier: 3 forventes, 1 "
                                                 "fundet - intet er ændret"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir / "out.pkt"));
    EXPECT_FALSE(fs::exists(dir / "ctl.tmp"));
}

TEST_F(Fri2Zov, AMissingDataFileIsNamedAndAnEarlierCatalogueStays) {
    write("data2.txt", "5 6 7\r\n");
    write("ctl.tmp", "data1.txt\r\ndata2.txt\r\n");
    write("out.pkt", "a good catalogue\r\n");
    const HostResult r =
        host({"FRI2ZOV", "2", "1", dir.string(), "PKT K1 K2", "ctl.tmp", path("out.pkt")});
    EXPECT_EQ(r.errors, std::vector<std::string>{
                            "Fil :data1.txt findes ikke ! - nævnt i linie 1 af ctl.tmp"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(read("out.pkt"), "a good catalogue\r\n");
    EXPECT_FALSE(fs::exists(dir / "ctl.tmp"));
}

// Two calls in one process: the second layout changes only the fields it names.
TEST_F(Fri2Zov, TheLayoutCarriesOverToTheNextCall) {
    void* library = dlopen((buildDir() / "lib" / "libzovconv.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Export = void (*)(std::int32_t*, std::int32_t*, const char*, const char*, const char*,
                            const char*, int, int, int, int);
    const auto fri2zov = reinterpret_cast<Export>(dlsym(library, "FRI2ZOV"));
    ASSERT_NE(fri2zov, nullptr);
    auto call = [&](const std::string& layout, const std::string& data) {
        write("data1.txt", data);
        write("ctl.tmp", "data1.txt\r\n");
        std::int32_t files = 1;
        std::int32_t on = 1;
        const std::string folder = dir.string();
        const std::string control = "ctl.tmp";
        const std::string out = path("out.pkt");
        fri2zov(&files, &on, folder.data(), layout.data(), control.data(), out.data(),
                static_cast<int>(folder.size()), static_cast<int>(layout.size()),
                static_cast<int>(control.size()), static_cast<int>(out.size()));
        return body();
    };
    EXPECT_EQ(call("PKT KOD K1 K2 K3 OPR", "1 K 10 20 30 ORG\r\n"),
              std::vector<std::string>{
                  " 6 1            K                10.000        20.000        30.000 ORG"});
    EXPECT_EQ(call("K1 PKT K2", "10 2 20 30 40 ORG2\r\n"),
              std::vector<std::string>{
                  " 6 2            2                10.000        20.000        40.000 ORG2"});
    dlclose(library);
}

} // namespace free_format_test
} // namespace zov::zovconv::testing
