// The frame of a computation library end to end: zovhost loads libzovtest.so, which
// links complib like every real library, and calls ZTEST. Guards: the set-up creates
// the project files once, a record is read and written back, the host's answers stop
// or silence a run without ending the host, every output file ends after its last
// written line, and only the exports are visible.

#include "tests/support/peers.h"
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using zov::test_support::buildDir;
using zov::test_support::onPath;
using zov::test_support::readFile;
using zov::test_support::runProgram;
using zov::test_support::writeFile;
using RunResult = zov::test_support::HostRun;

class FrameTest : public ::testing::Test {
protected:
    fs::path project;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        project = fs::temp_directory_path() /
                  ("zov_e2e_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(project);
        fs::create_directories(project);
    }
    void TearDown() override { fs::remove_all(project); }

    // Runs zovhost without a shell; stdout and stderr go to files.
    RunResult host(const std::vector<std::string>& arguments) {
        return zov::test_support::runHost(arguments,
                                          {project / "host.out", project / "host.err", {}});
    }

    RunResult ztest(const std::string& mode, const std::string& input, const std::string& output,
                    const std::string& message, const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"ZTEST", mode, project.string(), input, output, message});
        return host(args);
    }
};

const std::string kCatalogue =
    " 8  Punkter fra marken\r\n"
    " 6 1001         K1                 6123456.789    589012.345       12.300 GPS\r\n"
    " 6 1002         K2                 6123457.000    589013.000 ------------ GPS\r\n";

TEST_F(FrameTest, FirstRunCreatesTheProjectFilesAndCopiesTheRecords) {
    writeFile(project / "ind.pkt", kCatalogue);
    const std::string out = (project / "ud.pkt").string();
    const RunResult first = ztest("0", (project / "IND.PKT").string(), out, "Rådata fil");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("ERR:  Fil med adm. oplysninger (KELU.ADM) findes ikke\n"),
              std::string::npos);
    EXPECT_NE(first.err.find("ERR: Fil med systemparametre (KELU.PAR) findes ikke\n"),
              std::string::npos);
    EXPECT_EQ(first.out, "MSG:  Punkt 1001 kopieret\n"
                         "MSG:  Punkt 1002 kopieret\n"
                         "MSG: Rådata fil\n"
                         "MSG:  Der er kopieret      2 punkter\n"
                         "MSG: Slut ...\n");
    ASSERT_TRUE(fs::exists(project / "kelu.adm"));
    ASSERT_TRUE(fs::exists(project / "kelu.par"));
    EXPECT_EQ(fs::file_size(project / "kelu.par"), 0u);
    const std::string blank(76, ' ');
    std::string adm;
    for (int k = 1; k <= 8; ++k)
        adm += " 8  " + (k == 6 ? "TEST" + blank.substr(4) : blank) + "\r\n";
    EXPECT_EQ(readFile(project / "kelu.adm"), adm);

    const std::string written = readFile(out);
    const auto bodyStart = written.find("\r\n", written.find("2==> ")) + 2;
    EXPECT_EQ(written.substr(0, 9), " 8  1==> ");
    EXPECT_EQ(written.substr(9, 30), "Rammepr\xf8ve" + std::string(20, ' ')); // Windows-1252
    // Columns: number 4-15, code 17-26, coordinates 28-39 and 42-53, height 56-67, origin 69.
    EXPECT_EQ(written.substr(bodyStart),
              " 8  Punkter fra marken" + std::string(58, ' ') +
                  "\r\n"
                  " 6 1001         K1          6123456.789    589012.345        12.300 GPS\r\n"
                  " 6 1002         K2          6123457.000    589013.000  ------------ GPS\r\n");

    // The second run finds both files and says nothing about them.
    const RunResult second = ztest("0", (project / "ind.pkt").string(), out, "");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.err.find("KELU"), std::string::npos) << second.err;
}

