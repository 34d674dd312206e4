#include "zovconv/zeiss_import.h"

#include "complib/angles.h"
#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/record_writers.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_frame.h"
#include "zovconv/converter_texts.h"
#include "zovconv/instrument_texts.h"
#include "zovconv/raw_fields.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zov::zovconv::zeiss {

using namespace complib;

namespace {

constexpr std::size_t kLineLength = 132;
constexpr int kHeaderLines = 7;
// Lines that match no rule named one by one; the rest in the closing warning.
constexpr int kUnmatchedReported = 20;

// The number after the text found at `at` (0-based) in `line`.
double numberAfter(std::string_view line, std::size_t at, std::size_t keyLength) {
    double value = kMissingReal;
    int cursor = static_cast<int>(at + keyLength) + 1;
    int status = 0;
    _rdrtas_(line, value, cursor, status);
    return value;
}

// The first token from `column` on, as a text of `width` characters.
std::string tokenFrom(std::string_view line, int column, std::size_t width) {
    std::string token;
    int cursor = column;
    int status = 0;
    _rdatas_(line, token, cursor, status, width);
    return fixedText(status == -1 ? std::string() : token, width);
}

// An integer of the header; a value written with decimals is rounded, not lost.
std::int32_t wholeFrom(std::string_view line, int column) {
    double value = kMissingReal;
    int cursor = column;
    int status = 0;
    _rdrtas_(line, value, cursor, status);
    if (_miss_real_(value) || std::fabs(value) > 1e6)
        return kMissingInteger;
    return static_cast<std::int32_t>(std::lround(value));
}

bool contains(std::string_view text, std::string_view key) {
    return text.find(key) != std::string_view::npos;
}

} // namespace

// A line of "|"-separated blocks (M5, R5): the format word, the address, the type
// identifier with the point identification, then up to three value blocks of a
// two-character label, a value and a unit. The blocks are found by their
// separators, so a recorder that places them at other columns reads the same.
struct BlockLine {
    bool found = false;         // the identification and three value blocks
    bool typed = false;         // at least the identification block
    bool r5 = false;            // an R5 line ("For R5")
    std::string type;           // the type identifier before the identification ("PI1", "KR", "TI")
    std::string identification; // the point identification, type identifier taken off
    std::string label[3];
    double value[3] = {kMissingReal, kMissingReal, kMissingReal};
};

namespace {

BlockLine blocksOf(std::string_view line) {
    BlockLine out;
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find('|', from)) != std::string_view::npos; from = at + 1)
        parts.push_back(line.substr(from, at - from));
    parts.push_back(line.substr(from));
    // The format word, the address, the identification and three value blocks, each
    // closed by its separator.
    if (parts.size() < 3 || !parts[0].starts_with("For"))
        return out;
    out.typed = true;
    out.found = parts.size() >= 7;
    out.r5 = parts[0].starts_with("For R5");
    // The type identifier before the text: three characters and a blank in a whole
    // M5 block ("PI1" in columns 18-20, the identification from column 22), else
    // its own characters and a blank.
    const std::string_view id = parts[2];
    std::size_t text = 0;
    if (id.size() >= 31) {
        text = 3;
    } else {
        while (text < id.size() && text < 3 && id[text] != ' ')
            ++text;
    }
    out.type = std::string(id.substr(0, text));
    out.identification = std::string(id.substr(std::min(id.size(), text + 1)));
    for (std::size_t k = 0; k < 3 && k + 3 < parts.size(); ++k) {
        const std::string_view block = parts[k + 3];
        out.label[k] = std::string(block.substr(0, std::min<std::size_t>(2, block.size())));
        out.label[k].resize(2, ' ');
        double value = kMissingReal;
        int cursor = 3, status = 0;
        _rdrtas_(block, value, cursor, status);
        out.value[k] = status == 0 ? value : kMissingReal;
    }
    return out;
}

} // namespace

ZeissImport::ZeissImport(int catalogueChannel, Content content)
    : m_channel(catalogueChannel), m_content(content), m_sink(catalogueChannel),
      m_filler(fixedText(runState().filler(), 20)) {
    m_instrumentHeight = m_targetHeight = m_offset1 = m_offset2 = kMissingReal;
}

