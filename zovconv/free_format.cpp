#include "zovconv/free_format.h"

#include "complib/control_files.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/record_readers.h"
#include "complib/record_writers.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "platform/paths.h"
#include "zovconv/converter_texts.h"
#include "zovconv/geodimeter_texts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace zov::zovconv::freeformat {

using namespace complib;

namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kTextLineWidth = 132;

bool separator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

} // namespace

std::vector<Token> tokensOf(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && separator(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !separator(line[at]))
            ++at;
        if (at > start) {
            std::string text(line.substr(start, at - start));
            for (char& c : text)
                c = upperDanish(c);
            tokens.push_back({std::move(text), static_cast<int>(start + 1)});
        }
    }
    return tokens;
}

bool inDecimalNumber(std::string_view line, int column, std::size_t length) {
    if (column < 1 || !complib::hasDecimalCommas(line))
        return false;
    const auto start = static_cast<std::size_t>(column - 1);
    const std::size_t end = start + length;
    return (end < line.size() && line[end] == ',') || (start > 0 && line[start - 1] == ',');
}

namespace {

// Lines left out for their values named one by one; the rest in the closing count.
constexpr std::int64_t kLeftOutReported = 20;

constexpr std::array<std::string_view, kFieldCount> kFieldTokens = {"PKT", "KOD", "K1",
                                                                    "K2",  "K3",  "OPR"};
constexpr std::array<std::size_t, kFieldCount> kTextWidths = {12, 10, 0, 0, 0, 12};

} // namespace

Layout& libraryLayout() {
    static Layout layout;
    return layout;
}

bool _decran_(std::string_view rest, int& first, int& last) {
    rest = rest.substr(0, std::min<std::size_t>(rest.size(), 20));
    if (rest.empty() || rest.front() != '(')
        return true;
    const std::string_view body = trimRight(rest);
    const auto dash = body.find('-');
    if (dash == std::string_view::npos || body.size() < 2 || body.back() != ')')
        return false;
    const std::string_view from = body.substr(1, dash - 1);
    const std::string_view to = body.substr(dash + 1, body.size() - dash - 2);
    auto number = [](std::string_view text, std::int32_t& value) {
        int cursor = 1;
        int status = 0;
        _rditas_(text, value, cursor, status);
        if (status != 0)
            return false;
        // Nothing may follow the number inside the range.
        return isBlank(
            text.substr(std::min<std::size_t>(static_cast<std::size_t>(cursor - 1), text.size())));
    };
    std::int32_t a = 0;
    std::int32_t b = 0;
    if (!number(from, a) || !number(to, b) || a < 1 || a > 80 || b < 1 || b > 80)
        return false;
    first = a;
    last = b;
    return true;
}

FreeFormatImport::FreeFormatImport(int catalogueChannel) : m_channel(catalogueChannel) {}

void FreeFormatImport::note(std::string_view text) {
    std::string line = std::string(texts::kLinePrefix) + std::to_string(m_lineNumber);
    if (!m_fileName.empty())
        line += std::string(texts::kFreeInFile) + m_fileName;
    _wrerr_(line + std::string(text));
}

void FreeFormatImport::layoutNote(std::string_view text) {
    // The host's layout text has no line of its own.
    if (m_lineNumber == 0)
        _wrerr_(text);
    else
        note(": " + std::string(text));
}

void FreeFormatImport::parseLayout(std::string_view text, bool dropFirst) {
    std::vector<Token> tokens = tokensOf(text.substr(0, std::min(text.size(), kLineWidth)));
    if (dropFirst && !tokens.empty())
        tokens.erase(tokens.begin());
    Layout& layout = libraryLayout();
    if (tokens.size() > 10)
        layoutNote(std::string(texts::kFreeTooManyLayoutTokens) + tokens[10].text);
    for (std::size_t n = 0; n < tokens.size() && n < 10; ++n) {
        const std::string token = tokens[n].text.substr(0, 20);
        for (int f = 0; f < kFieldCount; ++f) {
            const std::string_view name = kFieldTokens[static_cast<std::size_t>(f)];
            if (token.compare(0, name.size(), name) != 0)
                continue;
            LayoutField& field = layout.fields[static_cast<std::size_t>(f)];
            field.token = static_cast<int>(n + 1);
            const std::string_view rest = std::string_view(token).substr(name.size());
            if (!_decran_(rest, field.first, field.last))
                layoutNote(std::string(texts::kFreeBadRange) + token);
            if (f == kPkt) {
                layout.pointNumbers = true;
                if (!rest.empty() && rest.front() == '(')
                    m_columnMode = true;
            }
            break;
        }
    }
    m_inForce = true;
}

