#include "zovconv/geodimeter_import.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/text.h"
#include "zovconv/converter_frame.h"
#include "zovconv/converter_texts.h"
#include "zovconv/geodimeter_texts.h"

#include <algorithm>
#include <array>
#include <bit>

namespace zov::zovconv::geodimeter {

using namespace complib;

namespace {

// Lines without a label are named one by one up to this many.
constexpr int kSkipsReported = 20;

// The rows a group may still become are one bit each.
static_assert(kMaxConversionRows <= 64);

std::uint64_t rowMask(std::size_t rows) {
    return rows >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << rows) - 1;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return trimRight(text.substr(first));
}

bool separator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// The characters a label line keeps; every other byte becomes a blank.
constexpr bool keptByte(unsigned char b) {
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'))
        return true;
    switch (b) {
    case 0xE6:
    case 0xC6:
    case 0xF8:
    case 0xD8:
    case 0xE5:
    case 0xC5: // æ Æ ø Ø å Å
    case ' ':
    case '.':
    case '-':
    case '+':
    case ',':
    case '=':
    case '/':
    case '?':
        return true;
    default:
        return false;
    }
}

constexpr std::array<bool, 256> kKept = [] {
    std::array<bool, 256> kept{};
    for (int b = 0; b < 256; ++b)
        kept[static_cast<std::size_t>(b)] = keptByte(static_cast<unsigned char>(b));
    return kept;
}();

bool kept(char c) {
    return kKept[static_cast<unsigned char>(c)];
}

// The label of a line holding one "=": what stands before it.
bool labelIs(std::string_view label, char first) {
    return label.size() == 1 && label[0] == first;
}

bool labelIs(std::string_view label, char first, char second) {
    return label.size() == 2 && label[0] == first && label[1] == second;
}

} // namespace

void Normaliser::add(std::string_view raw, int lineNumber, LabelLineReceiver& out) {
    const auto equals = raw.find('=');
    if (equals != std::string_view::npos && raw.find('=', equals + 1) == std::string_view::npos) {
        // The pair is the line without its outer blanks; its label what stands before "=".
        const auto first = raw.find_first_not_of(' ');
        const std::string_view pair = trimRight(raw.substr(first));
        const std::string_view label = pair.substr(0, equals - first);
        if (labelIs(label, '2', '1'))
            return;
        const int slot = labelIs(label, '4')   ? 0
                         : labelIs(label, '5') ? 1
                         : labelIs(label, '6') ? 2
                                               : -1;
        if (slot >= 0) {
            Held& held = m_held[slot];
            held.text.assign(pair);
            held.lineNumber = lineNumber;
            held.holds = true;
            return;
        }
        // A height starts a point as its coordinates do: a point that has only a
        // height keeps its number and code.
        if (labelIs(label, '7') || labelIs(label, '3') || labelIs(label, '3', '7') ||
            labelIs(label, '3', '8') || labelIs(label, '3', '9')) {
            for (Held& held : m_held) {
                if (held.holds)
                    out.labelLine(held.text, held.lineNumber);
                held.holds = false;
            }
        }
        out.labelLine(pair, lineNumber);
        return;
    }
    // Several pairs (or none) on one line: each token a line of its own, upper-cased.
    std::size_t at = 0;
    while (at < raw.size()) {
        while (at < raw.size() && separator(raw[at]))
            ++at;
        const std::size_t start = at;
        while (at < raw.size() && !separator(raw[at]))
            ++at;
        if (at > start) {
            m_token.assign(raw.substr(start, at - start));
            for (char& c : m_token)
                c = upperDanish(c);
            out.labelLine(m_token, lineNumber);
        }
    }
}

void Normaliser::add(std::string_view raw, int lineNumber, std::vector<LabelLine>& out) {
    struct Append final : LabelLineReceiver {
        std::vector<LabelLine>& lines;
        explicit Append(std::vector<LabelLine>& l) : lines(l) {}
        void labelLine(std::string_view text, int number) override {
            lines.push_back({std::string(text), number});
        }
    } append(out);
    add(raw, lineNumber, append);
}

