// Each computation library keeps its own run state, even when two of them are loaded
// into one process with global symbol binding: complib's symbols are hidden, so neither
// library can bind to the other's copy. Two copies of the test library stand for two
// computation libraries.

#include "host/zovdll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Ztest = void (*)(std::int32_t*, const char*, const char*, const char*, const char*, int, int,
                       int, int);

std::vector<std::string> g_messages;

std::int32_t record(const std::int32_t* line, void*) {
    std::string text;
    for (int i = 0; i < ZOVDLL_LINE_LENGTH; ++i)
        text.push_back(static_cast<char>(line[i]));
    g_messages.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    return 0;
}

TEST(StateIsolation, TwoLibrariesTwoRunStates) {
    const fs::path lib =
        fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib" / "libzovtest.so";
    const fs::path folder =
        fs::temp_directory_path() / ("zov_isolation_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(lib, folder / "libfirst.so", fs::copy_options::overwrite_existing);
    fs::copy_file(lib, folder / "libsecond.so", fs::copy_options::overwrite_existing);
    void* first = dlopen((folder / "libfirst.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    void* second = dlopen((folder / "libsecond.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(first, nullptr) << dlerror();
    ASSERT_NE(second, nullptr) << dlerror();
    auto* runFirst = reinterpret_cast<Ztest>(dlsym(first, "ZTEST"));
    auto* runSecond = reinterpret_cast<Ztest>(dlsym(second, "ZTEST"));
    ASSERT_NE(runFirst, nullptr);
    ASSERT_NE(runSecond, nullptr);

    zovdll_set_handlers(record, record, nullptr);
    const std::string project = folder.string();
    std::int32_t copy = 0;
    std::int32_t probe = 2;
    runFirst(&copy, project.data(), "-", "-", "", static_cast<int>(project.size()), 1, 1, 0);
    g_messages.clear();
    runFirst(&probe, "", "", "", "", 0, 0, 0, 0);
    runSecond(&probe, "", "", "", "", 0, 0, 0, 0);
    zovdll_set_handlers(nullptr, nullptr, nullptr);
    EXPECT_EQ(g_messages,
              (std::vector<std::string>{"Forrige titel: Rammepr\xf8ve", "Forrige titel:"}));

    dlclose(second);
    dlclose(first);
    fs::remove_all(folder);
}

} // namespace
