#include "platform/process/process_runner.h"

namespace zov::platform {

namespace {

class NoProcessRunner final : public ProcessRunner {
public:
    bool run(const ProcessRequest&, std::string* error) override {
        if (error)
            *error = "no program runner installed";
        return false;
    }
};

NoProcessRunner g_defaultRunner;
ProcessRunner* g_runner = nullptr;

} // namespace

ProcessRunner& processRunner() {
    return g_runner ? *g_runner : g_defaultRunner;
}

ProcessRunner* setProcessRunner(ProcessRunner* runner) {
    ProcessRunner* previous = g_runner ? g_runner : &g_defaultRunner;
    g_runner = runner;
    return previous == &g_defaultRunner ? nullptr : previous;
}

std::vector<std::string> splitCommandLine(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true; // "" is an empty argument
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
            continue;
        }
        word += c;
        inWord = true;
    }
    if (inWord)
        words.push_back(word);
    return words;
}

} // namespace zov::platform
