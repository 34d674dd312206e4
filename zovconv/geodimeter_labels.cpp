#include "zovconv/geodimeter_labels.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_texts.h"
#include "zovconv/geodimeter_texts.h"

#include <algorithm>
#include <charconv>

namespace zov::zovconv::geodimeter {

using namespace complib;

namespace {

constexpr double kMissing = -999.999;
constexpr std::int32_t kMissingWhole = -999;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char fillerCharacter() {
    const std::string_view filler = runState().filler();
    return filler.empty() ? '-' : filler.front();
}

std::string missingText(std::size_t width) {
    std::string text(width, ' ');
    if (width > 0)
        text.front() = fillerCharacter();
    return text;
}

std::string labelText(int label) {
    return std::to_string(label) + "=";
}

// The token behind a label: up to the next blank or the end of the group text.
std::string_view tokenAt(std::string_view group, std::size_t at) {
    const auto end = group.find(' ', at);
    return group.substr(at, (end == std::string_view::npos ? group.size() : end) - at);
}

void noteOnce(std::vector<int>& list, int label) {
    if (std::find(list.begin(), list.end(), label) == list.end())
        list.push_back(label);
}

int readText(std::string_view group, std::size_t start, std::string& value, std::size_t width,
             bool* cut);
int readWhole(std::string_view group, std::size_t start, std::int32_t& value);
int readReal(std::string_view group, std::size_t start, double& value);

// A text field from the first present label of `labels`.
std::string textField(const LabelPositions& group, std::initializer_list<int> labels,
                      std::size_t width, GroupFaults& faults) {
    std::string value;
    for (const int label : labels) {
        bool cut = false;
        if (readText(group.group(), group.of(label), value, width, &cut) == kValueRead) {
            if (cut)
                noteOnce(faults.cut, label);
            return value;
        }
    }
    return value;
}

// A real field: the next label is tried when one is absent or empty.
double realField(const LabelPositions& group, std::initializer_list<int> labels,
                 GroupFaults& faults, int* status = nullptr) {
    double value = kMissing;
    for (const int label : labels) {
        const int s = readReal(group.group(), group.of(label), value);
        if (status)
            *status = s;
        if (s == kValueUnreadable)
            noteOnce(faults.unreadable, label);
        if (s != kValueAbsent)
            return value;
    }
    return value;
}

std::int32_t wholeField(const LabelPositions& group, int label, GroupFaults& faults) {
    std::int32_t value = kMissingWhole;
    if (readWhole(group.group(), group.of(label), value) == kValueUnreadable)
        noteOnce(faults.unreadable, label);
    return value;
}

// The value readers from the position behind their label (npos: the label is absent).

int readText(std::string_view group, std::size_t start, std::string& value, std::size_t width,
             bool* cut) {
    if (cut)
        *cut = false;
    if (start == std::string_view::npos) {
        value = missingText(width);
        return kValueAbsent;
    }
    // The value ends in front of the blank behind which the next label starts, or
    // in front of a blank in the last three columns of the text. The text counts at
    // least 80 columns, as the instrument's lines always did.
    const std::size_t length = std::max<std::size_t>(group.size(), 80);
    std::size_t end = group.size();
    for (std::size_t blank = group.find(' ', start); blank != std::string_view::npos;
         blank = group.find(' ', blank + 1)) {
        const std::size_t column = blank + 1;
        const bool labelFollows = (blank + 2 < group.size() && group[blank + 2] == '=') ||
                                  (blank + 3 < group.size() && group[blank + 3] == '=');
        if (column + 3 >= length || labelFollows) {
            end = blank;
            break;
        }
    }
    const std::string_view raw = trimRight(group.substr(start, end - start));
    if (cut && raw.size() > width)
        *cut = true;
    value.assign(raw.substr(0, std::min(raw.size(), width)));
    value.resize(width, ' ');
    return kValueRead;
}

int readWhole(std::string_view group, std::size_t at, std::int32_t& value) {
    if (at == std::string_view::npos) {
        value = kMissingWhole;
        return kValueAbsent;
    }
    bool negative = false;
    if (at < group.size() && (group[at] == '-' || group[at] == '+')) {
        negative = group[at] == '-';
        ++at;
    }
    std::string_view token = tokenAt(group, at);
    if (token.empty()) {
        value = kMissingWhole;
        return kValueAbsent;
    }
    // A "." ends the number; what follows it is not looked at.
    token = token.substr(0, std::min(token.find('.'), token.size()));
    if (token.empty() || token.size() > 9 || !std::all_of(token.begin(), token.end(), isDigit)) {
        value = kMissingWhole;
        return kValueUnreadable;
    }
    std::int32_t n = 0;
    std::from_chars(token.data(), token.data() + token.size(), n);
    value = negative ? -n : n;
    return kValueRead;
}

int readReal(std::string_view group, std::size_t at, double& value) {
    value = kMissing;
    if (at == std::string_view::npos)
        return kValueAbsent;
    if (at < group.size() && group[at] == '?')
        return kValueQuestion;
    bool negative = false;
    if (at < group.size() && (group[at] == '-' || group[at] == '+')) {
        negative = group[at] == '-';
        ++at;
    }
    const std::string_view token = tokenAt(group, at);
    if (token.empty())
        return kValueAbsent;
    // Digits with at most one "." among them, and at most 15 in front of it.
    std::size_t point = std::string_view::npos;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (isDigit(token[i]))
            continue;
        if (token[i] != '.' || point != std::string_view::npos)
            return kValueUnreadable;
        point = i;
    }
    const std::size_t whole = std::min(point, token.size());
    if (token.size() == 1 && point == 0)
        return kValueUnreadable; // "." alone
    if (whole > 15)
        return kValueUnreadable;
    // from_chars rounds the decimal text correctly, with or without digits on either
    // side of the point.
    double n = 0;
    std::from_chars(token.data(), token.data() + token.size(), n);
    value = negative ? -n : n;
    return kValueRead;
}

} // namespace