GeoImport::GeoImport(int catalogueChannel, const ConversionTable& table,
                     const LabelTexts& labelTexts)
    : m_table(table), m_labelTexts(labelTexts), m_builder(catalogueChannel) {
    for (const ConversionRow& row : table.rows()) {
        std::vector<LabelCode>& codes = m_rowLabels.emplace_back();
        for (const std::string& label : row.labels)
            codes.push_back(labelCode(label));
        if (codes.size() < m_rowsOfLength.size())
            m_rowsOfLength[codes.size()] |= std::uint64_t{1} << (m_rowLabels.size() - 1);
    }
}

GeoImport::LabelCode GeoImport::labelCode(std::string_view label) {
    if (label.size() > 2)
        return ~LabelCode{0};
    LabelCode code = static_cast<LabelCode>(label.size()) << 16;
    for (std::size_t i = 0; i < label.size(); ++i)
        code |= static_cast<LabelCode>(static_cast<unsigned char>(label[i])) << (8 * (1 - i));
    return code;
}

bool holdsLabelPair(std::string_view line) {
    for (auto equals = line.find('='); equals != std::string_view::npos;
         equals = line.find('=', equals + 1)) {
        std::size_t start = equals;
        while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9')
            --start;
        if (start < equals && (start == 0 || separator(line[start - 1])))
            return true;
    }
    return false;
}

void GeoImport::convert(int channel) {
    struct Grouping final : LabelLineReceiver {
        GeoImport& import;
        explicit Grouping(GeoImport& i) : import(i) {}
        void labelLine(std::string_view text, int number) override { import.group(text, number); }
    } grouping(*this);
    Normaliser normaliser;
    readLines(channel, [&](const std::string& line, int number) {
        // A last label the end of the file cut before its value ("37="); a value is
        // whole, however many digits it has.
        if (lastLineUnended(channel) && !trimRight(line).empty() && trimRight(line).back() == '=')
            failCutOff(channel, number);
        m_recognized = m_recognized || holdsLabelPair(line);
        normaliser.add(line, number, grouping);
        return !m_builder.writeFailed();
    });
    endGroups();
}

bool GeoImport::followed() {
    const LabelCode label = m_entries.back().label;
    const std::size_t position = m_entries.size() - 1;
    std::uint64_t rowsLeft = 0;
    if (label != 0) {
        for (std::uint64_t rows = m_rowsFollowed & rowMask(m_rowLabels.size()); rows != 0;
             rows &= rows - 1) {
            const auto r = static_cast<std::size_t>(std::countr_zero(rows));
            const std::vector<LabelCode>& labels = m_rowLabels[r];
            if (labels.size() > position && labels[position] == label)
                rowsLeft |= std::uint64_t{1} << r;
        }
    }
    m_rowsFollowed = rowsLeft;
    return rowsLeft != 0;
}

void GeoImport::noteCompleteRows() {
    // A row the entries complete stays complete while the group grows, so the last
    // one in the table wins, as when every row is compared anew.
    const std::size_t length = m_entries.size();
    if (length >= m_rowsOfLength.size())
        return;
    if (const std::uint64_t complete = m_rowsFollowed & m_rowsOfLength[length])
        m_complete = std::max(m_complete, 64 - std::countl_zero(complete));
}

void GeoImport::clearGroup() {
    m_entries.clear();
    m_text.clear();
    m_complete = 0;
    m_rowsFollowed = ~std::uint64_t{0};
}

void GeoImport::buildGroup(int row) {
    const int kind = row > 0 ? m_table.rows()[static_cast<std::size_t>(row - 1)].kind : 0;
    m_builder.build(kind, m_text, m_entries.front().lineNumber);
    clearGroup();
}

