#include "platform/process/qprocess_runner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using zov::platform::ProcessRequest;
using zov::platform::QProcessRunner;

namespace {

struct QtApp {
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

QtApp& qtApp() {
    static QtApp instance;
    return instance;
}

fs::path runFolder() {
    return fs::temp_directory_path() / ("zov-runner-" + std::to_string(::getpid()));
}

// Each test runs in a process of its own: its folder goes when the process's tests end.
struct RemoveRunFolder : ::testing::Environment {
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(runFolder(), ec);
    }
};
[[maybe_unused]] ::testing::Environment* const removeRunFolder =
    ::testing::AddGlobalTestEnvironment(new RemoveRunFolder);

fs::path freshFolder(const std::string& name) {
    fs::path folder = runFolder() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(QProcessRunner, PassesArgumentsUnchangedAndSetsTheFolder) {
    qtApp();
    const fs::path folder = freshFolder("args with blanks");
    const fs::path out = folder / "out.txt";
    QProcessRunner runner;
    std::string error;
    // A shell would split, expand or run these; the runner passes them as they are.
    ProcessRequest request{ZOV_RUNNER_HELPER,
                           {out.string(), "0", "a b.txt", "$HOME", "x;rm -rf y", "*"},
                           folder.string(),
                           true};
    ASSERT_TRUE(runner.run(request, &error)) << error;
    const auto lines = readLines(out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(fs::path(lines[0]), folder);
    EXPECT_EQ(lines[1], "a b.txt");
    EXPECT_EQ(lines[2], "$HOME");
    EXPECT_EQ(lines[3], "x;rm -rf y");
    EXPECT_EQ(lines[4], "*");
}

TEST(QProcessRunner, KeepsProcessingEventsWhileWaiting) {
    qtApp();
    const fs::path folder = freshFolder("events");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QProcessRunner runner;
    std::string error;
    ASSERT_TRUE(runner.run(
        {ZOV_RUNNER_HELPER, {(folder / "o.txt").string(), "400"}, folder.string(), true}, &error))
        << error;
    EXPECT_GE(ticks, 2);
    EXPECT_TRUE(fs::exists(folder / "o.txt"));
}

TEST(QProcessRunner, MissingProgramOrFolderIsReported) {
    qtApp();
    QProcessRunner runner;
    std::string error;
    EXPECT_FALSE(runner.run({"/nonexistent/zov-program", {}, "/", true}, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(runner.run({"/nonexistent/zov-program", {}, "/", false}, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(runner.run({ZOV_RUNNER_HELPER, {"x", "0"}, "/nonexistent/folder", true}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(QProcessRunner, StartsWithoutWaiting) {
    qtApp();
    const fs::path folder = freshFolder("detached");
    QProcessRunner runner;
    std::string error;
    ASSERT_TRUE(runner.run(
        {ZOV_RUNNER_HELPER, {(folder / "d.txt").string(), "0"}, folder.string(), false}, &error))
        << error;
    for (int i = 0; i < 100 && !fs::exists(folder / "d.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(folder / "d.txt"));
}
