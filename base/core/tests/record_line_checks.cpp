#include "record_line_checks.h"

#include "base/core/number_format.h"
#include "base/core/record_lines.h"

#include <cmath>
#include <string>

namespace zov::base::testing {

namespace {

bool sameReal(double a, double b, int decimals) {
    if (isUndefinedReal(a) || isUndefinedReal(b))
        return isUndefinedReal(a) == isUndefinedReal(b) ||
               std::fabs(a - b) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
    return std::fabs(a - b) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(a) * 1e-15;
}

std::string checkTokens(std::string_view line) {
    const int n = static_cast<int>(line.size());
    for (int reader = 0; reader < 4; ++reader) {
        int pos = 1;
        int status = reader == 0 ? tokenKeepCase : 0;
        for (int step = 0; step <= n + 1; ++step) {
            const int before = pos;
            if (reader == 0)
                nextToken(line, pos, status);
            else if (reader == 1)
                nextSemicolonField(line, pos, status);
            else if (reader == 2)
                nextInteger(line, pos, status);
            else
                nextReal(line, pos, status);
            if (status != 0 && status != 1 && status != -1)
                return "status out of range";
            if (pos < 1 || pos > n + 1)
                return "position left the line";
            if (status == -1) {
                if (pos != n + 1)
                    return "end of line not one past the end";
                break;
            }
            if (pos <= before && before <= n)
                return "reader did not move forward";
        }
        if (pos != n + 1)
            return "readers never reached the end";
    }
    return {};
}

bool hasSeparatorProblem(unsigned problems) {
    return (problems & fieldHasSeparator) != 0;
}

std::string checkPoint(std::string_view line) {
    PointRecord a;
    if (!parsePointRecord(line, a) || catalogueRecordType(line) != recordPoint)
        return {};
    const FormattedRecord f = formatPointRecord(a);
    if (hasSeparatorProblem(f.problems))
        return {};
    PointRecord b;
    if (!parsePointRecord(f.line, b))
        return "point re-read not ok: " + f.line;
    const int d = formatDecimals().coordinate;
    if (a.number != b.number || a.code != b.code || a.origin != b.origin ||
        a.rotation != b.rotation || a.group != b.group || !sameReal(a.first, b.first, d) ||
        !sameReal(a.second, b.second, d) || !sameReal(a.height, b.height, formatDecimals().height))
        return "point changed on re-read: " + f.line;
    if (formatPointRecord(b).line != f.line)
        return "point line not stable: " + f.line;
    return {};
}

std::string checkObservation(std::string_view line) {
    ObservationRecord a;
    if (!parseObservationRecord(line, a))
        return {};
    const int kind = catalogueRecordType(line);
    if (kind != 3 && kind != 4)
        return {};
    const FormattedRecord f = formatObservationRecord(a);
    if (hasSeparatorProblem(f.problems))
        return {};
    ObservationRecord b;
    if (!parseObservationRecord(f.line, b))
        return "observation re-read not ok: " + f.line;
    if (b.kind != kind || a.number != b.number || a.code != b.code ||
        !sameReal(a.slopeDistance, b.slopeDistance, formatDecimals().distance) ||
        !sameReal(a.secondEccentricity, b.secondEccentricity, 3))
        return "observation changed on re-read: " + f.line;
    return {};
}

std::string checkText(std::string_view line) {
    TextRecord a;
    if (!parseTextRecord(line, a))
        return {};
    const int kind = catalogueRecordType(line);
    if (kind != 10 && kind != 12)
        return {};
    const FormattedRecord f = formatTextRecord(a);
    if (hasSeparatorProblem(f.problems) || isUndefinedReal(a.rotation))
        return {};
    TextRecord b;
    if (!parseTextRecord(f.line, b))
        return "text re-read not ok: " + f.line;
    if (a.code != b.code || a.text != b.text || a.justification != b.justification ||
        !sameReal(a.first, b.first, formatDecimals().coordinate) ||
        !sameReal(a.rotation, b.rotation, 0))
        return "text changed on re-read: " + f.line;
    return {};
}

std::string checkOthers(std::string_view line) {
    StationRecord s;
    if (parseStationRecord(line, s) && catalogueRecordType(line) == recordStation) {
        const FormattedRecord f = formatStationRecord(s);
        StationRecord t;
        if (!hasSeparatorProblem(f.problems) &&
            (!parseStationRecord(f.line, t) || t.repetitions != s.repetitions))
            return "station changed on re-read: " + f.line;
    }
    std::string comment;
    if (parseCommentRecord(line, comment) && comment.size() + 3 > line.size() + 3)
        return "comment longer than its line";
    table_data_3d entry;
    const MaterialLineResult m = parseMaterialLine(line, entry, "C:\\LIB");
    if (m.fieldsRead < 0 || m.fieldsRead > 19 || m.badField < 0 || m.badField > 19)
        return "material line result out of range";
    (void)formatMaterialLine(entry, "C:\\LIB");
    (void)firstToken(line);
    return {};
}

} // namespace

std::string checkRecordLine(std::string_view line) {
    for (auto check : {checkTokens, checkPoint, checkObservation, checkText, checkOthers}) {
        std::string problem = check(line);
        if (!problem.empty())
            return problem;
    }
    return {};
}

} // namespace zov::base::testing
