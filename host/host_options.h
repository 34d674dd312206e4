#pragma once
// The command line of zovhost: options, then the export name, then its arguments.
// Everything after the export name is an argument, so "-1" is the number −1.

#include <optional>
#include <string>
#include <vector>

namespace zov::host {

struct HostOptions {
    bool list = false;
    bool help = false;
    std::string libraryFolder; // empty: beside the program
    int messageAnswer = 0;
    int errorAnswer = 0;
    std::string exportName;
    std::vector<std::string> arguments;
};

// Parses argv; on a usage error returns nothing and sets `error` (UTF-8, Danish).
std::optional<HostOptions> parseHostOptions(int argc, const char* const* argv, std::string& error);

// A whole-string 32-bit integer, float or double in the classic notation (no locale).
std::optional<int> parseInt32(const std::string& text);
std::optional<float> parseFloat32(const std::string& text);
std::optional<double> parseFloat64(const std::string& text);

} // namespace zov::host