std::size_t findLabel(std::string_view group, int label) {
    // The label text "<label>=" without a heap string: this runs for every field.
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, label).ptr;
    *end = '=';
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer + 1));
    for (std::size_t at = group.find(text); at != std::string_view::npos;
         at = group.find(text, at + 1)) {
        if (at == 0 || group[at - 1] == ' ')
            return at + text.size();
    }
    return std::string_view::npos;
}

LabelPositions::LabelPositions(std::string_view group) : m_group(group) {
    m_behind.fill(std::string_view::npos);
    // A label starts the text or follows a blank: one or two digits, no leading zero
    // but in "0" itself, then "=". The first such place of a label is the one found.
    for (std::size_t at = 0; at < group.size();) {
        std::size_t end = at;
        int label = 0;
        while (end < group.size() && end - at < 3 && isDigit(group[end]))
            label = 10 * label + (group[end++] - '0');
        const std::size_t digits = end - at;
        if (digits > 0 && digits <= 2 && end < group.size() && group[end] == '=' &&
            (digits == 1 || group[at] != '0') &&
            m_behind[static_cast<std::size_t>(label)] == std::string_view::npos)
            m_behind[static_cast<std::size_t>(label)] = end + 1;
        const std::size_t blank = group.find(' ', at);
        if (blank == std::string_view::npos)
            break;
        at = blank + 1;
    }
}

std::size_t LabelPositions::of(int label) const {
    if (label >= 0 && label < kIndexed)
        return m_behind[static_cast<std::size_t>(label)];
    return findLabel(m_group, label);
}

int _rdaobs_(std::string_view group, int label, std::string& value, std::size_t width, bool* cut) {
    return readText(group, findLabel(group, label), value, width, cut);
}