std::string FreeFormatImport::field(std::string_view line, int index, std::size_t width,
                                    int* column) {
    const LayoutField& f = libraryLayout().fields[static_cast<std::size_t>(index)];
    if (column)
        *column = 0;
    // A field no layout has named stays empty.
    if (f.token == 0)
        return {};
    std::string value;
    if (m_columnMode) {
        if (f.last < f.first || static_cast<std::size_t>(f.first) > line.size())
            return {};
        const std::string_view range = line.substr(static_cast<std::size_t>(f.first - 1),
                                                   static_cast<std::size_t>(f.last - f.first + 1));
        const std::vector<Token> tokens = tokensOf(range);
        if (!tokens.empty()) {
            value = tokens.front().text;
            if (column)
                *column = f.first + tokens.front().column - 1;
        }
    } else {
        if (f.token <= static_cast<int>(std::min<std::size_t>(m_tokens.size(), 10))) {
            const Token& token = m_tokens[static_cast<std::size_t>(f.token - 1)];
            value = token.text;
            if (column)
                *column = token.column;
        }
    }
    if (width > 0 && value.size() > width) {
        note(std::string(texts::kFreeTextCut) + value);
        value.resize(width);
    }
    return value;
}

double FreeFormatImport::realField(std::string_view line, int index) {
    const std::string token = field(line, index, 0);
    if (token.empty())
        return kMissingReal;
    double value = kMissingReal;
    int cursor = 1;
    int status = 0;
    _rdrtas_(token, value, cursor, status);
    if (status != 0 && !(token.size() == 1 && !runState().filler().empty() &&
                         token.front() == runState().filler().front())) {
        note(std::string(texts::kFreeNumberUnreadable) + token);
        m_numberUnreadable = true;
    }
    return value;
}

bool FreeFormatImport::lacksFields(std::string_view line) const {
    if (!m_inForce)
        return recordLacksFields(line);
    const std::vector<Token> tokens = tokensOf(line.substr(0, std::min(line.size(), kLineWidth)));
    if (!tokens.empty() && tokens.front().text.front() == '!')
        return false;
    const int end = static_cast<int>(trimRight(line).size());
    for (const LayoutField& f : libraryLayout().fields) {
        if (f.token == 0)
            continue;
        if (m_columnMode ? f.first > end : f.token > static_cast<int>(tokens.size()))
            return true;
    }
    return false;
}

bool FreeFormatImport::convertLine(std::string_view physical, int lineNumber,
                                   std::string_view fileName) {
    m_lineNumber = lineNumber;
    m_fileName = std::string(trimRight(fileName));
    const std::string_view line = physical.substr(0, std::min(physical.size(), kLineWidth));
    const std::string_view wide = physical.substr(0, std::min(physical.size(), kTextLineWidth));
    m_rest = physical.substr(line.size());
    m_tokens = tokensOf(line);
    if (!m_tokens.empty() && m_tokens.front().text.front() == '!') {
        parseLayout(line, true);
        return true;
    }
    if (m_inForce) {
        if (!isBlank(m_rest))
            note(texts::kFreeLineTooLong);
        pointLine(line);
        return true;
    }
    return recordLine(line, wide);
}

bool FreeFormatImport::implausible(bool decimalComma, double height) {
    const bool tooHigh = height != kMissingReal && std::fabs(height) > kHighestPlausibleHeight;
    if (!decimalComma && !tooHigh)
        return false;
    if (++m_leftOut <= kLeftOutReported)
        note(decimalComma ? std::string(texts::kFreeDecimalComma)
                          : std::string(texts::kFreeHeightOutside) + " " +
                                std::to_string(static_cast<long long>(std::lround(height))));
    --m_count;
    return true;
}

void FreeFormatImport::reportLeftOut() const {
    if (m_leftOut > 0)
        _wrerr_(std::to_string(m_leftOut) + std::string(texts::kFreeLinesLeftOut));
}

