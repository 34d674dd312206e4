#pragma once
// What the two stationing programs (SUB9C along a line of fixed points, SUB9D along an
// alignment) share: the export frame, the start of the run up to the open listing, the
// type texts of the code table, and the lines of the "Afsætnings- og Koordinatliste".

#include "complib/export_frame.h"
#include "zovprog/program_frame.h"
#include "zovprog/setting_out_input.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zov::zovprog {

inline constexpr int kStationingControlUnit = 12;
inline constexpr int kStationingPointUnit = 13;
inline constexpr int kStationingCatalogueUnit = 14;
inline constexpr int kStationingCodeUnit = 15;
inline constexpr int kStationingListingUnit = 16;
inline constexpr int kStationingNameListUnit = 17;

struct StationingArguments {
    int catalogues = 0;
    std::string_view control, nameList, points, codeTable, listing;
};

// The remarks of the code table by code-table key, read once: the first row of a key
// decides. A code the table does not hold has a blank type text.
class TypeTexts {
public:
    // Reads the table open on `unit` (its layout found by `_init_code_tab_`).
    void load(int unit);
    // The 24 characters listed for a point of code `code`. A code the table does not
    // hold is told once and listed as its own type text.
    std::string forPoint(std::string_view code) const;
    // The same for a fixed or alignment point: " Nr." and its number after 14 characters.
    std::string forFixedPoint(std::string_view code, std::string_view number) const;

private:
    std::string remark(std::string_view code) const;
    std::unordered_map<std::string, std::string> m_remarks;
    mutable std::unordered_set<std::string> m_unknown; // codes already told
};

struct StationingInput {
    std::string controlName;
    std::vector<std::string> control;
    std::int32_t referenceCount = 0;
    CataloguePoints points;
    TypeTexts types;
};

// The shared start after the program's set-up: control file, name list, catalogues
// into the reference-point table (kind `catalogueKind`), the point catalogue through the
// point filter and the code table. False (reported) when an input cannot be read. The
// program opens its listing once it knows it has something to list.
bool readStationingInput(const StationingArguments& arguments, int controlLines, int catalogueKind,
                         StationingInput& input);
// The run of a stationing export: the program's start in `folder`, the shared start
// and, when it could read the input, `run`; then the program's end message. Input it
// cannot read, or a `run` that has nothing to station (false), fails the run.
void runStationingProgram(std::string_view exportName, std::string_view folder,
                          const StationingArguments& arguments, int controlLines, int catalogueKind,
                          const std::function<bool(StationingInput&)>& run);

// The export frame of SUB9C and SUB9D over the host's arguments: the program's run with
// `controlLines` control lines and fixed points of `catalogueKind`; with the input read,
// a `Run(StationingInput&)` that is feasible() (or has said why not) gets the open
// listing to list() into.
template <class Run>
void runStationingExport(std::string_view exportName, int controlLines, int catalogueKind,
                         std::int32_t* catalogues, const char* control, const char* nameList,
                         const char* points, const char* codeTable, const char* listing,
                         const char* folder, int controlLength, int nameListLength,
                         int pointsLength, int codeTableLength, int listingLength,
                         int folderLength) {
    using complib::textArgument;
    complib::runExport([&] {
        const StationingArguments arguments{
            complib::integerArgument(catalogues),     textArgument(control, controlLength),
            textArgument(nameList, nameListLength),   textArgument(points, pointsLength),
            textArgument(codeTable, codeTableLength), textArgument(listing, listingLength)};
        const auto stationing = [&](StationingInput& input) {
            Run run(input);
            if (!run.feasible())
                return false;
            openListing(kStationingListingUnit, arguments.listing);
            run.list();
            return true;
        };
        runStationingProgram(exportName, textArgument(folder, folderLength), arguments,
                             controlLines, catalogueKind, stationing);
    });
}

// The listing heading: the title line (`beginsPage` starts the first page with it), an
// empty line, the column heading, an empty line.
void listStationingHeading(bool beginsPage);

// One line of the list; a height of −999.0 or less is not shown.
void listStationingLine(double station, std::string_view type, double foot, double offset, double Y,
                        double X, double H);
// An empty line (one blank).
void listEmptyLine();

// Foot-point distance and offset of (Y, X) relative to the leg from (Y0, X0) with
// bearing w: positive offsets lie to the right of the leg's direction.
void footAndOffset(double Y0, double X0, double w, double Y, double X, double& foot,
                   double& offset);

} // namespace zov::zovprog