void ZeissImport::writeHeader() {
    const int channel = m_channel;
    m_sink.add(CatalogueSink::kHeader, [channel] {
        _wfilhead_(channel);
        return true;
    });
}

bool ZeissImport::readAdministration(int channel) {
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < kHeaderLines) {
        if (readLine(channel, line) != kLineRead)
            return false;
        lines.push_back(paddedLine(line, kLineLength));
    }
    m_headerLinesRead = static_cast<int>(lines.size());
    administration(lines);
    return true;
}

void ZeissImport::administration(const std::vector<std::string>& lines) {
    std::string job = fixedText(m_filler, 10), op = fixedText(m_filler, 10);
    std::string date = fixedText(m_filler, 9), time = fixedText(m_filler, 9);
    std::string instrument = fixedText(m_filler, 12);
    std::int32_t temperature = kMissingInteger, pressure = kMissingInteger;
    if (lines.size() >= kHeaderLines) {
        if (contains(lines[0], "Projekt")) {
            job = tokenFrom(lines[0], 19, 10);
            op = tokenFrom(lines[1], 19, 10);
            date = tokenFrom(lines[3], 19, 9);
        } else {
            job = tokenFrom(lines[0], 9, 10);
            op = tokenFrom(lines[1], 9, 10);
            date = tokenFrom(lines[2], 9, 9);
            time = tokenFrom(lines[3], 9, 9);
            temperature = wholeFrom(lines[4], 9);
            pressure = wholeFrom(lines[5], 9);
            instrument = tokenFrom(lines[6], 9, 12);
        }
    }
    const int channel = m_channel;
    m_sink.add(8, [channel] {
        _wakom_(channel);
        return true;
    });
    m_sink.add(1, [=] {
        _wadm_(channel, job, op, date, time, temperature, pressure, instrument);
        return true;
    });
}

void ZeissImport::convert(int channel) {
    // The whole file first: its identifications show where the recorder puts number
    // and code.
    std::vector<std::string> lines;
    readLines(channel, [this, channel, &lines](const std::string& line, int number) {
        // A last line the end of the file cut inside a value would give a shorter one: an
        // M5 value is followed by its unit, a REC 500 value fills its field to the right.
        const bool blocks = m_m5 || contains(line, "M5|") || contains(line, "|");
        if (blocks ? endsInsideNumber(channel, line)
                   : endsInsideField(channel, line, {{39, 50}, {54, 66}, {70, 78}}))
            failCutOff(channel, m_headerLinesRead + number);
        lines.push_back(line);
        return true;
    });
    learnIdentificationLayout(lines);
    for (std::size_t i = 0; i < lines.size() && !m_sink.writeFailed(); ++i)
        convertLine(lines[i], static_cast<int>(i + 1));
}

void ZeissImport::convertLine(std::string_view raw, int lineNumber) {
    m_lineNumber = lineNumber;
    ++m_count;
    std::string line = paddedLine(raw, kLineLength);
    if (contains(line, "M5|"))
        m_m5 = true;
    const int unmatchedBefore = m_unmatchedLines;
    m_commentLine = false;
    // An R5 line is one of blocks like an M5 line ("For R5|Adr 0007|KR ..."): it is
    // read by its blocks, not by the REC 500 columns.
    if (m_m5 || (line.starts_with("For R") && contains(line, "|")))
        m5Line(line);
    else
        recLine(line);
    if (!isBlank(line))
        m_bodyText = true;
    if (m_unmatchedLines == unmatchedBefore && !m_commentLine && !isBlank(line))
        m_recognized = true;
    m_previousNumber = m_number;
    m_previousCode = m_code;
}

void ZeissImport::finish() {
    if (m_unmatched)
        _wrerr_(texts::kSomeUnidentified);
    if (!m_buffer.empty()) {
        _wrerr_(std::to_string(m_buffer.size()) + std::string(texts::kSightsWithoutStation));
        flushBuffer();
    }
    m_sink.flush();
}

// "th" and "ih" give the target and the instrument height; with "ih" alone a
// station follows. True when the line was one of these.
bool ZeissImport::heightsOfSight(std::string_view line, bool writeStation) {
    const auto ih = line.find("ih");
    if (ih == std::string_view::npos)
        return false;
    const auto th = line.find("th");
    if (th != std::string_view::npos) {
        m_instrumentHeight = numberAfter(line, ih, 2);
        m_targetHeight = numberAfter(line, th, 2);
        return true;
    }
    m_instrumentHeight = numberAfter(line, ih, 2);
    if (writeStation && m_content == Content::Observations)
        station();
    return true;
}

