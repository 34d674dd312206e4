// PRINTPKT: the points of one or more catalogues as a coordinate list in the result
// listing, in the columns and print positions a layout file gives, with the code
// text of each point from a code table.

#include "catutil/catalogue_files.h"
#include "catutil/zovhelp_exports.h"

#include "complib/code_keys.h"
#include "complib/code_table.h"
#include "complib/control_files.h"
#include "complib/export_frame.h"
#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_writers.h"
#include "complib/records.h"
#include "complib/reference_points.h"
#include "complib/reference_table.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::catutil;

// The program's own names, kept apart from the other programs' of the library.
namespace coordinate_list {
namespace {

constexpr int kCatalogue = 13;
constexpr int kListing = 14;
constexpr int kCodeTable = 15;
constexpr int kNames = 25;
constexpr int kLayout = 26;
constexpr int kColumns = 8;
constexpr int kWidth = 132;

struct Column {
    bool on = false;
    int first = 0, last = 0;
    int width() const { return last - first + 1; }
};

struct CodeText {
    std::string code, remark;
};

// Copies `text` into the column, cut to its width; right-justified when asked.
void fill(std::string& line, const Column& column, std::string_view text, bool right) {
    if (!column.on)
        return;
    std::string value = fixedText(text, static_cast<std::size_t>(column.width()));
    if (right) {
        const std::string t(trimRight(value));
        value = std::string(static_cast<std::size_t>(column.width()) - t.size(), ' ') + t;
    }
    line.replace(static_cast<std::size_t>(column.first - 1), value.size(), value);
}

// The columns of the layout file: per column "1" (shown) and its first and last position.
bool readLayout(std::string_view layoutName, std::array<Column, kColumns>& columns) {
    std::vector<std::string> lines;
    if (!readControlFile(kLayout, layoutName, 3 * kColumns, lines, 10))
        return false;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        Column& column = columns[k];
        std::int32_t values[3] = {0, 0, 0};
        for (std::size_t j = 0; j < 3; ++j)
            if (!controlInteger(layoutName, static_cast<int>(3 * k + j + 1), lines[3 * k + j],
                                values[j]))
                return false;
        // Positions outside the line leave the column out rather than overrun it.
        column.on =
            values[0] == 1 && values[1] >= 1 && values[2] <= kWidth && values[1] <= values[2];
        column.first = values[1];
        column.last = values[2];
    }
    deleteFile(layoutName, kKindNone);
    return true;
}

// The code texts of the code table, when one is named and opens.
std::vector<CodeText> readCodeTexts(std::string_view codeTableName) {
    std::vector<CodeText> codeTexts;
    const bool tableGiven = !isBlank(codeTableName) && trimmed(codeTableName).front() != '-';
    if (tableGiven && openInput(kCodeTable, codeTableName, kModeExisting, kKindCodeTable) &&
        initCheckedCodeTable(kCodeTable, codeTableName)) {
        std::string line;
        while (readLine(kCodeTable, line) == kLineRead) {
            CodeRow row;
            std::int32_t status = 0;
            _rcode_(fixedText(line, kCodeRowWidth), row, status);
            if (status == 0)
                codeTexts.push_back({fixedText(row.code, 10), row.remark});
        }
    }
    return codeTexts;
}

void runCoordinateList(int catalogueCount, std::string_view folder, std::string_view layoutName,
                       std::string_view namesName, std::string_view listingName,
                       std::string_view codeTableName) {
    setProgramTitle("Koordinatliste");
    RunState& state = runState();
    ListingState& ls = listingState();
    ls.channel = kListing;
    _getpar_(folder);
    state.listingOpen = false;
    const Parameters& parameters = state.parameters;

    std::vector<std::string> names;
    if (!readControlFile(kNames, namesName, catalogueCount, names))
        return;
    deleteFile(namesName, kKindNone);

    std::array<Column, kColumns> columns;
    if (!readLayout(layoutName, columns))
        return;

    std::int32_t filterStatus = 0;
    do
        _setfil_(filterStatus);
    while (filterStatus == 1 || filterStatus == 3);
    if (filterStatus == 2)
        return;
    _inikat_();

    std::int32_t count = 0;
    for (const std::string& name : names) {
        // A catalogue named that cannot be read leaves the list without its points.
        if (!openInput(kCatalogue, name, kModeExisting, kKindPoints))
            return;
        _lref_(kCatalogue, count);
        closeChannel(kCatalogue);
    }

    const std::vector<CodeText> codeTexts = readCodeTexts(codeTableName);
    // The listing is the run's only output: without it there is nothing to do.
    if (!openListing(kListing, listingName, kModeOpenOrCreate))
        return;

    ls.lineCount = 1;
    ls.pageCount = 0;
    const int pageLength = ls.pageLength;
    std::string systemLine = " Koordinatsystem : ";
    put(systemLine, 20, trimRight(parameters.text(2)));
    put(systemLine, 42, trimRight(parameters.text(114)));
    _wrres_(std::string_view(systemLine), 0, 1);
    _wrres_(std::string_view(" ---------------------------------------------"), 0, pageLength);
    _wrkata_();

    const bool headings = !textEquals(parameters.text(35), kNoWord);
    std::string headingLine(kWidth, ' ');
    const std::array<std::string, kColumns> headingTexts = {fixedText(parameters.text(37), 12),
                                                            fixedText(parameters.text(38), 10),
                                                            fixedText(parameters.text(39), 12),
                                                            fixedText(parameters.text(40), 12),
                                                            fixedText(parameters.text(41), 10),
                                                            "Oprindelse",
                                                            "Kodetekst",
                                                            "Middelfejl"};
    for (int k = 0; k < kColumns; ++k)
        fill(headingLine, columns[static_cast<std::size_t>(k)],
             headingTexts[static_cast<std::size_t>(k)], false);
    if (headings)
        _wrres_(std::string_view(headingLine), 0, pageLength);

    const bool right = parameters.yes(42);
    const int c = coordinateDecimals(), h = heightDecimals();
    bool warning = false;
    bool firstOnPage = true;
    std::string previousKey;
    auto number = [&](std::string& line, const Column& column, double value, int decimals) {
        if (!column.on || _miss_real_(value))
            return;
        const std::string text = trimmed(decimals == c ? formatCoordinate(value, 12, decimals)
                                                       : formatF(value, 12, decimals));
        if (static_cast<int>(text.size()) > column.width()) {
            warning = true;
            line.replace(static_cast<std::size_t>(column.first - 1),
                         static_cast<std::size_t>(column.width()),
                         text.substr(0, static_cast<std::size_t>(column.width())));
            return;
        }
        fill(line, column, text, true);
    };
    ReferencePoints& table = referencePoints();
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        std::string code = table.codes[k];
        std::int32_t reject = 0;
        _filter_(table.pointNumbers[k], code, reject);
        if (reject != 0)
            continue;
        std::int32_t newPage = 0;
        _chk_sideskift_(newPage, pageLength);
        if (newPage == 1) {
            firstOnPage = true;
            if (headings) {
                _wrres_(std::string_view(" "), 0, pageLength);
                _wrres_(std::string_view(headingLine), 0, pageLength);
            }
        }
        std::string line(kWidth, ' ');
        fill(line, columns[0], table.pointNumbers[k], right);
        fill(line, columns[1], table.codes[k], right);
        double first = table.first[k], second = table.second[k];
        if (state.northFirst)
            std::swap(first, second);
        number(line, columns[2], first, c);
        number(line, columns[3], second, c);
        number(line, columns[4], table.third[k], h);
        fill(line, columns[5], table.origins[k], right);
        if (columns[6].on) {
            std::string key(10, ' ');
            std::int32_t digit = 0, error = 0;
            _findkod_(code, key, digit, error);
            key = fixedText(key, 10);
            if (firstOnPage || key != previousKey) {
                for (const CodeText& row : codeTexts)
                    if (row.code == key) {
                        fill(line, columns[6], row.remark, false);
                        break;
                    }
            }
            previousKey = key;
        }
        _wrres_(line, 0, pageLength);
        firstOnPage = false;
    }
    if (warning)
        _wrerr_("Advarsel: Et eller flere tal kan ikke indplaceres i kolonne!");
    _wrmsg_("Slut ...");
    if (state.listingOpen)
        endFile(kListing);
}

} // namespace
} // namespace coordinate_list

ZOV_EXPORT void PRINTPKT(std::int32_t* /*option*/, std::int32_t* catalogueCount, const char* folder,
                         const char* layout, const char* names, const char* listing,
                         const char* codeTable, int folderLength, int layoutLength, int namesLength,
                         int listingLength, int codeTableLength) {
    using namespace coordinate_list;
    runExport([&] {
        runCoordinateList(catalogueCount ? *catalogueCount : 0, textArgument(folder, folderLength),
                          textArgument(layout, layoutLength), textArgument(names, namesLength),
                          textArgument(listing, listingLength),
                          textArgument(codeTable, codeTableLength));
    });
}