void FreeFormatImport::pointLine(std::string_view line) {
    ++m_count;
    m_numberUnreadable = false;
    std::string number = field(line, kPkt, 12);
    if (!libraryLayout().pointNumbers)
        number = std::to_string(++m_running);
    std::string code = field(line, kKod, 10);
    bool decimalComma = false;
    for (const int index : {kK1, kK2, kK3}) {
        int column = 0;
        const std::string token = field(line, index, 0, &column);
        decimalComma = decimalComma || inDecimalNumber(line, column, token.size());
    }
    const double first = realField(line, kK1);
    const double second = realField(line, kK2);
    const double height = realField(line, kK3);
    // A line left out for its values is still a line of the layout: the file is of its kind.
    if (implausible(decimalComma, height)) {
        m_fileRecognized = true;
        return;
    }
    std::string origin = fixedText(field(line, kOpr, 12), 12);
    runState().originText = origin;
    number = fixedText(number, 12);
    code = fixedText(code, 10);
    _wpkt_(m_channel, number, code, first, second, height, origin);
    if (!m_numberUnreadable && !_miss_real_(first) && !_miss_real_(second))
        m_fileRecognized = true;
}

bool FreeFormatImport::recordLine(std::string_view line, std::string_view wide) {
    ++m_count;
    int cursor = 1;
    int status = 0;
    std::int32_t code = 0;
    _rditas_(line, code, cursor, status);
    if (status != 0)
        return writeLine(m_channel, fixedText(line, kLineWidth)) || !isChannelOpen(m_channel);
    m_fileRecognized = true;
    if (!isBlank(code == 10 ? m_rest.substr(std::min(m_rest.size(), kTextLineWidth - kLineWidth))
                            : m_rest))
        note(texts::kFreeLineTooLong);
    std::string number, pointCode, text;
    // Records read field by field lose what a decimal comma cuts off.
    const bool readsValues = (code >= 2 && code <= 7) || code == 9 || code == 11;
    if (readsValues && code != 6 && implausible(complib::hasDecimalCommas(line), kMissingReal))
        return true;
    switch (code) {
    case 8:
    case 80:
    case 81:
    case 82:
    case 83:
    case 84:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89: {
        std::string rest(
            line.substr(std::min<std::size_t>(static_cast<std::size_t>(cursor - 1), line.size())));
        rest.erase(0, std::min(rest.find_first_not_of(' '), rest.size()));
        _wkom_(m_channel, rest);
        return true;
    }
    case 1: {
        std::string job, op, date, time, instrument;
        std::int32_t temperature = 0, pressure = 0;
        _radm_(line, cursor, job, op, date, time, temperature, pressure, instrument);
        _wadm_(m_channel, job, op, date, time, temperature, pressure, instrument);
        return true;
    }
    case 2: {
        double height = 0;
        std::array<std::int32_t, 4> integers{};
        _rsta_(line, cursor, number, pointCode, height, integers);
        if (!writeLine(m_channel, fixedText(" 8  " + std::string(texts::kStationSeparatorDashes),
                                            kLineWidth)) &&
            isChannelOpen(m_channel))
            return false;
        _wsta_(m_channel, number, pointCode, height, integers);
        return true;
    }
    case 3: {
        std::array<double, 4> values{};
        _rken_(line, cursor, number, pointCode, values);
        _wken_(m_channel, number, pointCode, values);
        return true;
    }
    case 4: {
        std::array<double, 6> values{};
        _rdet_(line, cursor, number, pointCode, values);
        _wdet_(m_channel, number, pointCode, values);
        return true;
    }
    case 5: {
        std::array<double, 3> values{};
        _rort_(line, cursor, number, pointCode, values);
        _wort_(m_channel, number, pointCode, values);
        return true;
    }
    case 6: {
        double first = 0, second = 0, height = 0;
        std::string origin;
        _rpkt_(line, cursor, number, pointCode, first, second, height, origin);
        if (implausible(complib::hasDecimalCommas(line), height))
            return true;
        runState().originText = fixedText(origin, 12);
        _wpkt_(m_channel, number, pointCode, first, second, height, origin);
        return true;
    }
    case 7: {
        double height = 0, distance = 0;
        _rniv_(line, cursor, number, pointCode, height, distance);
        _wniv_(m_channel, number, pointCode, height, distance);
        return true;
    }
    case 9: {
        std::array<double, 7> values{};
        _rmidf_(line, cursor, values);
        _wmidf_(m_channel, values);
        return true;
    }
    case 10: {
        // Texts are carried over like every other record, on their wide line.
        double first = 0, second = 0, rotation = 0, size = 0;
        std::int32_t justification = 0;
        _rtext_(wide, cursor, pointCode, first, second, rotation, size, justification, text);
        _wtext_(m_channel, pointCode, first, second, rotation, size, justification, text);
        return true;
    }
    case 11: {
        std::array<double, 5> values{};
        _rna2000_(line, cursor, number, values, text);
        _wna2000_(m_channel, number, values, text, kMissingReal, kMissingReal);
        return true;
    }
    default:
        _wrerr_(std::string(texts::kFreeRecordTypePrefix) + formatI(code, 2) +
                std::string(texts::kFreeRecordTypeSuffix));
        --m_count;
        return true;
    }
}

