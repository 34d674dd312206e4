#include "zovprog/observation_lines.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/records.h"
#include "complib/reference_table.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovprog/program_frame.h"

namespace zov::zovprog {

using namespace zov::complib;

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

} // namespace

bool numericFieldsValid(std::string_view line, int texts, int reals) {
    int cursor = 1;
    int status = 0;
    std::string field;
    for (int k = 0; k < texts; ++k)
        _rdatas_(line, field, cursor, status, 12);
    const std::string_view filler = runState().filler();
    const char missingMark = filler.empty() ? '-' : filler.front();
    for (int k = 0; k < reals; ++k) {
        int start = cursor < 1 ? 1 : cursor;
        while (static_cast<std::size_t>(start) <= line.size() &&
               isSeparator(line[static_cast<std::size_t>(start - 1)]))
            ++start;
        double value = 0;
        _rdrtas_(line, value, cursor, status);
        if (status == -1)
            return true;
        if (status == 1) {
            const char first = static_cast<std::size_t>(start) <= line.size()
                                   ? line[static_cast<std::size_t>(start - 1)]
                                   : ' ';
            if (first != missingMark)
                return false;
        }
    }
    return true;
}

std::string withRecordCode(std::string_view line, int code) {
    std::string text(trimRight(line));
    std::string number = std::to_string(code);
    if (number.size() < 2)
        number.insert(0, 2 - number.size(), ' ');
    if (text.size() < number.size())
        text.resize(number.size(), ' ');
    text.replace(0, number.size(), number);
    return text;
}

void reportBadLine(std::string_view message, int lineNumber, std::string_view line) {
    _wrerr_(message);
    _wrerr_(" Linie " + std::to_string(lineNumber) + ": " + std::string(trimRight(line)));
    // A line that cannot be read leaves the run without its result: nothing it would
    // have replaced is touched.
    failRun();
}

std::string shownName(std::string_view name) {
    const std::string whole(trimRight(name));
    if (whole.size() <= 70)
        return whole;
    const std::size_t slash = whole.find_last_of('/');
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

bool pointRecordValid(std::string_view line, int lineNumber, std::string_view name) {
    if (numericFieldsValid(line, 2, 3))
        return true;
    _wrerr_("Fejl i format af katalog !");
    _wrerr_(" Katalog: " + shownName(name));
    _wrerr_(" Linie " + std::to_string(lineNumber) + ": " +
            std::string(trimRight(withRecordCode(line, 6))));
    return false;
}

bool loadCheckedCatalogue(int unit, std::string_view name, int kind, std::int32_t& count) {
    if (!openRequiredInput(unit, name, kind))
        return false;
    const bool valid = loadReferencePoints(unit, count, [name](std::string_view line, int number) {
        return pointRecordValid(line, number, name);
    });
    closeChannel(unit);
    // A point that cannot be read would leave the stations it places unknown.
    if (!valid)
        failRun();
    return valid;
}

} // namespace zov::zovprog
