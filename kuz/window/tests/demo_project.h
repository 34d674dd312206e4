#pragma once
// The window tests' project: a working copy of the demo project (its parameter files, the
// code table and the catalogue) in a folder "projekt" of a temporary folder, which also
// holds the tests' own settings files, so the user's settings are never touched.

#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zov::kuz::window::test {

class DemoProject {
public:
    // The temporary folder.
    QString path() const { return m_dir.path(); }
    std::string project() const { return QString(m_dir.path() + "/projekt").toStdString(); }
    std::string settingsFile() const { return QString(m_dir.path() + "/zov.ini").toStdString(); }

    // Copies the demo files from the source tree that ctest names (ZOV_SOURCE_DIR); false,
    // with nothing copied, when it is not named or a file does not copy.
    bool copyDemo() const {
        namespace fs = std::filesystem;
        const char* source = std::getenv("ZOV_SOURCE_DIR");
        if (!source)
            return false;
        const fs::path demo = fs::path(source) / "data" / "demo";
        std::error_code ec;
        fs::create_directories(project(), ec);
        for (const char* f :
             {"kelu.par", "kelu.adm", "kuz.par", "kelu2.par", "kelu3.par", "demo.kod", "demo.pkt"})
            if (!fs::copy_file(demo / f, fs::path(project()) / f, ec))
                return false;
        return true;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace zov::kuz::window::test