int _rdiobs_(std::string_view group, int label, std::int32_t& value) {
    return readWhole(group, findLabel(group, label), value);
}

int _rdrobs_(std::string_view group, int label, double& value) {
    return readReal(group, findLabel(group, label), value);
}

AdministrationFields _rdadm_(std::string_view text, GroupFaults& faults) {
    AdministrationFields f;
    const LabelPositions group(text);
    f.jobNumber = textField(group, {50, 54, 15}, 10, faults);
    f.operatorName = textField(group, {53}, 10, faults);
    f.date = textField(group, {51}, 9, faults);
    f.time = textField(group, {52}, 9, faults);
    f.temperature = wholeField(group, 56, faults);
    f.pressure = wholeField(group, 74, faults);
    f.instrument = textField(group, {55}, 12, faults);
    return f;
}

StationFields _rdsta_(std::string_view text, GroupFaults& faults) {
    StationFields f;
    const LabelPositions group(text);
    f.number = textField(group, {5, 2}, 12, faults);
    f.code = textField(group, {4}, 10, faults);
    f.instrumentHeight = realField(group, {3}, faults);
    return f;
}

DetailFields _rddet_(std::string_view text, GroupFaults& faults) {
    DetailFields f;
    const LabelPositions group(text);
    f.number = textField(group, {5, 62}, 12, faults);
    f.code = textField(group, {4}, 10, faults);
    f.values[0] = realField(group, {7, 21}, faults);
    f.values[1] = realField(group, {8}, faults);
    int status = 0;
    f.values[2] = realField(group, {6}, faults, &status);
    if (status == kValueQuestion)
        f.values[2] = 9.99; // the instrument's "no target height"
    f.values[3] = realField(group, {9}, faults);
    f.values[4] = realField(group, {72}, faults);
    f.values[5] = realField(group, {73}, faults);
    return f;
}

OrthogonalFields _rdort_(std::string_view text, GroupFaults& faults) {
    OrthogonalFields f;
    const LabelPositions group(text);
    f.number = textField(group, {5}, 12, faults);
    f.code = textField(group, {4}, 10, faults);
    f.values[0] = realField(group, {72}, faults);
    f.values[1] = realField(group, {73}, faults);
    f.values[2] = realField(group, {67}, faults);
    return f;
}

PointFields _rdpkt_(std::string_view text, GroupFaults& faults) {
    PointFields f;
    const LabelPositions group(text);
    f.number = textField(group, {5, 2}, 12, faults);
    f.code = textField(group, {4}, 10, faults);
    f.first = realField(group, {38, 41}, faults);
    f.second = realField(group, {37, 40}, faults);
    f.height = realField(group, {39}, faults);
    return f;
}

std::string _rdinfo_(std::string_view group, GroupFaults& faults) {
    std::string text;
    bool cut = false;
    if (_rdaobs_(group, 0, text, 76, &cut) == kValueRead) {
        if (cut)
            noteOnce(faults.cut, 0);
        return text;
    }
    return fixedText(group, 76);
}

InfoFields _rdgeo_info_(std::string_view group, GroupFaults& faults) {
    InfoFields f;
    const int status = _rdiobs_(group, 0, f.number);
    if (status == kValueUnreadable)
        noteOnce(faults.unreadable, 0);
    if (status == kValueRead) {
        bool cut = false;
        _rdaobs_(group, 1, f.text, 76, &cut);
        if (cut)
            noteOnce(faults.cut, 1);
        return f;
    }
    const std::size_t at = findLabel(group, 0);
    const std::size_t from =
        at == std::string_view::npos ? std::min<std::size_t>(1, group.size()) : at;
    f.text = fixedText(group.substr(from), 76);
    return f;
}

std::string _wg_char_(int label, std::string_view text) {
    int first = 1;
    int last = 1;
    _chrnbl_(text, first, last);
    std::string value = isBlank(text)
                            ? std::string(" ")
                            : std::string(text.substr(static_cast<std::size_t>(first - 1),
                                                      static_cast<std::size_t>(last - first + 1)));
    return labelText(label) + value;
}

