#include "base/tools/catalogue_summary.h"

#include "base/core/number_format.h"
#include "base/core/record_lines.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>

namespace zov::base {

using namespace zov::platform::literals;

namespace {

// The texts of the report, in one place.
namespace text {
constexpr auto noRecordNumber = "intet postnummer"_cp;
constexpr auto cannotRead = "kan ikke læses"_cp;
constexpr auto record = "post"_cp;
constexpr auto changed = "giver ikke samme post efter genskrivning"_cp;
constexpr auto numberTooLongText = "punktnummer længere end 12 tegn"_cp;
constexpr auto codeTooLongText = "kode længere end 10 tegn"_cp;
constexpr auto originTooLongText = "oprindelse længere end 10 tegn"_cp;
constexpr auto separatorText = "felt med mellemrum, komma eller anførselstegn"_cp;
constexpr auto catalogue = "Katalog: "_cp;
constexpr auto linesRead = "Linjer læst: "_cp;
constexpr auto unreadableLines = "Ulæselige linjer: "_cp;
constexpr auto line = "  Linje "_cp;
constexpr auto extent = "Punkternes udstrækning ("_cp;
constexpr auto pointsClose = "):"_cp;
constexpr auto noPoints = "Ingen punkter med koordinater."_cp;
constexpr auto first = "  1. koordinat: "_cp;
constexpr auto second = "  2. koordinat: "_cp;
constexpr auto height = "  Kote:         "_cp;
constexpr auto withHeight = " med kote)"_cp;
constexpr auto noHeights = "  Ingen punkter med kote."_cp;
constexpr auto roundTripOk = "Genskrivning (læs, skriv, læs): alle "_cp;
constexpr auto roundTripOkEnd = " punkt- og tekstlinjer giver samme post."_cp;
constexpr auto roundTripBad = "Genskrivning (læs, skriv, læs): "_cp;
constexpr auto roundTripBadOf = " af "_cp;
constexpr auto roundTripBadEnd = " punkt- og tekstlinjer giver ikke samme post:"_cp;
constexpr auto columnWarningsText = "Felter for lange til kolonnerne: "_cp;
} // namespace text

std::string_view kindName(int kind) {
    switch (kind) {
    case 1:
        return "administration"_cp;
    case 2:
        return "station"_cp;
    case 3:
        return "reduceret observation"_cp;
    case 4:
        return "detailobservation"_cp;
    case 5:
        return "ortogonalpunkt"_cp;
    case 6:
        return "punkt"_cp;
    case 7:
        return "nivellement"_cp;
    case 8:
        return "kommentar"_cp;
    case 9:
        return "a priori middelfejl"_cp;
    case 10:
        return "tekst"_cp;
    case 11:
        return "digitalniveau"_cp;
    case 12:
        return "tekst med kote"_cp;
    case 60:
        return "vektor"_cp;
    case 80:
        return "attributtekst"_cp;
    case 90:
    case 91:
    case 92:
        return "DSFL-linje"_cp;
    default:
        return "anden post"_cp;
    }
}

std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
    return lines;
}

// Equal within half a unit of the last decimal written.
bool sameReal(double a, double b, int decimals) {
    if (isUndefinedReal(a) || isUndefinedReal(b))
        return isUndefinedReal(a) && isUndefinedReal(b);
    return std::fabs(a - b) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

bool samePoint(const PointRecord& a, const PointRecord& b) {
    const FormatDecimals& d = formatDecimals();
    return a.number == b.number && a.code == b.code && a.origin == b.origin &&
           a.rotation == b.rotation && a.group == b.group &&
           sameReal(a.first, b.first, d.coordinate) && sameReal(a.second, b.second, d.coordinate) &&
           sameReal(a.height, b.height, d.height);
}

bool sameText(const TextRecord& a, const TextRecord& b) {
    const FormatDecimals& d = formatDecimals();
    return a.code == b.code && a.text == b.text && a.justification == b.justification &&
           sameReal(a.first, b.first, d.coordinate) && sameReal(a.second, b.second, d.coordinate) &&
           sameReal(a.height, b.height, d.height) && sameReal(a.rotation, b.rotation, 0) &&
           sameReal(a.size, b.size, 0);
}

std::string problemText(unsigned problems) {
    std::string out;
    auto add = [&](unsigned bit, std::string_view what) {
        if (problems & bit) {
            if (!out.empty())
                out.append(", ");
            out.append(what);
        }
    };
    add(numberTooLong, text::numberTooLongText);
    add(codeTooLong, text::codeTooLongText);
    add(originTooLong, text::originTooLongText);
    add(fieldHasSeparator, text::separatorText);
    return out;
}

std::string recordCannotBeRead(int kind) {
    std::string out(text::record);
    out.push_back(' ');
    platform::appendIntegerText(out, kind, 0);
    out.push_back(' ');
    out.append(text::cannotRead);
    return out;
}

void addPointToExtent(CatalogueSummary& s, const PointRecord& p) {
    if (s.points == 0) {
        s.minFirst = s.maxFirst = p.first;
        s.minSecond = s.maxSecond = p.second;
    }
    ++s.points;
    s.minFirst = std::min(s.minFirst, p.first);
    s.maxFirst = std::max(s.maxFirst, p.first);
    s.minSecond = std::min(s.minSecond, p.second);
    s.maxSecond = std::max(s.maxSecond, p.second);
    if (!isUndefinedReal(p.height)) {
        if (s.pointsWithHeight == 0)
            s.minHeight = s.maxHeight = p.height;
        ++s.pointsWithHeight;
        s.minHeight = std::min(s.minHeight, p.height);
        s.maxHeight = std::max(s.maxHeight, p.height);
    }
}

// Formats a parsed point or text record and parses the line again: whether it came
// back equal, and what did not fit the columns.
struct RoundTrip {
    bool same = true;
    unsigned problems = 0;
};

template <typename Record, typename Parse, typename Format, typename Same>
RoundTrip roundTrip(const Record& first, Parse parse, Format format, Same same) {
    const FormattedRecord written = format(first);
    Record again;
    return {parse(written.line, again) && same(first, again), written.problems};
}

} // namespace

CatalogueSummary summarizeCatalogue(std::string_view bytes) {
    CatalogueSummary s;
    const auto lines = splitLines(bytes);
    s.lines = static_cast<int>(lines.size());
    PointRecord point;
    TextRecord textRecord;
    ObservationRecord observation;
    StationRecord station;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const int number = static_cast<int>(i) + 1;
        const int kind = catalogueRecordType(line);
        if (kind < 0) {
            s.unreadable.push_back({number, std::string(text::noRecordNumber)});
            continue;
        }
        ++s.linesPerKind[kind];
        bool ok = true;
        RoundTrip check;
        switch (kind) {
        case recordPoint:
            point = PointRecord{};
            ok = parsePointRecord(line, point);
            if (ok) {
                addPointToExtent(s, point);
                ++s.roundTripLines;
                check = roundTrip(point, parsePointRecord, formatPointRecord, samePoint);
            }
            break;
        case recordText:
        case recordTextWithHeight:
            textRecord = TextRecord{};
            ok = parseTextRecord(line, textRecord);
            if (ok) {
                ++s.roundTripLines;
                check = roundTrip(textRecord, parseTextRecord, formatTextRecord, sameText);
            }
            break;
        case recordReducedObservation:
        case recordDetailObservation:
            ok = parseObservationRecord(line, observation);
            break;
        case recordStation:
            ok = parseStationRecord(line, station);
            break;
        default:
            break;
        }
        if (!ok)
            s.unreadable.push_back({number, recordCannotBeRead(kind)});
        if (!check.same)
            s.roundTripFaults.push_back({number, std::string(text::changed)});
        if (check.problems != 0)
            s.columnWarnings.push_back({number, problemText(check.problems)});
    }
    return s;
}

