/*
 * Starts external programs, keeps a debug trace, switches and remembers the project folder, turns
 * bare file names into paths, and filters by number and code ranges. The run functions build a
 * request and pass it to one helper that starts it in the project folder and reports failure. Much
 * of the code reads the shared settings, so changing the project folder redirects later program
 * starts and file names. File-level globals hold the running flag, log stream, registry pointer
 * and filter ranges. Until setProjectRegistry, openDebugLog or addFilterRange has been called, the
 * calls that depend on them do nothing, return false or let everything through.
 */
#include "base/core/program_services.h"

#include "base/core/code_table.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/process/process_runner.h"
#include "platform/temp_folder.h"
#include "platform/ui_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace zov::base {

using namespace zov::platform::literals;

// ---- Runner ---------------------------------------------------------------------------

namespace {

// Raised and lowered by RunningFlag; the three run functions test it before they build a request.
bool g_programRunning = false;

// A colon counts as well as both slashes, so "C:PROG" is a path just like "a/b". runProgram uses
// this to decide on the program folder lookup, qualifyingFolder to leave a name alone.
bool hasFolderPart(std::string_view text) {
    return text.find('/') != std::string_view::npos || text.find('\\') != std::string_view::npos ||
           text.find(':') != std::string_view::npos;
}

// The program file of a bare name in the program folder: as spelt (any letter case), else the
// name without ".exe" in lower case (the suite's programs carry Linux names here).
std::string programInFolder(const std::string& folder, const std::string& name) {
    // The name as given is tried first, so a file that really ends in ".exe" wins over one without
    // the ending.
    if (auto found = zov::platform::findFileCaseInsensitive(folder, name))
        return *found;
    std::string base = name;
    // The size test keeps a name that is just ".exe" from shrinking to nothing. "ZOVPLOT.EXE"
    // loses its last four characters here and becomes "zovplot" below.
    if (base.size() > 4) {
        std::string ext = base.substr(base.size() - 4);
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".exe")
            base.resize(base.size() - 4);
    }
    for (char& c : base)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto found = zov::platform::findFileCaseInsensitive(folder, base))
        return *found;
    // Neither spelling was found, yet a path is still returned, so request.program is not empty
    // and the failure comes from the attempt to start it.
    return zov::platform::joinPath(folder, name);
}

// Scope guard for g_programRunning. With `on` false it neither sets nor clears the flag, so a
// start without waiting leaves it alone; with `on` true the destructor clears it on every way out
// of the block, exceptions included.
struct RunningFlag {
    explicit RunningFlag(bool on) : m_on(on) {
        if (m_on)
            g_programRunning = true;
    }
    ~RunningFlag() {
        if (m_on)
            g_programRunning = false;
    }
    bool m_on;
};

// Starts the request in the project folder; "Kan ikke starte program: <command line>" when
// it cannot start. While a waited-for program runs, no other may start.
bool startInProjectFolder(zov::platform::ProcessRequest& request, const std::string& commandLine,
                          bool wait) {
    const std::string failure = "Kan ikke starte program: " + commandLine;
    request.workingFolder = settings().projectFolder.native();
    // An empty program comes, for example, from a blank command, where runProgram finds no words
    // to take it from.
    if (request.program.empty() || !zov::platform::folderExists(request.workingFolder)) {
        zov::platform::ui().showError(failure);
        return false;
    }
    request.wait = wait;
    bool started = false;
    {
        // The inner block ends the guard right after run returns, so the flag is already down when
        // an error is shown below.
        RunningFlag running(wait);
        std::string error;
        started = zov::platform::processRunner().run(request, &error);
    }
    if (!started) {
        zov::platform::ui().showError(failure);
        return false;
    }
    return true;
}

} // namespace

bool programRunning() {
    return g_programRunning;
}