TEST_F(FrameTest, MessageAnswerOneStopsTheRunAndKeepsTheOlderOutput) {
    writeFile(project / "ind.pkt", kCatalogue);
    const fs::path out = project / "ud.pkt";
    const std::string older = std::string(5000, 'x') + "\r\n";
    writeFile(out, older);
    const RunResult r =
        ztest("0", (project / "ind.pkt").string(), out.string(), "", {"--answer-msg", "1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "MSG:  Punkt 1001 kopieret\n");
    // The stopped run wrote one point; the file from before stays whole, and no
    // temporary file is left beside it.
    EXPECT_EQ(readFile(out), older);
    for (const auto& entry : fs::directory_iterator(project))
        EXPECT_NE(entry.path().filename().string().rfind(".zov-", 0), 0u) << entry.path();

    // A new file gets what the stopped run wrote, ended after its last line.
    const fs::path fresh = project / "ny.pkt";
    ztest("0", (project / "ind.pkt").string(), fresh.string(), "", {"--answer-msg", "1"});
    const std::string written = readFile(fresh);
    EXPECT_NE(written.find(" 6 1001"), std::string::npos);
    EXPECT_EQ(written.find(" 6 1002"), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
}

TEST_F(FrameTest, ErrorAnswerOneSilencesTheRestOfTheRunOnly) {
    writeFile(project / "kelu.adm", "");
    writeFile(project / "kelu.par", "");
    writeFile(project / "ind.pkt", kCatalogue);
    const std::string in = (project / "ind.pkt").string();
    const std::string out = (project / "ud.pkt").string();
    const RunResult r = ztest("0", in, out, "", {"--answer-err", "1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "ERR:  Prøvefejl 1\n");
    const RunResult next = ztest("0", in, out, "");
    EXPECT_EQ(next.err, "ERR:  Prøvefejl 1\nERR:  Prøvefejl 2\n");
}

TEST_F(FrameTest, AnExceptionIsReportedAndTheHostLives) {
    writeFile(project / "kelu.adm", "");
    writeFile(project / "kelu.par", "");
    writeFile(project / "ind.pkt", kCatalogue);
    const RunResult r =
        ztest("1", (project / "ind.pkt").string(), (project / "ud.pkt").string(), "");
    // The host lives and ends normally, and its status says the run failed.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ERR:  Programfejl - kørslen er afbrudt: test of the frame\n"),
              std::string::npos)
        << r.err;
}

TEST_F(FrameTest, UsageErrorsExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"NOSUCH"}, "ukendt eksport: NOSUCH"},
        {{"ZTEST", "0"}, "ZTEST tager 5 argumenter, ikke 1"},
        {{"ZTEST", "x", "a", "b", "c", "d"}, "skal være et heltal"},
        {{"--lib-dir", "/nonexistent", "ZTEST", "0", "a", "b", "c", "d"},
         "kan ikke indlæse biblioteket"},
        {{"--bogus", "ZTEST"}, "ukendt tilvalg: --bogus"},
        {{"HORUD", "0"}, "HORUD tager 8 argumenter, ikke 1"},
    };
    for (const Case& c : cases) {
        const RunResult r = host(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(FrameTest, AMissingEntryPointIsAUsageErrorNeverACall) {
    // A library that lacks the export: the test library named as zovprog.
    fs::create_directories(project / "lib");
    fs::copy_file(buildDir() / "lib" / "libzovtest.so", project / "lib" / "libzovprog.so");
    const RunResult r = host(
        {"--lib-dir", (project / "lib").string(), "HORUD", "0", "0", "0", "0", "a", "b", "c", "d"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("har ingen eksport HORUD"), std::string::npos) << r.err;
}

TEST_F(FrameTest, ListNamesEveryExportWithItsArguments) {
    const RunResult r = host({"--list"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* name :
         {"HORUD (libzovprog.so)", "netud (libzovnet.so)", "ZOV2DSFL (libzovconv.so)",
          "zov2dxf (libzovdxf.so)", "MST2ZOV (libzovmst.so)", "UDTRAEK (libzovhelp.so)",
          "zovdifplot (libzovkuz.so)", "ZTEST (libzovtest.so)"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
}

// How python3 is started to host our library. In the sanitizer build the library is
// instrumented, and its runtime must be the first library of the process: python3 gets the
// very runtime this test runs with (from its own memory map: GCC's or clang's) preloaded. Python
// keeps its interned objects to the end by design, so leaks are not looked for in it; every other
// check of the library's code stays on.
std::vector<std::string> pythonCommand() {
#ifdef __SANITIZE_ADDRESS__
    std::ifstream maps("/proc/self/maps");
    std::string runtime;
    for (std::string line; runtime.empty() && std::getline(maps, line);)
        if (const auto at = line.find('/');
            at != std::string::npos && (line.find("/libasan.so", at) != std::string::npos ||
                                        line.find("/libclang_rt.asan", at) != std::string::npos))
            runtime = line.substr(at);
    EXPECT_FALSE(runtime.empty()) << "the address sanitizer's runtime is not mapped";
    const char* options = std::getenv("ASAN_OPTIONS");
    return {"/usr/bin/env", "LD_PRELOAD=" + runtime,
            std::string("ASAN_OPTIONS=") + (options && *options ? options + std::string(":") : "") +
                "detect_leaks=0",
            "/usr/bin/python3"};
#else
    return {"/usr/bin/python3"};
#endif
}

// Python's ctypes as a second, independent host: it knows nothing of our headers, passes
// the lengths as C ints after the pointers, and leaves libzovdll.so's default handlers in
// place, which print the lines themselves.
TEST_F(FrameTest, CtypesHostAndTheDefaultHandlers) {
    ZOV_REQUIRE_PEER(onPath("/usr/bin/python3"), "python3");
    writeFile(project / "kelu.adm", "");
    writeFile(project / "kelu.par", "");
    writeFile(project / "ind.pkt", kCatalogue);
    const std::string script =
        "import ctypes, sys\n"
        "lib = ctypes.CDLL(sys.argv[1])\n"
        "texts = [t.encode('cp1252') for t in sys.argv[2:]]\n"
        "args = [ctypes.byref(ctypes.c_int32(0))] + [ctypes.c_char_p(t) for t in texts]\n"
        "args += [ctypes.c_int(len(t)) for t in texts]\n"
        "lib.ZTEST(*args)\n"
        "print('returned')\n";
    writeFile(project / "host.py", script);
    std::vector<std::string> command = pythonCommand();
    for (const std::string& argument :
         {(project / "host.py").string(), (buildDir() / "lib" / "libzovtest.so").string(),
          project.string(), (project / "ind.pkt").string(), (project / "ud.pkt").string(),
          std::string("Slut")})
        command.push_back(argument);
    const auto python = runProgram(command);
    ASSERT_EQ(python.exitCode, 0) << python.out;
    const std::string& out = python.out;
    EXPECT_NE(out.find("MSG:  Punkt 1002 kopieret\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ERR:  Prøvefejl 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("returned"), std::string::npos) << out;
    EXPECT_NE(readFile(project / "ud.pkt").find(" 6 1002"), std::string::npos);
}

TEST_F(FrameTest, OnlyTheExportIsVisible) {
    const fs::path lib = buildDir() / "lib" / "libzovtest.so";
    ZOV_REQUIRE_PEER(onPath("nm"), "nm (binutils)");
    const auto nm = runProgram({"nm", "-D", "--defined-only", lib.string()});
    ASSERT_EQ(nm.exitCode, 0) << nm.out;
    std::istringstream lines(nm.out);
    std::vector<std::string> symbols;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            symbols.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(symbols, std::vector<std::string>{"ZTEST"});
}

} // namespace
