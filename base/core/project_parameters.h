#pragma once
// kelu.par: the 250 numbered project settings, shared with the computation libraries.
// One entry a line: the number right-aligned in 2 columns (1-99) or 3 (100-250), one
// blank, the value. Entries 37-41, 142 and 222-226 keep their leading blanks (captions
// aligned in fixed columns); every other value is trimmed.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zov::base {

// One numbered entry of kelu.par or kuz.par. `txt` is not stored in the file.
struct ZovPar {
    std::string txt;
    std::string value;
};

inline constexpr int projectParameterCount = 250;

struct ProjectParameters {
    std::array<ZovPar, projectParameterCount + 1> entries; // 1 to 250; 0 unused
    // False after a failed read: such a set is never written back over the file.
    bool readSucceeded = false;
    // The file last read or written.
    std::string fileName;

    const std::string& value(int number) const;
    void setValue(int number, std::string value);
    void clear();
};

// The program-wide parameters.
ProjectParameters& projectParameters();

// Whether entry `number` keeps its leading blanks.
bool keepsLeadingBlanks(int number);

// The default of entry `number` (empty for the entries without one).
std::string_view defaultProjectParameter(int number);

// Fills the entries from the lines of a kelu.par; false (entries as far as read) when a
// non-blank line does not begin with an integer. Numbers outside 1-250 are ignored; a
// number that occurs twice keeps its last value.
bool parseProjectParameterLines(const std::vector<std::string>& lines,
                                ProjectParameters& parameters);
// The 250 lines of a kelu.par.
std::vector<std::string> formatProjectParameterLines(const ProjectParameters& parameters);

// Whether kelu.par and kelu.adm are both in the project folder.
bool projectFilesExist();
// Clears the entries, reads projectFolder/kelu.par, then fills the defaults and derives the
// settings. 0, or 1 after "Filen <name> kan ikke åbnes !" (no defaults, nothing derived).
int readProjectParameters();
// Fills every empty entry with its default.
void defaultProjectParameters(ProjectParameters& parameters = projectParameters());
// Derives the program-wide settings (settings(), the number formats) from the entries.
void applyProjectParameters(const ProjectParameters& parameters = projectParameters());
// Entry 70 := the current code system type.
void storeCodeSystemType(ProjectParameters& parameters = projectParameters());

enum class WriteResult {
    Written,
    RefusedAfterFailedRead, // the set in memory came from a failed read: the file is kept
    Failed,                 // "Filen <name> kan ikke gemmes !" was shown
};
// storeCodeSystemType, then writes projectFolder/kelu.par (the existing file whatever its
// letter case, else kelu.par).
WriteResult writeProjectParameters();
// Writes `parameters` to `path` (no refusal, no code-system step): for new projects.
bool writeProjectParametersTo(const std::string& path, const ProjectParameters& parameters);

} // namespace zov::base