void ZeissImport::recLine(std::string& line) {
    for (std::size_t i = 8; i < 35; ++i)
        line[i] = upperDanish(line[i]);
    const std::string_view zone = columns(line, 9, 35);

    int cursor = 1;
    int status = 0;
    m_codeStart = 12;
    const bool split = splitAtRecCode(zone, cursor) || readNumberAndCode(zone, cursor);
    if (_miss_real_(m_targetHeight)) {
        double third = kMissingReal;
        _rdrtas_(zone, third, cursor, status);
        if (status == 0)
            m_targetHeight = third;
    }
    reportCuts(zone, split);
    if (isBlank(m_number))
        m_number = fixedText(m_filler, 12);
    if (isBlank(m_code))
        m_code = fixedText(m_filler, 10);

    // Keyword positions are columns of the line (the zone starts at column 9).
    auto keyword = [&](std::string_view key, double& target) {
        const auto at = zone.find(key);
        if (at == std::string_view::npos)
            return false;
        target = numberAfter(line, at + 8, key.size());
        return true;
    };
    if (keyword("IH=", m_instrumentHeight)) {
        if (m_content == Content::Observations)
            station();
        return;
    }
    if (keyword("SH=", m_targetHeight) || heightsOfSight(line, true) || keyword("FL=", m_offset1) ||
        keyword("FT=", m_offset2))
        return;

    const std::string_view first = columns(line, 37, 38);
    const std::string_view second = columns(line, 52, 54);
    const std::string_view third = columns(line, 68, 68);
    const double v1 = realField(line, 39, 50);
    const double v2 = realField(line, 54, 66);
    const double v3 = realField(line, 70, 78);
    if (second == "Hz " && (first == "D " || first == "  " || first == "E ")) {
        if (first == "D ") {
            recObservation(v2, v3, v1);
        } else if (first == "  ") {
            recObservation(v2, v3, kMissingReal);
        } else if (third == "V") {
            recObservation(v2, _frrad_(kHalfPi), v1);
        } else if (_miss_real_(v1) || _miss_real_(v3)) {
            // Horizontal distance and height difference: without both the sight
            // has no zenith angle; the horizontal distance stays as the distance.
            recObservation(v2, kMissingReal, v1);
        } else {
            recObservation(v2, _frrad_(std::atan2(v1, v3)), std::hypot(v1, v3));
        }
        m_offset1 = m_offset2 = kMissingReal;
        return;
    }
    if (first == "E " && second == "N  ")
        return recPoint(line, true);
    if (first == "Y " && second == "X  ")
        return recPoint(line, true);
    if (first == "X " && second == "Y  ")
        return recPoint(line, false);
    if (first == "  " && second == "   ") {
        // A station's height alone: a point without plane coordinates when points are
        // written, so the height is not lost in a comment.
        const bool height = third == "Z" && !_miss_real_(v3);
        if (height && m_content == Content::Points)
            return point(kMissingReal, kMissingReal, v3);
        // A height line of the format; any other such line is a comment of the file.
        m_commentLine = !height;
        return comment(zone);
    }
    unmatched();
}

bool ZeissImport::readNumberAndCode(std::string_view zone, int& cursor) {
    if (splitBlocks(zone, cursor))
        return true;
    int status = 0;
    _rdatas_(zone, m_number, cursor, status, 12);
    if (status == -1)
        m_number.assign(12, ' ');
    _rdatas_(zone, m_code, cursor, status, 10);
    if (status == -1)
        m_code.assign(10, ' ');
    return false;
}

