#pragma once
// zovinit.par: templates for initialising a project folder. A header line, then up to 100
// lines of three tokens: short name, long name and path (a path with blanks in quotes).
// The short name is upper-cased; the long name and the path keep their case.

#include <string>
#include <vector>

namespace zov::base {

struct initline {
    std::string kort, lang, sti;
};

inline constexpr int maxInitLines = 100;

std::vector<initline>& initLines();

void parseInitLines(const std::vector<std::string>& lines, std::vector<initline>& result);
// Reads projectFolder/zovinit.par: 0, or 1 after "Filen <name> kan ikke åbnes !".
int readInitLines();

} // namespace zov::base
