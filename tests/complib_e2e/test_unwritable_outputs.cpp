// Every export of every computation library, run through zovhost with one of its
// outputs where nothing can be written: a folder of that name, a name under a file, a
// read-only folder. The run must name the file and the cause in an error line, and, a
// failed run, send no count and no end message.

#include "tests/support/locked_folder.h"
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zov::test_support::readFile;
using zov::test_support::writeFile;

// UTF-8 as the host writes its lines; the cause in brackets is the place's.
const std::string kCannotOpen = " kan ikke åbnes";

const std::string kPoints =
    " 8  Punkter\r\n"
    " 6 1001         K1                 6123456.789    589012.345       12.300 GPS\r\n"
    " 6 1002         K2                 6123457.000    589013.000       13.000 GPS\r\n";
const std::string kObservations =
    " 2 S            ST          1.500\r\n"
    " 3 A            P            0.0000  100.0000  1.600  100.000\r\n"
    " 3 B            P           50.0002  100.0000  1.600  100.000\r\n";

// How the output is made unwritable; `make` returns its path in the project `p`. A place
// with `locked` has that folder of the project made read-only (immutable, so that root is
// kept out too) while the export runs.
struct Place {
    const char* what;
    std::string (*make)(const fs::path& p);
    const char* cause; // what the message says after the name
    const char* locked = nullptr;
};

const std::vector<Place> kPlaces = {
    {"a folder of that name",
     [](const fs::path& p) {
         fs::create_directory(p / "ud");
         return (p / "ud").string();
     },
     "det er en mappe"},
    {"a name under a file", [](const fs::path& p) { return (p / "in.pkt" / "ud").string(); },
     "mappen findes ikke"},
    {"a read-only folder",
     [](const fs::path& p) {
         fs::create_directory(p / "ro");
         return (p / "ro" / "ud").string();
     },
     "mappen er skrivebeskyttet", "ro"},
};

struct Row {
    // The export and its arguments: "$" is the project folder, "@" the output.
    std::vector<std::string> arguments;
    // The error line's text before the path ("Fil :" or "Filen ").
    std::string prefix;
    // Error lines the run sends before it opens the output.
    std::vector<std::string> before = {};
    std::string tail = kCannotOpen;
    // Warnings of the library's own around the error line (the design-file export
    // tells about its seed file); the error line must then be among them.
    bool ownWarnings = false;
    // A control file "ctl.sty" written for the run, one name a line ("$" and "@" as
    // in the arguments), for exports that take their file names from it.
    std::vector<std::string> control = {};
    // A run made first, to give this one an input ("$" as in the arguments).
    std::vector<std::string> first = {};
};

// A code table row: the code, the remark from column 60.
std::string codeRow(const std::string& code, const std::string& remark) {
    return code + std::string(59 - code.size(), ' ') + remark + "\r\n";
}

