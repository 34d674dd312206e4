#pragma once
// A fresh run for each test: the run state at its defaults, the host's error lines
// collected, and a private folder for the files of the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "complib/files.h"
#include "complib/run_state.h"
#include "host/zovdll.h"

namespace zov::complib::testing {

class RunFixture : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::vector<std::string> errors; // Windows-1252, trailing blanks trimmed

    void SetUp() override {
        runState().startRun();
        zovdll_set_handlers(nullptr, &collect, &errors);
        dir = std::filesystem::temp_directory_path() /
              ("zov_complib_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        closeAllChannels();
        zovdll_set_handlers(nullptr, nullptr, nullptr);
        std::filesystem::remove_all(dir);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The records of a file written with CRLF line ends.
    std::vector<std::string> records(const std::string& name) const {
        const std::string bytes = readFile(name);
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const auto end = bytes.find("\r\n", at);
            if (end == std::string::npos) {
                out.push_back(bytes.substr(at));
                break;
            }
            out.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    // Opens a file of the test folder on a channel; fails the test when it cannot.
    void open(int channel, const std::string& name, int mode, int kind = kKindNone) {
        int status = kind;
        _opfile_(channel, path(name), mode, status);
        ASSERT_EQ(status, kOpened) << name;
    }

private:
    static std::int32_t collect(const std::int32_t line[ZOVDLL_LINE_LENGTH], void* user) {
        std::string text;
        for (int i = 0; i < ZOVDLL_LINE_LENGTH; ++i)
            text.push_back(static_cast<char>(line[i]));
        text.erase(text.find_last_not_of(' ') + 1);
        static_cast<std::vector<std::string>*>(user)->push_back(text);
        return 0;
    }
};

} // namespace zov::complib::testing
