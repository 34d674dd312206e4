#pragma once
// How another program of the suite (the graphic editor) starts the text editor on a
// catalogue: zoveditor from the program folder with the project folder and the catalogue as
// two arguments, through the program runner, never a shell.

#include "platform/process/process_runner.h"

#include <string>

namespace zov::catedit {

// The request: program "<programFolder>/zoveditor", arguments {projectFolder, catalogue},
// working folder the project folder. File-system names throughout.
platform::ProcessRequest zoveditorRequest(const std::string& programFolder,
                                          const std::string& projectFolder,
                                          const std::string& catalogue);

// Starts it without waiting; false (and the runner's reason in `error`) when it could not.
bool startZoveditor(const std::string& programFolder, const std::string& projectFolder,
                    const std::string& catalogue, std::string* error = nullptr);

} // namespace zov::catedit
