// A surveyor's bad day, file by file, through the real zovhost: every export, every file it
// reads or writes, every way a file goes wrong. A good result of an earlier run is in place
// for every output; then one file is spoilt: an input missing, empty, a folder, bytes of no
// text, a file of another format, cut where its layout says more must follow; an output a
// folder, new in a folder nothing can be made in, existing in such a folder, or every
// output on a disk that fills. Where the run cannot do its job it exits 1, an error line
// names the file and the cause, no message follows it, and the project folder holds what
// it held: every earlier output byte for byte, no new file, no temporary file. Where the
// file's rule is that the run goes on (a filter catalogue that is not there is made), the
// table says so and the run must do its job. A good input without its last line end is a
// whole file: the run writes what it writes with the line end. Each scenario's good run
// must do its job, or its rows prove nothing.

#include "tests/failed_runs/file_matrix.h"
#include "tests/failed_runs/file_matrix_inputs.h"

#include "platform/cp1252.h"
#include "tests/support/locked_folder.h"
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace zov::failed_runs {

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::None:
        return "good files";
    case Fault::Missing:
        return "missing";
    case Fault::Empty:
        return "empty";
    case Fault::Folder:
        return "a folder";
    case Fault::Binary:
        return "no text";
    case Fault::Foreign:
        return "another format";
    case Fault::Cut:
        return "cut off";
    case Fault::Unended:
        return "without its last line end";
    case Fault::NoRecords:
        return "comments only";
    case Fault::Stopping:
        return "nothing the run can do its job on";
    case Fault::OutputFolder:
        return "a folder";
    case Fault::NewInLockedFolder:
        return "new in a locked folder";
    case Fault::ExistingInLockedFolder:
        return "existing in a locked folder";
    case Fault::DiskFull:
        return "a disk that fills";
    }
    return "";
}

FileUse input(std::string name, std::string good, std::string cut, std::string foreign) {
    FileUse file;
    file.name = std::move(name);
    file.good = std::move(good);
    file.cut = std::move(cut);
    file.foreign = std::move(foreign);
    return file;
}

FileUse output(std::string name) {
    FileUse file;
    file.name = std::move(name);
    file.written = true;
    return file;
}

FileUse filterCatalogue(std::string name, std::string good) {
    FileUse file = input(std::move(name), std::move(good), {}, inputs::kGsi);
    file.tolerated = {{Fault::Missing, "a filter catalogue that is not there is made empty"},
                      {Fault::Empty, "an empty filter catalogue filters nothing"},
                      {Fault::Foreign, "records other than 47 and 48 set no range"}};
    return file;
}

FileUse names(std::string name, const std::vector<std::string>& named) {
    std::string lines;
    for (const std::string& file : named)
        lines += "{" + file + "}\r\n";
    return settings(std::move(name), std::move(lines));
}

FileUse settings(std::string name, std::string good) {
    FileUse file = input(std::move(name), std::move(good), {}, inputs::kGsi);
    file.control = true;
    return file;
}

FileUse catalogue(std::string name, std::string good, std::string cut) {
    FileUse file = input(std::move(name), std::move(good), std::move(cut), inputs::kGsi);
    file.records = true;
    return file;
}

FileUse catalogue(std::string name) {
    return catalogue(std::move(name), inputs::kPoints, inputs::kPointsCut);
}

FileUse stopping(FileUse file, std::string content, std::vector<std::string> words) {
    file.stopping = std::move(content);
    file.stoppingWords = std::move(words);
    return file;
}

namespace file_matrix {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::writeFile;

struct Row {
    const Scenario* scenario;
    int file = -1; // the file spoilt; -1 for the good run and the full disk
    Fault fault = Fault::None;
    int variant = 0; // another format: 0 the file's `foreign`, k its k-th of `otherFormats`

