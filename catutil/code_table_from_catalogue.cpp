// NYKODE: a new code table with one row for every code that the points and texts of
// a catalogue use, taken from a given code table where it has the code, else a
// default row naming the kind and the count; the listing gives the overview.
//
// The catalogue is read whole before the new table is opened, so a faulty catalogue
// leaves an existing table untouched.

#include "catutil/catalogue_files.h"
#include "catutil/zovhelp_exports.h"

#include "complib/code_keys.h"
#include "complib/code_table.h"
#include "complib/export_frame.h"
#include "complib/fortran_format.h"
#include "complib/records.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::catutil;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace code_table_from_catalogue {
namespace {

constexpr int kNewTable = 12;
constexpr int kCatalogue = 13;
constexpr int kGivenTable = 14;
constexpr int kListing = 16;
constexpr int kCodeLimit = 5000;
constexpr int kGivenLimit = 5000;

struct UsedCode {
    std::string key;
    int count = 0;
    int kind = 1; // 1 point, 2 line, 3 text
};

// The rows of the given code table, when one is named; false when it cannot be opened.
bool readGivenTable(std::string_view givenName, std::vector<CodeRow>& given) {
    const bool givenNamed = !isBlank(givenName) && trimmed(givenName).front() != '-';
    if (givenNamed) {
        if (!openInput(kGivenTable, givenName, kModeExisting, kKindCodeTable) ||
            !initCheckedCodeTable(kGivenTable, givenName))
            return false;
        std::string line;
        while (readLine(kGivenTable, line) == kLineRead) {
            CodeRow row;
            std::int32_t status = 0;
            _rcode_(fixedText(line, kCodeRowWidth), row, status);
            if (status != 0)
                continue;
            // A table made without the given table's last codes would pass for a whole one.
            if (static_cast<int>(given.size()) == kGivenLimit)
                failRun("Der er for mange koder i kodetabel " + trimmed(givenName) + ", max.: " +
                        formatI(kGivenLimit, 4) + std::string(" - intet er ændret"_cp));
            given.push_back(row);
        }
        closeChannel(kGivenTable);
    }
    return true;
}

// The codes the catalogue on kCatalogue uses, with their counts, sorted by key;
// `total` counts the points and texts read.
void readUsedCodes(std::string_view catalogueName, std::vector<UsedCode>& used, int& total) {
    auto count = [&](const std::string& key, int kind) {
        ++total;
        for (UsedCode& u : used)
            if (u.key == key) {
                ++u.count;
                return;
            }
        if (static_cast<int>(used.size()) == kCodeLimit)
            failRun("Der er for mange forskellige koder i " + trimmed(catalogueName) +
                    ", max.: " + formatI(kCodeLimit, 4) + std::string(" - intet er ændret"_cp));
        used.push_back({key, 1, kind});
    };
    for (;;) {
        std::string line;
        int code = 0, status = 0;
        _rdrec_(kCatalogue, line, code, status, 132);
        if (status == kLineError)
            failRun("Fejl i format af punktkatalog");
        if (status != 0)
            break;
        std::string pointCode(10, ' ');
        if (code == 6) {
            pointCode = readPoint(line).code;
        } else if (code == 10) {
            int cursor = 1;
            double a = 0, b = 0, rotation = 0, size = 0;
            std::int32_t justification = 0;
            std::string text;
            _rtext_(line, cursor, pointCode, a, b, rotation, size, justification, text);
        } else {
            continue;
        }
        std::string key(10, ' ');
        std::int32_t digit = 0, error = 0;
        _findkod_(pointCode, key, digit, error);
        key = fixedText(key, 10);
        if (code == 6) {
            if (digit == 7)
                continue;
            count(key, digit != 0 ? 2 : 1);
        } else {
            count(key, 3);
        }
    }
    closeChannel(kCatalogue);

    for (std::size_t i = 0; i < used.size(); ++i)
        for (std::size_t j = i + 1; j < used.size(); ++j)
            if (used[i].key > used[j].key)
                std::swap(used[i], used[j]);
}

// The overview's head in the listing.
void listingHead(std::string_view catalogueName, int pageLength) {
    std::string head = " Punktkatalog oversigt, fil: ";
    put(head, 30, fixedText(trimRight(catalogueName), 51));
    head = std::string(trimRight(head));
    _wrres_(std::string_view(head), 0, 1);
    int first = 1, last = 1;
    _chrnbl_(head, first, last);
    _wrres_(std::string(static_cast<std::size_t>(first - 1), ' ') +
                std::string(static_cast<std::size_t>(last - first + 1), '*'),
            0, pageLength);
    _wrres_(std::string_view(" "), 0, pageLength);
    _wrres_(std::string_view(
                " Kode       DSFL-Kode      Kode tekst                               Antal"),
            0, pageLength);
    _wrres_(std::string_view(" "), 0, pageLength);
}

// The row of a code the given table does not hold: no DSFL codes, the kind and count
// as its description.
std::string defaultRowLine(const UsedCode& u, bool wide) {
    static constexpr const char* kKindWords[] = {"", "PUNKT", "LINIE", "TEKST"};
    std::string line(80, ' ');
    put(line, 1, u.key.substr(0, 3));
    put(line, 5, "-");
    put(line, 8, "-");
    put(line, 19, "0");
    put(line, 22, "1");
    put(line, 26, "0");
    put(line, 28, "0");
    put(line, 31, "0");
    put(line, 35, "0");
    put(line, 37, "-");
    put(line, 47, "1.00");
    put(line, 55, "1.00");
    put(line, 60, std::string(kKindWords[u.kind]) + formatCount(u.count, 6));
    if (wide)
        line = fixedText(trimmed(u.key), 6) + line.substr(3);
    return std::string(trimRight(line));
}

void runNewCodeTable(std::string_view folder, std::string_view catalogueName,
                     std::string_view newName, std::string_view givenName,
                     std::string_view listingName) {
    setProgramTitle("Opret kodetabel fra katalog");
    ListingState& ls = listingState();
    ls.channel = kListing;
    ls.pageCount = 0;
    ls.lineCount = 2;
    _getpar_(folder);
    RunState& state = runState();

    if (!openInput(kCatalogue, catalogueName, kModeExisting, kKindPoints))
        return;
    std::vector<CodeRow> given;
    if (!readGivenTable(givenName, given))
        return;
    std::vector<UsedCode> used;
    int total = 0;
    readUsedCodes(catalogueName, used, total);

    if (!openOutput(kNewTable, newName, kModeOpenOrCreate, kKindCodeTable))
        return;
    openListing(kListing, listingName, kModeOpenOrCreate);
    auto row = [&](std::string_view text) {
        if (!writeLine(kNewTable, text))
            _skrerr_();
    };
    // The version-1 layout holds codes of 3 characters. When a key is longer the table
    // is written in the version-6 layout, whose codes have 6 (the desktop's own tables),
    // so every code keeps a row of its own that the readers find.
    bool wide = false;
    for (const UsedCode& u : used)
        wide = wide || trimmed(u.key).size() > 3;
    const std::string shift = wide ? "   " : "";
    row("999   ZOV <--> DSFL <--> Intergraph kodetabel " + std::string(wide ? "V6 " : "") + "(" +
        fixedText(state.date, 8) + ")");
    row("");
    row("999");
    row("999 " + shift +
        "%K %U       ACC LV CO LC WT FT  AC     TH      TW      BESKRIVELSE         TM");
    row("999");
    row("999 " + shift +
        "vv vvvvvvv  hhh hh hhh h hh hhh vvvvvv hhhh.hh hhhh.hh vvvvvvvvvvvvvvvvvvv vv");
    row("999");
    std::vector<std::string> written;
    auto tableRow = [&](const CodeRow& r) {
        written.push_back(trimmed(fixedText(r.code, 10)));
        row(wide ? codeRowLine6(r) : codeRowLine(r));
    };

    const int pageLength = ls.pageLength;
    listingHead(catalogueName, pageLength);
    for (const UsedCode& u : used) {
        const CodeRow* match = nullptr;
        for (const CodeRow& g : given)
            if (fixedText(g.code, 10) == u.key) {
                match = &g;
                break;
            }
        std::string dsflFirst(2, ' '), dsflSecond(7, ' '), remark(20, ' ');
        if (trimmed(u.key).size() > 6)
            _wrerr_("Advarsel: Koden " + trimmed(u.key) +
                    std::string(" er for lang til kodetabellen og skæres til 6 tegn"_cp));
        if (match) {
            tableRow(*match);
            dsflFirst = fixedText(match->dsflFirst, 2);
            dsflSecond = fixedText(match->dsflSecond, 7);
            remark = fixedText(match->remark, 20);
        } else {
            written.push_back(trimmed(u.key));
            row(defaultRowLine(u, wide));
        }
        std::string listed;
        if (u.kind == 3)
            listed = " " + u.key + " %D" + dsflSecond + std::string(6, ' ') + remark;
        else
            listed = " " + u.key + " %K" + dsflFirst + "  %U" + dsflSecond + remark;
        listed += std::string(21, ' ') + formatCount(u.count, 5);
        _wrres_(listed, 0, pageLength);
    }
    _wrres_(std::string_view(" "), 0, pageLength);
    _wrres_(" I alt" + std::string(62, ' ') + formatCount(total, 5), 0, pageLength);
    for (const CodeRow& g : given) {
        const std::string code(trimRight(fixedText(g.code, 10)));
        // A special row whose code the catalogue uses is written above already.
        const bool special =
            code == "PKT" || code == "KOD" || code == "KOT" || code == "OPR" || code == "***";
        if (special && std::find(written.begin(), written.end(), code) == written.end())
            tableRow(g);
    }
    _wrmsg_(" " + formatCount(total, 5) + std::string(" punkter/tekster læst"_cp));
    endFile(kNewTable);
    if (state.listingOpen)
        endFile(kListing);
}

} // namespace
} // namespace code_table_from_catalogue

ZOV_EXPORT void NYKODE(const char* folder, const char* catalogue, const char* newTable,
                       const char* givenTable, const char* listing, int folderLength,
                       int catalogueLength, int newTableLength, int givenTableLength,
                       int listingLength) {
    using namespace code_table_from_catalogue;
    runExport([&] {
        runNewCodeTable(
            textArgument(folder, folderLength), textArgument(catalogue, catalogueLength),
            textArgument(newTable, newTableLength), textArgument(givenTable, givenTableLength),
            textArgument(listing, listingLength));
    });
}
