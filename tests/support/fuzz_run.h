#pragma once
// What the fuzz targets share: the folder their runs work in, an input split into the
// files of one run, a finding reported, and an export of a computation library run as
// zovhost runs it, over an earlier good result. A target
// that runs exports links their libraries (and zov_host_core, zovdll) itself.

#include "host/export_arguments.h"
#include "host/export_call.h"
#include "host/export_table.h"
#include "host/zovdll.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace zov::test_support::fuzz {

namespace fs = std::filesystem;

inline void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The process's own project folder, with the administration and parameter files every
// computation run reads; made on first use and removed at exit.
inline const fs::path& runFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "zov-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(runFolder(), ignored);
        });
        const fs::path made(pattern);
        writeBytes(made / "kelu.adm",
                   " 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  FUZZ\r\n 8  J1\r\n 8  AB\r\n");
        writeBytes(made / "kelu.par", "");
        return made;
    }();
    return folder;
}

inline fs::path runFile(std::string_view name) {
    return runFolder() / name;
}

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The line that parts the files of one input: the first file, then each after such a
// line. Missing files are empty.
inline constexpr std::string_view kFileSeparator = "\n--FIL--\n";

inline std::vector<std::string_view> splitFiles(std::string_view input, std::size_t count) {
    std::vector<std::string_view> files;
    while (files.size() + 1 < count) {
        const std::size_t at = input.find(kFileSeparator);
        if (at == std::string_view::npos)
            break;
        files.push_back(input.substr(0, at));
        input.remove_prefix(at + kFileSeparator.size());
    }
    files.push_back(input);
    files.resize(count);
    return files;
}

// The lines of a text, at CR LF, LF or CR, without their ends.
inline std::vector<std::string> textLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    return lines;
}

// A broken invariant: said, then the process ends as a crash does, so libFuzzer keeps
// the input.
[[noreturn]] inline void fail(std::string_view target, std::string_view what) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(target.size()), target.data(),
                 static_cast<int>(what.size()), what.data());
    std::abort();
}

struct ExportRun {
    bool failed = false;
    int messages = 0;
    int errors = 0;
};

namespace detail {
// With ZOV_FUZZ_VERBOSE set, a run's lines are shown, to see why an input is a finding.
inline void show(const char* kind, const std::int32_t* line) {
    static const bool verbose = std::getenv("ZOV_FUZZ_VERBOSE") != nullptr;
    if (!verbose)
        return;
    std::string text;
    for (int i = 0; i < ZOVDLL_LINE_LENGTH; ++i)
        text.push_back(static_cast<char>(line[i]));
    std::fprintf(stderr, "%s: %s\n", kind, text.substr(0, text.find_last_not_of(' ') + 1).c_str());
}
inline std::int32_t countLine(const std::int32_t* line, void* user) {
    show("MSG", line);
    ++*static_cast<int*>(user);
    return 0;
}
inline std::int32_t countError(const std::int32_t* line, void* user) {
    show("ERR", line);
    ++static_cast<int*>(user)[1];
    return 0;
}
} // namespace detail

// Runs `arguments` (the export's name, then its arguments as zovhost takes them; "$" is
// the run folder and "$/name" a file in it). The program links the export's library.
inline ExportRun runExport(std::vector<std::string> arguments) {
    const host::ExportEntry* entry = host::findExport(arguments.at(0));
    if (!entry || entry->arguments.size() + 1 != arguments.size())
        fail(arguments.at(0), "no such export, or the wrong number of arguments");
    arguments.erase(arguments.begin());
    for (std::string& a : arguments)
        if (a == "$" || a.rfind("$/", 0) == 0)
            a = (runFolder() / a.substr(a.size() > 1 ? 2 : 1)).string();
    host::CallValues values;
    std::string error;
    if (!host::convertArguments(*entry, arguments, values, error))
        fail(entry->name, error);
    // Loaded by name as zovhost loads it: a linker that drops a library the program names
    // no symbol of leaves it unloaded. A library the program links is found loaded already.
    void* library = dlopen(("lib" + entry->library + ".so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    void* function = library ? dlsym(library, entry->name.c_str()) : nullptr;
    if (!function)
        fail(entry->name, "the export's library is not found beside the fuzz program");
    int counts[2] = {0, 0};
    zovdll_set_handlers(&detail::countLine, &detail::countError, counts);
    zovdll_take_failure();
    host::callExport(function, values.pointers, values.lengths);
    zovdll_set_handlers(nullptr, nullptr, nullptr);
    ExportRun run;
    run.failed = zovdll_take_failure() != 0;
    run.messages = counts[0];
    run.errors = counts[1];
    return run;
}

// A good result of an earlier run, which a failed run must leave byte for byte.
inline const std::string& earlierResult() {
    static const std::string text = " 8  Tidligere resultat\r\n"
                                    " 6 2001         FIKS      6123000.123  575100.456  12.300\r\n";
    return text;
}

// Runs `arguments` with `output` (a file of the run folder) holding an earlier result. A
// run that fails must say so in an error line, and must leave the earlier result as it
// was or put a whole file in its place: a run that goes on after an error it reported
// (complib's markRunFailed: a drawing read up to a fault, an output it could not open)
// writes what it read, but never a file cut short.
// A binary output (a design file) is only looked at for the error line.
inline ExportRun runOverEarlierResult(const std::vector<std::string>& arguments,
                                      std::string_view output, bool textOutput = true) {
    // The run's other outputs (named "ud.*" and "ny.*" by the targets) start afresh, so
    // that a listing that may not be overwritten does not fail the next run.
    for (const std::string& a : arguments)
        if ((a.rfind("$/ud.", 0) == 0 || a.rfind("$/ny.", 0) == 0) && a.substr(2) != output)
            fs::remove(runFile(a.substr(2)));
    writeBytes(runFile(output), earlierResult());
    const ExportRun run = runExport(arguments);
    if (run.failed && run.errors == 0)
        fail(arguments.at(0), "the run failed without an error line");
    const std::string after = readBytes(runFile(output));
    if (run.failed && textOutput && after != earlierResult() && !after.empty() &&
        after.compare(after.size() - std::min<std::size_t>(after.size(), 2), 2, "\r\n") != 0)
        fail(arguments.at(0), "a failed run left its output cut short");
    return run;
}

} // namespace zov::test_support::fuzz
