// Every export of `zovhost --list` in a project folder "Sag 2026 Åbyhøj" on files named
// with Danish letters, as a surveyor's project is: the host hands the names to the
// library as Windows-1252 texts, the control files name them in Windows-1252 like every
// project file, the result is written by its name on disk, and a listing's catalogue
// overview names the files in Danish letters.

#include "tests/failed_runs/export_rows.h"
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace zov::test_support::exports;
using zov::test_support::readFile;
using zov::test_support::writeFile;

// `stem` with the extension of `name`.
fs::path danishName(const std::string& stem, const std::string& name) {
    return stem + fs::path(name).extension().string();
}

TEST(DanishFolder, EveryExportReadsAndWritesByTheNamesOnDisk) {
    const fs::path base = fs::temp_directory_path() / ("zovdansk" + std::to_string(getpid()));
    fs::remove_all(base);
    int counter = 0;
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.arguments.front());
        const fs::path project = base / std::to_string(++counter) / "Sag 2026 Åbyhøj";
        fs::create_directories(project);
        const RowFiles files{project, project / danishName("måling æøå", row.inputName),
                             project / danishName("resultat æøå", row.outputName)};
        writeProject(project, files.input);
        writeFile(files.input, row.input);
        writeControl(row, files);
        const zov::test_support::HostRun run =
            zov::test_support::runHost(hostArguments(row, files), {});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_FALSE(readFile(files.output).empty()) << "nothing written to " << files.output;
        for (const auto& entry : fs::directory_iterator(project)) {
            if (entry.path().extension() != ".res" || entry.path() == files.output)
                continue;
            const std::string listing = readFile(entry.path());
            const auto overview = listing.find(" Katalog oversigt");
            ASSERT_NE(overview, std::string::npos) << entry.path();
            EXPECT_NE(listing.find(nameInFile(files.input), overview), std::string::npos)
                << listing.substr(overview, 600);
        }
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

} // namespace