// The command is either a bare program name, looked up in the program folder, or a full command
// line that is split into words. commandLine only serves the error message; what is started comes
// from request.
bool runProgram(const std::string& command, bool wait) {
    if (g_programRunning) {
        zov::platform::ui().showError(std::string("Luk åbent ZOV-modul først ..."_cp));
        return false;
    }
    const std::string trimmed = trimBlanks(command);
    const zov::platform::SystemPath& programFolder = settings().programFolder;
    const std::vector<std::string> words = zov::platform::splitCommandLine(trimmed);

    zov::platform::ProcessRequest request;
    std::string commandLine;
    // All three conditions must hold: one word, no blank anywhere and no folder part. "zovplot"
    // qualifies, while "zovplot a.pkt" and "./zovplot" go to the other branch.
    if (words.size() == 1 && trimmed.find(' ') == std::string::npos && !hasFolderPart(trimmed)) {
        const std::string& folderPath = programFolder.native();
        request.program = programInFolder(folderPath, zov::platform::pathFromText(trimmed));
        // A program started by bare name gets the program folder as its single argument.
        request.arguments.push_back(folderPath);
        commandLine = programFolder.text() + trimmed + " " + programFolder.text();
    } else {
        commandLine = trimmed;
        // Without words the program stays empty, which startInProjectFolder turns into the error
        // message.
        if (!words.empty()) {
            request.program = zov::platform::pathFromText(words[0]);
            for (std::size_t i = 1; i < words.size(); ++i)
                request.arguments.push_back(zov::platform::cp1252ToUtf8(words[i]));
        }
    }
    return startInProjectFolder(request, commandLine, wait);
}

// Each argument stays one argument even if it holds blanks, since nothing is split here. The
// joined commandLine has no quotes and is used for the message only.
bool runProgramWithArguments(const std::string& program, const std::vector<std::string>& arguments,
                             bool wait) {
    if (g_programRunning) {
        zov::platform::ui().showError(std::string("Luk åbent ZOV-modul først ..."_cp));
        return false;
    }
    zov::platform::ProcessRequest request;
    request.program = zov::platform::pathFromText(program);
    std::string commandLine = program;
    for (const std::string& argument : arguments) {
        request.arguments.push_back(zov::platform::cp1252ToUtf8(argument));
        commandLine += " " + argument;
    }
    return startInProjectFolder(request, commandLine, wait);
}

// For arguments already in the system's own form: they reach the program unchanged, unlike in the
// two functions above, which convert from cp1252. Only the message text is converted back.
bool runProgramWithSystemArguments(const zov::platform::SystemPath& program,
                                   const std::vector<std::string>& arguments, bool wait) {
    if (g_programRunning) {
        zov::platform::ui().showError(std::string("Luk åbent ZOV-modul først ..."_cp));
        return false;
    }
    // Puts quotes around a name with a blank, so that "my file.pkt" can be read as one word in the
    // message.
    const auto word = [](const std::string& name) {
        const std::string text = zov::platform::pathToText(name);
        return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
    };
    zov::platform::ProcessRequest request;
    request.program = program.native();
    request.arguments = arguments;
    std::string commandLine = word(program.native());
    for (const std::string& argument : arguments)
        commandLine += " " + word(argument);
    return startInProjectFolder(request, commandLine, wait);
}

// The built-in editor is started without waiting and gets the project folder before the file. The
// editor of entry 65 gets the file alone and is waited for, so other starts are refused until it
// closes.
bool openTextFileForEditing(const std::string& file) {
    const ProjectSettings& s = settings();
    // Names on disk go to the program as they are; only the editor of entry 65 is a text.
    if (s.useBuiltinEditor)
        return runProgramWithSystemArguments(s.programFolder / "zoveditor",
                                             {s.projectFolder.native(), file}, false);
    const std::string editor = trimBlanks(projectParameters().value(65));
    return runProgramWithSystemArguments(zov::platform::SystemPath::fromText(editor), {file}, true);
}

