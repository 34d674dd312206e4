// The CAD converters, the catalogue utilities and the plots with every file they read or
// write.

#include "tests/failed_runs/file_matrix.h"
#include "tests/failed_runs/file_matrix_inputs.h"

#include "cadconv/tests/dgn_test_library.h"
#include "cadconv/tests/dgn_test_words.h"
#include "tests/support/program_run.h"

namespace zov::failed_runs {

using namespace inputs;

namespace utility_files {

FileUse codeTable(std::string name, std::string good = kCodeTable) {
    return input(std::move(name), std::move(good), {}, kPoints);
}

FileUse seed() {
    const std::string bytes = test_support::readFile(kSeedPath);
    FileUse file = input("seed.dgn", bytes, bytes.substr(0, bytes.size() / 2), kPoints);
    file.binaryFormat = true;
    return file;
}

FileUse design() {
    FileUse file = input("ind.dgn", designFile(), designFileCut(), kDxf);
    file.binaryFormat = true;
    return file;
}

// Points whose coordinates no design plane of the seed holds.
const std::string kPointsBeyondDesign =
    " 6 1001         K1                 99999999.000   589012.345       12.300 GPS\r\n"
    " 6 1002         K2                 99999999.000   589013.000       13.000 GPS\r\n";

// One code more than NYKODE counts (5,000), each on a point of its own.
std::string codesMoreThanATableHolds() {
    std::string lines;
    for (int k = 0; k <= 5000; ++k) {
        // Three letters: a code's trailing digit is its geometry digit.
        std::string code = {static_cast<char>('A' + k / 676), static_cast<char>('A' + k / 26 % 26),
                            static_cast<char>('A' + k % 26)};
        code.resize(19, ' ');
        lines += " 6 " + std::to_string(10000 + k) + "        " + code +
                 std::to_string(6123000 + k) + ".000    589000.000       12.300 GPS\r\n";
    }
    return lines;
}

// UDTRAEK's criteria with 26 point numbers, one more than it takes (within the 80
// characters it reads of a line).
std::string criteriaOfTooManyRanges() {
    std::string ranges;
    for (int k = 0; k < 26; ++k)
        ranges += std::to_string(k + 1) + " ";
    std::string lines;
    for (int k = 0; k < 13; ++k)
        lines += k == 9 ? ranges + "\r\n" : k == 12 ? "GPS\r\n" : "\r\n";
    return lines;
}

// One point more than the sort holds.
std::string pointsMoreThanSortHolds() {
    std::string lines;
    for (int k = 0; k <= 5000; ++k)
        lines += " 6 " + std::to_string(10000 + k) + "        K1                 " +
                 std::to_string(6123000 + k) + ".000    589000.000       12.300 GPS\r\n";
    return lines;
}

const std::string kLevels = "1 K1\r\n2 K2\r\n";
const std::string kHeaderTemplate = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$EXTMAX\r\n10\r\n0.0\r\n"
                                    "20\r\n0.0\r\n30\r\n0.0\r\n9\r\n$EXTMIN\r\n10\r\n0.0\r\n20\r\n"
                                    "0.0\r\n30\r\n0.0\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\n"
                                    "TABLES\r\n";

// A drawing whose only entity is none the converter takes.
const std::string kDxfOfNoConvertibleEntity =
    "0\nSECTION\n2\nENTITIES\n0\nVIEWPORT\n8\n0\n0\nENDSEC\n0\nEOF\n";

// A cell library of one cell, ABC: two lines. Without it the points are written as points
// and the listing says so, so one that cannot be read lets the run go on.
FileUse cellLibrary() {
    cadconv::test::LibraryBuilder library(false);
    library.cell("ABC", 0, 0, 1000, 1000);
    library.line(0, 0, 1000, 0);
    library.line(0, 0, 0, 1000);
    const std::vector<std::uint8_t> bytes = cadconv::test::toBytes(library.words());
    const std::string good(bytes.begin(), bytes.end());
    FileUse file = input("celler.cel", good, good.substr(0, good.size() / 2 * 2 - 10), kPoints);
    file.binaryFormat = true;
    const std::string why = "a cell library only adds cells: the listing tells that the points "
                            "without their cell are written as points";
    for (const Fault fault :
         {Fault::Missing, Fault::Empty, Fault::Folder, Fault::Binary, Fault::Foreign, Fault::Cut})
        file.tolerated.emplace_back(fault, why);
    return file;
}

// The code table with code TRE (a code of the three characters the design-file codes
// have) placed as cell ABC, and points of that code.
std::string cellCodeTable() {
    std::string row = kCodeTable.substr(0, kCodeTable.find('\n') + 1);
    row.replace(0, 3, "TRE");
    row.replace(36, 3, "ABC");
    return row + kCodeTable;
}
std::string withCode(std::string points, const std::string& from, const std::string& to) {
    for (auto at = points.find(from); at != std::string::npos; at = points.find(from, at))
        points.replace(at, from.size(), to);
    return points;
}

} // namespace utility_files

std::vector<Scenario> utilityScenarios() {
    using namespace utility_files;
    FileUse betweenEntities = input("ind.dxf", kDxf, kDxfBetweenEntities, kPoints);
    betweenEntities.tolerated = {
        {Fault::Cut, "a drawing that ends between entities gives the entities before its end"}};
    return {
        {"ZOV2MST",
         {"ZOV2MST", "0", "1", "$", "{ind.pkt}", "{ud.dgn}", "{mst.kod}", "{ud.res}", "-",
          "{seed.dgn}", "-6123000", "-589000", "{mst.flt}"},
         {stopping(catalogue("ind.pkt"), kPointsBeyondDesign, {"for stor"}), codeTable("mst.kod"),
          seed(), filterCatalogue("mst.flt", "47 1000>1999\r\n"), output("ud.dgn"),
          output("ud.res")}},
        {"ZOV2MST, cells",
         {"ZOV2MST", "0", "0", "$", "{ind.pkt}", "{ud.dgn}", "{mst.kod}", "{ud.res}",
          "{celler.cel}", "{seed.dgn}", "-6123000", "-589000", "-"},
         {catalogue("ind.pkt", withCode(kPoints, " K1 ", " TRE"),
                    withCode(kPointsCut, " K1 ", " TRE")),
          codeTable("mst.kod", cellCodeTable()), cellLibrary(), seed(), output("ud.dgn"),
          output("ud.res")}},
        {"MST2ZOV, a new code table",
         {"MST2ZOV", "1", "1", "-", "$", "{ind.dgn}", "{ud.pkt}", "{ud.kod}", "{ud.res}", "0", "0",
          "0"},
         {design(), output("ud.pkt"), output("ud.kod"), output("ud.res")}},
        {"MST2ZOV, the project's code table",
         {"MST2ZOV", "1", "0", "-", "$", "{ind.dgn}", "{ud.pkt}", "{mst.kod}", "{ud.res}", "0", "0",
          "0"},
         {design(), codeTable("mst.kod", kDesignCodeTable), output("ud.pkt"), output("ud.res")}},
        {"zov2dxf",
         {"zov2dxf", "1", "0", "1", "1", "{ind.pkt}", "{ud.dxf}", "{dxf.kod}", "$", "{filter.pkt}",
          "{lag.txt}", "{hoved.dxf}"},
         {catalogue("ind.pkt"), codeTable("dxf.kod"), filterCatalogue("filter.pkt", "48 K1>K2\r\n"),
          settings("lag.txt", kLevels), input("hoved.dxf", kHeaderTemplate, {}, kGsi),
          output("ud.dxf")}},
        {"dxf2zov",
         {"dxf2zov", "1", "0", "0", "{ind.dxf}", "{ud.pkt}", "$"},
         {stopping(input("ind.dxf", kDxf, kDxfCut, kPoints), kDxfOfNoConvertibleEntity,
                   {"har ingen entiteter"}),
          output("ud.pkt")}},
        {"dxf2zov, a drawing without its end",
         {"dxf2zov", "1", "0", "0", "{ind.dxf}", "{ud.pkt}", "$"},
         {betweenEntities, output("ud.pkt")}},
        {"SORT",
         {"SORT", "0", "1", "$", "{ind.pkt}", "{ud.pkt}"},
         {stopping(catalogue("ind.pkt"), pointsMoreThanSortHolds(), {"For mange punkter"}),
          output("ud.pkt")}},
        {"SAMMENLAEG",
         {"SAMMENLAEG", "-1", "1", "$", "{a.pkt}", "{b.pkt}", "{ud.pkt}", "{ud.res}"},
         {catalogue("a.pkt"),
          stopping(catalogue("b.pkt", kSettingOutPoints, kSettingOutPoints + " 6 P3 K1 6"),
                   pointsMoreThanSortHolds(), {"For mange punkter"}),
          output("ud.pkt"), output("ud.res")}},
        {"DIFF",
         {"DIFF", "-1", "0", "0", "1", "0.05", "$", "{ind.pkt}", "{styr.txt}", "{diff.pkt}",
          "{ud.res}"},
         {catalogue("ind.pkt"), names("styr.txt", {"ref.fix"}),
          stopping(catalogue("ref.fix"), pointsMoreThanSortHolds(), {"for mange punkter"}),
          output("diff.pkt"), output("ud.res")}},
        {"NYKODE",
         {"NYKODE", "$", "{ind.pkt}", "{ud.kod}", "{givet.kod}", "{ud.res}"},
         {stopping(catalogue("ind.pkt"), codesMoreThanATableHolds(), {"for mange forskellige"}),
          codeTable("givet.kod"), output("ud.kod"), output("ud.res")}},
        {"PRINTPKT",
         {"PRINTPKT", "0", "1", "$", "{lay.txt}", "{navne.txt}", "{ud.res}", "{kode.kod}"},
         {settings("lay.txt", kLayout), names("navne.txt", {"ind.pkt"}), catalogue("ind.pkt"),
          codeTable("kode.kod"), output("ud.res")}},
        {"PRINTOBS",
         {"PRINTOBS", "0", "$", "{ind.obs}", "{ud.res}"},
         {stopping(catalogue("ind.obs", kObservations, kObservationsCut), sightsMoreThan(5000),
                   {"for mange observationer"}),
          output("ud.res")}},
        {"UDTRAEK",
         {"UDTRAEK", "1", "$", "{navne.txt}", "{krit.txt}", "{ud.pkt}"},
         {names("navne.txt", {"ind.pkt"}), catalogue("ind.pkt"),
          stopping(settings("krit.txt", kCriteria), criteriaOfTooManyRanges(), {"for mange"}),
          output("ud.pkt")}},
        {"zovnetplot",
         {"zovnetplot", "1", "1", "1", "100", "1", "$", "{run.sty}", "{ud.plt}"},
         {names("run.sty", {"fix.fix", "ny.pkt", "ind.obs"}),
          catalogue("fix.fix", kSettingOutPoints, kSettingOutPoints + " 6 P3 K1 6"),
          catalogue("ny.pkt"), catalogue("ind.obs", kPlotObservations, kPlotObservationsCut),
          output("ud.plt")}},
        {"zovdifplot",
         {"zovdifplot", "1", "1", "1", "1", "1", "1000", "1000", "$", "{ind.pkt}", "{ref.sty}",
          "{ud.plt}"},
         {catalogue("ind.pkt"), names("ref.sty", {"ref.pkt"}), catalogue("ref.pkt"),
          output("ud.plt")}},
    };
}

} // namespace zov::failed_runs