    const FileUse* spoilt() const { return file < 0 ? nullptr : &scenario->files[file]; }
    std::string name() const {
        std::string text = scenario->title;
        if (const FileUse* f = spoilt())
            text += ", " + f->name;
        text += std::string(": ") + faultName(fault);
        return variant > 0 ? text + " " + std::to_string(variant + 1) : text;
    }
    const std::string* toleratedBecause() const {
        if (const FileUse* f = spoilt())
            for (const auto& [fault, why] : f->tolerated)
                if (fault == this->fault)
                    return &why;
        return nullptr;
    }
};

std::vector<Fault> faultsOf(const FileUse& file) {
    if (file.written)
        return {Fault::OutputFolder, Fault::NewInLockedFolder, Fault::ExistingInLockedFolder};
    std::vector<Fault> faults = {Fault::Missing, Fault::Empty, Fault::Folder, Fault::Binary};
    if (!file.foreign.empty())
        faults.push_back(Fault::Foreign);
    if (!file.cut.empty())
        faults.push_back(Fault::Cut);
    if (!file.binaryFormat)
        faults.push_back(Fault::Unended);
    if (file.records)
        faults.push_back(Fault::NoRecords);
    if (!file.stopping.empty())
        faults.push_back(Fault::Stopping);
    return faults;
}

// The words of the cause an error line must give about `file` (null for a full disk).
std::vector<std::string> causeWords(Fault fault, const FileUse* file) {
    if (fault == Fault::Foreign && file && file->control)
        return {"er ikke en", "for få linier", "findes ikke", "er ikke et tal", "Fejl i"};
    if (fault == Fault::Stopping && file)
        return file->stoppingWords;
    switch (fault) {
    case Fault::Missing:
        return {"findes ikke"};
    case Fault::Empty:
        return {"er tom"};
    case Fault::Folder:
    case Fault::OutputFolder:
        return {"mappe"};
    case Fault::Binary:
        return {"er ikke en tekstfil", "er ikke en"};
    case Fault::Foreign:
        return {"er ikke en", "er ikke et", "har ingen", "indeholder ingen", "Ingen "};
    case Fault::Cut:
        return {"afkortet"};
    case Fault::NoRecords:
        return {"har ingen"};
    case Fault::NewInLockedFolder:
    case Fault::ExistingInLockedFolder:
        return {"skrivebeskyttet"};
    case Fault::DiskFull:
        return {"disken er fuld"};
    default:
        return {};
    }
}

std::string withoutLastLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

// The folder of the run of row `index`: its number always of the same width.
constexpr std::size_t kFolderDigits = 4;
std::string folderName(int index) {
    std::string digits = std::to_string(index);
    return std::string(kFolderDigits - std::min(kFolderDigits, digits.size()), '0') + digits;
}

// Every file below `folder` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
    return files;
}

struct Outcome {
    int exitCode = -1;
    std::vector<std::string> lines; // "MSG: " and "ERR: " lines in the order they came
    std::map<std::string, std::string> before, after; // the project folder
    std::map<std::string, std::string> outputs;       // each output's bytes after the run
    std::string project;                              // the run's folder, as its files name it
};

// zovhost with standard output and error in one stream, in order; under a file-size limit
// of 16 bytes for a disk that fills (the limit binds zovhost alone).
Outcome runHost(const std::vector<std::string>& arguments, bool diskFills) {
    const std::string host = (test_support::buildDir() / "bin" / "zovhost").string();
    std::vector<std::string> all = {"/bin/bash", "-c",
                                    diskFills ? "prlimit --fsize=16 \"$@\" 2>&1 | cat; "
                                                "exit ${PIPESTATUS[0]}"
                                              : "\"$@\" 2>&1",
                                    "bash", host};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const test_support::ProgramRun run = test_support::runProgram(all);
    Outcome outcome;
    outcome.exitCode = run.exitCode;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        outcome.lines.push_back(line);
    return outcome;
}

class MatrixRun {
public:
    MatrixRun(const Row& row, fs::path project) : m_row(row), m_project(std::move(project)) {}