// The instrument writes the point number right-aligned in its block of 12 (REC
// columns 9-20, M5 columns 22-33) and the code right after it, with no blank between
// them: "   506S" is point 506 with code S. A first token that starts inside the
// number block, after its first column, and runs on over its end is taken apart at
// the block's end; a line with a blank between number and code, or a number from
// the block's first column (our own export's lines, M5 texts), is read by its tokens.
bool ZeissImport::splitBlocks(std::string_view zone, int& cursor) {
    constexpr std::size_t kNumberBlock = 12;
    const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    std::size_t start = 0;
    while (start < zone.size() && separator(zone[start]))
        ++start;
    std::size_t end = start;
    while (end < zone.size() && !separator(zone[end]))
        ++end;
    if (start == 0 || start >= kNumberBlock || end <= kNumberBlock)
        return false;
    m_number = fixedText(zone.substr(start, kNumberBlock - start), 12);
    int codeCursor = static_cast<int>(kNumberBlock) + 1;
    int status = 0;
    _rdatas_(zone, m_code, codeCursor, status, 10);
    cursor = codeCursor;
    return true;
}

// The recorder writes the point number right-aligned up to column 27 (zone column
// 19) and the code from column 28: "   506A" there is point 506 with code A. Only a
// first token that runs over that boundary is taken apart; our own export's lines
// hold the number from column 9 to 20 and never reach it.
bool ZeissImport::splitAtRecCode(std::string_view zone, int& cursor) {
    constexpr std::size_t kCodeColumn = 19; // column 28 of the line
    const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    std::size_t start = 0;
    while (start < zone.size() && separator(zone[start]))
        ++start;
    std::size_t end = start;
    while (end < zone.size() && !separator(zone[end]))
        ++end;
    if (start >= kCodeColumn || end <= kCodeColumn || start + 12 < kCodeColumn)
        return false;
    m_number = fixedText(zone.substr(start, kCodeColumn - start), 12);
    int codeCursor = static_cast<int>(kCodeColumn) + 1;
    int status = 0;
    _rdatas_(zone, m_code, codeCursor, status, 10);
    cursor = codeCursor;
    m_codeStart = kCodeColumn;
    return true;
}

bool ZeissImport::layoutFrom(const BlockLine& line) {
    bool given = false;
    for (int k = 0; k < 3; ++k) {
        int* at = line.label[k] == "20"   ? &m_infoAt
                  : line.label[k] == "21" ? &m_codeAt
                  : line.label[k] == "22" ? &m_numberAt
                                          : nullptr;
        if (!at)
            continue;
        given = true;
        const double v = line.value[k];
        *at = _miss_real_(v) || v < 1 || v > 27 ? 0 : static_cast<int>(v);
    }
    return given;
}

bool ZeissImport::numberAndCodeByLayout(std::string_view identification) {
    // Information 7, code 5 and point number 12 characters; blocks that do not fit
    // the 27 or overlap are no layout (the instrument then keeps its default).
    const int length[3] = {7, 5, 12};
    const int at[3] = {m_infoAt, m_codeAt, m_numberAt};
    if (at[1] == 0 || at[2] == 0)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (at[i] == 0)
            continue;
        if (at[i] + length[i] - 1 > 27)
            return false;
        for (int j = 0; j < i; ++j)
            if (at[j] != 0 && at[i] < at[j] + length[j] && at[j] < at[i] + length[i])
                return false;
    }
    // Point number and code stand right-aligned in their blocks.
    auto block = [&](int from, int size) {
        std::string_view b = identification.substr(static_cast<std::size_t>(from - 1),
                                                   static_cast<std::size_t>(size));
        const auto first = b.find_first_not_of(' ');
        b = first == std::string_view::npos ? std::string_view() : b.substr(first);
        return std::string(b.substr(0, b.find_last_not_of(' ') + 1));
    };
    m_number = fixedText(block(at[2], 12), 12);
    m_code = fixedText(block(at[1], 5), 10);
    return true;
}