// Inputs every run may read; the control and name files name the point catalogue.
void writeProject(const fs::path& p) {
    writeFile(p / "kelu.adm",
              " 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  TEST\r\n 8  J1\r\n 8  AB\r\n");
    writeFile(p / "kelu.par", "");
    writeFile(p / "in.pkt", kPoints);
    writeFile(p / "in.obs", kObservations);
    writeFile(p / "raw.txt", "1 2 3\r\n");
    writeFile(p / "in.dsf", "%H1 Kommune\r\n%H3 YX\r\n%KVE%U12\r\n%P1K 6123456.789 589012.345\r\n"
                            "%P1K 6123457.000 589013.000\r\n%S\r\n");
    writeFile(p / "navne.txt", (p / "in.pkt").string() + "\n");
    writeFile(p / "styr.txt", (p / "in.pkt").string() + "\n");
    writeFile(p / "punkter.sty", (p / "in.pkt").string() + "\r\n");
    std::string layout;
    for (int k = 0; k < 8; ++k)
        layout += k == 0 ? "1\n2\n14\n" : "0\n0\n0\n";
    writeFile(p / "lay.txt", layout);
    writeFile(p / "krit.txt", std::string(13, '\n'));
    writeFile(p / "lab.txt", "6 4 5 37 38 39\r\n");
    writeFile(p / "GEOLAB.TXT", "5 Punktnummer\r\n");
    writeFile(p / "ref.pkt", kPoints);
    writeFile(p / "data1.txt", "1 6000.0 500.0\r\n");
    writeFile(p / "ctl.tmp", (p / "data1.txt").string() + "\r\n");
    writeFile(p / "net.fix", "6 A F 1000.000 1000.000 10.000\r\n6 B F 2000.000 1000.000 12.000\r\n"
                             "6 C F 1500.000 2000.000 11.000\r\n");
    writeFile(
        p / "net.obs",
        "2 A ST 1.500\r\n4 B K 100.0000 100.0000 1.500 1000.0000\r\n"
        "4 N K 92.0833 100.0000 1.500 403.1129\r\n4 C K 29.5167 100.0000 1.500 1118.0340\r\n"
        "2 B ST 1.500\r\n4 A K 300.0000 100.0000 1.500 1000.0000\r\n"
        "4 N K 305.2929 100.0000 1.500 602.0797\r\n4 C K 370.4833 100.0000 1.500 1118.0340\r\n");
    writeFile(p / "net.sty", (p / "net.fix").string() + "\r\n" + (p / "net.obs").string() + "\r\n");
    // The extractions find points to extract in the network: one that finds none fails
    // before it opens its output.
    writeFile(p / "fix.sty", (p / "net.obs").string() + "\r\n" + (p / "net.fix").string() + "\r\n");
    writeFile(p / "obs.sty", (p / "net.fix").string() + "\r\n" + (p / "net.obs").string() + "\r\n");
    writeFile(p / "plot.sty", (p / "in.pkt").string() + "\r\n" + (p / "in.pkt").string() + "\r\n" +
                                  (p / "in.obs").string() + "\r\n");
    writeFile(p / "ref.sty", (p / "ref.pkt").string() + "\r\n");
    // Setting out from two known points beside the catalogue's points; the same
    // control file with observation records asked for.
    writeFile(p / "afs.fix", " 6 P1           K1         6123400.000  589000.000  10.000\r\n"
                             " 6 P2           K1         6123500.000  589000.000  12.000\r\n");
    writeFile(p / "afs.txt", (p / "afs.fix").string() + "\r\n");
    writeFile(p / "afs0.sty", "500.0\r\n0\r\n0\r\n0\r\n1.550\r\n1.700\r\n1\r\nP1\r\nP2\r\n");
    writeFile(p / "afs1.sty", "500.0\r\n0\r\n0\r\n1\r\n1.550\r\n1.700\r\n1\r\nP1\r\nP2\r\n");
    writeFile(p / "mst.pkt",
              " 6 1001         K1                 100.000       200.000       12.300 GPS\r\n");
    writeFile(p / "kode.kod", "999 kodetabel\r\n" + codeRow("K1", "Skel") + codeRow("K2", "Hus"));
    writeFile(p / "x.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n1.0\n20\n2.0\n30\n3.0\n"
                           "0\nENDSEC\n0\nEOF\n");
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // libzovconv
        {{"ZEISS2ZOV", "0", "0", "0", "$/raw.txt", "@", "$"}, "Fil :"},
        {{"ZOV2ZEISS", "$", "$/in.pkt", "@"}, "Fil :"},
        {{"LEICA2ZOV", "0", "$/raw.txt", "@", "-", "$"}, "Fil :"},
        {{"ZOV2LEICA", "16", "$", "$/in.pkt", "@"}, "Fil :"},
        {{"SOKKIA2ZOV", "0", "$/raw.txt", "@", "$", "0"}, "Fil :"},
        {{"ZOV2SOKKIA", "0", "$", "$/in.pkt", "@"}, "Fil :"},
        {{"SUB3SKIA", "$/raw.txt", "@", "$"}, "Fil :"},
        {{"SUB3SKIB", "$/raw.txt", "@", "$"}, "Fil :"},
        {{"SUB3SKIC", "WGS84", "UTM32", "1", "@", "$/in.pkt", "$"}, "Fil :"},
        {{"GEO2ZOV", "0", "$/raw.txt", "@", "$/lab.txt", "$"}, "Fil :"},
        {{"ZOV2GEO", "$", "$/in.pkt", "@"}, "Fil :"},
        {{"ZOV2DSFL", "0",  "0",  "0",  "0", "0", "0",        "0",          "0", "0", "500", "0",
          "0",        "h1", "h3", "h2", "$", "@", "$/in.pkt", "$/kode.kod", "-", "-", "-"},
         "Fil :"},
        {{"DSFL2ZOV", "0", "0", "0", "0", "0", "0", "1", "0", "500", "$", "$/raw.txt", "$/k.tab",
          "@", "-", "x", "-"},
         "Fil :"},
        {{"DSFL2ZOV", "0", "0", "0", "0", "0", "0", "1", "0", "500", "$", "$/raw.txt", "@",
          "$/ud.pkt", "-", "x", "-"},
         "Fil :"},
        {{"DSFL2ZOV", "0", "0", "0", "0", "0", "0", "1", "0", "500", "$", "$/in.dsf", "$/k.tab",
          "$/ud.pkt", "@", "x", "-"},
         "Fil :"},
        {{"FRI2ZOV", "1", "1", "$", "PKT K1 K2", "$/ctl.tmp", "@"}, "Fil :"},
        // libzovprog
        {{"HORUD", "0", "0", "0", "0", "$", "$/in.obs", "@", "-"}, "Filen "},
        {{"HORUD", "0", "0", "0", "0", "$", "$/in.obs", "$/ud.obs", "@"}, "Filen "},
        {{"NIVRED", "0", "4", "DVR90", "$", "$/raw.txt", "@", "-"}, "Filen "},
        {{"POLYALM", "1", "$", "$/punkter.sty", "$/in.obs", "@", "-"},
         "Filen ",
         {" Der skal være mindst 2 opstillinger i polygonen (der er 1) !"}},
        {{"POLYALM", "1", "$", "$/punkter.sty", "$/in.obs", "$/ud.pkt", "@"},
         "Filen ",
         {" Der skal være mindst 2 opstillinger i polygonen (der er 1) !"}},
        {{"POLYTRANS", "1", "$", "$/punkter.sty", "$/in.obs", "@", "-"},
         "Filen ",
         {" Der skal være mindst 2 opstillinger i polygonen (der er 1) !"}},
        {{"SUB9B", "0", "1", "$/afs0.sty", "$/afs.txt", "$/in.pkt", "-", "@", "$/ud.obs", "$"},
         "Filen "},
        {{"SUB9B", "0", "1", "$/afs1.sty", "$/afs.txt", "$/in.pkt", "-", "$/ud.res", "@", "$"},
         "Filen "},
        {{"SUB9C", "0", "1", "$/afs0.sty", "$/afs.txt", "$/in.pkt", "$/kode.kod", "@", "$"},
         "Filen "},
        {{"SUB9D", "0", "1", "$/afs0.sty", "$/afs.txt", "$/in.pkt", "$/kode.kod", "@", "$"},
         "Filen "},
        {{"PLANTRANS", "1", "1", "0", "0", "$", "$/ctl.sty"},
         "Filen ",
         {},
         kCannotOpen,
         false,
         {"$/in.pkt", "$/ref.pkt", "@", "$/ud.res"}},
        {{"PLANTRANS", "1", "1", "0", "0", "$", "$/ctl.sty"},
         "Filen ",
         {},
         kCannotOpen,
         false,
         {"$/in.pkt", "$/ref.pkt", "$/ud.pkt", "@"}},
        {{"POLDET", "1", "0", "-1", "0", "0", "0", "$", "$/ctl.sty", "$/ud.res", "@", "$/net.obs",
          "-", "-", "", ""},
         "Filen ",
         {},
         kCannotOpen,
         false,
         {"$/net.fix"}},
        {{"POLDET", "1", "0", "-1", "0", "0", "0", "$", "$/ctl.sty", "@", "$/ud.pkt", "$/net.obs",
          "-", "-", "", ""},
         "Filen ",
         {},
         kCannotOpen,
         false,
         {"$/net.fix"}},
        // libzovnet
        {{"FIXUD", "1", "1", "$", "$/fix.sty", "@"}, "Filen "},
        {{"OBSUD", "1", "1", "$", "$/obs.sty", "@"}, "Filen "},
        {{"netud", "0", "1", "0", "1", "-1", "-1", "0", "$", "$/net.sty", "-", "@", "", "", ""},
         "Filen "},
        {{"netud", "0", "1", "0", "1", "-1", "-1", "0", "$", "$/net.sty", "@", "$/ny.pkt", "", "",
          ""},
         "Filen "},
        // libzovmst and libzovdxf
        // The design file is saved at the end of the run.
        {{"ZOV2MST", "0", "0", "$", "$/mst.pkt", "@", "$/kode.kod", "-", "-",
          "/usr/share/gdal/seed_2d.dgn", "0", "0", "-"},
         "Filen ",
         {},
         " kan ikke skrives",
         true},
        {{"ZOV2MST", "0", "0", "$", "$/in.pkt", "$/ud.dgn", "$/kode.kod", "@", "-",
          "/usr/share/gdal/seed_2d.dgn", "0", "0", "-"},
         "Filen ",
         {},
         kCannotOpen,
         true},
        {{"MST2ZOV", "1", "1", "-", "$", "$/fra.dgn", "$/ud.pkt", "$/ud.kod", "@", "0", "0", "0"},
         "Filen ",
         {},
         kCannotOpen,
         true,
         {},
         {"ZOV2MST", "0", "0", "$", "$/mst.pkt", "$/fra.dgn", "$/kode.kod", "-", "-",
          "/usr/share/gdal/seed_2d.dgn", "0", "0", "-"}},
        {{"zov2dxf", "1", "0", "0", "0", "$/in.pkt", "@", "-", "$", "-", "-", "-"}, "Filen "},
        {{"dxf2zov", "1", "0", "0", "$/x.dxf", "@", "$"}, "Filen "},
        // libzovkuz
        {{"zovnetplot", "1", "1", "1", "100", "1", "$", "$/plot.sty", "@"}, "Filen "},
        {{"zovdifplot", "1", "1", "1", "1", "1", "1000", "1000", "$", "$/in.pkt", "$/ref.sty", "@"},
         "Filen "},
        // libzovhelp
        {{"SORT", "0", "1", "$", "$/in.pkt", "@"}, "Filen "},
        {{"SAMMENLAEG", "-1", "1", "$", "$/in.pkt", "$/in.pkt", "@", "-"}, "Filen "},
        {{"SAMMENLAEG", "-1", "1", "$", "$/in.pkt", "$/ref.pkt", "$/ud.pkt", "@"}, "Filen "},
        {{"DIFF", "-1", "0", "0", "1", "0.05", "$", "$/in.pkt", "$/styr.txt", "@", "-"},
         "Filen ",
         {"Der er indlæst      2 punkter"}},
        {{"NYKODE", "$", "$/in.pkt", "@", "-", "-"}, "Filen "},
        {{"PRINTPKT", "0", "1", "$", "$/lay.txt", "$/navne.txt", "@", "-"}, "Filen "},
        {{"PRINTOBS", "0", "$", "$/in.obs", "@"}, "Filen "},
        {{"UDTRAEK", "1", "$", "$/navne.txt", "$/krit.txt", "@"}, "Filen "},
    };
    return table;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

