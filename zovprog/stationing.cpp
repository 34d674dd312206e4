#include "zovprog/stationing.h"

#include "complib/angles.h"
#include "complib/code_keys.h"
#include "complib/code_table.h"
#include "complib/control_files.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/result_listing.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/program_frame.h"

#include <cmath>

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {

// The code-table key of a code; a code that does not fit the code system is its own key.
std::string keyOf(std::string_view code) {
    std::string c = fixedText(code, 10);
    std::string key(10, ' ');
    std::int32_t digit = 0, error = 0;
    _findkod_(c, key, digit, error);
    return error == 0 ? fixedText(key, 10) : fixedText(c, 10);
}

} // namespace

void TypeTexts::load(int unit) {
    m_remarks.clear();
    std::string line;
    while (readLine(unit, line) == kLineRead) {
        CodeRow row;
        std::int32_t status = 0;
        _rcode_(fixedText(line, kCodeRowWidth), row, status);
        if (status != 0)
            continue;
        m_remarks.emplace(keyOf(row.code), fixedText(row.remark, 40));
    }
}

std::string TypeTexts::remark(std::string_view code) const {
    const auto found = m_remarks.find(keyOf(code));
    if (found != m_remarks.end())
        return found->second;
    if (isBlank(code))
        return std::string(40, ' ');
    const std::string trimmed(trimRight(code));
    if (m_unknown.insert(trimmed).second)
        _wrerr_(" Advarsel: Koden " + trimmed + " findes ikke i kodetabellen !");
    return fixedText(trimmed, 40);
}

std::string TypeTexts::forPoint(std::string_view code) const {
    return remark(code).substr(0, 24);
}

std::string TypeTexts::forFixedPoint(std::string_view code, std::string_view number) const {
    std::string text = remark(code);
    text.replace(14, 4, " Nr.");
    text.replace(18, 12, fixedText(number, 12));
    return text.substr(0, 24);
}

bool readStationingInput(const StationingArguments& arguments, int controlLines, int catalogueKind,
                         StationingInput& input) {
    // Every line holds a value of the run: a shorter file would list nothing, or less.
    if (!readControlFile(kStationingControlUnit, arguments.control, controlLines, input.control))
        return false;
    input.controlName = std::string(arguments.control);
    std::vector<std::string> names;
    if (!readNameList(kStationingNameListUnit, arguments.nameList, arguments.catalogues, names))
        return false;
    // No filter ranges of an earlier call apply to this one.
    std::int32_t filterStatus = 0;
    _setfil_(filterStatus);
    input.referenceCount = 0;
    if (!loadReferenceCatalogues(kStationingCatalogueUnit, names, catalogueKind,
                                 input.referenceCount))
        return false;

    if (!openRequiredInput(kStationingPointUnit, arguments.points, kKindPoints))
        return false;
    const bool read = readPointTable(kStationingPointUnit, arguments.points, true, input.points);
    closeChannel(kStationingPointUnit);
    if (!read)
        return false;
    // A point without both coordinates has no place on a line.
    CataloguePoints& t = input.points;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < t.numbers.size(); ++k) {
        if (_miss_real_(t.Y[k]) || _miss_real_(t.X[k]))
            continue;
        t.numbers[kept] = t.numbers[k];
        t.codes[kept] = t.codes[k];
        t.Y[kept] = t.Y[k];
        t.X[kept] = t.X[k];
        t.H[kept] = t.H[k];
        ++kept;
    }
    t.numbers.resize(kept);
    t.codes.resize(kept);
    t.Y.resize(kept);
    t.X.resize(kept);
    t.H.resize(kept);

    if (openFile(kStationingCodeUnit, arguments.codeTable, kModeExisting, kKindNone) != kOpened ||
        !isChannelOpen(kStationingCodeUnit)) {
        failRun(cannotOpenText(arguments.codeTable));
        return false;
    }
    // The table is read once; every point looks its code up in memory.
    if (!initCheckedCodeTable(kStationingCodeUnit, arguments.codeTable))
        return false;
    input.types.load(kStationingCodeUnit);
    closeChannel(kStationingCodeUnit);
    return true;
}

void runStationingProgram(std::string_view exportName, std::string_view folder,
                          const StationingArguments& arguments, int controlLines, int catalogueKind,
                          const std::function<bool(StationingInput&)>& run) {
    const ProgramEntry& entry = program(exportName);
    startProgram(entry, kStationingListingUnit, folder);
    StationingInput input;
    // Input that cannot be read, or too little of it to station, gives no result: the run
    // fails (its cause told).
    if (!readStationingInput(arguments, controlLines, catalogueKind, input) || !run(input)) {
        failRun();
        return;
    }
    sendEndMessage(entry);
}

void listStationingHeading(bool beginsPage) {
    if (beginsPage) {
        listingState().lineCount = 2;
        listLine(" Afsætnings- og Koordinatliste "_cp, 0, 1);
    } else {
        listEmptyLine();
        listLine(" Afsætnings- og Koordinatliste "_cp);
    }
    listEmptyLine();
    listLine(" Station  Punkttype                   Fodp    Perp     Y meter   X meter   Kote ");
    listEmptyLine();
}

void listStationingLine(double station, std::string_view type, double foot, double offset, double Y,
                        double X, double H) {
    std::string line = " " + formatF(station, 8, 2) + " " + fixedText(type, 24) +
                       formatF(foot, 8, 2) + formatF(offset, 8, 2) + "  " + formatF(Y, 10, 2) +
                       formatF(X, 10, 2);
    if (H > -999.0)
        line += formatF(H, 7, 2);
    listLine(line);
}

void listEmptyLine() {
    listLine(" ");
}

void footAndOffset(double Y0, double X0, double w, double Y, double X, double& foot,
                   double& offset) {
    std::int32_t status = 0;
    const double d = _afstan_(Y0, X0, Y, X);
    const double u = _alfa_(X0, Y0, X, Y, status) - w;
    foot = d * std::cos(u);
    offset = d * std::sin(u);
}

} // namespace zov::zovprog
