#pragma once
// Every export of `zovhost --list` that reads and writes files, as a row: its arguments
// with the project folder, the input and the output to fill in, a good input (and one cut
// inside a value) and the project files it reads besides. The tests of failed runs and of
// Danish folder names run them.

#include "platform/paths.h"
#include "tests/failed_runs/file_matrix_inputs.h"
#include "tests/support/program_run.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace zov::test_support::exports {

namespace fs = std::filesystem;

// A line with its texts at the given 1-based columns.
inline std::string columns(const std::vector<std::pair<std::size_t, std::string>>& fields) {
    std::string line;
    for (const auto& [column, text] : fields) {
        if (line.size() < column - 1)
            line.resize(column - 1, ' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

// Survey coordinates, as the catalogues of a Danish project hold them.
inline const std::string kPoints =
    " 8  Punkter\r\n"
    " 6 1001         K1                 6123456.789    589012.345       12.300 GPS\r\n"
    " 6 1002         K2                 6123457.000    589013.000       13.000 GPS\r\n"
    " 6 1003         K1                 6123458.120    589014.250       12.800 GPS\r\n";
// The same with a last line the end of the file cut inside the north coordinate.
inline const std::string kPointsCut = kPoints + " 6 1004         K2                 6123";
inline const std::string kObservations =
    " 2 S            ST          1.500\r\n"
    " 3 A            P            0.0000  100.0000  1.600  100.000\r\n"
    " 3 B            P           50.0002  100.0000  1.600  100.000\r\n";
inline const std::string kObservationsCut = kObservations + " 3 C            P           50.00";
inline const std::string kNetObservations =
    "2 A ST 1.500\r\n4 B K 100.0000 100.0000 1.500 1000.0000\r\n"
    "4 N K 92.0833 100.0000 1.500 403.1129\r\n4 C K 29.5167 100.0000 1.500 1118.0340\r\n"
    "2 B ST 1.500\r\n4 A K 300.0000 100.0000 1.500 1000.0000\r\n"
    "4 N K 305.2929 100.0000 1.500 602.0797\r\n4 C K 370.4833 100.0000 1.500 1118.0340\r\n";
inline const std::string kNetObservationsCut = kNetObservations + "4 N K 305.29";
inline const std::string kSdr = "00NMSDR33  V04-04.03\r\n" +
                                columns({{1, "08KI"},
                                         {5, "4711"},
                                         {21, "6123456.789"},
                                         {37, "589012.345"},
                                         {53, "12.300"},
                                         {69, "FS"}}) +
                                "\r\n" +
                                columns({{1, "08KI"},
                                         {5, "4712"},
                                         {21, "6123457.000"},
                                         {37, "589013.000"},
                                         {53, "13.000"},
                                         {69, "FS"}}) +
                                "\r\n";
inline const std::string kSdrCut =
    kSdr + columns({{1, "08KI"}, {5, "4713"}, {21, "6123458.50000000"}, {37, "907."}});
inline const std::string kGeo = "5=1\r\n4=K1\r\n37=6123456.789\r\n38=589012.345\r\n39=12.300\r\n"
                                "5=2\r\n4=K2\r\n37=6123457.000\r\n38=589013.000\r\n39=13.000\r\n";
inline const std::string kGeoCut = kGeo + "5=3\r\n4=K1\r\n37=6170";
inline const std::string kSki =
    columns({{1, "@#P1"}, {19, "6123456.789 589012.345 12.300"}, {77, "15"}}) + "\r\n" +
    columns({{1, "@#P2"}, {19, "6123457.000 589013.000 13.000"}, {77, "15"}}) + "\r\n";
inline const std::string kSkiCut = kSki + "@#P3      6123458.1";
inline const std::string kDsfl =
    "%H1 Kommune\r\n%H3 YX\r\n%KVE%U12\r\n%P1K 6123456.789 589012.345\r\n"
    "%P1K 6123457.000 589013.000\r\n%S\r\n";
// A Zeiss REC 500 file: a header, a station and two sights, columns as the instrument writes.
inline std::string zeissLine(const std::string& zone, const std::string& l1 = "",
                             const std::string& v1 = "", const std::string& l2 = "",
                             const std::string& v2 = "", const std::string& l3 = "",
                             const std::string& v3 = "") {
    return columns(
        {{1, "    1"}, {9, zone}, {37, l1}, {39, v1}, {52, l2}, {55, v2}, {68, l3}, {70, v3}});
}
inline const std::string kZeiss =
    "Job     JOB12\r\nOper    PER\r\nDato    15.12.26\r\nTid     10:30\r\n"
    "Temp    20\r\nTryk    1013\r\nInstr   ELTA2\r\n" +
    zeissLine("100 ST IH=1.550") + "\r\n" +
    zeissLine("101 K1", "D ", "25.000", "Hz ", "50.0000", "V", "99.5000") + "\r\n" +
    zeissLine("102 K2", "D ", "30.000", "Hz ", "60.0000", "V", "100.0000") + "\r\n";
inline const std::string kZeissCut =
    kZeiss + columns({{1, "    1"}, {9, "103 K3"}, {37, "D "}, {39, "35.0"}});
// Vectors of a GNSS file: a station, a vector with its accuracy.
inline const std::string kSkiVectors = "@%Coordinate type: Cartesian\r\n@+P1\r\n"
                                       "@-P2              100.123 -200.456 3.789\r\n"
                                       "@=    2.0 0.0001 0 0 0.0004 0 0.0009\r\n";
inline const std::string kSkiVectorsCut = kSkiVectors + "@-P3              100.1";
inline const std::string kFree = "1001 K1 6123456.789 589012.345 12.300\r\n"
                                 "1002 K2 6123457.000 589013.000 13.000\r\n";
inline const std::string kFreeCut = kFree + "1003 K1 6123";
// Levelling readings: A100 (10 m), a turning point, C100; record 11 lines.
inline const std::string kLevelling = "11 A100         1.500 ------ ------ 20.00 10.000\r\n"
                                      "11 TP1          ------ 1.200 ------ 21.00 ------\r\n"
                                      "11 TP1          0.800 ------ ------ 19.00 ------\r\n"
                                      "11 C100         ------ 1.400 ------ 18.00 ------\r\n";
inline const std::string kLevellingCut = kLevelling + "11 C100         1.400 ------ ------ 18.0";
// A traverse A-P1-P2-P3-B between two known stations with their orientation points,
// measured without error (the catalogue of the known points is poly.fix).
inline const std::string kTraverse =
    " 8  polygon\r\n"
    " 2 A            ST        1.500\r\n"
    " 3 RA           PG        330.901407  100.855249  1.600  141.43412\r\n"
    " 3 P1           PG        60.418130  99.355808  1.600  158.12198\r\n"
    " 2 P1           ST        1.500\r\n"
    " 3 A            PG        209.488549  100.563672  1.600  158.12008\r\n"
    " 3 P2           PG        57.768373  100.826835  1.600  165.54342\r\n"
    " 2 P2           ST        1.500\r\n"
    " 3 P1           PG        168.641605  99.096260  1.600  165.54613\r\n"
    " 3 P3           PG        296.137992  98.934667  1.600  170.31771\r\n"
    " 2 P3           ST        1.500\r\n"
    " 3 P2           PG        0.645026  100.990585  1.600  170.31448\r\n"
    " 3 B            PG        256.472069  100.405657  1.600  172.63027\r\n"
    " 2 B            ST        1.500\r\n"
    " 3 P3           PG        335.514312  99.520590  1.600  172.63166\r\n"
    " 3 RB           PG        63.880643  101.368892  1.600  172.08629\r\n";
inline const std::string kTraverseCut = kTraverse + " 3 P3           PG        335.51";
// A Leica GSI-16 file: a station, a sight and two points at survey coordinates (mm).
inline const std::string kGsi =
    "110001+00000100 84..10+00001000 85..10+00002000 86..10+00000010 88..10+00001550 \r\n"
    "110003+00000101 21.324+05000000 22.324+10000000 31..00+00012345 87..10+00001300 \r\n"
    "*110004+0000000000001001 81..10+0000006123456789 82..10+0000000589012345 "
    "83..10+0000000000012300 \r\n"
    "*110005+0000000000001002 81..10+0000006123457000 82..10+0000000589013000 "
    "83..10+0000000000013000 \r\n";
inline const std::string kGsiCut = kGsi + "*110006+0000000000001003 81..10+00000061234";
// Observations among the catalogue's points, for the network plot.
inline const std::string kPlotObservations =
    " 2 1001         ST          1.500\r\n"
    " 3 1002         P            0.0000  100.0000  1.600    1.000\r\n"
    " 3 1003         P           50.0002  100.0000  1.600    2.000\r\n";
inline const std::string kPlotObservationsCut =
    kPlotObservations + " 3 1001         P           50.00";
inline const std::string kDsflCut =
    "%H1 Kommune\r\n%H3 YX\r\n%KVE%U12\r\n%P1K 6123456.789 589012.345\r\n%P1K 6123457.000 5890";
inline const std::string kDxf =
    "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n589012.345\n20\n6123456.789\n"
    "30\n12.3\n0\nENDSEC\n0\nEOF\n";
inline const std::string kDxfCut =
    "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n589012.345\n20\n"
    "6123456.789\n30\n12.3\n0\nPOINT\n8\n0\n10\n589013.000\n20\n6123";

struct Row {
    // "$" the project folder, "#" the input, "@" the output; others as they stand.
    std::vector<std::string> arguments;
    std::string inputName;  // in the project folder
    std::string input;      // a good input
    std::string cut;        // the input cut inside a value at its end; empty: no such case
    std::string outputName; // in the project folder (or its read-only subfolder)
    // The lines of a control file "run.sty" the export takes its file names from ("$",
    // "#" and "@" as in the arguments); empty: none.
    std::vector<std::string> control = {};
};

// A name inside a project file, as the libraries read it: Windows-1252.
inline std::string nameInFile(const fs::path& path) {
    return platform::pathToText(path.string());
}

// The files every run may read besides its input; the control files name the input.
inline void writeProject(const fs::path& p, const fs::path& input) {
    writeFile(p / "kelu.adm",
              " 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  TEST\r\n 8  J1\r\n 8  AB\r\n");
    writeFile(p / "kelu.par", "");
    writeFile(p / "ref.pkt", kPoints);
    writeFile(p / "navne.txt", nameInFile(input) + "\r\n");
    std::string layout;
    for (int k = 0; k < 8; ++k)
        layout += k == 0 ? "1\n2\n14\n" : "0\n0\n0\n";
    writeFile(p / "lay.txt", layout);
    writeFile(p / "krit.txt", std::string(13, '\n'));
    writeFile(p / "lab.txt", zov::failed_runs::inputs::kGeoConversion);
    writeFile(p / "GEOLAB.TXT", "5 Punktnummer\r\n");
    writeFile(p / "gsi.lab", "2 11 84 85 86 88\r\n3 11 21 22 31 87\r\n4 11 21 22 31\r\n"
                             "6 11 81 82 83\r\n6 11 81 82\r\n");
    writeFile(p / "tabel.kod", zov::failed_runs::inputs::kCodeTable);
    writeFile(p / "kode.kod", zov::failed_runs::inputs::kCodeTable);
    writeFile(p / "punkter.sty", nameInFile(p / "ref.pkt") + "\r\n");
    writeFile(p / "poly.fix", " 6 RA          FIX        6123000.000  589000.000  10.000\r\n"
                              " 6 A           FIX        6123100.000  588900.000  12.000\r\n"
                              " 6 B           FIX        6123700.000  588960.000  12.800\r\n"
                              " 6 RB          FIX        6123800.000  589100.000  9.000\r\n");
    writeFile(p / "poly.sty", nameInFile(p / "poly.fix") + "\r\n");
    writeFile(p / "styr.txt", nameInFile(p / "ref.pkt") + "\n");
    writeFile(p / "ref.sty", nameInFile(p / "ref.pkt") + "\r\n");
    writeFile(p / "net.fix", "6 A F 1000.000 1000.000 10.000\r\n6 B F 2000.000 1000.000 12.000\r\n"
                             "6 C F 1500.000 2000.000 11.000\r\n");
    writeFile(p / "ctl.sty", nameInFile(p / "net.fix") + "\r\n");
    writeFile(p / "afs.fix", " 6 P1           K1         6123400.000  589000.000  10.000\r\n"
                             " 6 P2           K1         6123500.000  589000.000  12.000\r\n");
    writeFile(p / "afs.txt", nameInFile(p / "afs.fix") + "\r\n");
    writeFile(p / "afs0.sty", "500.0\r\n0\r\n0\r\n0\r\n1.550\r\n1.700\r\n1\r\nP1\r\nP2\r\n");
    writeFile(p / "afs1.sty", "500.0\r\n0\r\n0\r\n1\r\n1.550\r\n1.700\r\n1\r\nP1\r\nP2\r\n");
}

// A design file of two points as ZOV2MST writes it, made once.
inline const std::string& designFile() {
    static const std::string bytes = [] {
        const fs::path folder =
            fs::temp_directory_path() / ("zovfaildgn" + std::to_string(getpid()));
        fs::create_directories(folder);
        writeProject(folder, "");
        // Near the origin: the plain 2D seed's design cube holds no national-grid values.
        writeFile(folder / "ind.pkt",
                  " 6 1001         K1                 100.000       200.000       12.300\r\n"
                  " 6 1002         K2                 110.000       210.000       13.000\r\n");
        zov::test_support::runProgram({(zov::test_support::buildDir() / "bin" / "zovhost").string(),
                                       "ZOV2MST", "0", "0", folder.string(),
                                       (folder / "ind.pkt").string(), (folder / "ind.dgn").string(),
                                       (folder / "tabel.kod").string(), "-", "-",
                                       "/usr/share/gdal/seed_2d.dgn", "0", "0", "-"});
        std::string made = readFile(folder / "ind.dgn");
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return made;
    }();
    return bytes;
}

// The design file cut in the middle of its last point element's coordinates.
inline std::string designFileCut() {
    return designFile().substr(0, designFile().size() / 2 * 2 - 40);
}

inline const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // libzovhelp
        {{"SORT", "0", "1", "$", "#", "@"}, "ind.pkt", kPoints, kPointsCut, "ud.pkt"},
        {{"SAMMENLAEG", "-1", "1", "$", "#", "#", "@", "-"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.pkt"},
        {{"NYKODE", "$", "#", "@", "-", "-"}, "ind.pkt", kPoints, kPointsCut, "ud.kod"},
        {{"PRINTPKT", "0", "1", "$", "$/lay.txt", "$/navne.txt", "@", "-"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.res"},
        {{"PRINTOBS", "0", "$", "#", "@"}, "ind.obs", kObservations, kObservationsCut, "ud.res"},
        {{"UDTRAEK", "1", "$", "$/navne.txt", "$/krit.txt", "@"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.pkt"},
        // libzovconv
        {{"SOKKIA2ZOV", "-1", "#", "@", "$", "0"}, "ind.sdr", kSdr, kSdrCut, "ud.obs"},
        {{"ZOV2SOKKIA", "1", "$", "#", "@"}, "ind.pkt", kPoints, kPointsCut, "ud.sdr"},
        {{"ZOV2LEICA", "16", "$", "#", "@"}, "ind.pkt", kPoints, kPointsCut, "ud.gsi"},
        {{"LEICA2ZOV", "-1", "#", "@", "$/gsi.lab", "$"}, "ind.gsi", kGsi, kGsiCut, "ud.obs"},
        {{"GEO2ZOV", "-1", "#", "@", "$/lab.txt", "$"}, "ind.geo", kGeo, kGeoCut, "ud.obs"},
        {{"ZOV2GEO", "$", "#", "@"}, "ind.pkt", kPoints, kPointsCut, "ud.geo"},
        {{"SUB3SKIA", "#", "@", "$"}, "ind.ski", kSki, kSkiCut, "ud.pkt"},
        {{"ZOV2DSFL", "0",  "0",  "0",  "0", "0", "0", "0",           "0", "0", "500", "0",
          "0",        "h1", "h3", "h2", "$", "@", "#", "$/tabel.kod", "-", "-", "-"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.dsf"},
        {{"DSFL2ZOV", "-1", "0", "0", "0", "0", "0", "1", "0", "500", "$", "#", "$/ny.kod", "@",
          "-", "x", "-"},
         "ind.dsf",
         kDsfl,
         kDsflCut,
         "ud.pkt"},
        {{"ZOV2ZEISS", "$", "#", "@"}, "ind.pkt", kPoints, kPointsCut, "ud.rec"},
        {{"ZEISS2ZOV", "-1", "1", "0", "#", "@", "$"}, "ind.rec", kZeiss, kZeissCut, "ud.obs"},
        {{"SUB3SKIB", "#", "@", "$"}, "ind.ski", kSkiVectors, kSkiVectorsCut, "ud.pkt"},
        {{"SUB3SKIC", "e", "p", "2", "@", "#", "$"}, "ind.pkt", kPoints, kPointsCut, "ud.ski"},
        {{"FRI2ZOV", "1", "1", "$", "PKT KOD K1 K2 K3", "$/run.sty", "@"},
         "ind.txt",
         kFree,
         kFreeCut,
         "ud.pkt",
         {"#"}},
        // libzovprog
        {{"NIVRED", "0", "4", "DVR90", "$", "#", "@", "-"},
         "ind.obs",
         kLevelling,
         kLevellingCut,
         "ud.obs"},
        {{"POLYALM", "1", "$", "$/poly.sty", "#", "@", "-"},
         "ind.obs",
         kTraverse,
         kTraverseCut,
         "ud.pkt"},
        {{"POLYTRANS", "1", "$", "$/poly.sty", "#", "@", "-"},
         "ind.obs",
         kTraverse,
         kTraverseCut,
         "ud.pkt"},
        {{"HORUD", "0", "0", "0", "0", "$", "#", "@", "-"},
         "ind.obs",
         kObservations,
         kObservationsCut,
         "ud.obs"},
        {{"SUB9B", "0", "1", "$/afs1.sty", "$/afs.txt", "#", "-", "$/ud.res", "@", "$"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.obs"},
        {{"SUB9C", "0", "1", "$/afs0.sty", "$/afs.txt", "#", "$/kode.kod", "@", "$"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.res"},
        {{"SUB9D", "0", "1", "$/afs0.sty", "$/afs.txt", "#", "$/kode.kod", "@", "$"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.res"},
        {{"PLANTRANS", "1", "1", "0", "0", "$", "$/run.sty"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.pkt",
         {"#", "$/ref.pkt", "@", "$/ud.res"}},
        {{"POLDET", "1", "0", "-1", "0", "0", "0", "$", "$/ctl.sty", "$/ud.res", "@", "#", "-", "-",
          "", ""},
         "ind.obs",
         kNetObservations,
         kNetObservationsCut,
         "ud.pkt"},
        // libzovnet
        {{"FIXUD", "1", "1", "$", "$/run.sty", "@"},
         "ind.obs",
         kNetObservations,
         kNetObservationsCut,
         "ud.fix",
         {"#", "$/net.fix"}},
        {{"OBSUD", "1", "1", "$", "$/run.sty", "@"},
         "ind.obs",
         kNetObservations,
         kNetObservationsCut,
         "ud.obs",
         {"$/net.fix", "#"}},
        {{"netud", "0", "1", "0", "1", "-1", "-1", "0", "$", "$/run.sty", "$/ud.res", "@", "", "",
          ""},
         "ind.obs",
         kNetObservations,
         kNetObservationsCut,
         "ud.pkt",
         {"$/net.fix", "#"}},
        // libzovhelp, libzovkuz, libzovdxf, libzovmst
        {{"zovnetplot", "1", "1", "1", "100", "1", "$", "$/run.sty", "@"},
         "ind.obs",
         kPlotObservations,
         kPlotObservationsCut,
         "ud.plt",
         {"$/afs.fix", "$/ref.pkt", "#"}},
        {{"DIFF", "-1", "0", "0", "1", "0.05", "$", "#", "$/styr.txt", "@", "-"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.res"},
        {{"zovdifplot", "1", "1", "1", "1", "1", "1000", "1000", "$", "#", "$/ref.sty", "@"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.plt"},
        {{"zov2dxf", "1", "0", "0", "0", "#", "@", "-", "$", "-", "-", "-"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.dxf"},
        {{"dxf2zov", "1", "0", "0", "#", "@", "$"}, "ind.dxf", kDxf, kDxfCut, "ud.pkt"},
        {{"ZOV2MST", "0", "0", "$", "#", "@", "$/tabel.kod", "-", "-",
          "/usr/share/gdal/seed_2d.dgn", "0", "0", "-"},
         "ind.pkt",
         kPoints,
         kPointsCut,
         "ud.dgn"},
        {{"MST2ZOV", "1", "1", "-", "$", "#", "@", "$/ud.kod", "$/ud.res", "0", "0", "0"},
         "ind.dgn",
         designFile(),
         designFileCut(),
         "ud.pkt"},
    };
    return table;
}

// A run of a row: "$" the project folder, "#" the input, "@" the output; others as they
// stand.
struct RowFiles {
    fs::path project, input, output;
    std::string substituted(const std::string& a) const {
        if (a == "#")
            return input.string();
        if (a == "@")
            return output.string();
        if (!a.empty() && a.front() == '$')
            return project.string() + a.substr(1);
        return a;
    }
};

// zovhost's arguments: names on disk, as the user's shell gives them.
inline std::vector<std::string> hostArguments(const Row& row, const RowFiles& files) {
    std::vector<std::string> arguments;
    for (const std::string& a : row.arguments)
        arguments.push_back(files.substituted(a));
    return arguments;
}

// The row's control file "run.sty", when it has one.
inline void writeControl(const Row& row, const RowFiles& files) {
    if (row.control.empty())
        return;
    std::string control;
    for (const std::string& line : row.control)
        control += nameInFile(files.substituted(line)) + "\r\n";
    writeFile(files.project / "run.sty", control);
}

} // namespace zov::test_support::exports
