#pragma once
// Small program-wide services of the desktop programs: the runner that starts the suite's
// other programs and outside editors, the debug trace, the project folder kept in the
// settings, completing a bare file name with the working folder of its file kind, the axis
// order of a coordinate system, the display filter's ranges, and file and folder queries.

#include "platform/system_path.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::base {

// ---- Runner ---------------------------------------------------------------------------
// Starts a program through the platform runner, with the project folder as its current
// folder and never through a shell. A bare program name (one word, no folder) is taken from
// the program folder and gets the program folder as its argument; any other command is split
// into program and arguments at blanks (double quotes group) and run as given. With `wait`
// the call returns when the program has ended, the user interface kept alive meanwhile;
// while it waits, a second start is refused with "Luk åbent ZOV-modul først ...". A program
// that cannot be started (or a project folder that does not exist) shows
// "Kan ikke starte program: <command line>". True when the program was started.
bool runProgram(const std::string& command, bool wait);
// The same for a program and its arguments as they are (Windows-1252 texts), so that no
// blank or quote in a file name can split or join arguments. The failure message names
// the program and the arguments separated by blanks.
bool runProgramWithArguments(const std::string& program, const std::vector<std::string>& arguments,
                             bool wait);
// The same for a program on disk and arguments as the system takes them (names on disk
// among them): nothing is converted, so a name keeps every letter. The failure message
// shows them as text, a word with a blank in double quotes.
bool runProgramWithSystemArguments(const platform::SystemPath& program,
                                   const std::vector<std::string>& arguments, bool wait);
// Opens a text file for editing: in the suite's catalogue text editor (zoveditor, beside
// the running program, with the project folder) when the built-in editor is chosen (kelu.par
// entry 233), else in the external editor of entry 65, waited for. Program and file go
// as separate arguments, so no blank or quote in a name can split them. `file` is a
// file-system name.
bool openTextFileForEditing(const std::string& file);
// True while runProgram waits for a program it started.
bool programRunning();

// ---- Debug trace ----------------------------------------------------------------------
// Opens the trace file `fileName` in the private temporary folder, rewriting it, only when
// it already exists there; true when the trace is then on.
bool openDebugLog(std::string_view fileName);
void closeDebugLog();
bool debugLogEnabled();
// One trace line "<HH:MM:SS>.<milliseconds, not zero-filled> * <text>", flushed at once,
// while the trace is on.
void writeDebugLog(std::string_view text);
// The line for a given time of day.
std::string debugLogLine(int hour, int minute, int second, int millisecond, std::string_view text);

// ---- Project folder in the settings ---------------------------------------------------
// The store behind the values "Lastproj" and "Defproj" (under Software/zov); the programs
// install one over their settings. Without one nothing is stored. The values are folders on
// disk, kept as the system spells them.
class ProjectRegistry {
public:
    virtual ~ProjectRegistry() = default;
    virtual std::optional<platform::SystemPath> folder(std::string_view name) = 0;
    virtual void setFolder(std::string_view name, const platform::SystemPath& folder) = 0;
};
// Installs `registry` (not owned); nullptr removes it.
void setProjectRegistry(ProjectRegistry* registry);
// True when the stored value names an existing folder, which then becomes the current
// folder and the project folder; false changes nothing.
bool changeToLastProject();
bool changeToDefaultProject();
// Stores the project folder as "Lastproj".
void saveLastProject();

// ---- Files and folders -----------------------------------------------------------------
// `name` with the working folder of its file kind in front (the kind chosen by its
// extension, else `kind`, else kind 1). A name of at most 4 characters or with a folder or
// drive stays as it is, and so do .ADM, .PAR, .PRJ and .HLP names. A working folder that
// names a drive ("c:\zov6\") or does not exist here is replaced by the project folder.
std::string qualifyFileName(std::string_view name, int kind);
// The same name on disk: the project folder as it is spelt there, so a letter that
// Windows-1252 lacks survives.
platform::SystemPath qualifiedPath(std::string_view name, int kind);
// The name with its extension replaced by `newExtension` (with its dot), made absolute,
// and whether that file exists.
std::string siblingFile(std::string_view name, std::string_view newExtension, bool& exists);
// Copies the whole file; the destination is created or replaced atomically.
bool copyFile(const std::string& source, const std::string& destination,
              std::string* error = nullptr);
// The private temporary folder with a trailing separator (empty when it is refused).
std::string tempFolder();
// The trimmed path is not empty and names an existing folder.
bool folderExists(std::string_view path);
// A new file can be created in the folder (a fresh temporary file, removed at once).
bool folderIsWritable(const platform::SystemPath& folder);
// The file exists and may not be written by this user.
bool isReadOnlyFile(const platform::SystemPath& name);
// A plain message box.
void showMessageText(std::string_view text);

// The folder of the running program file with a trailing separator (for
// settings().programFolder at start-up); empty when the system does not tell.
platform::SystemPath executableFolder();

// ---- Axis order -------------------------------------------------------------------------
// "NE" for NE, UTM, KP2000J, KP2000S, KP2000B, GEO, NTM, SWEREF99; "EN" for EN, DKTM1-4,
// LOKXY, SBF, SBBKP; "NW" for every other name (LOK among them). Compared exactly.
std::string axisOrderOf(std::string_view coordinateSystemName);

// ---- Display filter ranges ---------------------------------------------------------------
inline constexpr int maxFilterRanges = 10;
// Kind '/' adds a point-number range, kind '0' a code range: "from>to", or one value for
// both; blank text adds nothing; at most 10 of each kind.
void addFilterRange(char kind, std::string_view text);
void clearFilterRanges();
int numberRangeCount();
int codeRangeCount();
// 0 when the object passes, -1 when it is filtered out. Number ranges count only when
// `applyNumberRanges` is 1; code ranges test the code's table key (an empty key passes).
int passesRangeFilter(std::string_view number, std::string_view code, int applyNumberRanges);
// Whether `value` lies in from..to by the filter's rule (a shorter value counts as smaller).
bool inFilterRange(std::string_view value, std::string_view from, std::string_view to);

} // namespace zov::base