// ---- Debug trace ----------------------------------------------------------------------

namespace {
// Null means that logging is off. The stream is owned here and released by closeDebugLog.
std::FILE* g_debugFile = nullptr;
}

// Logging is switched on by the presence of the file in the temp folder: a missing file is not
// created, an existing one is emptied. Any earlier log is closed first, so a failed call leaves
// logging off.
bool openDebugLog(std::string_view fileName) {
    closeDebugLog();
    if (!zov::platform::tempFileExists(fileName))
        return false;
    const int fd = zov::platform::openInTempFolder(fileName, O_WRONLY | O_TRUNC);
    if (fd < 0)
        return false;
    g_debugFile = ::fdopen(fd, "wb");
    // A successful fdopen makes the stream the owner of fd, and fclose then closes both. On
    // failure the descriptor is still ours and must be closed by hand.
    if (!g_debugFile) {
        ::close(fd);
        return false;
    }
    return true;
}

void closeDebugLog() {
    if (g_debugFile) {
        std::fclose(g_debugFile);
        g_debugFile = nullptr;
    }
}

bool debugLogEnabled() {
    return g_debugFile != nullptr;
}

// Works from its arguments alone, without reading the clock: 9, 5, 7, 250 and "start" give
// "09:05:07.250 * start".
std::string debugLogLine(int hour, int minute, int second, int millisecond, std::string_view text) {
    const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return two(hour) + ":" + two(minute) + ":" + two(second) + "." + std::to_string(millisecond) +
           " * " + std::string(text);
}

void writeDebugLog(std::string_view text) {
    if (!g_debugFile)
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Taken from the same `now` as the seconds, so both parts of the time describe one instant.
    const int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    const std::string line =
        debugLogLine(local.tm_hour, local.tm_min, local.tm_sec, ms, text) + "\r\n";
    std::fwrite(line.data(), 1, line.size(), g_debugFile);
    // Flushing after each line hands it to the system at once, so the trace up to a crash of the
    // program is kept.
    std::fflush(g_debugFile);
}

// ---- Project folder in the settings ---------------------------------------------------

namespace {

// Not owned: the registry must outlive its use here or be replaced by null through
// setProjectRegistry.
ProjectRegistry* g_registry = nullptr;

// Each check returns before anything is changed. The process's current folder and
// settings().projectFolder therefore move together or not at all.
bool changeToStoredProject(std::string_view valueName) {
    if (!g_registry)
        return false;
    const auto stored = g_registry->folder(valueName);
    if (!stored)
        return false;
    const zov::platform::SystemPath folder(trimBlanks(stored->native()));
    if (folder.empty() || !zov::platform::folderExists(folder.native()))
        return false;
    std::error_code ec;
    std::filesystem::current_path(folder.native(), ec);
    if (ec)
        return false;
    // Set only after current_path has succeeded; the other way round, a failure would leave the
    // settings naming a folder the process is not in.
    settings().projectFolder = folder;
    return true;
}

} // namespace

void setProjectRegistry(ProjectRegistry* registry) {
    g_registry = registry;
}
bool changeToLastProject() {
    return changeToStoredProject("Lastproj");
}
bool changeToDefaultProject() {
    return changeToStoredProject("Defproj");
}

// Stores under the same value name that changeToLastProject reads.
void saveLastProject() {
    if (g_registry)
        g_registry->setFolder("Lastproj", settings().projectFolder);
}

// ---- Files and folders -----------------------------------------------------------------

namespace {

// The folder text of a kind as it can be used here; nothing when the project folder serves.
std::optional<std::string> usableFolder(const std::string& folderText) {
    const std::string folder = trimBlanks(folderText);
    // A folder with a drive letter, such as "K:\DATA", is ruled out by its second character
    // without looking at the disk, and the project folder serves instead.
    const bool drive = folder.size() >= 2 && folder[1] == ':';
    if (folder.empty() || drive ||
        !zov::platform::folderExists(zov::platform::pathFromText(folder)))
        return std::nullopt;
    return folder;
}

// An empty folder returns the bare name, because adding "/" would turn it into a path from the
// root. "DATA" and "A.PKT" give "DATA/A.PKT"; a folder already ending in either slash gets no
// second one.
std::string joinText(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    const char last = folder.back();
    return (last == '\\' || last == '/') ? folder + name : folder + "/" + name;
}

} // namespace

