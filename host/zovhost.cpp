// zovhost: the command-line host of the computation libraries. It knows every export's
// library and argument list, converts the arguments, calls the export through dlsym
// and shows the run's lines: "MSG: " on standard output, "ERR: " on standard error.
// Exit status 0 when the run returned and did its work, 1 when it reported a failure
// (its outputs were not put in place), 2 on a usage error.

#include "host/export_arguments.h"
#include "host/export_call.h"
#include "host/export_table.h"
#include "host/host_options.h"
#include "host/zovdll.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace zov::host;

constexpr int kRunFailed = 1;
constexpr int kUsageError = 2;

struct Answers {
    int message = 0;
    int error = 0;
};

std::string lineText(const int32_t* line) {
    std::string bytes;
    for (int i = 0; i < ZOVDLL_LINE_LENGTH; ++i)
        bytes.push_back(line[i] >= 0 && line[i] <= 255 ? static_cast<char>(line[i]) : '?');
    const auto last = bytes.find_last_not_of(' ');
    bytes.resize(last == std::string::npos ? 0 : last + 1);
    return zov::platform::cp1252ToUtf8(bytes);
}

int32_t onMessage(const int32_t line[ZOVDLL_LINE_LENGTH], void* user) {
    std::printf("MSG: %s\n", lineText(line).c_str());
    std::fflush(stdout);
    return static_cast<Answers*>(user)->message;
}

int32_t onError(const int32_t line[ZOVDLL_LINE_LENGTH], void* user) {
    std::fprintf(stderr, "ERR: %s\n", lineText(line).c_str());
    std::fflush(stderr);
    return static_cast<Answers*>(user)->error;
}

void printUsage(std::FILE* to) {
    std::fputs("Brug: zovhost [TILVALG...] EKSPORT ARGUMENT...\n"
               "Kalder en eksport i et beregningsbibliotek med argumenterne i eksportens orden.\n"
               "  --list          vis alle eksporter med deres argumenter\n"
               "  --lib-dir MAPPE  find bibliotekerne i MAPPE\n"
               "  --answer-msg N  svar N på hver besked (1 stopper kørslen)\n"
               "  --answer-err N  svar N på hver fejllinje (1 tier resten af kørslens fejl)\n",
               to);
}

void printList() {
    for (const ExportEntry& entry : exportTable()) {
        std::printf("%s (lib%s.so)", entry.name.c_str(), entry.library.c_str());
        for (std::size_t i = 0; i < entry.arguments.size(); ++i)
            std::printf("%s%s", i == 0 ? ": " : ", ", describeArgument(entry.arguments[i]).c_str());
        std::printf("\n");
    }
}

int usageError(const std::string& text) {
    std::fprintf(stderr, "zovhost: %s\n", text.c_str());
    return kUsageError;
}

std::string programFolder() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return ".";
    path.resize(static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The library beside the program: ../lib first (build and install trees), then the
// program's own folder.
std::string libraryPath(const HostOptions& options, const std::string& library) {
    const std::string file = "lib" + library + ".so";
    if (!options.libraryFolder.empty())
        return options.libraryFolder + "/" + file;
    const std::string folder = programFolder();
    const std::string inLib = folder + "/../lib/" + file;
    const std::string beside = folder + "/" + file;
    return !fileExists(inLib) && fileExists(beside) ? beside : inLib;
}

} // namespace

int main(int argc, char** argv) {
    // A file-size limit (`ulimit -f`) then makes a write fail, which the run reports and
    // survives with its files as they were, instead of ending the process half-way.
    zov::platform::letFileSizeLimitFailWrites();
    std::string error;
    const auto options = parseHostOptions(argc, argv, error);
    if (!options) {
        printUsage(stderr);
        return usageError(error);
    }
    if (options->help) {
        printUsage(stdout);
        return 0;
    }
    if (options->list) {
        printList();
        return 0;
    }
    const ExportEntry* entry = findExport(options->exportName);
    if (!entry)
        return usageError("ukendt eksport: " + options->exportName + " (se zovhost --list)");
    if (options->arguments.size() != entry->arguments.size())
        return usageError(entry->name + " tager " + std::to_string(entry->arguments.size()) +
                          " argumenter, ikke " + std::to_string(options->arguments.size()) +
                          " (se zovhost --list)");

    CallValues values;
    std::string conversionError;
    if (!convertArguments(*entry, options->arguments, values, conversionError))
        return usageError(conversionError);
    // The libraries take Windows-1252 only: with '?' for the letter, a name would be another
    // file, read or written in the surveyor's folder without a word.
    if (!values.lossyTexts.empty())
        return usageError(values.lossyTexts.front() +
                          " (omdøb filen eller mappen, eller ret teksten)");

    const std::string path = libraryPath(*options, entry->library);
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return usageError("kan ikke indlæse biblioteket " + path +
                          (why ? std::string(": ") + why : std::string()));
    }
    dlerror();
    void* function = dlsym(library, entry->name.c_str());
    if (!function) {
        dlclose(library);
        return usageError("biblioteket " + path + " har ingen eksport " + entry->name);
    }

    Answers answers{options->messageAnswer, options->errorAnswer};
    zovdll_set_handlers(onMessage, onError, &answers);
    zovdll_take_failure();
    const bool called = callExport(function, values.pointers, values.lengths);
    zovdll_set_handlers(nullptr, nullptr, nullptr);
    const bool failed = zovdll_take_failure() != 0;
    if (!called) {
        dlclose(library);
        return usageError("for mange argumenter til " + entry->name);
    }
    for (std::size_t i = 0, k = 0; i < entry->arguments.size(); ++i) {
        const ExportArgument& argument = entry->arguments[i];
        if (argument.kind != ArgumentKind::Int32)
            continue;
        if (argument.output)
            std::printf("UD: %s = %d\n", argument.name.c_str(), values.integers[k]);
        ++k;
    }
    dlclose(library);
    return failed ? kRunFailed : 0;
}
