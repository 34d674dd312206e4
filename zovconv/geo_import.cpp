#include "zovconv/geo_import.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/text.h"
#include "zovconv/converter_texts.h"
#include "zovconv/geo_texts.h"

#include <algorithm>

namespace zov::zovconv::geo {

using namespace complib;

namespace {

// Lines without a label are named one by one up to this many.
constexpr int kSkipsReported = 20;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return trimRight(text.substr(first));
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool separator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// The characters a label line keeps; every other byte becomes a blank.
bool kept(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (b) {
    case 0xE6: case 0xC6: case 0xF8: case 0xD8: case 0xE5: case 0xC5: // æ Æ ø Ø å Å
    case ' ': case '.': case '-': case '+': case ',': case '=': case '/': case '?':
        return true;
    default:
        return false;
    }
}

} // namespace

void Normaliser::add(std::string_view raw, int lineNumber, std::vector<LabelLine>& out) {
    auto emit = [&out](std::string text, int number) { out.push_back({std::move(text), number}); };
    if (std::count(raw.begin(), raw.end(), '=') == 1) {
        std::string pair(trimmed(raw));
        if (startsWith(pair, "21="))
            return;
        const int slot = startsWith(pair, "4=") ? 0 : startsWith(pair, "5=") ? 1 : startsWith(pair, "6=") ? 2 : -1;
        if (slot >= 0) {
            m_held[slot] = {std::move(pair), lineNumber, true};
            return;
        }
        if (startsWith(pair, "7=") || startsWith(pair, "3=") || startsWith(pair, "37=") || startsWith(pair, "38=")) {
            for (Held& held : m_held) {
                if (held.holds)
                    emit(std::move(held.text), held.lineNumber);
                held = Held{};
            }
        }
        emit(std::move(pair), lineNumber);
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
            std::string token(raw.substr(start, at - start));
            for (char& c : token)
                c = upperDanish(c);
            emit(std::move(token), lineNumber);
        }
    }
}

GeoImport::GeoImport(int catalogueChannel, const ConversionTable& table, const LabelTexts& labelTexts)
    : m_table(table), m_labelTexts(labelTexts), m_builder(catalogueChannel) {}

void GeoImport::convert(int channel) {
    Normaliser normaliser;
    std::vector<LabelLine> lines;
    std::string line;
    for (int number = 1;; ++number) {
        const int status = readLine(channel, line);
        if (status == kLineEnd)
            break;
        if (status == kLineError) {
            if (isChannelOpen(channel))
                _wrerr_(std::string(texts::kLinePrefix) + std::to_string(number) + std::string(texts::kReadError));
            break;
        }
        lines.clear();
        normaliser.add(line, number, lines);
        for (const LabelLine& label : lines)
            group(label);
        if (m_builder.writeFailed())
            break;
    }
    endGroups();
}

bool GeoImport::followed(const std::vector<Entry>& entries) const {
    for (const ConversionRow& row : m_table.rows()) {
        if (entries.size() > row.labels.size())
            continue;
        bool all = true;
        for (std::size_t i = 0; i < entries.size() && all; ++i)
            all = !entries[i].label.empty() && entries[i].label == row.labels[i];
        if (all)
            return true;
    }
    return false;
}

int GeoImport::completeRow(const std::vector<Entry>& entries) const {
    int complete = 0;
    const auto& rows = m_table.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ConversionRow& row = rows[r];
        if (row.labels.empty() || row.labels.size() > entries.size())
            continue;
        bool all = true;
        for (std::size_t i = 0; i < row.labels.size() && all; ++i)
            all = entries[i].label == row.labels[i];
        if (all)
            complete = static_cast<int>(r + 1);
    }
    return complete;
}

void GeoImport::buildGroup(int row) {
    const int kind = row > 0 ? m_table.rows()[static_cast<std::size_t>(row - 1)].kind : 0;
    m_builder.build(kind, m_text, m_entries.front().lineNumber);
    m_entries.clear();
    m_text.clear();
    m_complete = 0;
}

void GeoImport::commentGroup() {
    for (const Entry& entry : m_entries) {
        const std::string label = entry.label.size() > 2 ? entry.label.substr(0, 2) : entry.label;
        const std::string text = m_labelTexts.textOf(label) + " ";
        // A long line goes on in further comments, so none of it is lost.
        std::string_view rest = entry.line;
        std::string first = text + std::string(rest.substr(0, std::min<std::size_t>(rest.size(), 76 - text.size())));
        rest.remove_prefix(std::min<std::size_t>(rest.size(), 76 - text.size()));
        m_builder.labelComment(first + std::string(rest));
    }
    m_entries.clear();
    m_text.clear();
    m_complete = 0;
}

void GeoImport::skipped(const LabelLine& line) {
    if (++m_reportedSkips <= kSkipsReported)
        _wrerr_(std::string(texts::kLinePrefix) + std::to_string(line.lineNumber) +
                std::string(texts::kGeoNotALabelLine) + line.text.substr(0, 20));
}

void GeoImport::group(const LabelLine& line) {
    if (isBlank(line.text))
        return;
    std::string text = line.text;
    for (char& c : text)
        if (!kept(c))
            c = ' ';
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        // ">" closes a label file the instrument loads; it carries nothing.
        if (trimmed(line.text) != ">")
            skipped(line);
        return;
    }
    std::string label(trimmed(std::string_view(text).substr(equals < 2 ? 0 : equals - 2, equals < 2 ? equals : 2)));
    for (;;) {
        m_entries.push_back(Entry{label, std::string(trimmed(text)), line.lineNumber});
        if (followed(m_entries)) {
            m_text += (m_text.empty() ? "  " : " ") + m_entries.back().line;
            if (const int complete = completeRow(m_entries))
                m_complete = complete;
            return;
        }
        if (m_complete > 0) {
            // The line starts the next group: it is read again.
            m_entries.pop_back();
            buildGroup(m_complete);
            continue;
        }
        commentGroup();
        return;
    }
}

void GeoImport::endGroups() {
    if (!m_entries.empty())
        buildGroup(m_complete);
}

} // namespace zov::zovconv::geo
