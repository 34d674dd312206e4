#pragma once
// Helpers of the catalogue tests: a private folder per test, whole-file reads and
// writes, and the header mask (the date and time of a save are the only bytes a
// round trip may change).

#include "tests/support/program_run.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zov::kuz::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kuzmodel-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string fixturePath(const std::string& name) {
    return (zov::test_support::sourceDir() / "kuz/model/tests/data").string() + "/" + name;
}

// The first header line with its date and time masked.
inline std::string maskHeaderDate(std::string text) {
    const std::string marker = "Katalog oprettet: ";
    const auto at = text.find(marker);
    if (at != std::string::npos) {
        const auto end = text.find('\r', at);
        text.replace(at + marker.size(), end - at - marker.size(), "YYYY.MM.DD,HH:MM");
    }
    return text;
}

} // namespace zov::kuz::testing
