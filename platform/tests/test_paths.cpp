// Projects come from Windows: names use `\` and the files on disk may be spelt in any
// case. The helpers must find the file that is there, prefer an exact spelling, and
// never invent or change a name on disk.
#include "platform/paths.h"

#include "platform/cp1252.h"
#include "platform/system_path.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <unistd.h>

using namespace zov::platform;
using namespace zov::platform::literals;
using zov::platform::testing::ScratchFolder;

namespace {

std::set<std::string> listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(entry.path(), folder).string());
    return names;
}

} // namespace

TEST(Paths, NormalizeAndJoin) {
    EXPECT_EQ(normalizeSeparators("c:\\zov6\\proj\\KELU.PAR"), "c:/zov6/proj/KELU.PAR");
    EXPECT_EQ(normalizeSeparators("a/b\\c"), "a/b/c");

    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    const Case cases[] = {
        {"/data/proj", "kelu.par", "/data/proj/kelu.par"},
        {"/data/proj/", "kelu.par", "/data/proj/kelu.par"},
        {"/data/proj\\", "\\kelu.par", "/data/proj/kelu.par"},
        {"/data/proj//", "//sub\\kelu.par", "/data/proj/sub/kelu.par"},
        {"proj", "kelu.par", "proj/kelu.par"},
        {"", "kelu.par", "kelu.par"},
        {"/data/proj", "", "/data/proj"},
        {"/", "kelu.par", "/kelu.par"},
        {"/", "", "/"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), c.joined)
            << '"' << c.folder << "\" + \"" << c.name << '"';
}

TEST(Paths, FindFileIgnoresCaseAndPrefersExactSpelling) {
    ScratchFolder dir;
    dir.write("KELU.PAR", "k");
    dir.write("kelu.adm", "a");
    dir.write("qyv.kod", "lower");
    dir.write("QYV.KOD", "upper");
    dir.write("Abc.kat", "1");
    dir.write("aBC.kat", "2");
    dir.write("M\xC3\xA5ling.kat", "utf8"); // "Måling.kat" as a Linux name
    std::filesystem::create_directory(dir.file("Sub"));
    const auto before = listing(dir.path());

    struct Case {
        std::string name;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"kelu.par", "KELU.PAR"},
        {"KELU.PAR", "KELU.PAR"},
        {"KELU.ADM", "kelu.adm"},
        {"qyv.kod", "qyv.kod"}, // exact spelling wins over another case
        {"QYV.KOD", "QYV.KOD"},
        {"Qyv.Kod", "QYV.KOD"}, // neither exact: the first in byte order
        {"ABC.KAT", "Abc.kat"},
        {"m\xC3\x85LING.KAT", "M\xC3\xA5ling.kat"},          // UTF-8 Å against å
        {std::string("MÅLING.KAT"_cp), "M\xC3\xA5ling.kat"}, // Windows-1252 name
        {"sub", "Sub"},
        {"kelu.pa", std::nullopt},
        {"missing.par", std::nullopt},
        {"Sub/KELU.PAR", std::nullopt}, // one name only
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = findFileCaseInsensitive(dir.path(), c.name);
        if (c.found)
            EXPECT_EQ(found, dir.file(*c.found)) << c.name;
        else
            EXPECT_FALSE(found) << c.name;
    }
    EXPECT_FALSE(findFileCaseInsensitive(dir.file("nowhere"), "kelu.par"));
    EXPECT_FALSE(findFileCaseInsensitive(dir.file("KELU.PAR"), "x")); // a file is no folder
    EXPECT_EQ(listing(dir.path()), before) << "a lookup must not touch the folder";
}

TEST(Paths, ResolveExistingWalksEveryComponent) {
    ScratchFolder dir;
    dir.write("Projekter/Vej 12/KELU.PAR", "k");
    dir.write("Projekter/Vej 12/data/punkter.kat", "p");

    EXPECT_EQ(resolveExisting(dir.path() + "\\PROJEKTER\\vej 12\\kelu.par"),
              dir.file("Projekter/Vej 12/KELU.PAR"));
    EXPECT_EQ(resolveExisting(dir.path() + "/projekter//VEJ 12/DATA/Punkter.KAT/"),
              dir.file("Projekter/Vej 12/data/punkter.kat"));
    EXPECT_EQ(resolveExisting(dir.path() + "/projekter/./vej 12/../Vej 12/kelu.par"),
              dir.file("Projekter/./Vej 12/../Vej 12/KELU.PAR"));
    EXPECT_FALSE(resolveExisting(dir.path() + "/projekter/vej 13/kelu.par"));
    EXPECT_FALSE(resolveExisting(dir.path() + "/projekter/vej 12/kelu.par/x"));
    EXPECT_FALSE(resolveExisting(""));

    // A relative path stays relative.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const auto relative = resolveExisting("PROJEKTER\\VEJ 12\\Kelu.Par");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(relative, "Projekter/Vej 12/KELU.PAR");
}

