#include "base/core/record_lines.h"

#include "base/core/number_format.h"
#include "platform/number_text.h"

#include <string_view>

namespace zov::base {

namespace {

// A blank text field is written as dashes of its width and read back as blank.
void readTextField(std::string_view line, int& pos, int& status, std::string& field, int width) {
    nextTokenInto(line, pos, status, field);
    if (static_cast<int>(field.size()) == width &&
        field.find_first_not_of('-') == std::string::npos)
        field.clear();
}

unsigned appendTextField(std::string& out, std::string_view value, int width, unsigned tooLong) {
    const auto columns = static_cast<std::size_t>(width);
    if (value.empty()) {
        out.append(columns, '-');
        return 0;
    }
    unsigned problems = 0;
    if (value.size() > columns)
        problems |= tooLong;
    if (value.find_first_of(" \t,\"") != std::string_view::npos)
        problems |= fieldHasSeparator;
    out.append(value);
    if (value.size() < columns)
        out.append(columns - value.size(), ' ');
    return problems;
}

// Reads the record number; true when the line is of one of the two kinds.
bool isKind(std::string_view line, int& pos, int& status, int kindA, int kindB, int& kind) {
    pos = 1;
    status = tokenFound;
    kind = nextInteger(line, pos, status);
    return status == tokenFound && (kind == kindA || kind == kindB);
}

FormattedRecord finish(std::string&& line, unsigned problems) {
    return FormattedRecord{std::move(line), problems};
}

} // namespace

int catalogueRecordType(std::string_view line) {
    int pos = 1;
    int status = tokenFound;
    const int kind = nextInteger(line, pos, status);
    return status == tokenFound ? kind : -1;
}

namespace {

bool parsePoint(std::string_view line, PointRecord& point, bool keepOriginCase) {
    int pos, status, kind;
    if (!isKind(line, pos, status, recordPoint, recordPoint, kind))
        return true;
    bool ok = true;
    readTextField(line, pos, status, point.number, pointNumberColumns);
    readTextField(line, pos, status, point.code, codeColumns);
    point.first = nextReal(line, pos, status);
    ok = ok && status == tokenFound;
    point.second = nextReal(line, pos, status);
    ok = ok && status == tokenFound;
    point.height = nextReal(line, pos, status);
    if (keepOriginCase)
        status = tokenKeepCase;
    readTextField(line, pos, status, point.origin, originColumns);
    point.rotation = nextInteger(line, pos, status);
    point.group = nextInteger(line, pos, status);
    return ok;
}

} // namespace

bool parsePointRecord(std::string_view line, PointRecord& point) {
    return parsePoint(line, point, false);
}

bool parsePointRecordKeepingOrigin(std::string_view line, PointRecord& point) {
    return parsePoint(line, point, true);
}

bool parseObservationRecord(std::string_view line, ObservationRecord& observation) {
    int pos, status, kind;
    if (!isKind(line, pos, status, recordReducedObservation, recordDetailObservation, kind))
        return true;
    observation.kind = kind;
    readTextField(line, pos, status, observation.number, pointNumberColumns);
    readTextField(line, pos, status, observation.code, codeColumns);
    bool ok = true;
    for (double* field : {&observation.horizontalAngle, &observation.zenithAngle,
                          &observation.targetHeight, &observation.slopeDistance,
                          &observation.firstEccentricity, &observation.secondEccentricity}) {
        *field = nextReal(line, pos, status);
        ok = ok && status == tokenFound;
    }
    return ok;
}

bool parseStationRecord(std::string_view line, StationRecord& station) {
    int pos, status, kind;
    if (!isKind(line, pos, status, recordStation, recordStation, kind))
        return true;
    readTextField(line, pos, status, station.number, pointNumberColumns);
    const bool ok = status == tokenFound;
    readTextField(line, pos, status, station.code, codeColumns);
    station.instrumentHeight = nextReal(line, pos, status);
    for (int& count : station.repetitions)
        count = nextInteger(line, pos, status);
    return ok;
}

bool parseCommentRecord(std::string_view line, std::string& text) {
    if (catalogueRecordType(line) != recordComment)
        return false;
    text.assign(line.size() > 3 ? line.substr(3) : std::string_view());
    return true;
}

bool parseTextRecord(std::string_view line, TextRecord& text) {
    int pos, status, kind;
    if (!isKind(line, pos, status, recordText, recordTextWithHeight, kind))
        return true;
    bool ok = true;
    readTextField(line, pos, status, text.code, codeColumns);
    auto readReal = [&](double& field) {
        field = nextReal(line, pos, status);
        ok = ok && status == tokenFound;
    };
    readReal(text.first);
    readReal(text.second);
    if (kind == recordTextWithHeight)
        readReal(text.height);
    else
        text.height = undefinedReal;
    readReal(text.rotation);
    readReal(text.size);
    if (text.size < 1e-6) // a written 0 reads as 1e-13
        text.size = 100;
    text.justification = nextInteger(line, pos, status);
    ok = ok && status == tokenFound;
    // The text is what follows the one separator after the justification.
    const auto start = static_cast<std::size_t>(pos);
    text.text.assign(start < line.size() ? line.substr(start) : std::string_view());
    return ok;
}

unsigned appendPointRecord(std::string& out, const PointRecord& point) {
    const FormatDecimals& d = formatDecimals();
    out.append(" 6 ");
    unsigned problems = appendTextField(out, point.number, pointNumberColumns, numberTooLong);
    out.push_back(' ');
    problems |= appendTextField(out, point.code, codeColumns, codeTooLong);
    out.push_back(' ');
    appendReal(out, point.first, 12, d.coordinate);
    out.append("  ");
    appendReal(out, point.second, 12, d.coordinate);
    out.append("  ");
    appendReal(out, point.height, 12, d.height);
    out.push_back(' ');
    problems |= appendTextField(out, point.origin, originColumns, originTooLong);
    out.push_back(' ');
    appendInteger(out, point.rotation, 4);
    out.push_back(' ');
    appendInteger(out, point.group, 10);
    return problems;
}

unsigned appendObservationRecord(std::string& out, const ObservationRecord& o) {
    const FormatDecimals& d = formatDecimals();
    out.append(o.kind == recordReducedObservation ? " 3 " : " 4 ");
    unsigned problems = appendTextField(out, o.number, pointNumberColumns, numberTooLong);
    out.push_back(' ');
    problems |= appendTextField(out, o.code, codeColumns, codeTooLong);
    out.push_back(' ');
    appendReal(out, o.horizontalAngle, 8, d.angle);
    out.append("  ");
    appendReal(out, o.zenithAngle, 8, d.angle);
    out.push_back(' ');
    appendReal(out, o.targetHeight, 6, d.instrumentHeight);
    out.push_back(' ');
    appendReal(out, o.slopeDistance, 9, d.distance);
    out.push_back(' ');
    appendReal(out, o.firstEccentricity, 6, 3);
    out.push_back(' ');
    appendReal(out, o.secondEccentricity, 6, 3);
    return problems;
}

unsigned appendStationRecord(std::string& out, const StationRecord& s) {
    out.append(" 2 ");
    unsigned problems = appendTextField(out, s.number, pointNumberColumns, numberTooLong);
    out.push_back(' ');
    problems |= appendTextField(out, s.code, codeColumns, codeTooLong);
    out.push_back(' ');
    appendReal(out, s.instrumentHeight, 6, formatDecimals().instrumentHeight);
    out.push_back(' ');
    for (const int count : s.repetitions) {
        out.push_back(' ');
        platform::appendIntegerText(out, count, 0);
    }
    return problems;
}

unsigned appendTextRecord(std::string& out, const TextRecord& t) {
    const FormatDecimals& d = formatDecimals();
    const bool withHeight = !isUndefinedReal(t.height);
    out.append(withHeight ? "12 " : "10 ");
    const unsigned problems = appendTextField(out, t.code, codeColumns, codeTooLong);
    out.push_back(' ');
    appendReal(out, t.first, 12, d.coordinate);
    out.push_back(' ');
    appendReal(out, t.second, 12, d.coordinate);
    out.push_back(' ');
    if (withHeight) {
        appendReal(out, t.height, 12, d.height);
        out.push_back(' ');
    }
    appendReal(out, t.rotation, 3, 0);
    out.push_back(' ');
    appendReal(out, t.size, 5, 0);
    out.append("  ");
    platform::appendIntegerText(out, t.justification, 0);
    out.push_back(' ');
    out.append(t.text);
    return problems;
}

FormattedRecord formatPointRecord(const PointRecord& point) {
    std::string line;
    line.reserve(96);
    const unsigned problems = appendPointRecord(line, point);
    return finish(std::move(line), problems);
}

FormattedRecord formatObservationRecord(const ObservationRecord& observation) {
    std::string line;
    line.reserve(80);
    const unsigned problems = appendObservationRecord(line, observation);
    return finish(std::move(line), problems);
}

FormattedRecord formatStationRecord(const StationRecord& station) {
    std::string line;
    const unsigned problems = appendStationRecord(line, station);
    return finish(std::move(line), problems);
}

FormattedRecord formatTextRecord(const TextRecord& text) {
    std::string line;
    line.reserve(80 + text.text.size());
    const unsigned problems = appendTextRecord(line, text);
    return finish(std::move(line), problems);
}

} // namespace zov::base
