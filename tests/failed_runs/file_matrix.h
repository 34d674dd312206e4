#pragma once
// The table of every export with every file it reads or writes, for the matrix of spoilt
// runs (test_file_matrix.cpp). A scenario is one run of one export that does its job on
// good files; the matrix then spoils one file at a time, one fault at a time.

#include <string>
#include <utility>
#include <vector>

namespace zov::failed_runs {

// What is done to one file of a run.
enum class Fault {
    None,                   // every file good: the run must do its job
    Missing,                // an input that is not there
    Empty,                  // an input of 0 bytes
    Folder,                 // a folder where an input should be
    Binary,                 // bytes no file of the format has (a program, random bytes)
    Foreign,                // a file of another known format
    Cut,                    // cut off where the file's own layout says more must follow
    Unended,                // the good input without its last line end: a whole line
    NoRecords,              // a catalogue of comments only: a header and nothing else
    Stopping,               // a good file of the format on which the run cannot do its job
    OutputFolder,           // a folder where an output should be
    NewInLockedFolder,      // a new output in a folder nothing can be made in
    ExistingInLockedFolder, // an earlier output in such a folder
    DiskFull,               // every output on a disk that fills (one row per scenario)
};

const char* faultName(Fault fault);

// One file of a run. In arguments and in the files' contents "{name}" stands for the path
// of the file `name` of the run's project folder, "$" at the start of an argument for the
// project folder.
struct FileUse {
    std::string name;
    bool written = false; // an output of the run
    // An input: its good content; a file of the format cut off where more must follow
    // (empty: the format has no such cut); a file of another known format (empty: none).
    std::string good;
    std::string cut;
    std::string foreign;
    // Files of further known formats, each tried as its own "another format" row.
    std::vector<std::string> otherFormats = {};
    bool binaryFormat = false; // no lines: no last line end to leave out
    bool changes = true;       // an output that the good run writes
    // A catalogue the run reads its records from: one of comments only gives nothing.
    bool records = false;
    // A file of the format that the run cannot do its job on (too many points, nothing it
    // can place), with the words the error line gives for it; empty: none.
    std::string stopping;
    std::vector<std::string> stoppingWords = {};
    // A control file (names, settings, a layout): a file of another format read as one
    // names files that are not there, gives too few lines or no number where one must be.
    bool control = false;
    // Faults after which the run does its job as the rule for this file says, and why.
    std::vector<std::pair<Fault, std::string>> tolerated = {};
};

struct Scenario {
    std::string title; // the export, and what sets this run apart when it has several
    std::vector<std::string> arguments;
    std::vector<FileUse> files;
    std::string parameters = {}; // the project's kelu.par
};

std::vector<Scenario> surveyScenarios();    // zovprog, zovnet
std::vector<Scenario> converterScenarios(); // zovconv
std::vector<Scenario> utilityScenarios();   // zovmst, zovdxf, zovhelp, zovkuz

// Shorthands for the tables.
FileUse input(std::string name, std::string good, std::string cut = {}, std::string foreign = {});
FileUse output(std::string name);
// A filter catalogue of records 47 and 48: one that is not there is made, and an empty one,
// or one of other records, filters nothing.
FileUse filterCatalogue(std::string name, std::string good);
// A control file that names the files of a run, one a line ("{name}" each).
FileUse names(std::string name, const std::vector<std::string>& named);
// A control file of settings, one a line.
FileUse settings(std::string name, std::string good);
// A catalogue the run reads its records from (its good content and its cut copy; the
// points of the tables when not given).
FileUse catalogue(std::string name, std::string good, std::string cut);
FileUse catalogue(std::string name);
// `file` with a good file of its format that the run cannot do its job on, and the words
// its error line gives for it.
FileUse stopping(FileUse file, std::string content, std::vector<std::string> words);

} // namespace zov::failed_runs
