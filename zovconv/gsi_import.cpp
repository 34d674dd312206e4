#include "zovconv/gsi_import.h"

#include "complib/angles.h"
#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/record_writers.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "zovconv/converter_frame.h"
#include "zovconv/converter_texts.h"

#include <algorithm>

namespace zov::zovconv::gsi {

using namespace complib;

namespace {

// Unidentified lines named one by one; the rest are counted in the closing warning.
constexpr int kUnidentifiedReported = 20;

bool blankOrControl(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == ' ' || b < 0x20 || b == 0x7F;
    });
}

// A raw line echoed into a comment keeps its first 80 characters, control bytes excepted
// (zovconv::printable keeps the whole line).
std::string printableHead(std::string_view line) {
    std::string out(line.substr(0, std::min<std::size_t>(line.size(), 80)));
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            c = '?';
    }
    return out;
}

} // namespace

ImportState::ImportState(std::string_view filler) : missing(fixedText(filler, 20)) {
    pointNumber = missingText(12);
    stationCode = missingText(10);
    direction = zenith = distance = kMissingReal;
    targetHeight = eccentricity1 = eccentricity2 = kMissingReal;
    prism = ppm = instrumentHeight = kMissingReal;
    mainCodes.fill(missingText(10));
    alternateCodes.fill(missingText(10));
    pendingExtra = kMissingReal;
    east = north = height = kMissingReal;
    blockEast = blockNorth = kMissingReal;
    jobNumber = missingText(10);
    operatorName = missingText(10);
    date = missingText(8);
    time = missingText(8);
    instrument = missingText(12);
    backsight = foresight = intermediate = kMissingReal;
    levelText = missingText(10);
}

bool ImportState::present(std::string_view text) const {
    return !text.empty() && text.front() != missing.front();
}

std::string ImportState::missingText(std::size_t width) const {
    return fixedText(missing, width);
}

namespace {

// A GSI word: two index digits, four information characters, the sign and the data.
bool isGsiWord(std::string_view word, std::size_t dataLength) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (word.size() != 7 + dataLength || !digit(word[0]) || !digit(word[1]) ||
        (word[6] != '+' && word[6] != '-'))
        return false;
    return std::all_of(word.begin() + 2, word.begin() + 6,
                       [&](char c) { return digit(c) || c == '.'; });
}

} // namespace

bool isGsiBlock(std::string_view line) {
    const bool wide = !line.empty() && line.front() == '*';
    const std::string_view words = line.substr(wide ? 1 : 0);
    return isGsiWord(words.substr(0, words.find(' ')), wide ? 16 : 8);
}

bool endsInsideWord(int channel, std::string_view line) {
    if (!lastLineUnended(channel) || !isGsiBlock(line))
        return false;
    // Words of 15 (GSI-8) or 23 (GSI-16, after the "*") characters, each followed by a blank.
    const std::size_t end = trimRight(line).size();
    return line.front() == '*' ? end % 24 != 0 : end % 16 != 15;
}

GsiImport::GsiImport(int catalogueChannel, const LabelTable& labels)
    : m_channel(catalogueChannel), m_labels(labels), m_sink(catalogueChannel),
      m_state(runState().filler()) {}

void GsiImport::writeHeader(std::string_view rawFileName) {
    const int channel = m_channel;
    std::string text = fixedText(texts::kRawFileComment, 28) + std::string(trimRight(rawFileName));
    text = fixedText(text, 80);
    m_sink.add(CatalogueSink::kHeader, [channel, text] {
        _wfilhead_(channel);
        _wkom_(channel, text);
        return true;
    });
}

void GsiImport::convert(int channel) {
    readLines(channel, [channel, this](const std::string& line, int number) {
        // A last line the end of the file cut inside a word would give a shorter value.
        if (endsInsideWord(channel, line))
            failCutOff(channel, number);
        m_recognized = m_recognized || isGsiBlock(line);
        return convertLine(line, number) && !m_sink.writeFailed();
    });
}

void GsiImport::finish() {
    m_sink.flush();
}