std::vector<std::string> prefixed(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

TEST(UnwritableOutputs, EveryExportNamesTheFileAndCountsNothing) {
    static int counter = 0;
    for (const Place& place : kPlaces) {
        for (const Row& row : rows()) {
            const fs::path project = fs::temp_directory_path() / ("zu" + std::to_string(getpid()) +
                                                                  "_" + std::to_string(++counter));
            fs::remove_all(project);
            fs::create_directories(project);
            writeProject(project);
            const std::string output = place.make(project);
            std::optional<zov::test_support::LockedFolder> lock;
            if (place.locked)
                lock.emplace(project / place.locked);
            const auto placed = [&](std::string a) {
                if (a == "@")
                    return output;
                if (!a.empty() && a.front() == '$')
                    return project.string() + a.substr(1);
                return a;
            };
            std::vector<std::string> arguments;
            for (const std::string& a : row.arguments)
                arguments.push_back(placed(a));
            if (!row.first.empty()) {
                std::vector<std::string> firstArguments;
                for (const std::string& a : row.first)
                    firstArguments.push_back(placed(a));
                zov::test_support::runHost(
                    firstArguments, {project / ".first.stdout", project / ".first.stderr", {}});
            }
            if (!row.control.empty()) {
                std::string control;
                for (const std::string& name : row.control)
                    control += placed(name) + "\r\n";
                writeFile(project / "ctl.sty", control);
            }
            SCOPED_TRACE(std::string(place.what) + ": " + joined(row.arguments));
            const fs::path out = project / ".stdout";
            const fs::path err = project / ".stderr";
            zov::test_support::runHost(arguments, {out, err, {}});
            const std::vector<std::string> errors =
                prefixed(zov::test_support::joinedErrorLines(readFile(err)), "ERR: ");
            const std::vector<std::string> messages = prefixed(readFile(out), "MSG: ");
            std::vector<std::string> expected = row.before;
            // An output named in the control file is told with the line that names it.
            std::string note;
            const auto named = std::find(row.control.begin(), row.control.end(), "@");
            if (named != row.control.end())
                note = " - nævnt i linie " + std::to_string(named - row.control.begin() + 1) +
                       " af " + (project / "ctl.sty").string();
            // A file opened says so; one saved at the end of the run says nothing changed.
            const std::string end = row.tail == kCannotOpen ? " !" : " - intet er ændret";
            expected.push_back(row.prefix + output + row.tail + " (" + place.cause + ")" + end +
                               note);
            if (row.ownWarnings)
                EXPECT_NE(std::find(errors.begin(), errors.end(), expected.back()), errors.end())
                    << joined(errors);
            else
                EXPECT_EQ(errors, expected);
            // A failed run sends no count and no end message.
            EXPECT_EQ(messages, std::vector<std::string>{});
            lock.reset();
            fs::permissions(project, fs::perms::owner_all);
            std::error_code ignored;
            fs::remove_all(project, ignored);
        }
    }
}

} // namespace
