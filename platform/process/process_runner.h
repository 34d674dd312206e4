#pragma once
// Starting another program: a program and its argument list, never a shell, so no part
// of a name or an argument is ever interpreted as a command. Core code calls the runner
// through this interface; the programs install the QProcess runner, tests a fake.

#include <string>
#include <vector>

namespace zov::platform {

// Every text is a file-system name or argument as the system takes it (UTF-8 here);
// callers convert Windows-1252 model texts first.
struct ProcessRequest {
    std::string program;                // path of the program file (or a name on PATH)
    std::vector<std::string> arguments; // each argument passed as it is
    std::string workingFolder;          // current folder of the new process
    bool wait = false;                  // wait for it to end, keeping the user interface alive
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Starts the program; with `wait`, returns when it has ended. False when it could not be
    // started (`error` then says why); a started program's exit code does not count.
    virtual bool run(const ProcessRequest& request, std::string* error) = 0;
};

// The runner of this process. Until a program installs one, a runner that starts nothing
// and reports so is in force.
ProcessRunner& processRunner();
// Installs `runner` (not owned) and returns the previous one; nullptr restores the default.
ProcessRunner* setProcessRunner(ProcessRunner* runner);

// Splits a command text into program and arguments at blanks and tabs outside double
// quotes; the quotes group and are dropped ("C:\my editor\ed.exe" "a b.txt" gives two words).
std::vector<std::string> splitCommandLine(const std::string& command);

} // namespace zov::platform
