#include "base/core/program_services.h"
#include "base/core/tests/memory_registry.h"

#include "base/core/text.h"
#include "platform/cp1252.h"
#include "platform/process/process_runner.h"
#include "project_fixture.h"
#include "tests/support/locked_folder.h"
#include "tests/support/ordinary_user.h"

#include <map>
#include <sys/stat.h>

using namespace zov::base;
using namespace zov::platform::literals;
using ProgramServices = zov::base::testing::ProjectFixture;

namespace {

// Records the requests and, while "running", tries to start a second program.
class RecordingRunner : public zov::platform::ProcessRunner {
public:
    std::vector<zov::platform::ProcessRequest> requests;
    bool succeed = true;
    bool startAnotherWhileRunning = false;
    bool nestedResult = true;
    bool run(const zov::platform::ProcessRequest& request, std::string* error) override {
        requests.push_back(request);
        if (startAnotherWhileRunning) {
            startAnotherWhileRunning = false;
            nestedResult = runProgram("other", true);
        }
        if (!succeed && error)
            *error = "failed";
        return succeed;
    }
};

struct RunnerScope {
    explicit RunnerScope(zov::platform::ProcessRunner* r) { zov::platform::setProcessRunner(r); }
    ~RunnerScope() { zov::platform::setProcessRunner(nullptr); }
};

} // namespace

TEST_F(ProgramServices, BareProgramNameRunsFromTheProgramFolderWithItAsArgument) {
    write("prog/zov3d", "");
    settings().programFolder = zov::platform::SystemPath(path("prog") + "/");
    RecordingRunner runner;
    RunnerScope scope(&runner);
    ASSERT_TRUE(runProgram("ZOV3D.exe", true));
    ASSERT_EQ(runner.requests.size(), 1u);
    const auto& r = runner.requests[0];
    EXPECT_EQ(r.program, path("prog") + "/zov3d");
    EXPECT_EQ(r.arguments, std::vector<std::string>{path("prog") + "/"});
    EXPECT_EQ(r.workingFolder, settings().projectFolder.native());
    EXPECT_TRUE(r.wait);
    EXPECT_FALSE(programRunning());
}

TEST_F(ProgramServices, CommandWithFolderOrArgumentsRunsAsGiven) {
    RecordingRunner runner;
    RunnerScope scope(&runner);
    ASSERT_TRUE(runProgram("  /usr/bin/editor \"" + path("a b.pkt") + "\" -x  ", false));
    ASSERT_EQ(runner.requests.size(), 1u);
    EXPECT_EQ(runner.requests[0].program, "/usr/bin/editor");
    EXPECT_EQ(runner.requests[0].arguments, (std::vector<std::string>{path("a b.pkt"), "-x"}));
    EXPECT_FALSE(runner.requests[0].wait);
    ASSERT_TRUE(runProgram("gedit notes.txt", false));
    EXPECT_EQ(runner.requests[1].program, "gedit");
}

TEST_F(ProgramServices, SecondStartWhileWaitingIsRefused) {
    RecordingRunner runner;
    runner.startAnotherWhileRunning = true;
    RunnerScope scope(&runner);
    EXPECT_TRUE(runProgram("/bin/first", true));
    EXPECT_FALSE(runner.nestedResult);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], std::string("Luk åbent ZOV-modul først ..."_cp));
    EXPECT_EQ(runner.requests.size(), 1u);
}

TEST_F(ProgramServices, FailedStartAndMissingProjectFolderAreReported) {
    RecordingRunner runner;
    runner.succeed = false;
    RunnerScope scope(&runner);
    EXPECT_FALSE(runProgram("/bin/nothing here", false));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Kan ikke starte program: /bin/nothing here");
    runner.succeed = true;
    settings().projectFolder = zov::platform::SystemPath(path("gone"));
    EXPECT_FALSE(runProgram("/bin/true", false));
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(runner.requests.size(), 1u); // nothing started without a current folder
}

