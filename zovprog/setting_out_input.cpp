#include "zovprog/setting_out_input.h"

#include "complib/control_files.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/reference_table.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/observation_lines.h"
#include "zovprog/program_frame.h"

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {

constexpr std::size_t kLineLength = 255;

bool openInput(int unit, std::string_view name, int kind) {
    return openFile(unit, name, kModeExisting, kind) == kOpened && isChannelOpen(unit);
}

} // namespace

bool readControlLines(int unit, std::string_view name, int count, std::vector<std::string>& lines) {
    lines.assign(static_cast<std::size_t>(count), std::string(kLineLength, ' '));
    if (!openInput(unit, name, kKindNone)) {
        failRun(cannotOpenText(name));
        return false;
    }
    if (!requireContent(unit, name))
        return false;
    for (std::string& line : lines) {
        std::string read;
        if (readLine(unit, read) != kLineRead)
            break;
        line = fixedText(read, kLineLength);
    }
    closeChannel(unit);
    return true;
}

bool controlNumber(const std::vector<std::string>& lines, std::string_view controlName,
                   int lineNumber, std::string_view what, bool required, double& value) {
    const std::string& line = lines[static_cast<std::size_t>(lineNumber - 1)];
    value = kMissingReal;
    if (isBlank(line)) {
        if (!required)
            return true;
        _wrerr_(" Fejl i styrefil " + shownName(controlName) + ": linie " +
                std::to_string(lineNumber) + " (" + std::string(what) + ") mangler !");
        return false;
    }
    // A decimal comma ("5,0") would be read as 5 and a second number: a format error too.
    const std::size_t start = line.find_first_not_of(" \t");
    const std::string_view first =
        std::string_view(line).substr(start, line.find_first_of(" \t", start) - start);
    if (!numericFieldsValid(line, 0, 1) || first.find(',') != std::string_view::npos) {
        _wrerr_("Fejl i format af styrefil !");
        _wrerr_(" Styrefil: " + shownName(controlName));
        _wrerr_(" Linie " + std::to_string(lineNumber) + ": " + std::string(trimRight(line)));
        return false;
    }
    value = realAtStart(line);
    return true;
}

bool readNameList(int unit, std::string_view name, int count, std::vector<std::string>& names) {
    return readControlFile(unit, name, count, names, kLineLength);
}

bool loadReferenceCatalogues(int unit, const std::vector<std::string>& names, int kind,
                             std::int32_t& count) {
    for (const std::string& name : names)
        if (!loadCheckedCatalogue(unit, name, kind, count))
            return false;
    return true;
}

bool readPointTable(int unit, std::string_view name, bool filtered, CataloguePoints& table) {
    table = CataloguePoints{};
    constexpr std::string_view formatError = "Fejl i format af punktkatalog !";
    const auto reportBadLine = [name, formatError](int lineNumber, std::string_view line) {
        _wrerr_(formatError);
        _wrerr_(" Katalog: " + shownName(name));
        _wrerr_(" Linie " + std::to_string(lineNumber) + ": " + std::string(trimRight(line)));
        failRun();
    };
    int lineNumber = 0;
    for (;;) {
        std::string line;
        int code = 0, status = 0;
        _rdrec_(unit, line, code, status, 80);
        ++lineNumber;
        if (status == kLineEnd)
            return true;
        if (status == kLineError) {
            reportBadLine(lineNumber, {});
            return false;
        }
        if (code != 6)
            continue;
        if (!numericFieldsValid(line, 2, 3)) {
            reportBadLine(lineNumber, withRecordCode(line, code));
            return false;
        }
        int cursor = 1;
        std::string number, pointCode, origin;
        double Y = 0, X = 0, H = 0;
        _rpkt_(line, cursor, number, pointCode, Y, X, H, origin);
        number = fixedText(number, 12);
        pointCode = fixedText(pointCode, 10);
        if (filtered) {
            std::string filterCode = pointCode;
            std::int32_t reject = 0;
            _filter_(number, filterCode, reject);
            if (reject != 0)
                continue;
        }
        if (table.size() >= kSettingOutPoints) {
            _wrerr_("Der er for mange punkter i punktkatalog ! (max. antal = " +
                    formatI(kSettingOutPoints, 5) + ")");
            return false;
        }
        table.numbers.push_back(number);
        table.codes.push_back(pointCode);
        table.Y.push_back(Y);
        table.X.push_back(X);
        table.H.push_back(H);
    }
}

std::string optionText(const std::string& line, std::size_t width) {
    return fixedText(line, width);
}

double realAtStart(const std::string& line) {
    int cursor = 1, status = 0;
    double value = kMissingReal;
    _rdrtas_(line, value, cursor, status);
    return status == 0 ? value : kMissingReal;
}

std::string fillerCode() {
    return runState().fillerField(10);
}

void clearExtraValues() {
    RunState& state = runState();
    state.extraReals = {kMissingReal, kMissingReal, kMissingReal};
    state.extraIntegers = {kMissingInteger, kMissingInteger};
}

} // namespace zov::zovprog