    Outcome run() {
        fs::create_directories(m_project / "ro");
        writeFile(m_project / "kelu.adm", std::string(" 8  \r\n", 6) + " 8  \r\n 8  \r\n 8  \r\n"
                                                                       " 8  \r\n 8  TEST\r\n"
                                                                       " 8  J1\r\n 8  AB\r\n");
        writeFile(m_project / "kelu.par", m_row.scenario->parameters);
        for (std::size_t i = 0; i < m_row.scenario->files.size(); ++i)
            place(m_row.scenario->files[i], static_cast<int>(i) == m_row.file);
        std::vector<std::string> arguments;
        for (const std::string& a : m_row.scenario->arguments)
            arguments.push_back(a.size() > 0 && a.front() == '$' ? m_project.string() + a.substr(1)
                                                                 : substituted(a));
        Outcome outcome;
        outcome.before = snapshot(m_project);
        {
            std::unique_ptr<test_support::LockedFolder> lock;
            if (m_row.fault == Fault::NewInLockedFolder ||
                m_row.fault == Fault::ExistingInLockedFolder)
                lock = std::make_unique<test_support::LockedFolder>(m_project / "ro");
            const Outcome host = runHost(arguments, m_row.fault == Fault::DiskFull);
            outcome.exitCode = host.exitCode;
            outcome.lines = host.lines;
        }
        outcome.after = snapshot(m_project);
        outcome.project = platform::utf8ToCp1252(m_project.string());
        for (const FileUse& file : m_row.scenario->files)
            if (file.written && fs::is_regular_file(pathOf(file)))
                outcome.outputs[file.name] = readFile(pathOf(file));
        return outcome;
    }

    fs::path pathOf(const FileUse& file) const {
        const bool locked =
            m_row.spoilt() == &file && (m_row.fault == Fault::NewInLockedFolder ||
                                        m_row.fault == Fault::ExistingInLockedFolder);
        return (locked ? m_project / "ro" : m_project) / file.name;
    }

private:
    // "{name}" in a text becomes the path of that file of the run: in an argument as the
    // host takes it (UTF-8), in a file of the project as project files hold text
    // (Windows-1252).
    std::string substituted(std::string text, bool inFile = false) const {
        for (const FileUse& file : m_row.scenario->files) {
            const std::string key = "{" + file.name + "}";
            const std::string path =
                inFile ? platform::utf8ToCp1252(pathOf(file).string()) : pathOf(file).string();
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key))
                text.replace(at, key.size(), path);
        }
        return text;
    }

    void place(const FileUse& file, bool spoilt) {
        const fs::path path = pathOf(file);
        const Fault fault = spoilt ? m_row.fault : Fault::None;
        if (file.written) {
            if (fault == Fault::OutputFolder) {
                fs::create_directory(path);
                writeFile(path / "inde.txt", inputs::earlierResult());
            } else if (fault != Fault::NewInLockedFolder) {
                writeFile(path, inputs::earlierResult());
            }
            return;
        }
        switch (fault) {
        case Fault::Missing:
            return;
        case Fault::Empty:
            writeFile(path, "");
            return;
        case Fault::Folder:
            fs::create_directory(path);
            writeFile(path / "inde.txt", file.good);
            return;
        case Fault::Binary:
            writeFile(path, inputs::kBinary);
            return;
        case Fault::Foreign:
            writeFile(path, m_row.variant == 0
                                ? file.foreign
                                : file.otherFormats[static_cast<std::size_t>(m_row.variant - 1)]);
            return;
        case Fault::Cut:
            writeFile(path, substituted(file.cut, true));
            return;
        case Fault::Unended:
            writeFile(path, withoutLastLineEnd(substituted(file.good, true)));
            return;
        case Fault::NoRecords:
            writeFile(path, " 8  Katalog uden poster\r\n 8  kun kommentarer\r\n");
            return;
        case Fault::Stopping:
            writeFile(path, file.stopping);
            return;
        default:
            writeFile(path, substituted(file.good, true));
            return;
        }
    }

    const Row& m_row;
    fs::path m_project;
};