TEST(DebugLog, LineLayout) {
    EXPECT_EQ(debugLogLine(9, 5, 3, 7, "tekst"), "09:05:03.7 * tekst");
    EXPECT_EQ(debugLogLine(23, 59, 59, 123, ""), "23:59:59.123 * ");
}

TEST(DebugLog, WritesOnlyWhenTheFileExistsAtStart) {
    EXPECT_FALSE(openDebugLog("zov_test_debug_absent.txt"));
    EXPECT_FALSE(debugLogEnabled());
    writeDebugLog("ignored");
    const std::string folder = tempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string file = folder + "zov_test_debug.txt";
    std::ofstream(file) << "old content\n";
    ASSERT_TRUE(openDebugLog("zov_test_debug.txt"));
    writeDebugLog("hello");
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find(" * hello"), std::string::npos);
    EXPECT_EQ(line.find("old"), std::string::npos);
    closeDebugLog();
    std::filesystem::remove(file);
}

TEST(ProgramFolder, IsTheFolderOfTheTestProgram) {
    const std::string folder = executableFolder().native();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "test_base_core_files"));
}

TEST(AxisOrder, Table) {
    for (const char* ne : {"NE", "UTM", "KP2000J", "KP2000S", "KP2000B", "GEO", "NTM", "SWEREF99"})
        EXPECT_EQ(axisOrderOf(ne), "NE") << ne;
    for (const char* en : {"EN", "DKTM1", "DKTM2", "DKTM3", "DKTM4", "LOKXY", "SBF", "SBBKP"})
        EXPECT_EQ(axisOrderOf(en), "EN") << en;
    for (const char* nw : {"LOK", "S34J", "utm", "", "UTM "})
        EXPECT_EQ(axisOrderOf(nw), "NW") << nw;
}

TEST_F(ProgramServices, QualifyFileNameByExtensionAndKind) {
    std::filesystem::create_directories(folder() / "kod");
    std::filesystem::create_directories(folder() / "pkt");
    std::filesystem::create_directories(folder() / "res");
    std::filesystem::create_directories(folder() / "main");
    ProjectSettings& s = settings();
    s.kindFolders[1] = path("main") + "/";
    s.kindFolders[2] = path("kod") + "\\";
    s.kindFolders[4] = path("res");
    s.kindFolders[8] = path("pkt") + "/";
    s.kindFolders[13] = "c:\\zov6\\dsfl\\";
    s.kindExtensions[8] = "KAT pkt";
    struct Case {
        const char* name;
        int kind;
        std::string expected;
    };
    const Case cases[] = {
        {"QYV.KOD", 0, path("kod") + "\\QYV.KOD"},
        {"  data.PKT ", 2, path("pkt") + "/data.PKT"},
        {"data.KAT", 0, path("pkt") + "/data.KAT"},  // the kind's own extension
        {"data.pkt", 4, path("res") + "/data.pkt"},  // lower case: by the given kind
        {"data.xyz", 0, path("main") + "/data.xyz"}, // kind 0: kind 1
        {"data.xyz", 5, path("main") + "/data.xyz"}, // empty kind-5 folder: kind 1
        {"kelu.PAR", 2, "kelu.PAR"},
        {"a.b", 2, "a.b"}, // 4 characters or less
        {"sub/x.KOD", 0, "sub/x.KOD"},
        {"c:\\x.KOD", 0, "c:\\x.KOD"},
        {"a.DSF", 0,
         settings().projectFolder.text() + "/a.DSF"}, // a drive folder does not exist here
    };
    for (const Case& c : cases)
        EXPECT_EQ(qualifyFileName(c.name, c.kind), c.expected) << c.name;
}