namespace {

// The folder a bare name goes into, as qualifyFileName's rule finds it: the text of its
// kind's folder, or nothing for the project folder. `asGiven` when the name stays as it is.
std::optional<std::string> qualifyingFolder(const std::string& name, int kind, bool& asGiven) {
    // Set before the early returns, which mean "leave the name alone". Since nothing is also
    // returned for the project folder, callers must look at asGiven before they interpret the
    // result.
    asGiven = true;
    // Names of four characters or fewer, such as "A.PK", are left as they are.
    if (name.size() <= 4 || hasFolderPart(name))
        return std::nullopt;
    // The extension keeps its dot and its letter case, so ".pkt" does not equal ".PKT" in the
    // comparisons below.
    const std::size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    if (ext == ".ADM" || ext == ".PAR" || ext == ".PRJ" || ext == ".HLP")
        return std::nullopt;
    asGiven = false;

    const ProjectSettings& s = settings();
    // The settings hold extensions without the dot, and the first token counts. An empty entry
    // stays empty rather than becoming ".", so it can be told apart and skipped.
    const auto kindExt = [&](int k) {
        const std::string t = firstToken(s.kindExtensions[k]);
        return t.empty() ? std::string() : "." + t;
    };
    struct Rule {
        std::vector<std::string> extensions;
        int kindOfExtension; // its default extension counts too (0: none)
        int folderKind;
    };
    const std::array<Rule, 11> rules{{
        {{".LAB", ".KOD", ".TAB", ".SVA", ".SYM"}, 2, 2},
        {{".TMP", ".BAK"}, 3, 3},
        {{".RES"}, 4, 4},
        {{".PLT"}, 5, 5},
        {{".GEO", ".GE3", ".GL1", ".SDR", ".DAT"}, 6, 6},
        {{".OBS"}, 7, 7},
        {{".PKT", ".FOR"}, 8, 8},
        {{".FIX", ".FAS"}, 9, 9},
        {{".DGN", ".CEL"}, 10, 10},
        {{".MAK"}, 0, 11},
        {{".DSF"}, 0, 13},
    }};
    int chosen = 0;
    if (!ext.empty()) {
        // All rules are tried and the last match wins, so the order of the table matters. If the
        // first extension of kind 8 were set to DAT, "A.DAT" would match kind 6 first and then end
        // up in kind 8.
        for (const Rule& rule : rules) {
            bool match = false;
            for (const auto& e : rule.extensions)
                match = match || ext == e;
            if (rule.kindOfExtension > 0) {
                const std::string own = kindExt(rule.kindOfExtension);
                match = match || (!own.empty() && ext == own);
            }
            if (match)
                chosen = rule.folderKind; // later rules override earlier ones
        }
    }
    std::string folder;
    // A folder found by extension takes precedence over `kind`. If that folder is blank, the
    // project folder is used, not the folder of kind 1.
    if (chosen > 0) {
        folder = s.kindFolders[chosen];
    } else {
        // Reached when no rule matched. A kind outside 1 to fileKindCount, or one with a blank
        // folder, falls back to the folder of kind 1.
        if (kind > 0 && kind <= fileKindCount)
            folder = s.kindFolders[kind];
        if (trimBlanks(folder).empty())
            folder = s.kindFolders[1];
    }
    return usableFolder(folder);
}

} // namespace

