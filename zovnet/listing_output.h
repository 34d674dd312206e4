#pragma once
// The pieces the plane and the height sections of a network's result listing share.
// Every line goes through the run's listing writer, which pages it.

#include <initializer_list>
#include <string>
#include <string_view>

namespace zov::complib {
class Parameters;
}

namespace zov::zovnet::listing {

// The run's parameters, as the listing prints them.
const complib::Parameters& parameters();
int pageLength();
void write(std::string_view text, int spacing = 0);
void blank(int spacing = 0);
// `text` as the first line of a new page.
void newPage(std::string_view text);
// A blank line that starts a new page when fewer than about `lines` lines remain.
void pageGuard(int lines);
// `text` cut or padded into columns `from` to `to` (from 1) of `line`.
void place(std::string& line, int from, int to, std::string_view text);
// The paper width of the tables: 132, or 80 (also for 72, which has no table of its own).
bool wide();

// In the run's angle unit; missing stays missing.
double inAngleUnit(double radians);
// `value` times `factor`; missing stays missing.
double scaled(double value, double factor);

// The start of a section on a new page: the systems, the catalogue overview and, for a
// planning network, the note that the adjustment is simulated.
void sectionStart(bool planning);
// A statistics line: the label and a count in five columns.
void countLine(std::string_view label, long long count);
// The statistics line of the standard error of unit weight, F9.3; a network without
// redundancy has none, and the line says why.
std::string unitWeightLine(double m0, bool withoutRedundancy);
// The column heading of a table of points, with or without the height column.
void pointHeading(bool withHeight);
// A row of that table.
void pointLine(std::string_view number, std::string_view code, double x, double y, double z);
// The title of the observations on a new page, before their column headings.
void observationsTitle();

// One label of a two-line column heading: its line (1 or 2) and columns `from` to `to`.
struct HeadingLabel {
    int line;
    int from, to;
    std::string_view text;
};
// A two-line column heading as wide as the paper (132 or 80 columns), the labels placed
// in their order.
void columnHeading(std::initializer_list<HeadingLabel> labels);

} // namespace zov::zovnet::listing
