#pragma once
// Independent programs the drawing tests compare with (GDAL's command-line tools).

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zov::kuz::render::testing {

inline bool havePeer(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command (arguments already quoted) and gives its standard output.
inline std::string runPeer(const std::string& command, int* status = nullptr) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        const int rc = ::pclose(pipe);
        if (status)
            *status = rc;
    }
    return out;
}

inline std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace zov::kuz::render::testing