// The run's folder, and the dates and times of the runs, which the listings and catalogue
// headers carry, masked. The runs' folders differ only in their number, of one width, so a
// path that a format cuts to its field is cut alike in both and masked by its number.
std::string masked(std::string text, const std::vector<std::string>& stamps,
                   const std::string& project) {
    const std::string base = project.substr(0, project.find_last_of('/') + 1);
    for (auto at = text.find(base); at != std::string::npos; at = text.find(base, at)) {
        std::size_t end = at + base.size();
        while (end < text.size() && end < at + base.size() + kFolderDigits &&
               std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        text.replace(at, end - at, "<projekt>");
    }
    for (const std::string& stamp : stamps)
        for (auto at = text.find(stamp); at != std::string::npos; at = text.find(stamp, at))
            text.replace(at, stamp.size(), std::string(stamp.size(), '#'));
    return text;
}

std::vector<std::string> stampsBetween(std::time_t from, std::time_t to) {
    std::vector<std::string> stamps;
    for (std::time_t t = from - 60; t <= to + 60; t += 60) {
        std::tm local{};
        localtime_r(&t, &local);
        char buffer[32];
        for (const char* format : {"%Y%m%d", "%Y.%m.%d", "%d.%m.%Y", "%H:%M", "%H%M"}) {
            std::strftime(buffer, sizeof buffer, format, &local);
            stamps.emplace_back(buffer);
        }
    }
    std::sort(stamps.begin(), stamps.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return stamps;
}

std::string shown(const Outcome& outcome) {
    std::string text;
    for (const std::string& line : outcome.lines)
        text += "\n    " + line;
    return text;
}

// What is wrong with the outcome of a row; empty when it is as it must be.
std::vector<std::string> problems(const Row& row, const Outcome& o, const Outcome* good,
                                  const std::vector<std::string>& stamps) {
    std::vector<std::string> found;
    const auto problem = [&](const std::string& what) { found.push_back(what + shown(o)); };
    const std::string* tolerated = row.toleratedBecause();
    if (row.fault == Fault::None || row.fault == Fault::Unended || tolerated) {
        if (o.exitCode != 0)
            problem("exit " + std::to_string(o.exitCode) + ", 0 expected" +
                    (tolerated ? " (" + *tolerated + ")" : std::string()));
        for (const FileUse& file : row.scenario->files) {
            if (!file.written || !file.changes)
                continue;
            const auto it = o.outputs.find(file.name);
            if (it == o.outputs.end() || it->second == inputs::earlierResult())
                problem(file.name + " was not written");
            else if (row.fault == Fault::Unended && good &&
                     masked(it->second, stamps, o.project) !=
                         masked(good->outputs.at(file.name), stamps, good->project))
                problem(file.name + " differs from the run on the file with its last line end");
        }
        return found;
    }
    if (o.exitCode != 1)
        problem("exit " + std::to_string(o.exitCode) + ", 1 expected");
    // An error line names the file and the cause; no message follows an error line that
    // names it.
    std::vector<std::string> named;
    if (const FileUse* f = row.spoilt())
        named.push_back(f->name);
    else
        for (const FileUse& f : row.scenario->files)
            if (f.written)
                named.push_back(f.name);
    const std::string errors = test_support::joinedErrorLines([&] {
        std::string text;
        for (const std::string& line : o.lines)
            text += line + "\n";
        return text;
    }());
    std::istringstream lines(errors);
    bool namedLine = false, cause = false, messageAfter = false;
    for (std::string line; std::getline(lines, line);) {
        if (namedLine && line.rfind("MSG: ", 0) == 0)
            messageAfter = true;
        if (line.rfind("ERR: ", 0) != 0)
            continue;
        // The cause may stand in a line of its own before the one that names the file
        // ("Fejl i format af styrefil !", then " Styrefil: <name>").
        for (const std::string& word : causeWords(row.fault, row.spoilt()))
            cause = cause || line.find(word) != std::string::npos;
        namedLine = namedLine || std::any_of(named.begin(), named.end(), [&](const std::string& n) {
                        return line.find(n) != std::string::npos;
                    });
    }
    if (!namedLine)
        problem("no error line names the file");
    else if (!cause)
        problem("the error line does not give the cause");
    if (messageAfter)
        problem("a message follows the error");
    // The project folder holds what it held, bar the inputs a run removes as it reads them.
    for (const auto& [path, bytes] : o.before) {
        const auto it = o.after.find(path);
        const bool output = std::any_of(
            row.scenario->files.begin(), row.scenario->files.end(),
            [&](const FileUse& f) { return f.written && fs::path(path).filename() == f.name; });
        if (it == o.after.end() ? output : it->second != bytes)
            problem(path + " was changed");
    }
    for (const auto& [path, bytes] : o.after)
        if (!o.before.count(path))
            problem(path + " was made");
    return found;
}

class FailedRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // A surveyor's project folder: blanks and Danish letters in its path.
        m_base = fs::temp_directory_path() / ("Sag 2026 Åbyhøj " + std::to_string(getpid()));
        fs::remove_all(m_base);
        fs::create_directories(m_base);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
    fs::path m_base;
};

std::vector<Scenario> allScenarios() {
    std::vector<Scenario> all = surveyScenarios();
    for (auto part : {converterScenarios(), utilityScenarios()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Runs `rows` on a few threads; outcome i is row i's.
std::vector<Outcome> runAll(const std::vector<Row>& rows, const fs::path& base, int first) {
    std::vector<Outcome> outcomes(rows.size());
    std::atomic<std::size_t> next{0};
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 6u);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < rows.size();)
                outcomes[i] =
                    MatrixRun(rows[i], base / folderName(first + static_cast<int>(i))).run();
        });
    for (std::thread& t : threads)
        t.join();
    return outcomes;
}

