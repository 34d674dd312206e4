#pragma once
// The frame that every export of zovprog runs around its own computation: the title
// and end message of the export, the run set-up from the project folder, the files on
// their fixed units, the head of the result listing, and the end of the run.
//
// A run ends normally with `endProgram`, after a fatal error by returning without it,
// or at once when the host answers 1 to a message; in every case the library's frame
// (`runExport`) closes every unit, so each file written from its start ends after its
// last line.

#include "complib/missing_values.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovprog {

// One export of the library: its name, the start of its 80-character program title
// and its end message (Windows-1252).
struct ProgramEntry {
    std::string_view exportName;
    std::string_view title;
    std::string_view endMessage;
};

// The table of the nine exports, and one entry of it by export name.
const std::array<ProgramEntry, 9>& programTable();
const ProgramEntry& program(std::string_view exportName);

// True when `value` is not the missing real (−999.999) of the catalogues.
inline bool present(double value) {
    return !complib::_miss_real_(value);
}

// The yes and no words of a numeric option (non-zero is yes).
std::string_view yesNo(std::int32_t option);

// Steps 2 to 5 of the frame: the title, the listing unit with its page state cleared,
// date and time, the parameters and administration texts of the project folder.
void startProgram(const ProgramEntry& entry, int listingUnit, std::string_view folder);

// Opens a file with `_opfile_`; returns the status (0 opened). A result listing opened
// with status 0 switches the listing on.
int openFile(int unit, std::string_view name, int mode, int kind);
int openListing(int unit, std::string_view name);
// The files of a program that reduces one observation catalogue into another (HORUD,
// NIVRED), in this order: the input (told when it cannot be opened, and the run ends:
// nothing else is opened), the output catalogue (told likewise when it is named and
// cannot be opened, and the run ends), the listing (told when it cannot be opened; the
// run goes on), then the output's header when it opened.
struct ReductionFiles {
    bool inputOpen = false; // false: the run ends here

    bool outputOpen = false;
};
ReductionFiles openReductionFiles(int inputUnit, std::string_view inputName, int outputUnit,
                                  std::string_view outputName, int listingUnit,
                                  std::string_view listingName);

// The listing head: coordinate system (beginning the first page), angle unit, the
// optional extra line (NIVRED's height system), the unit line, the hyphens and the
// catalogue overview.
void writeListingHead(std::string_view extraLine = {});

// The end message of the export through `_wrmsg_`.
void sendEndMessage(const ProgramEntry& entry);

// Page length of the listing (the lines per page of the run).
int pageLength();
// One listing line with spacing `spacing` and the listing's page length, or the one given.
void listLine(std::string_view text, int spacing = 0);
void listLine(std::string_view text, int spacing, int length);

// A text of `width` blanks with `text` put at column `column` (1-based); the line is
// lengthened when the text reaches past its end.
void putAt(std::string& line, int column, std::string_view text);

// The two listing lines of the equations of a plane similarity,
//     Yt = b * Xp + a * Yp + d,   Xt = a * Xp - b * Yp + c,
// with the project's axis letters `first` and `second` in place of Y and X; the signs
// before the second and third terms follow the coefficients.
std::array<std::string, 2> similarityEquations(char first, char second, double a, double b,
                                               double c, double d);

// The difference of two angles in radians as shown in the listings: 10^-4 of the angle
// unit (cc for gon), or arc seconds for "360 GMS", whose packed numbers are no scale.
double smallDifferenceUnits(double radians);
// The project's angle unit as the listings name it after an angle: its unit text from
// the fifth character ("GON" for "400 GON", "GMS" for "360 GMS").
std::string angleUnitName();
// The name of the small-difference unit for the listings: "cc", "sek" (arc seconds), "0.0001°" (in
// Windows-1252) or "e-4rad".
std::string smallDifferenceUnitName();
// Whole units of an angle (cut towards zero) and the whole number that marks the
// last unit before the full circle (399 for gon).
int wholeUnits(double radians);
int lastWholeUnit();
// One unit of the current angle unit in radians (1 gon; 1 degree for both degree units).
double oneUnitInRadians();

} // namespace zov::zovprog
