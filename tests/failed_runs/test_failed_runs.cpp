// A surveyor's bad day, export by export, through the real zovhost: a good result of an
// earlier run is in place, then the input is spoilt (empty, no text, cut inside a value,
// a folder) or the output cannot be written (a folder of that name, a new file in a
// read-only folder, an existing file in a read-only folder, a disk that fills). Whatever
// the case, the earlier result is byte for byte what it was, an error line names the
// file, no message follows that error, and the host's exit status says the run failed.

#include "tests/failed_runs/export_rows.h"
#include "tests/support/locked_folder.h"
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zov::test_support::LockedFolder;
using zov::test_support::readFile;
using zov::test_support::writeFile;
using namespace zov::test_support::exports;

// A good result of an earlier run: what every case must leave as it was.
std::string earlierResult() {
    std::string text = " 8  Resultat af en tidligere kørsel\r\n";
    for (int i = 0; i < 367; ++i)
        text += " 6 " + std::to_string(2000 + i) + "         FIKS               " +
                std::to_string(6123000 + i) + ".123    575" + std::to_string(100 + i) +
                ".456       12.300\r\n";
    return text;
}

// The bytes of a literal that holds NULs, as many as it has (a count written by hand
// once read past its end).
template <std::size_t N> std::string bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// Bytes that are no text: a program file's start, NUL and control bytes among letters.
const std::string kBinary = bytes("\x7f"
                                  "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3e\0") +
                            bytes("\x01\x00\x00\x00\x10\x10\x00\x00 6 1001 K1\x00\x02\r\n") +
                            std::string(300, '\0') + "\x05\x06\x07\x08\x0e\x0f\x10\r\n";

enum class Spoil {
    None, // the good input: the run must do its work, or the other cases prove nothing
    InputEmpty,
    InputBinary,
    InputCut,
    InputFolder,
    OutputFolder,
    OutputNewInReadOnlyFolder,
    OutputExistingInReadOnlyFolder,
    DiskFills,
};

const char* nameOf(Spoil spoil) {
    switch (spoil) {
    case Spoil::None:
        return "the good input";
    case Spoil::InputEmpty:
        return "an empty input";
    case Spoil::InputBinary:
        return "an input that is no text";
    case Spoil::InputCut:
        return "an input cut inside a value";
    case Spoil::InputFolder:
        return "a folder for the input";
    case Spoil::OutputFolder:
        return "a folder for the output";
    case Spoil::OutputNewInReadOnlyFolder:
        return "a new output in a read-only folder";
    case Spoil::OutputExistingInReadOnlyFolder:
        return "an earlier output in a read-only folder";
    case Spoil::DiskFills:
        return "a disk that fills";
    }
    return "";
}

struct Outcome {
    int exitCode = -1;
    std::vector<std::string> lines; // "MSG: " and "ERR: " lines in the order they came
};

// zovhost with standard output and error in one stream, in order; under a file-size
// limit of `fileLimit` bytes when it is not 0 (the limit binds zovhost alone).
Outcome runHost(const std::vector<std::string>& arguments, long fileLimit) {
    const std::string host = (zov::test_support::buildDir() / "bin" / "zovhost").string();
    std::vector<std::string> all = {"/bin/bash", "-c",
                                    fileLimit > 0 ? "prlimit --fsize=" + std::to_string(fileLimit) +
                                                        " \"$@\" 2>&1 | cat; exit ${PIPESTATUS[0]}"
                                                  : "\"$@\" 2>&1",
                                    "bash", host};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const zov::test_support::ProgramRun run = zov::test_support::runProgram(all);
    Outcome outcome;
    outcome.exitCode = run.exitCode;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        outcome.lines.push_back(line);
    return outcome;
}

std::string shown(const Outcome& outcome) {
    std::string text;
    for (const std::string& line : outcome.lines)
        text += "\n  " + line;
    return text;
}

