#include "zovconv/geodimeter_builder.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/record_writers.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_texts.h"
#include "zovconv/geodimeter_texts.h"

#include <cmath>
#include <vector>

namespace zov::zovconv::geodimeter {

using namespace complib;

namespace {

// Record codes in the sink beyond the catalogue's own: records counted in the count
// line lie below 200, comments that are not counted from 200 on.
constexpr int kUnidentifiedRecord = 108;
constexpr int kInfoCommentRecord = 109;
constexpr int kLabelCommentRecord = 208;
constexpr int kMergeNoteRecord = 209;
constexpr int kRecord20 = 20;
constexpr int kRecord21 = 21;

bool counted(int code) {
    return code > 0 && code < 200 && code != kRecord20 && code != kRecord21;
}

// A text cut into comment lines of 76 characters; a blank text gives one line.
std::vector<std::string> commentLines(std::string_view text) {
    text = trimRight(text);
    std::vector<std::string> lines;
    do {
        lines.emplace_back(text.substr(0, std::min<std::size_t>(76, text.size())));
        text.remove_prefix(std::min<std::size_t>(76, text.size()));
    } while (!text.empty());
    return lines;
}

bool isNineNinetyNine(double value) {
    return std::fabs(value - 9.99) < 0.0001;
}

std::string leftJustified(std::string text) {
    _stgbln_(text);
    return text;
}

} // namespace

RecordBuilder::RecordBuilder(int catalogueChannel)
    : m_channel(catalogueChannel), m_sink(catalogueChannel) {
    const RunState& s = runState();
    m_marker = s.filler().empty() ? '-' : s.filler().front();
    m_job = s.fillerField(10);
    m_operator = s.fillerField(10);
    m_date = s.fillerField(9);
    m_time = s.fillerField(9);
    m_instrument = s.fillerField(12);
    m_number = s.fillerField(12);
    m_code = s.fillerField(10);
    m_values.fill(kMissingReal);
    m_lastCode = s.fillerField(10);
    m_previousNumber = s.fillerField(12);
    m_previousCode = s.fillerField(10);
}

void RecordBuilder::writeHeader(std::string_view rawFileName) {
    const int channel = m_channel;
    const std::string text =
        std::string(texts::kGeoRawFileComment) + std::string(trimRight(rawFileName));
    m_sink.add(CatalogueSink::kHeader, [channel, text] {
        _wfilhead_(channel);
        _wkom_(channel, text);
        return true;
    });
}

bool RecordBuilder::marked(std::string_view text) const {
    return !text.empty() && text.front() == m_marker;
}

void RecordBuilder::note(std::string_view text) {
    _wrerr_(std::string(texts::kLinePrefix) + std::to_string(m_lineNumber) + std::string(text));
}

void RecordBuilder::build(int rowKind, std::string_view group, int lineNumber) {
    m_lineNumber = lineNumber;
    m_faults.clear();
    switch (rowKind) {
    case kRowAdministration:
        administration(group);
        break;
    case kRowStation:
        station(group);
        break;
    case kRowDetail:
    case kRowDetail4:
        detail(group);
        break;
    case kRowOrthogonal:
        orthogonal(group);
        break;
    case kRowPoint:
        point(group);
        break;
    case kRowComment: {
        const std::string text = _rdinfo_(group, m_faults);
        comments(8, text);
        ++m_count;
        break;
    }
    case kRowInfo:
        info(group);
        break;
    default:
        unidentifiedGroup(group);
        break;
    }
    for (const int label : m_faults.unreadable)
        note(std::string(texts::kGeoNumberUnreadable) + std::to_string(label));
    for (const int label : m_faults.cut)
        note(std::string(texts::kGeoTextCut) + std::to_string(label));
}

void RecordBuilder::labelComment(std::string_view text) {
    comments(kLabelCommentRecord, text);
}

// Records.

void RecordBuilder::writeAdministration() {
    const int channel = m_channel;
    m_sink.add(1, [=, job = m_job, op = m_operator, date = m_date, time = m_time,
                   instrument = m_instrument, temperature = m_temperature, pressure = m_pressure] {
        _wakom_(channel);
        _wadm_(channel, job, op, date, time, temperature, pressure, instrument);
        return true;
    });
    m_lastIsObservation = false;
}

void RecordBuilder::writeDetail(std::string_view number, std::string_view code,
                                const std::array<double, 6>& values, bool isTheObservation) {
    const int channel = m_channel;
    m_sink.add(4, RecordExtras{},
               [channel, number = std::string(number), code = std::string(code), values] {
                   _wdet_(channel, number, code, values);
               });
    m_lastIsObservation = isTheObservation;
}

void RecordBuilder::comments(int code, std::string_view first, std::string_view rest) {
    const int channel = m_channel;
    std::vector<std::string> lines = commentLines(first);
    if (!rest.empty())
        for (std::string& line : commentLines(rest))
            lines.push_back(std::move(line));
    m_sink.add(code, [channel, lines = std::move(lines)] {
        for (const std::string& line : lines)
            _wkom_(channel, line);
        return true;
    });
    m_lastIsObservation = false;
}

void RecordBuilder::directLine(int code, std::string line) {
    const int channel = m_channel;
    m_sink.add(code, [channel, line = fixedText(line, 80)] { return writeLine(channel, line); });
    m_lastIsObservation = false;
}

void RecordBuilder::replaceObservation() {
    if (!m_lastIsObservation) {
        note(texts::kGeoNothingToReplace);
        return;
    }
    m_sink.giveBack();
    writeDetail(m_number, m_code, m_values, true);
}

// Groups.

void RecordBuilder::administration(std::string_view group) {
    const AdministrationFields f = _rdadm_(group, m_faults);
    m_job = f.jobNumber;
    m_operator = f.operatorName;
    m_date = f.date;
    m_time = f.time;
    m_temperature = f.temperature;
    m_pressure = f.pressure;
    m_instrument = f.instrument;
    writeAdministration();
    ++m_count;
}

void RecordBuilder::station(std::string_view group) {
    StationFields f = _rdsta_(group, m_faults);
    m_number = leftJustified(f.number);
    m_code = f.code;
    double height = f.instrumentHeight;
    if (isNineNinetyNine(height))
        height = kMissingReal;
    m_values[2] = kMissingReal;
    m_lastTargetHeight = kMissingReal;
    const int channel = m_channel;
    m_sink.add(2, [channel, number = m_number, code = m_code, height] {
        _wsta_(channel, number, code, height, {-999, -999, -999, -999});
        return true;
    });
    m_lastIsObservation = false;
    m_lastCode = runState().fillerField(10);
    ++m_count;
}

void RecordBuilder::detail(std::string_view group) {
    DetailFields f = _rddet_(group, m_faults);
    m_number = leftJustified(f.number);
    m_code = leftJustified(f.code);
    m_values = f.values;
    double& target = m_values[2];
    if (isNineNinetyNine(target))
        target = kMissingReal;
    else if (_miss_real_(target))
        target = m_lastTargetHeight;
    else
        m_lastTargetHeight = target;
    if (marked(m_code))
        m_code = m_lastCode;
    else
        m_lastCode = m_code;
    if (marked(m_number))
        m_number = fixedText(std::to_string(++m_autoA), 12);

    // The observation without a distance stands last: it is replaced by one with the
    // angle it had and the distance of this one.
    if (textEquals(m_number, m_previousNumber) && textEquals(m_code, m_previousCode) &&
        !_miss_real_(m_values[3]) && _miss_real_(m_previousDistance) && m_lastIsObservation) {
        m_sink.giveBack();
        m_values[0] = m_previousAngle;
        comments(kMergeNoteRecord, texts::kGeoMerged);
    }
    writeDetail(m_number, m_code, m_values, true);
    ++m_count;
    m_previousNumber = m_number;
    m_previousCode = m_code;
    m_previousDistance = m_values[3];
    m_previousAngle = m_values[0];
}

void RecordBuilder::orthogonal(std::string_view group) {
    OrthogonalFields f = _rdort_(group, m_faults);
    m_number = f.number;
    m_code = f.code;
    m_values[4] = f.values[0];
    m_values[5] = f.values[1];
    m_orthogonalThird = f.values[2];
    const int channel = m_channel;
    m_sink.add(5, [channel, number = m_number, code = m_code, values = f.values] {
        _wort_(channel, number, code, values);
        return true;
    });
    m_lastIsObservation = false;
    ++m_count;
}

void RecordBuilder::point(std::string_view group) {
    PointFields f = _rdpkt_(group, m_faults);
    m_number = f.number;
    m_code = f.code;
    const int channel = m_channel;
    m_sink.add(6, RecordExtras{},
               [channel, number = f.number, code = f.code, first = f.first, second = f.second,
                height = f.height, origin = runState().originText]() mutable {
                   _wpkt_(channel, number, code, first, second, height, origin);
               });
    m_lastIsObservation = false;
    ++m_count;
}

void RecordBuilder::info(std::string_view group) {
    const InfoFields f = _rdgeo_info_(group, m_faults);
    auto firstWhole = [&] {
        int cursor = 1;
        int status = 0;
        std::int32_t value = -999;
        _rditas_(f.text, value, cursor, status);
        return value;
    };
    auto firstReal = [&] {
        int cursor = 1;
        int status = 0;
        double value = kMissingReal;
        _rdrtas_(f.text, value, cursor, status);
        return value;
    };
    switch (f.number) {
    case 1:
        m_date = fixedText(f.text, 9);
        break;
    case 2:
        m_job = fixedText(f.text, 10);
        break;
    case 3:
        m_pressure = firstWhole();
        break;
    case 4:
        m_temperature = firstWhole();
        writeAdministration();
        ++m_count;
        break;
    case 5:
        comments(8, f.text);
        ++m_count;
        break;
    case 6:
    case 12:
        m_values[4] = firstReal();
        replaceObservation();
        break;
    case 7:
    case 13:
        m_values[5] = firstReal();
        replaceObservation();
        break;
    case 8:
        m_operator = fixedText(f.text, 10);
        break;
    case 9:
        // The instrument's "delete the last measurement".
        if (counted(m_sink.lastRecordCode()) && m_sink.giveBack()) {
            --m_count;
            m_lastIsObservation = false;
        } else {
            note(texts::kGeoNothingToTakeBack);
        }
        break;
    case 10:
        directLine(kRecord20, "20 " + f.text);
        m_record20 = true;
        break;
    case 11:
        if (m_record20) {
            directLine(kRecord21, "21 " + f.text);
            m_record20 = false;
        } else {
            m_code = fixedText(f.text, 10);
            writeDetail(std::to_string(++m_autoB), m_code, m_values, false);
            ++m_count;
        }
        break;
    default:
        infoComment(group);
        break;
    }
}

void RecordBuilder::infoComment(std::string_view group) {
    int first = 1;
    int last = 1;
    _chrnbl_(group, first, last);
    const std::string_view text = isBlank(group)
                                      ? std::string_view{}
                                      : group.substr(static_cast<std::size_t>(first - 1),
                                                     static_cast<std::size_t>(last - first + 1));
    comments(kInfoCommentRecord, " " + fixedText("INFO", 20) + ":" + std::string(text));
    ++m_unidentified;
    ++m_count;
}

void RecordBuilder::unidentifiedGroup(std::string_view group) {
    comments(kUnidentifiedRecord, texts::kUnidentified, group);
    ++m_unidentified;
    ++m_count;
}

} // namespace zov::zovconv::geodimeter
