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

} // namespace zov::platform