class FailedRuns : public ::testing::Test {
protected:
    void SetUp() override {
        m_base = fs::temp_directory_path() / ("zovfail" + std::to_string(getpid()));
        fs::remove_all(m_base);
        fs::create_directories(m_base);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
    fs::path m_base;
};

TEST_F(FailedRuns, AnEarlierResultIsNeverMadeWorseAndTheFailureIsTold) {
    const std::vector<Spoil> spoils = {
        Spoil::None,
        Spoil::InputEmpty,
        Spoil::InputBinary,
        Spoil::InputCut,
        Spoil::InputFolder,
        Spoil::OutputFolder,
        Spoil::OutputNewInReadOnlyFolder,
        Spoil::OutputExistingInReadOnlyFolder,
        Spoil::DiskFills,
    };
    const std::string earlier = earlierResult();
    int counter = 0;
    for (const Row& row : rows()) {
        for (const Spoil spoil : spoils) {
            if (spoil == Spoil::InputCut && row.cut.empty())
                continue;
            SCOPED_TRACE(row.arguments.front() + ", " + nameOf(spoil));
            const fs::path project = m_base / std::to_string(++counter);
            fs::create_directories(project);
            const fs::path input = project / row.inputName;
            writeProject(project, input);
            writeFile(input, row.input);

            const bool readOnly = spoil == Spoil::OutputNewInReadOnlyFolder ||
                                  spoil == Spoil::OutputExistingInReadOnlyFolder;
            const fs::path outputFolder = readOnly ? project / "ro" : project;
            fs::create_directories(outputFolder);
            const fs::path output = outputFolder / row.outputName;
            // The file the run must leave as it was, and what names the failure.
            std::string named = input.filename().string();
            switch (spoil) {
            case Spoil::InputEmpty:
                writeFile(input, "");
                break;
            case Spoil::InputBinary:
                writeFile(input, kBinary);
                break;
            case Spoil::InputCut:
                writeFile(input, row.cut);
                break;
            case Spoil::InputFolder:
                fs::remove(input);
                fs::create_directory(input);
                break;
            case Spoil::None:
                break;
            default:
                named = output.filename().string();
                break;
            }
            if (spoil == Spoil::OutputFolder) {
                fs::create_directory(output);
                writeFile(output / "inde.txt", earlier);
            } else if (spoil != Spoil::OutputNewInReadOnlyFolder) {
                writeFile(output, earlier);
            }

            const RowFiles files{project, input, output};
            const std::vector<std::string> arguments = hostArguments(row, files);
            writeControl(row, files);
            Outcome outcome;
            {
                std::unique_ptr<LockedFolder> lock;
                if (readOnly)
                    lock = std::make_unique<LockedFolder>(outputFolder);
                outcome = runHost(arguments, spoil == Spoil::DiskFills ? 16 : 0);
            }

            if (spoil == Spoil::None) {
                EXPECT_EQ(outcome.exitCode, 0) << shown(outcome);
                EXPECT_FALSE(readFile(output) == earlier) << "the good run wrote nothing";
                continue;
            }
            EXPECT_EQ(outcome.exitCode, 1) << shown(outcome);
            if (spoil == Spoil::OutputFolder)
                EXPECT_EQ(readFile(output / "inde.txt"), earlier);
            else if (spoil == Spoil::OutputNewInReadOnlyFolder)
                EXPECT_FALSE(fs::exists(output));
            else
                EXPECT_TRUE(readFile(output) == earlier)
                    << "the earlier result was changed; it begins now:\n"
                    << readFile(output).substr(0, 400) << shown(outcome);
            // No file of the run is left behind beside the output.
            for (const auto& entry : fs::directory_iterator(outputFolder)) {
                EXPECT_NE(entry.path().filename().string().rfind(".zov-", 0), 0u) << entry.path();
            }

            // An error line names the file; after a failed write, nothing follows it.
            std::size_t naming = outcome.lines.size();
            for (std::size_t i = 0; i < outcome.lines.size() && naming == outcome.lines.size(); ++i)
                if (outcome.lines[i].rfind("ERR: ", 0) == 0 &&
                    (outcome.lines[i].find(named) != std::string::npos ||
                     (spoil == Spoil::DiskFills &&
                      outcome.lines[i].find(project.string()) != std::string::npos)))
                    naming = i;
            EXPECT_LT(naming, outcome.lines.size()) << named << shown(outcome);
            if (spoil == Spoil::DiskFills || spoil <= Spoil::InputFolder) {
                for (std::size_t i = naming + 1; i < outcome.lines.size(); ++i)
                    EXPECT_NE(outcome.lines[i].rfind("MSG: ", 0), 0u) << shown(outcome);
            }
        }
    }
}

} // namespace

namespace {

// A station placed from known points (POLDET's free station) and a traverse between
// known points (POLYTRANS) whose catalogue of known points is not there, or is a folder:
// without it they would compute local coordinates over a georeferenced result. The run
// stops with the catalogue named and the earlier result stays.
TEST_F(FailedRuns, AMissingCatalogueOfKnownPointsStopsTheRun) {
    const std::string earlier = earlierResult();
    int counter = 0;
    for (const bool folder : {false, true}) {
        for (const std::string exportName : {"POLDET", "POLYTRANS"}) {
            SCOPED_TRACE(exportName + (folder ? ", a folder" : ", not there"));
            const fs::path project = m_base / ("known" + std::to_string(++counter));
            fs::create_directories(project);
            const bool poldet = exportName == "POLDET";
            const fs::path observations = project / "ind.obs";
            writeProject(project, observations);
            writeFile(observations, poldet ? kNetObservations : kTraverse);
            const fs::path known = project / "kendte.fix";
            if (folder)
                fs::create_directory(known);
            writeFile(project / "kendte.sty", known.string() + "\r\n");
            const fs::path output = project / "ud.pkt";
            writeFile(output, earlier);
            const std::vector<std::string> arguments =
                poldet ? std::vector<std::string>{"POLDET",
                                                  "1",
                                                  "0",
                                                  "-1",
                                                  "0",
                                                  "0",
                                                  "1",
                                                  project.string(),
                                                  (project / "kendte.sty").string(),
                                                  (project / "ud.res").string(),
                                                  output.string(),
                                                  observations.string(),
                                                  "-",
                                                  "-",
                                                  "",
                                                  ""}
                       : std::vector<std::string>{"POLYTRANS",
                                                  "1",
                                                  project.string(),
                                                  (project / "kendte.sty").string(),
                                                  observations.string(),
                                                  output.string(),
                                                  "-"};
            const Outcome outcome = runHost(arguments, 0);
            EXPECT_EQ(outcome.exitCode, 1) << shown(outcome);
            EXPECT_TRUE(readFile(output) == earlier) << shown(outcome);
            bool named = false;
            for (const std::string& line : outcome.lines)
                named = named || (line.rfind("ERR: ", 0) == 0 &&
                                  line.find("kendte.fix") != std::string::npos);
            EXPECT_TRUE(named) << shown(outcome);
            for (const std::string& line : outcome.lines)
                EXPECT_NE(line.rfind("MSG: ", 0), 0u) << shown(outcome);
        }
    }
}

} // namespace
