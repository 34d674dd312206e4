#pragma once
// Test helpers: capture of the lines a run sends to the host, a fresh temporary project
// folder, and a run state at its defaults.

#include "complib/files.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "host/zovdll.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zov::complib::testing {

// Installs handlers that record every line (Windows-1252, trailing blanks kept) and
// answer as told; restores the printing handlers on destruction.
struct HostCapture {
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    int messageAnswer = 0;
    int errorAnswer = 0;

    HostCapture() { zovdll_set_handlers(&onMessage, &onError, this); }
    ~HostCapture() { zovdll_set_handlers(nullptr, nullptr, nullptr); }
    HostCapture(const HostCapture&) = delete;
    HostCapture& operator=(const HostCapture&) = delete;

    static std::string text(const int32_t* line) {
        std::string s;
        for (int i = 0; i < ZOVDLL_LINE_LENGTH; ++i)
            s.push_back(static_cast<char>(line[i]));
        return s;
    }
    static int32_t onMessage(const int32_t* line, void* user) {
        auto* self = static_cast<HostCapture*>(user);
        self->messages.push_back(text(line));
        return self->messageAnswer;
    }
    static int32_t onError(const int32_t* line, void* user) {
        auto* self = static_cast<HostCapture*>(user);
        self->errors.push_back(text(line));
        return self->errorAnswer;
    }
};

// A temporary folder, removed with everything in it.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& tag) {
        static int counter = 0;
        path =
            std::filesystem::temp_directory_path() / ("zov_complib_" + std::to_string(getpid()) +
                                                      "_" + tag + "_" + std::to_string(++counter));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        closeAllChannels();
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A run state at its defaults, as after the set-up's first step.
inline RunState& freshRunState() {
    closeAllChannels();
    RunState& s = runState();
    s.startRun();
    return s;
}

// The 80 characters the host receives for `text`.
inline std::string hostLine(const std::string& text) {
    std::string s = text.substr(0, 80);
    s.resize(80, ' ');
    return s;
}

} // namespace zov::complib::testing
