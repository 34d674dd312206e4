#pragma once
// Input shared by the setting-out and stationing programs (SUB9B, SUB9C, SUB9D): the
// control file read as lines, the name list of catalogues, the catalogues loaded into
// the reference-point table, and the point catalogue read into a point table.
//
// Every input is only read: it must exist, and it is never created or cut.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovprog {

// Table bound of the point table.
inline constexpr int kSettingOutPoints = 5000;

// The first `count` lines of a text file, each cut or padded to 255 characters; lines
// the file does not have are blank. False (the run failed, named) when the file cannot be
// opened or is empty.
bool readControlLines(int unit, std::string_view name, int count, std::vector<std::string>& lines);

// The real number on control line `lineNumber` (from 1) into `value`. A line that is no
// number ("1O00.00") is a format error naming the control file and the line; a blank
// line is the missing value, and an error naming `what` the line holds when `required`.
// False after an error (reported).
bool controlNumber(const std::vector<std::string>& lines, std::string_view controlName,
                   int lineNumber, std::string_view what, bool required, double& value);

// The first `count` names of a name list; a shorter list is reported and its names
// are used. False (reported) when the list cannot be opened.
bool readNameList(int unit, std::string_view name, int count, std::vector<std::string>& names);

// Loads each catalogue into the reference-point table behind `count` entries; false
// (reported) after a point record that cannot be read.
bool loadReferenceCatalogues(int unit, const std::vector<std::string>& names, int kind,
                             std::int32_t& count);

struct CataloguePoints {
    std::vector<std::string> numbers, codes; // 12 and 10 characters
    std::vector<double> Y, X, H;
    int size() const { return static_cast<int>(numbers.size()); }
};

// Reads the point records of the catalogue on `unit` into the table, through the
// point filter when `filtered`. False (reported) after an unreadable record or when
// the catalogue holds more points than the table.
bool readPointTable(int unit, std::string_view name, bool filtered, CataloguePoints& table);

// The first `width` characters of a control line's start (options are compared so).
std::string optionText(const std::string& line, std::size_t width = 3);
// The real number at the start of a control line, −999.999 when there is none.
double realAtStart(const std::string& line);

// The project's code text for new records: the first 10 characters of the filler.
std::string fillerCode();
// Clears the extra values of the current record, so that no record carries those of
// the last point read.
void clearExtraValues();

} // namespace zov::zovprog