bool GsiImport::convertLine(std::string_view line, int lineNumber) {
    if (!line.empty() && line.front() == '"') {
        line.remove_prefix(1);
        const auto first = line.find_first_not_of(' ');
        line.remove_prefix(first == std::string_view::npos ? line.size() : first);
    }
    if (blankOrControl(line))
        return true;
    if (trimRight(line) == "! ----+")
        return false;

    m_current.assign(line);
    m_block = &m_current;
    m_lineNumber = lineNumber;
    m_faults.clear();
    m_notes.clear();

    const int type = m_labels.typeOf(m_current);
    switch (type) {
    case 2:
        stationBlock();
        break;
    case 3:
    case 4:
        observationBlock();
        break;
    case 6:
        pointBlock();
        break;
    case 10:
        codeBlock();
        break;
    case 11:
        levelReading();
        break;
    case 12:
        freeStation();
        break;
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
        specialBlock(type);
        break;
    default:
        unidentifiedLine(line);
        break;
    }

    if (m_faults.any() || !m_notes.empty()) {
        const std::string prefix = std::string(texts::kLinePrefix) + std::to_string(lineNumber);
        if (!m_faults.unreadable.empty())
            _wrerr_(prefix + std::string(texts::kWordsUnreadable) + m_faults.unreadable);
        if (!m_faults.cut.empty())
            _wrerr_(prefix + std::string(texts::kTextCut) + m_faults.cut);
        for (const std::string& text : m_notes)
            _wrerr_(prefix + text);
    }
    m_block = nullptr;
    return true;
}

void GsiImport::note(std::string_view text) {
    m_notes.emplace_back(text);
}

void GsiImport::unidentifiedLine(std::string_view line) {
    comment(texts::kUnidentified);
    comment(printableHead(line));
    m_state.unidentified = true;
    ++m_state.counter;
    if (++m_reportedUnidentified <= kUnidentifiedReported)
        note(texts::kUnidentifiedLine);
}

void GsiImport::valueOf(std::string_view wanted, double& target, ReadMode mode) {
    if (const int k = _findwi_(*m_block, wanted))
        target = wordValue(word(k), mode, m_faults);
}

std::string_view GsiImport::activeCode(std::size_t i) const {
    return m_state.alternate ? m_state.alternateCodes[i] : m_state.mainCodes[i];
}

std::size_t GsiImport::activeCount() const {
    return m_state.alternate ? m_state.alternateCount : m_state.mainCount;
}

// Records. Each captures what it writes, so it can be held back and given back.

void GsiImport::comment(std::string_view text) {
    const int channel = m_channel;
    m_sink.add(8, [channel, line = std::string(text)] {
        _wkom_(channel, line);
        return true;
    });
}

void GsiImport::station(double instrumentHeight) {
    const int channel = m_channel;
    m_state.stationNumber = m_state.pointNumber;
    m_state.stationCodeWritten = m_state.stationCode;
    m_state.stationWritten = true;
    m_sink.add(2, [channel, number = m_state.pointNumber, code = m_state.stationCode,
                   instrumentHeight, integers = m_state.stationIntegers] {
        _wsta_(channel, number, code, instrumentHeight, integers);
        return true;
    });
}

void GsiImport::observation(std::string_view code) {
    const int channel = m_channel;
    const ImportState& s = m_state;
    const std::array<double, 6> values{s.direction, s.zenith,        s.targetHeight,
                                       s.distance,  s.eccentricity1, s.eccentricity2};
    m_sink.add(4, s.extras, [channel, number = s.pointNumber, code = std::string(code), values] {
        _wdet_(channel, number, code, values);
    });
}

void GsiImport::point(std::string_view number, std::string_view code, double east, double north,
                      double height) {
    const int channel = m_channel;
    m_sink.add(6, m_state.extras,
               [channel, number = std::string(number), code = std::string(code), east, north,
                height, origin = runState().originText]() mutable {
                   _wpkt_(channel, number, code, east, north, height, origin);
               });
}

void GsiImport::level(double supplement1, double supplement2) {
    const int channel = m_channel;
    const ImportState& s = m_state;
    const std::array<double, 5> values{s.backsight, s.foresight, s.intermediate, s.distance,
                                       s.height};
    m_sink.add(11, [channel, number = s.pointNumber, values, text = s.levelText, supplement1,
                    supplement2] {
        _wna2000_(channel, number, values, text, supplement1, supplement2);
        return true;
    });
}

void GsiImport::directLine(int code, std::string line) {
    const int channel = m_channel;
    m_sink.add(code, [channel, line = fixedText(line, 80)] { return writeLine(channel, line); });
}

bool GsiImport::canRewrite() {
    if (m_sink.lastRecordCode() == 4)
        return true;
    note(texts::kNothingToRewrite);
    return false;
}

void GsiImport::rewrite() {
    m_sink.giveBack();
    observation(m_state.mainCodes[0]);
}

} // namespace zov::zovconv::gsi