std::string summaryReport(const CatalogueSummary& s, std::string_view catalogueName) {
    std::string out;
    auto integer = [&](long long value, int width) {
        platform::appendIntegerText(out, value, width);
    };
    auto real = [&](double value) { platform::appendFixedText(out, value, 0, 3); };
    auto notes = [&](const std::vector<LineNote>& list) {
        for (const auto& note : list) {
            out.append(text::line);
            integer(note.lineNumber, 0);
            out.append(": ");
            out.append(note.what);
            out.push_back('\n');
        }
    };

    out.append(text::catalogue).append(catalogueName).push_back('\n');
    out.append(text::linesRead);
    integer(s.lines, 0);
    out.push_back('\n');
    for (const auto& [kind, count] : s.linesPerKind) {
        out.append("  Post ");
        integer(kind, 2);
        out.append(" (");
        out.append(kindName(kind));
        out.append("):");
        const auto used = 4 + kindName(kind).size();
        out.append(used < 26 ? 26 - used : 1, ' ');
        integer(count, 6);
        out.push_back('\n');
    }
    out.append(text::unreadableLines);
    integer(static_cast<long long>(s.unreadable.size()), 0);
    out.push_back('\n');
    notes(s.unreadable);

    if (s.points == 0) {
        out.append(text::noPoints).push_back('\n');
    } else {
        out.append(text::extent);
        integer(s.points, 0);
        out.append(s.points == 1 ? " punkt" : " punkter");
        out.append(text::pointsClose).push_back('\n');
        out.append(text::first);
        real(s.minFirst);
        out.append(" - ");
        real(s.maxFirst);
        out.push_back('\n');
        out.append(text::second);
        real(s.minSecond);
        out.append(" - ");
        real(s.maxSecond);
        out.push_back('\n');
        if (s.pointsWithHeight == 0) {
            out.append(text::noHeights).push_back('\n');
        } else {
            out.append(text::height);
            real(s.minHeight);
            out.append(" - ");
            real(s.maxHeight);
            out.append(" (");
            integer(s.pointsWithHeight, 0);
            out.append(s.pointsWithHeight == 1 ? " punkt" : " punkter");
            out.append(text::withHeight).push_back('\n');
        }
    }

    if (s.roundTripFaults.empty()) {
        out.append(text::roundTripOk);
        integer(s.roundTripLines, 0);
        out.append(text::roundTripOkEnd).push_back('\n');
    } else {
        out.append(text::roundTripBad);
        integer(static_cast<long long>(s.roundTripFaults.size()), 0);
        out.append(text::roundTripBadOf);
        integer(s.roundTripLines, 0);
        out.append(text::roundTripBadEnd).push_back('\n');
        notes(s.roundTripFaults);
    }
    if (!s.columnWarnings.empty()) {
        out.append(text::columnWarningsText);
        integer(static_cast<long long>(s.columnWarnings.size()), 0);
        out.push_back('\n');
        notes(s.columnWarnings);
    }
    return out;
}

} // namespace zov::base