TEST_F(ProgramServices, FilesAndFolders) {
    write("a.pkt", "x");
    bool exists = false;
    EXPECT_EQ(siblingFile(path("a.pkt"), ".lis", exists), path("a.lis"));
    EXPECT_FALSE(exists);
    EXPECT_EQ(siblingFile(path("a.lis"), ".pkt", exists), path("a.pkt"));
    EXPECT_TRUE(exists);
    ASSERT_TRUE(copyFile(path("a.pkt"), path("b.pkt")));
    EXPECT_EQ(read("b.pkt"), "x");
    std::string error;
    EXPECT_FALSE(copyFile(path("none.pkt"), path("c.pkt"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(folderExists(" " + settings().projectFolder.text() + " "));
    EXPECT_FALSE(folderExists("   "));
    EXPECT_TRUE(folderIsWritable(settings().projectFolder));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}),
              2); // nothing left behind
    EXPECT_FALSE(isReadOnlyFile(zov::platform::SystemPath(path("a.pkt"))));
    EXPECT_FALSE(isReadOnlyFile(
        zov::platform::SystemPath(path("none.pkt")))); // a new file is no read-only one
    {
        // A file nobody may write, root included.
        const zov::test_support::LockedFile lock(path("b.pkt"));
        EXPECT_TRUE(isReadOnlyFile(zov::platform::SystemPath(path("b.pkt"))));
    }
    EXPECT_FALSE(isReadOnlyFile(zov::platform::SystemPath(path("b.pkt"))));
    // A file the user made read-only: root may write it still, so the user's own case runs
    // as a user.
    const bool held = zov::test_support::asOrdinaryUser(folder(), [&] {
        ::chmod(path("a.pkt").c_str(), 0444);
        const bool readOnly = isReadOnlyFile(zov::platform::SystemPath(path("a.pkt")));
        const bool other = isReadOnlyFile(zov::platform::SystemPath(path("b.pkt")));
        EXPECT_TRUE(readOnly);
        EXPECT_FALSE(other);
        return readOnly && !other;
    });
    EXPECT_TRUE(held) << "a file made read-only, and a writable one, checked as their owner";
}

TEST(RangeFilter, RangesByLengthThenText) {
    clearFilterRanges();
    addFilterRange('/', " 5 > 120 ");
    addFilterRange('/', "   ");
    EXPECT_EQ(numberRangeCount(), 1);
    for (const char* inside : {"7", "99", "115", "5", "120"})
        EXPECT_EQ(passesRangeFilter(inside, "", 1), 0) << inside;
    for (const char* outside : {"3", "130", "1200"})
        EXPECT_EQ(passesRangeFilter(outside, "", 1), -1) << outside;
    EXPECT_EQ(passesRangeFilter("3", "", 0), 0); // number ranges not applied
    addFilterRange('/', "A17");
    EXPECT_EQ(passesRangeFilter("A17", "", 1), 0);
    for (int i = 0; i < 20; ++i)
        addFilterRange('/', "x");
    EXPECT_EQ(numberRangeCount(), maxFilterRanges);
    clearFilterRanges();
}

TEST_F(ProgramServices, CodeRangesUseTheTableKey) {
    clearFilterRanges();
    settings().codeSystemType = 3;
    addFilterRange('0', "4100>4200");
    EXPECT_EQ(passesRangeFilter("1", "4150.1", 1), 0);
    EXPECT_EQ(passesRangeFilter("1", "4300.1", 1), -1);
    EXPECT_EQ(passesRangeFilter("1", "", 1), 0); // an empty key passes
    clearFilterRanges();
}

namespace {
using zov::base::test::MemoryRegistry;
} // namespace

TEST_F(ProgramServices, LastAndDefaultProject) {
    const auto cwd = std::filesystem::current_path();
    MemoryRegistry registry;
    setProjectRegistry(&registry);
    EXPECT_FALSE(changeToLastProject());
    registry.values["Lastproj"] = path("gone");
    EXPECT_FALSE(changeToLastProject());
    std::filesystem::create_directories(folder() / "p2");
    registry.values["Defproj"] = "  " + path("p2") + " ";
    ASSERT_TRUE(changeToDefaultProject());
    EXPECT_EQ(settings().projectFolder.native(), path("p2"));
    saveLastProject();
    EXPECT_EQ(registry.values["Lastproj"], path("p2"));
    setProjectRegistry(nullptr);
    std::filesystem::current_path(cwd);
}