// The one rule every program opens its files by: as asked when that exists, else as
// spelt on disk, else as asked (so that the message names what the user asked for).
TEST(Paths, ExistingSpellingIsTheAskedNameOrTheOneOnDisk) {
    ScratchFolder dir;
    dir.write("Vej/DEMO.PKT", "d");
    dir.write("Vej/demo.kod", "k");
    const struct {
        std::string asked, found;
    } cases[] = {
        {dir.path() + "/Vej/demo.pkt", dir.file("Vej/DEMO.PKT")},
        {dir.path() + "/vej/Demo.Kod", dir.file("Vej/demo.kod")},
        {dir.path() + "/Vej/demo.kod", dir.path() + "/Vej/demo.kod"},
        {dir.path() + "//Vej/demo.kod", dir.path() + "//Vej/demo.kod"},
        {dir.path() + "/Vej/findes.ikke", dir.path() + "/Vej/findes.ikke"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(existingSpelling(c.asked), c.found) << c.asked;
}

TEST(Paths, ExistenceTests) {
    ScratchFolder dir;
    const std::string file = dir.write("kelu.par", "k");
    std::filesystem::create_symlink(file, dir.file("link.par"));
    std::filesystem::create_symlink(dir.file("gone"), dir.file("dangling"));

    EXPECT_TRUE(fileExists(file));
    EXPECT_TRUE(fileExists(dir.file("link.par")));
    EXPECT_FALSE(fileExists(dir.file("dangling")));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.file("KELU.PAR"))) << "the exact tests keep case";
    EXPECT_TRUE(folderExists(dir.path()));
    EXPECT_FALSE(folderExists(file));
    EXPECT_FALSE(folderExists(dir.file("missing")));
}

TEST(Paths, TextAndPathConversion) {
    EXPECT_EQ(pathFromText("M\xE5ling\\Vej.kat"), "M\xC3\xA5ling/Vej.kat");
    EXPECT_EQ(pathToText("M\xC3\xA5ling/Vej.kat"), "M\xE5ling/Vej.kat");
    EXPECT_EQ(pathToText("M\xE5ling"), "M\xE5ling") << "a name that is not UTF-8 is kept";
    EXPECT_EQ(pathToText("\xE2\x82\xAC \xE2\x84\x96"), "\x80 ?")
        << "euro sign kept, numero sign lost";
    EXPECT_TRUE(namesEqualIgnoringCase("\xC3\xA6\xC3\xB8\xC3\xA5", std::string("ÆØÅ"_cp)));
    EXPECT_TRUE(namesEqualIgnoringCase(std::string("š"_cp), std::string("Š"_cp)));
    EXPECT_FALSE(namesEqualIgnoringCase("a\xC3\x97", "a\xC3\xB7"))
        << "multiplication sign is no letter";
}

// A held name crosses into Windows-1252 text and back by the one rule: the Danish letters
// survive both ways, a letter the code page lacks becomes '?' and says so.
TEST(Paths, SystemPathCrossesOnlyThroughTheRule) {
    struct Case {
        const char* name;
        std::string text;   // Windows-1252, as a project file holds it
        std::string native; // as the system spells it
        bool lossy;
    };
    const Case cases[] = {
        {"plain", "/tmp/sag/kelu.par", "/tmp/sag/kelu.par", false},
        {"danish folder", std::string("/tmp/Sag 2026 Åbyhøj/måling æøå.pkt"_cp),
         "/tmp/Sag 2026 Åbyhøj/måling æøå.pkt", false},
        {"windows separators", std::string("C:\\Sager\\Århus\\"_cp), "C:/Sager/Århus/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SystemPath path = SystemPath::fromText(c.text);
        EXPECT_EQ(path.native(), c.native);
        bool lossy = !c.lossy;
        EXPECT_EQ(path.text(&lossy), normalizeSeparators(c.text));
        EXPECT_EQ(lossy, c.lossy);
    }
    bool lossy = false;
    EXPECT_EQ(SystemPath("/tmp/Łódź").text(&lossy), "/tmp/?"
                                                    "\xF3"
                                                    "d?");
    EXPECT_TRUE(lossy);

    EXPECT_EQ((SystemPath("/tmp/Sager Århus/") / SystemPath("øå.kml")).native(),
              "/tmp/Sager Århus/øå.kml");
    EXPECT_EQ(SystemPath("/tmp/x//").withoutTrailingSeparator().native(), "/tmp/x");
    EXPECT_EQ(SystemPath("C:\\zov\\").withoutTrailingSeparator().native(), "C:\\zov");
    EXPECT_EQ(SystemPath("/").withoutTrailingSeparator().native(), "/");
}