namespace {

// The last positions (from 1) of the tokens of a point identification.
std::vector<std::pair<int, int>> tokenSpans(std::string_view identification) {
    std::vector<std::pair<int, int>> spans; // first, last
    const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    for (std::size_t i = 0; i < identification.size();) {
        if (separator(identification[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < identification.size() && !separator(identification[i]))
            ++i;
        spans.emplace_back(static_cast<int>(start + 1), static_cast<int>(i));
    }
    return spans;
}

constexpr int kNumberBlock = 12, kCodeBlock = 5, kIdentification = 27;

// A block's text without its blanks, in upper case as the token readers give texts.
std::string blockText(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    std::string out(text.substr(first, text.find_last_not_of(' ') - first + 1));
    for (char& c : out)
        c = upperDanish(c);
    return out;
}

} // namespace

void ZeissImport::learnIdentificationLayout(const std::vector<std::string>& lines) {
    std::map<std::pair<int, int>, int> votes;
    int evidence = 0;
    for (const std::string& line : lines) {
        const BlockLine blocks = blocksOf(line);
        if (!blocks.found || blocks.r5 || !blocks.type.starts_with("PI"))
            continue;
        const std::string id = paddedLine(blocks.identification, kIdentification);
        const auto spans = tokenSpans(std::string_view(id).substr(0, kIdentification));
        if (spans.size() < 2)
            continue;
        const auto [codeFirst, codeLast] = spans.back();
        const auto [numberFirst, numberLast] = spans[spans.size() - 2];
        if (codeLast - codeFirst + 1 > kCodeBlock || numberLast - numberFirst + 1 > kNumberBlock)
            continue;
        ++evidence;
        ++votes[{numberLast, codeLast}];
    }
    const auto best =
        std::max_element(votes.begin(), votes.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // Blocks of their own that most of the file agrees on.
    if (best == votes.end() || 2 * best->second <= evidence ||
        best->first.second - kCodeBlock < best->first.first)
        return;
    m_numberEnd = best->first.first;
    m_codeEnd = best->first.second;
}

bool ZeissImport::numberAndCodeByFile(std::string_view identification) {
    if (m_codeEnd == 0)
        return false;
    auto block = [&](int last, int size) {
        const int first = std::max(1, last - size + 1);
        return blockText(identification.substr(static_cast<std::size_t>(first - 1),
                                               static_cast<std::size_t>(last - first + 1)));
    };
    m_number = fixedText(block(m_numberEnd, kNumberBlock), 12);
    m_code = fixedText(block(m_codeEnd, kCodeBlock), 10);
    return true;
}

void ZeissImport::numberAndCodeOfR5(std::string_view identification) {
    const std::size_t codeLength = std::min<std::size_t>(3, identification.size());
    const std::string code = blockText(identification.substr(0, codeLength));
    const std::string number = blockText(identification.substr(codeLength));
    m_number = fixedText(number, 12);
    m_code = fixedText(code, 10);
    if (const std::string text = cutNote(number, 12, true); !text.empty())
        _wrerr_(lineMessage(m_lineNumber, text));
}

void ZeissImport::reportCuts(std::string_view zone, bool split) {
    // Taken apart by the blocks, the number fits its field; the code is what stands
    // behind the number block.
    const std::string_view number = split ? std::string_view() : nthToken(zone, 0);
    const std::string_view code = split ? nthToken(zone.substr(m_codeStart), 0) : nthToken(zone, 1);
    if (const std::string text = cutNote(number, 12, true); !text.empty())
        _wrerr_(lineMessage(m_lineNumber, text));
    if (const std::string text = cutNote(code, 10, false); !text.empty())
        _wrerr_(lineMessage(m_lineNumber, text));
}

void ZeissImport::unmatched() {
    m_unmatched = true;
    if (++m_unmatchedLines <= kUnmatchedReported)
        _wrerr_(lineMessage(m_lineNumber, texts::kUnidentifiedLine));
}

void ZeissImport::recObservation(double direction, double zenith, double distance) {
    if (m_content != Content::Observations)
        return;
    if (m_number == m_previousNumber && m_code == m_previousCode)
        return;
    observation({m_number, m_code, direction, zenith, m_targetHeight, distance});
}

void ZeissImport::recPoint(std::string_view line, bool firstIsFirst) {
    if (m_content != Content::Points)
        return;
    const double v1 = realField(line, 39, 50);
    const double v2 = realField(line, 54, 66);
    const double v3 = realField(line, 70, 78);
    if (firstIsFirst)
        point(v1, v2, v3);
    else
        point(v2, v1, v3);
}

void ZeissImport::m5Line(const std::string& line) {
    const BlockLine blocks = blocksOf(line);
    if (blocks.found && layoutFrom(blocks))
        return; // a header line: where the instrument puts number and code
    const std::string identification =
        blocks.found ? paddedLine(blocks.identification, 27) : std::string(columns(line, 22, 48));
    const std::string_view zone = std::string_view(identification).substr(0, 27);
    int cursor = 1;
    m_codeStart = 12;
    if (blocks.found && blocks.r5)
        numberAndCodeOfR5(blocks.identification);
    else if (!numberAndCodeByLayout(zone) && !numberAndCodeByFile(zone))
        reportCuts(zone, readNumberAndCode(zone, cursor));

    if (line.find("ih") != std::string::npos) {
        const bool bothHeights = line.find("th") != std::string::npos;
        heightsOfSight(line, false);
        if (!bothHeights) {
            if (m_content == Content::Observations) {
                station();
                flushBuffer();
            }
            m_stationSeen = true;
        }
        return;
    }
    // By the blocks' separators when the line has them, else by the columns.
    const std::string_view first =
        blocks.found ? std::string_view(blocks.label[0]) : columns(line, 50, 51);
    const std::string_view second =
        blocks.found ? std::string_view(blocks.label[1]) : columns(line, 73, 74);
    const std::string_view third =
        blocks.found ? std::string_view(blocks.label[2]) : columns(line, 96, 97);
    const double v1 = blocks.found ? blocks.value[0] : realField(line, 52, 66);
    const double v2 = blocks.found ? blocks.value[1] : realField(line, 75, 89);
    const double v3 = blocks.found ? blocks.value[2] : realField(line, 98, 112);
    if (first == "Y " && second == "X ") {
        if (m_content == Content::Points)
            point(v1, v2, v3);
        return;
    }
    if (first == "X " && second == "Y ") {
        if (m_content == Content::Points)
            point(v2, v1, v3);
        return;
    }
    // A station's height alone, in the third value block: a point without plane
    // coordinates.
    if (isBlank(first) && isBlank(second) && third == "Z ") {
        if (m_content == Content::Points)
            point(kMissingReal, kMissingReal, v3);
        return;
    }
    if (first == "SD" && second == "Hz") {
        m_offset1 = m_offset2 = kMissingReal;
        if (m_content != Content::Observations)
            return;
        const Sight sight{m_number, m_code, v2, v3, m_targetHeight, v1};
        if (m_stationSeen || m_bufferOverflowed) {
            observation(sight);
            return;
        }
        if (m_buffer.size() == kBufferLimit) {
            // The buffer is full: what it holds is written now, in the order
            // recorded, and so is every later sight before the first station.
            _wrerr_(lineMessage(m_lineNumber, texts::kSightBufferFull));
            flushBuffer();
            m_bufferOverflowed = true;
            observation(sight);
            return;
        }
        m_buffer.push_back(sight);
        return;
    }
    // The instrument's text lines (TI, TO, and TR of R5) are no measurement: passed over.
    const std::string_view type = std::string_view(blocks.type).substr(0, 2);
    if (blocks.typed && (type == "TI" || type == "TO" || type == "TR"))
        return;
    if (!isBlank(line))
        unmatched();
}

void ZeissImport::flushBuffer() {
    for (const Sight& sight : m_buffer)
        observation(sight);
    m_buffer.clear();
}

// Records.

void ZeissImport::comment(std::string_view text) {
    const int channel = m_channel;
    m_sink.add(8, [channel, line = printable(text)] {
        _wkom_(channel, line);
        return true;
    });
}

void ZeissImport::station() {
    const int channel = m_channel;
    m_sink.add(2, [channel, number = m_number, code = m_code, height = m_instrumentHeight] {
        _wsta_(channel, number, code, height,
               {kMissingInteger, kMissingInteger, kMissingInteger, kMissingInteger});
        return true;
    });
}

void ZeissImport::observation(const Sight& s) {
    const int channel = m_channel;
    const std::array<double, 6> values{s.direction, s.zenith,  s.targetHeight,
                                       s.distance,  m_offset1, m_offset2};
    m_sink.add(4, RecordExtras{}, [channel, number = s.number, code = s.code, values] {
        _wdet_(channel, number, code, values);
    });
}

void ZeissImport::point(double first, double second, double height) {
    const int channel = m_channel;
    m_sink.add(6, RecordExtras{},
               [channel, number = m_number, code = m_code, first, second, height,
                origin = runState().originText]() mutable {
                   _wpkt_(channel, number, code, first, second, height, origin);
               });
}

} // namespace zov::zovconv::zeiss
