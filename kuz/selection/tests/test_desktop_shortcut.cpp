// The project shortcut is a desktop entry that starts the editor in the project: the
// Exec line keeps paths with blanks, "$" and "%" intact, the name keeps its letter case,
// and desktop-file-validate accepts the file.

#include "kuz/selection/desktop_shortcut.h"

#include "kuz/construct/tests/construct_fixture.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zov::kuz::selection {
namespace {

TEST(DesktopShortcut, ExecArgumentsAreQuotedByTheEntryRules) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"/opt/zov/bin/kuz", "/opt/zov/bin/kuz"},
        {"/home/lm/Sag 12", "\"/home/lm/Sag 12\""},
        {"/home/lm/$HOME", "\"/home/lm/\\$HOME\""},
        {"100%.pkt", "100%%.pkt"},
        {"a\"b", "\"a\\\"b\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExecArgument(c.in), c.out) << c.in;
}

TEST(DesktopShortcut, ProjectShortcutIsWrittenAndValid) {
    construct::testing::TempFolder folder;
    const std::string desktop = folder.file("");
    const DesktopShortcut s =
        projectShortcut(desktop, "/opt/zov/bin/kuz", "/home/lm/Sager/Skel Øst", "skel.pkt");
    EXPECT_EQ(s.fullName(), folder.file("Skel Øst.desktop"));
    std::string error;
    ASSERT_TRUE(s.save(&error)) << error;
    std::ifstream in(s.fullName());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("Exec=/opt/zov/bin/kuz \"/home/lm/Sager/Skel Øst\" skel.pkt\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Comment=ZOV Projekt\n"), std::string::npos);
    EXPECT_NE(text.find("Path=/home/lm/Sager/Skel Øst\n"), std::string::npos);
    ZOV_REQUIRE_PEER(test_support::onPath("desktop-file-validate"),
                     "desktop-file-validate (desktop-file-utils)");
    const auto run = test_support::runProgram({"desktop-file-validate", s.fullName()});
    EXPECT_EQ(run.exitCode, 0) << run.out;
}

TEST(DesktopShortcut, UnwritableFolderIsReported) {
    const DesktopShortcut s =
        projectShortcut("/proc/zov-no-such-folder", "/opt/zov/bin/kuz", "/home/lm/Sag", "a.pkt");
    std::string error;
    EXPECT_FALSE(s.save(&error));
    EXPECT_EQ(error.rfind("Filen ", 0), 0u) << error;
}

} // namespace
} // namespace zov::kuz::selection
