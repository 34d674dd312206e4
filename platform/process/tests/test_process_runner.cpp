#include "platform/process/process_runner.h"

#include <gtest/gtest.h>

using zov::platform::splitCommandLine;

TEST(SplitCommandLine, BlanksSeparateQuotesGroup) {
    struct Case {
        std::string command;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"editor", {"editor"}},
        {"  /usr/bin/ed  a.txt\tb.txt ", {"/usr/bin/ed", "a.txt", "b.txt"}},
        {"\"/opt/my editor/ed\" \"a b.txt\"", {"/opt/my editor/ed", "a b.txt"}},
        {"prog a,b;c", {"prog", "a,b;c"}},
        {"prog \"\"", {"prog", ""}},
        {"prog x\"y z\"w", {"prog", "xy zw"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.command), c.words) << c.command;
}

TEST(ProcessRunner, DefaultRunnerStartsNothing) {
    std::string error;
    EXPECT_FALSE(zov::platform::processRunner().run({"/bin/true", {}, "/", true}, &error));
    EXPECT_FALSE(error.empty());
}