std::string qualifyFileName(std::string_view nameText, int kind) {
    const std::string name = trimBlanks(nameText);
    bool asGiven = false;
    const std::optional<std::string> folder = qualifyingFolder(name, kind, asGiven);
    if (asGiven)
        return name;
    return joinText(folder ? *folder : settings().projectFolder.text(), name);
}

// Same rule as qualifyFileName, but the project folder is joined as a system path and does not
// take the way through text.
zov::platform::SystemPath qualifiedPath(std::string_view nameText, int kind) {
    const std::string name = trimBlanks(nameText);
    bool asGiven = false;
    const std::optional<std::string> folder = qualifyingFolder(name, kind, asGiven);
    if (asGiven || folder)
        return zov::platform::SystemPath::fromText(asGiven ? name : joinText(*folder, name));
    return settings().projectFolder / zov::platform::SystemPath::fromText(name);
}

// An existing extension is replaced and a missing one added: "a/b.PKT" with ".PLT" becomes the
// absolute path of "a/b.PLT". A relative name is resolved against the current folder, and `exists`
// is tested on the system form before the result is turned into text.
std::string siblingFile(std::string_view name, std::string_view newExtension, bool& exists) {
    std::filesystem::path path(zov::platform::pathFromText(trimBlanks(name)));
    path.replace_extension(std::string(newExtension));
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    const std::string result = ec ? path.string() : absolute.lexically_normal().string();
    exists = zov::platform::fileExists(result);
    return zov::platform::pathToText(result);
}

// The source is read completely into memory before the destination is touched, so a source that
// cannot be read leaves the destination as it was. `error` may be null.
bool copyFile(const std::string& source, const std::string& destination, std::string* error) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        if (error)
            *error = cannotOpenText(source);
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error)
            *error = fileErrorText(source);
        return false;
    }
    return zov::platform::writeFileAtomically(destination, bytes, error);
}

// An empty result means there is no private temp folder. Otherwise it ends in "/", so a file name
// can be appended directly.
std::string tempFolder() {
    const auto folder = zov::platform::privateTempFolder();
    if (!folder)
        return {};
    return folder->empty() || folder->back() == '/' ? *folder : *folder + "/";
}

bool folderExists(std::string_view path) {
    const std::string trimmed = trimBlanks(path);
    return !trimmed.empty() && zov::platform::folderExists(zov::platform::pathFromText(trimmed));
}

bool folderIsWritable(const zov::platform::SystemPath& folder) {
    if (folder.empty() || !zov::platform::folderExists(folder.native()))
        return false;
    // A fresh name of our own, so no file of the user's is ever touched.
    std::string pattern = zov::platform::joinPath(folder.native(), "zovchk-XXXXXX");
    // mkstemp writes the chosen name over the X's, so it needs a writable, zero-terminated buffer;
    // the same buffer then names the file to remove.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(buffer.data());
    return true;
}

// False for a missing file too, so false does not mean that the file can be written.
bool isReadOnlyFile(const zov::platform::SystemPath& name) {
    const std::string& path = name.native();
    if (!zov::platform::fileExists(path))
        return false;
    return ::access(path.c_str(), W_OK) != 0;
}

// Follows the link to the running program itself, so the result does not depend on the current
// folder. It ends in "/" and is empty when the link cannot be read.
zov::platform::SystemPath executableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    return zov::platform::SystemPath(exe.parent_path().string() + "/");
}

void showMessageText(std::string_view text) {
    zov::platform::ui().showMessage(text);
}

// ---- Axis order -------------------------------------------------------------------------

std::string axisOrderOf(std::string_view name) {
    // Names must match whole and in the same letter case: "UTM" gives "NE", while "utm" falls
    // through to the default "NW".
    for (std::string_view ne :
         {"NE", "UTM", "KP2000J", "KP2000S", "KP2000B", "GEO", "NTM", "SWEREF99"})
        if (name == ne)
            return "NE";
    for (std::string_view en : {"EN", "DKTM1", "DKTM2", "DKTM3", "DKTM4", "LOKXY", "SBF", "SBBKP"})
        if (name == en)
            return "EN";
    return "NW";
}