int GeoImport::pointRowWithoutCoordinates() const {
    // The labels a point row may lack: the instrument, and our own export, write a
    // coordinate or the height only when the point has it.
    static const std::array<LabelCode, 5> kCoordinates = {
        labelCode("38"), labelCode("41"), labelCode("37"), labelCode("40"), labelCode("39")};
    const auto coordinate = [](LabelCode label) {
        return std::find(kCoordinates.begin(), kCoordinates.end(), label) != kCoordinates.end();
    };
    int found = 0;
    for (std::size_t r = 0; r < m_rowLabels.size(); ++r) {
        if (m_table.rows()[r].kind != 6)
            continue;
        // The group's labels are the row's in its order, with coordinates left out
        // only, and at least one coordinate given.
        const std::vector<LabelCode>& labels = m_rowLabels[r];
        std::size_t at = 0;
        bool fits = true;
        bool anyCoordinate = false;
        for (const Entry& entry : m_entries) {
            while (at < labels.size() && labels[at] != entry.label && coordinate(labels[at]))
                ++at;
            if (at == labels.size() || labels[at] != entry.label) {
                fits = false;
                break;
            }
            anyCoordinate = anyCoordinate || coordinate(entry.label);
            ++at;
        }
        while (fits && at < labels.size())
            fits = coordinate(labels[at++]);
        if (fits && anyCoordinate)
            found = static_cast<int>(r) + 1;
    }
    return found;
}

void GeoImport::commentGroup() {
    for (const Entry& entry : m_entries) {
        const std::string_view line = std::string_view(m_text).substr(entry.offset, entry.length);
        const char characters[2] = {static_cast<char>(entry.label >> 8 & 0xFF),
                                    static_cast<char>(entry.label & 0xFF)};
        const std::string_view label(characters, std::min<std::size_t>(entry.label >> 16, 2));
        const std::string text = m_labelTexts.textOf(label) + " ";
        // A long line goes on in further comments, so none of it is lost.
        std::string_view rest = line;
        std::string first =
            text +
            std::string(rest.substr(0, std::min<std::size_t>(rest.size(), 76 - text.size())));
        rest.remove_prefix(std::min<std::size_t>(rest.size(), 76 - text.size()));
        m_builder.labelComment(first + std::string(rest));
    }
    clearGroup();
}

void GeoImport::skipped(std::string_view text, int lineNumber) {
    if (++m_reportedSkips <= kSkipsReported)
        _wrerr_(std::string(texts::kLinePrefix) + std::to_string(lineNumber) +
                std::string(texts::kGeoNotALabelLine) + std::string(text.substr(0, 20)));
}

void GeoImport::group(std::string_view line, int lineNumber) {
    if (isBlank(line))
        return;
    // One pass keeps the bytes a label line keeps and finds its first "=" and its
    // outer blanks.
    m_kept.assign(line);
    std::size_t equals = std::string_view::npos;
    std::size_t first = std::string_view::npos;
    std::size_t last = 0;
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
        char& c = m_kept[i];
        if (!kept(c))
            c = ' ';
        if (c == ' ')
            continue;
        if (first == std::string_view::npos)
            first = i;
        last = i;
        if (c == '=' && equals == std::string_view::npos)
            equals = i;
    }
    const std::string_view text = m_kept;
    if (equals == std::string_view::npos) {
        // ">" closes a label file the instrument loads; it carries nothing.
        if (trimmed(line) != ">")
            skipped(line, lineNumber);
        return;
    }
    const LabelCode label =
        labelCode(trimmed(text.substr(equals < 2 ? 0 : equals - 2, equals < 2 ? equals : 2)));
    const std::string_view entry = text.substr(first, last + 1 - first);
    for (;;) {
        const std::size_t groupLength = m_text.size();
        m_text.append(m_text.empty() ? 2 : 1, ' ');
        m_text += entry;
        m_entries.push_back(Entry{label, m_text.size() - entry.size(), entry.size(), lineNumber});
        if (followed()) {
            noteCompleteRows();
            return;
        }
        if (m_complete > 0) {
            // The line starts the next group: it is read again.
            m_entries.pop_back();
            m_text.resize(groupLength);
            buildGroup(m_complete);
            continue;
        }
        if (const int pointRow = pointRowWithoutCoordinates()) {
            buildGroup(pointRow);
            return;
        }
        commentGroup();
        return;
    }
}

void GeoImport::endGroups() {
    if (!m_entries.empty())
        buildGroup(m_complete);
}

} // namespace zov::zovconv::geodimeter
