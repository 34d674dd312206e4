// Every export of `zovhost --list` in a project folder "Sag 2026 Åbyhøj" on files named
// with Danish letters, as a surveyor's project is: the host hands the names to the
// library as Windows-1252 texts, the control files name them in Windows-1252 like every
// project file, the result is written by its name on disk, and a listing's catalogue
// overview names the files in Danish letters. A name Windows-1252 cannot spell is refused
// before the run, with nothing read or written.

#include "tests/failed_runs/export_rows.h"
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The folder's files with a '?' in their names: what a name sent on with the letter replaced
// would have read or written.
std::vector<fs::path> questionMarkFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find('?') != std::string::npos)
            found.push_back(entry.path());
    return found;
}

// Every export with an output named "resultat ő", and the first with its folder or input
// so named: zovhost says which argument and what name, runs nothing, and the folder keeps
// what it had (a good earlier output untouched, no file by the name with '?').
TEST(DanishFolder, ANameWindows1252CannotSpellIsRefusedBeforeTheRun) {
    const fs::path base = fs::temp_directory_path() / ("zovlossy" + std::to_string(getpid()));
    fs::remove_all(base);
    struct Case {
        const Row* row;
        std::string folder, input, output; // stems; the extensions are the row's
        std::string refused;               // the stem or folder the message names
    };
    std::vector<Case> cases;
    // An output named only in a control file is left out: a Windows-1252 file cannot hold
    // the letter at all.
    for (const Row& row : rows())
        if (std::find(row.arguments.begin(), row.arguments.end(), "@") != row.arguments.end())
            cases.push_back({&row, "Sag 2026 Åbyhøj", "måling æøå", "resultat ő", "resultat ő"});
    cases.push_back(
        {&rows().front(), "Sag 2026 Őbyhøj", "måling æøå", "resultat æøå", "Sag 2026 Őbyhøj"});
    cases.push_back({&rows().front(), "Sag 2026 Åbyhøj", "måling ő", "resultat æøå", "måling ő"});
    int counter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row->arguments.front() + " " + c.refused);
        const fs::path project = base / std::to_string(++counter) / c.folder;
        fs::create_directories(project);
        const RowFiles files{project, project / danishName(c.input, c.row->inputName),
                             project / danishName(c.output, c.row->outputName)};
        writeProject(project, files.input);
        writeFile(files.input, c.row->input);
        writeControl(*c.row, files);
        const std::string earlier = "en god tidligere udgave\r\n";
        writeFile(files.output, earlier);
        const zov::test_support::HostRun run =
            zov::test_support::runHost(hostArguments(*c.row, files), {});
        const std::string said = run.out + run.err;
        EXPECT_EQ(run.exitCode, 2) << said;
        EXPECT_NE(said.find("har tegn, som Windows-tegnsættet ikke har: "), std::string::npos)
            << said;
        EXPECT_NE(said.find(c.refused), std::string::npos) << said;
        EXPECT_EQ(readFile(files.output), earlier);
        EXPECT_EQ(questionMarkFiles(base / std::to_string(counter)), std::vector<fs::path>{});
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

} // namespace