std::string _wg_real_(int label, double value) {
    const std::string field = formatF(value, 16, 3);
    return labelText(label) + field.substr(std::min(field.find_first_not_of(' '), field.size()));
}

std::string _wg_int_(int label, std::int64_t value) {
    const std::string field = formatI(value, 16);
    return labelText(label) + field.substr(std::min(field.find_first_not_of(' '), field.size()));
}

void ConversionTable::read(int channel) {
    std::string line;
    for (int number = 1; readLine(channel, line) == kLineRead; ++number)
        readRowLine(line, number);
}

void ConversionTable::readRowLine(std::string_view fullLine, int lineNumber) {
    const std::string_view line = fullLine.substr(0, std::min<std::size_t>(fullLine.size(), 80));
    // Blank lines separate nothing and take no place in the table.
    if (isBlank(line) || std::all_of(line.begin(), line.end(),
                                     [](char c) { return c == ' ' || c == '\t' || c == ','; }))
        return;
    const std::string prefix =
        std::string(texts::kGeoConversionLinePrefix) + std::to_string(lineNumber);
    int cursor = 1;
    int status = 0;
    std::int32_t kind = -999;
    _rditas_(line, kind, cursor, status);
    if (status != 0) {
        // Such a row would build an unidentified record of every group it matches.
        _wrerr_(prefix + std::string(texts::kGeoRowKindUnreadable));
        kind = -999;
    }
    if (kind > kMaxRowKind) {
        _wrerr_(std::string(texts::kLabelTypePrefix) + formatI(kind, 3) +
                std::string(texts::kLabelTypeSuffix));
        return;
    }
    if (m_rows.size() >= kMaxConversionRows) {
        _wrerr_(texts::kGeoTooManyRows);
        return;
    }
    ConversionRow row;
    row.kind = kind;
    bool usable = kind != -999;
    for (;;) {
        std::string token;
        _rdatas_(line, token, cursor, status, line.size());
        if (status < 0)
            break;
        if (row.labels.size() >= kMaxRowLabels) {
            _wrerr_(prefix + std::string(texts::kGeoTooManyRowLabels));
            break;
        }
        std::string label(trimRight(token));
        // The grouping knows labels of one or two characters only; a longer one would
        // never match, so it is named rather than cut into another label.
        if (label.size() > 2) {
            _wrerr_(prefix + std::string(texts::kGeoLongLabel) + label);
            usable = false;
        }
        row.labels.push_back(std::move(label));
    }
    if (usable && !row.labels.empty())
        ++m_usableRows;
    m_rows.push_back(std::move(row));
}

void LabelTexts::read(int channel) {
    std::string line;
    while (readLine(channel, line) == kLineRead)
        addLine(line);
}

void LabelTexts::addLine(std::string_view fullLine) {
    const std::string_view line = fullLine.substr(0, std::min<std::size_t>(fullLine.size(), 80));
    auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    std::size_t start = 0;
    while (start < line.size() && separator(line[start]))
        ++start;
    if (start >= line.size())
        return;
    std::size_t end = start;
    while (end < line.size() && !separator(line[end]))
        ++end;
    std::string token(line.substr(start, end - start));
    if (token.size() == 1 && token.front() == fillerCharacter())
        return;
    for (char& c : token)
        c = upperDanish(c);
    std::string text(line.substr(end, std::min<std::size_t>(20, line.size() - end)));
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    m_texts.emplace_back(fixedText(token, 2), fixedText(text, 20));
}

std::string LabelTexts::textOf(std::string_view label) const {
    const std::string key = fixedText(label, 2);
    for (const auto& [token, text] : m_texts)
        if (token == key)
            return text;
    return std::string(20, ' ');
}

} // namespace zov::zovconv::geodimeter
