#pragma once
// The program runner over QProcess: the program and its arguments go to the operating
// system directly (no shell). Waiting keeps the user interface alive: pending events are
// processed, then the runner waits up to 100 ms for the program, and so on until it ends.

#include "platform/process/process_runner.h"

namespace zov::platform {

class QProcessRunner final : public ProcessRunner {
public:
    bool run(const ProcessRequest& request, std::string* error) override;
};

// A program's runner for the life of its main: every program that can start another one
// (its menus, its text editor, its outside tools) installs one, or each start ends in
// "Kan ikke starte program: ...".
class ScopedProcessRunner {
public:
    ScopedProcessRunner() : m_previous(setProcessRunner(&m_runner)) {}
    ~ScopedProcessRunner() { setProcessRunner(m_previous); }
    ScopedProcessRunner(const ScopedProcessRunner&) = delete;
    ScopedProcessRunner& operator=(const ScopedProcessRunner&) = delete;

private:
    QProcessRunner m_runner;
    ProcessRunner* m_previous;
};

} // namespace zov::platform
