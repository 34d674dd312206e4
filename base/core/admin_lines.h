#pragma once
// kelu.adm: the 10 administration texts of the project. Lines 6, 7 and 8 are the task
// ("Opgave"), the journal number ("Jnr.") and the initials ("Init.") of catalogue headers.
// Written as 10 lines " 8  <text>", so the file is also a catalogue of comment records.

#include <array>
#include <string>
#include <vector>

namespace zov::base {

inline constexpr int adminLineCount = 10;

struct ProjectAdminLines {
    std::array<std::string, adminLineCount + 1> lines; // 1 to 10
    bool readSucceeded = true;
    std::string fileName;
};

ProjectAdminLines& projectAdminLines();

// Up to 10 lines: each line's leading number is skipped, the rest trimmed is the text.
void parseAdminLines(const std::vector<std::string>& fileLines, ProjectAdminLines& admin);
std::vector<std::string> formatAdminLines(const ProjectAdminLines& admin);

// Reads projectFolder/kelu.adm; line 6 also becomes the current task text. 0, or 1 after
// "Filen <name> kan ikke åbnes !".
int readProjectAdmin();
// Writes kelu.adm; false after "Filen <name> kan ikke gemmes !" or when the lines came from a
// failed read (then nothing is written).
bool writeProjectAdmin();
bool writeProjectAdminTo(const std::string& path, const ProjectAdminLines& admin);

} // namespace zov::base