TEST_F(FailedRuns, EveryFileOfEveryExportSpoiltLeavesTheProjectAsItWasAndSaysWhy) {
    const std::vector<Scenario> scenarios = allScenarios();
    std::vector<Row> goodRows, rows;
    for (const Scenario& s : scenarios) {
        goodRows.push_back({&s});
        for (std::size_t i = 0; i < s.files.size(); ++i)
            for (const Fault fault : faultsOf(s.files[i])) {
                rows.push_back({&s, static_cast<int>(i), fault});
                if (fault == Fault::Foreign)
                    for (std::size_t k = 1; k <= s.files[i].otherFormats.size(); ++k)
                        rows.push_back({&s, static_cast<int>(i), fault, static_cast<int>(k)});
            }
        rows.push_back({&s, -1, Fault::DiskFull});
    }
    const std::time_t start = std::time(nullptr);
    const std::vector<Outcome> good = runAll(goodRows, m_base, 0);
    const std::vector<Outcome> outcomes = runAll(rows, m_base, static_cast<int>(goodRows.size()));
    const std::vector<std::string> stamps = stampsBetween(start, std::time(nullptr));

    std::map<const Scenario*, const Outcome*> goodOf;
    int failedRows = 0;
    for (std::size_t i = 0; i < goodRows.size(); ++i) {
        goodOf[goodRows[i].scenario] = &good[i];
        for (const std::string& p : problems(goodRows[i], good[i], nullptr, stamps)) {
            ADD_FAILURE() << goodRows[i].name() << ": " << p;
            ++failedRows;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> found =
            problems(rows[i], outcomes[i], goodOf[rows[i].scenario], stamps);
        for (const std::string& p : found)
            ADD_FAILURE() << rows[i].name() << ": " << p;
        failedRows += found.empty() ? 0 : 1;
    }
    std::cout << goodRows.size() + rows.size() << " runs, " << failedRows
              << " not as they must be\n";
}

// The matrix holds every export the host lists that takes a file: a new export without
// its rows would go untried. The frame's own test library is tried in complib_e2e.
TEST_F(FailedRuns, EveryExportOfTheHostThatTakesAFileHasItsRows) {
    std::set<std::string> tried;
    for (const Scenario& s : allScenarios())
        tried.insert(s.arguments.front());
    const fs::path listed = m_base / "list.out";
    const auto run = zov::test_support::runHost({"--list"}, {listed, {}, {}});
    ASSERT_EQ(run.exitCode, 0);
    std::istringstream lines(zov::test_support::readFile(listed));
    int exports = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find(" ("));
        if (line.find("(libzovtest.so)") != std::string::npos ||
            line.find("(tekst)") == std::string::npos)
            continue;
        ++exports;
        EXPECT_TRUE(tried.count(name)) << name << " has no rows in the matrix";
    }
    EXPECT_GT(exports, 0);
}

} // namespace file_matrix
} // namespace zov::failed_runs
