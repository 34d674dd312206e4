// The run set-up: kelu.adm is created once with its eight lines and read back by
// position; the axis order follows the coordinate system; nothing of an earlier run
// leaks into the next.

#include "capture.h"
#include "complib/messages.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "tests/support/locked_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zov::complib;
using namespace zov::complib::testing;
namespace fs = std::filesystem;

namespace run_setup_test {

class RunSetup : public ::testing::Test {
protected:
    TempFolder folder{"setup"};
    HostCapture host;
};

TEST_F(RunSetup, EmptyFolderCreatesBothFilesAndTheSecondRunIsSilent) {
    _getpar_(folder.path.string());
    EXPECT_EQ(host.errors, (std::vector<std::string>{
                               hostLine(" Fil med adm. oplysninger (KELU.ADM) findes ikke"),
                               hostLine("Fil med systemparametre (KELU.PAR) findes ikke")}));
    std::string adm;
    for (int k = 1; k <= 8; ++k)
        adm += hostLine(k == 6 ? " 8  TEST" : " 8") + "\r\n";
    EXPECT_EQ(readFile(folder / "kelu.adm"), adm);
    EXPECT_EQ(runState().projectText, fixedText("TEST", 80));
    EXPECT_EQ(runState().projectTextLength, 4);
    _getpar_(folder.path.string());
    EXPECT_EQ(host.errors.size(), 2u);
    EXPECT_EQ(runState().projectText, fixedText("TEST", 80));
}

TEST_F(RunSetup, AdministrationLinesByPosition) {
    writeFile(folder / "kelu.par", "");
    writeFile(folder / "KELU.ADM", " 8  Linje et\r\n 8  To \x91\x9b\x86\r\n10 Tre\r\n");
    _getpar_(folder.path.string() + "   ");
    const RunState& s = runState();
    EXPECT_EQ(s.administrationLines[0], fixedText("Linje et", 80));
    EXPECT_EQ(s.administrationLines[1], fixedText("To \xe6\xf8\xe5", 80)); // DOS letters converted
    EXPECT_EQ(s.administrationLines[2], fixedText("re", 80)); // text must start in column 5
    EXPECT_EQ(s.administrationLines[5], fixedText("TEST", 80));
    EXPECT_EQ(s.originText, "TEST        ");
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(RunSetup, NorthFirstSystems) {
    writeFile(folder / "kelu.adm", "");
    const std::pair<const char*, bool> cases[] = {
        {"UTM", true}, {"utm", true},   {"NE", true},      {"KP2000J", true},
        {"DKS", true}, {"S34J", false}, {"KP2000", false}, {"UTM32", false},
    };
    for (const auto& [system, northFirst] : cases) {
        writeFile(folder / "kelu.par", std::string("2 ") + system + "\r\n");
        _getpar_(folder.path.string());
        EXPECT_EQ(runState().northFirst, northFirst) << system;
    }
}

TEST_F(RunSetup, ALongFolderIsNeverCut) {
    const fs::path deep = folder.path / std::string(250, 'p');
    fs::create_directories(deep);
    _getpar_(deep.string());
    EXPECT_EQ(host.errors.size(), 2u);
    EXPECT_TRUE(fs::exists(deep / "kelu.adm"));
    EXPECT_TRUE(fs::exists(deep / "kelu.par"));
    _getpar_(deep.string());
    EXPECT_EQ(host.errors.size(), 2u);
}

TEST_F(RunSetup, EachRunStartsClean) {
    writeFile(folder / "kelu.adm", "");
    writeFile(folder / "kelu.par", "");
    RunState& s = runState();
    s.errorsSilenced = true;
    s.widthWarningSent = true;
    s.openedFiles.push_back({8, "x"});
    s.extraReals = {1, 2, 3};
    s.parameters.setText(49, "9");
    _getpar_(folder.path.string());
    EXPECT_FALSE(s.errorsSilenced);
    EXPECT_FALSE(s.widthWarningSent);
    EXPECT_TRUE(s.openedFiles.empty());
    EXPECT_EQ(s.extraReals[0], kMissingReal);
    EXPECT_EQ(s.parameters.text(49), "3");
}

TEST_F(RunSetup, MissingFolderIsReportedAndNothingIsWrittenElsewhere) {
    const std::string missing = folder / "finnes-ikke";
    _getpar_(missing);
    ASSERT_EQ(host.errors.size(), 4u);
    EXPECT_EQ(host.errors[1], hostLine(" Kan ikke oprette filen: " + missing + "/KELU.ADM"));
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(runState().projectText, fixedText("TEST", 80));
}

TEST_F(RunSetup, ReadOnlyFolder) {
    // Immutable, so that root (as CI runs) is kept out as well.
    {
        const zov::test_support::LockedFolder locked(folder.path);
        _getpar_(folder.path.string());
    }
    // kelu.adm is missing and cannot be made: the set-up says so, runs on with the
    // defaults and writes nothing into the folder.
    ASSERT_FALSE(host.errors.empty());
    EXPECT_EQ(host.errors.front(),
              fixedText(" Fil med adm. oplysninger (KELU.ADM) findes ikke", 80));
    EXPECT_EQ(host.errors.size(), 4u);
    EXPECT_TRUE(fs::is_empty(folder.path));
    EXPECT_EQ(runState().projectText, fixedText("TEST", 80));
}

TEST_F(RunSetup, DateAndTimeHaveFixedWidths) {
    _dattid_();
    EXPECT_EQ(runState().date.size(), 8u);
    EXPECT_EQ(runState().date.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(runState().time.substr(4), "    ");
    std::tm march{};
    march.tm_year = 2024 - 1900;
    march.tm_mon = 2;
    march.tm_mday = 5;
    march.tm_hour = 9;
    march.tm_min = 7;
    setRunDateTime(march);
    EXPECT_EQ(runState().date, "20240305");
    EXPECT_EQ(runState().time, "0907    ");
}

TEST(Messages, LinesAndAnswers) {
    HostCapture host;
    freshRunState();
    _wrmsg_("");
    _wrmsg_(std::string(100, 'a'));
    _wrmsg_("R\xe5"
            "data fil");
    EXPECT_EQ(host.messages[0], std::string(80, ' '));
    EXPECT_EQ(host.messages[1], std::string(80, 'a'));
    EXPECT_EQ(host.messages[2], "R\xe5"
                                "data fil" +
                                    std::string(70, ' ')); // 82, 229, 100, ...
    host.errorAnswer = 1;
    _wrerr_("first");
    _wrerr_("second");
    EXPECT_EQ(host.errors.size(), 1u);
    host.messageAnswer = 1;
    EXPECT_THROW(_wrmsg_("stop"), RunStopped);
    freshRunState();
    _wrerr_("again");
    EXPECT_EQ(host.errors.size(), 2u);
    std::string dos = "\x9b\xf8 x";
    _dkdoswin_(dos);
    EXPECT_EQ(dos, "\xf8\xf8 x");
}

// A failed run has said why in its errors: no end message or count follows, whether it
// stopped or went on to find more; error lines still go out, and the next run talks again.
TEST(Messages, NoMessageFollowsAFailure) {
    HostCapture host;
    freshRunState();
    _wrmsg_("before");
    markRunFailed();
    _wrmsg_("Slut ...");
    _wrerr_("a further error");
    EXPECT_EQ(host.messages, (std::vector<std::string>{fixedText("before", 80)}));
    EXPECT_EQ(host.errors, (std::vector<std::string>{fixedText("a further error", 80)}));
    EXPECT_EQ(zovdll_take_failure(), 1); // the host was told
    freshRunState();
    _wrmsg_("next run");
    EXPECT_EQ(host.messages.size(), 2u);
}

} // namespace run_setup_test