// ---- Display filter ranges ---------------------------------------------------------------

namespace {

struct Range {
    std::string from, to;
};
std::vector<Range> g_numberRanges;
std::vector<Range> g_codeRanges;

// Removes trailing blanks only. Leading blanks stay and count in the lengths inFilterRange
// compares.
std::string_view untilLastNonBlank(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

} // namespace

// '/' adds a number range and '0' a code range. Blank text, any other kind and ranges beyond
// maxFilterRanges are dropped without notice.
void addFilterRange(char kind, std::string_view text) {
    if (trimBlanks(text).empty())
        return;
    std::vector<Range>* list =
        kind == '/' ? &g_numberRanges : (kind == '0' ? &g_codeRanges : nullptr);
    if (!list || list->size() >= maxFilterRanges)
        return;
    // "100>200" gives the ends 100 and 200, "100" gives a range of that single value, and ">200"
    // leaves the start empty.
    const std::size_t gt = text.find('>');
    Range range;
    if (gt == std::string_view::npos) {
        range.from = range.to = trimBlanks(text);
    } else {
        range.from = trimBlanks(text.substr(0, gt));
        range.to = trimBlanks(text.substr(gt + 1));
    }
    const std::size_t width = kind == '/' ? 12 : 10;
    range.from = range.from.substr(0, width);
    range.to = range.to.substr(0, width);
    list->push_back(std::move(range));
}

void clearFilterRanges() {
    g_numberRanges.clear();
    g_codeRanges.clear();
}

int numberRangeCount() {
    return static_cast<int>(g_numberRanges.size());
}
int codeRangeCount() {
    return static_cast<int>(g_codeRanges.size());
}

// Compares as text, but by length first, so that numbers of different lengths order as numbers
// would: plain text order would put "1000" before "99".
bool inFilterRange(std::string_view valueText, std::string_view fromText, std::string_view toText) {
    const std::string_view v = untilLastNonBlank(valueText);
    const std::string_view from = untilLastNonBlank(fromText);
    const std::string_view to = untilLastNonBlank(toText);
    const std::size_t lv = v.size(), lf = from.size(), lt = to.size();
    if (from == to && v == from)
        return true;
    // A length strictly between those of the ends is enough: "100" lies in 99 to 1000 because 3 is
    // between 2 and 4. The ends may come in either order for this test.
    if ((lf < lv && lv < lt) || (lt < lv && lv < lf))
        return true;
    if (lv == lf && lf == lt)
        return from <= v && v <= to;
    // With ends of different length, the value is compared only with the end of its own length.
    // For 99 to 1000, "99" passes and "98" fails here; "1000" passes and "1001" fails in the next
    // test.
    if (lf != lt && lv == lf)
        return v >= from;
    if (lf != lt && lv == lt)
        return v <= to;
    return false;
}

// Returns 0 to keep and -1 to reject. Within a list one matching range is enough, but both lists
// must agree; an empty list rejects nothing, and number ranges count only when applyNumberRanges
// is 1.
int passesRangeFilter(std::string_view number, std::string_view code, int applyNumberRanges) {
    if (!g_numberRanges.empty() && applyNumberRanges == 1) {
        bool held = false;
        for (const Range& r : g_numberRanges)
            held = held || inFilterRange(number, r.from, r.to);
        if (!held)
            return -1;
    }
    if (!g_codeRanges.empty()) {
        const std::string key = codeTableKey(code);
        // A blank code key passes whatever the code ranges say, but the number ranges have already
        // been applied by then.
        if (trimBlanks(key).empty())
            return 0;
        bool held = false;
        for (const Range& r : g_codeRanges)
            held = held || inFilterRange(key, r.from, r.to);
        if (!held)
            return -1;
    }
    return 0;
}

} // namespace zov::base