namespace {

constexpr int kControlChannel = 34;
constexpr int kFirstDataChannel = 35; // up to five data files
constexpr int kMaxDataFiles = 5;

// The path `_opfile_` found for a name it opened without a kind, so the control file
// it read is the one removed.
std::string openedPath(std::string_view name) {
    return projectFilePath(name, kKindNone);
}

} // namespace

Ending convertFiles(ConverterRun& run, std::int32_t files, bool layoutOn, std::string_view layout,
                    std::string_view controlName, std::string_view catalogueName,
                    int catalogueChannel) {
    if (files < 1 || files > kMaxDataFiles) {
        failRun(std::string(texts::kFreeFileCount) + std::to_string(files));
        return Ending::Quiet;
    }
    // The control file is the caller's temporary file: it goes however the run ends (a
    // folder of its name is no such file).
    struct ControlRemoval {
        std::string path;
        ~ControlRemoval() {
            closeChannel(kControlChannel);
            std::error_code ignored;
            if (std::filesystem::is_regular_file(path, ignored))
                std::filesystem::remove(path, ignored);
        }
    } removal{openedPath(controlName)};
    std::vector<std::string> lines;
    if (!readControlFile(kControlChannel, controlName, files, lines, 255, true))
        return Ending::Quiet;
    std::vector<std::string> names;
    std::vector<int> channels;
    bool allRead = true;
    for (int i = 1; i <= files; ++i) {
        const std::string name(trimRight(lines[static_cast<std::size_t>(i - 1)]));
        const int channel = kFirstDataChannel + i - 1;
        if (run.openInput(channel, name, kKindRawData)) {
            names.push_back(name);
            channels.push_back(channel);
        } else {
            allRead = false;
        }
    }
    // A catalogue without the points of a data file it was asked for is no result: an
    // earlier one stays as it was.
    if (!allRead) {
        failRun();
        return Ending::Quiet;
    }

    if (!run.openOutput(catalogueChannel, catalogueName, kModeOpenOrCreate, kKindPoints))
        return Ending::Quiet;
    FreeFormatImport import(catalogueChannel);
    if (layoutOn)
        import.parseLayout(layout.substr(0, std::min<std::size_t>(layout.size(), 80)), false);
    _wfilhead_(catalogueChannel);
    for (const std::string& name : names)
        _wkom_(catalogueChannel, std::string(texts::kFreeDataFileComment) +
                                     name.substr(0, std::min<std::size_t>(name.size(), 65)));
    for (std::size_t f = 0; f < channels.size(); ++f) {
        const std::string readError = std::string(texts::kFreeInFile) +
                                      std::string(trimRight(names[f])) +
                                      std::string(texts::kFreeReadError);
        const auto convertLine = [&](const std::string& line, int number) {
            // A last line the end of the file cut would give a point without its fields.
            if (lastLineUnended(channels[f]) && import.lacksFields(line))
                failCutOff(channels[f], number);
            return import.convertLine(line, number, names[f]);
        };
        import.startFile();
        if (!readLines(channels[f], convertLine, readError))
            return Ending::Quiet;
        // A file of another kind (an instrument's file) gives no point of the layout.
        if (!import.fileRecognized())
            failRun(" Filen " + std::string(trimBlanks(names[f])) +
                    std::string(texts::kFreeNothingRead));
    }
    import.reportLeftOut();
    run.setCount(import.count());
    return Ending::CountLine;
}

} // namespace zov::zovconv::freeformat
