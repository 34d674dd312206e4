// Catalogue codes from design-file symbology (see dgn_code_deriver.h).
#include "cadconv/dgn_code_deriver.h"

#include "cadconv/dgn_messages.h"

#include "platform/cp1252.h"

namespace zov::cadconv {

using namespace zov::platform::literals;

DgnCodeDeriver::DgnCodeDeriver(MstCodeTable& table, const CodeSystemSettings& settings,
                               bool buildMode, std::function<void(const MstCodeRow&)> newRow,
                               std::function<void(const std::string&)> listing)
    : m_table(table), m_settings(settings), m_build(buildMode), m_newRow(std::move(newRow)),
      m_listing(std::move(listing)) {}

bool DgnCodeDeriver::isMissing(const std::string& code) const {
    return !code.empty() && !m_settings.missingFiller.empty() &&
           code[0] == m_settings.missingFiller[0];
}

int DgnCodeDeriver::findRow(const ElementSymbologyKey& e, bool byCell) const {
    const std::string_view cell = trimmed(e.cellName);
    const auto& rows = m_table.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MstCodeRow& r = rows[i];
        if (byCell) {
            if (r.cellName == cell)
                return static_cast<int>(i);
            continue;
        }
        if (r.style == e.style && r.level == e.level && r.colour == e.colour &&
            r.weight == e.weight && r.font == e.font && (r.cellName == cell || r.cellName == "-"))
            return static_cast<int>(i);
    }
    return -1;
}

int DgnCodeDeriver::makeRow(const ElementSymbologyKey& e) {
    const int n = static_cast<int>(m_table.rows().size()) + 1;
    const int number = m_settings.codeLength == 1   ? n
                       : m_settings.codeLength == 2 ? n + 10
                                                    : n + 100;
    const std::string digits = msg::rightAligned(number, 0);
    // A number wider than the code key (or than three digits) could not be
    // told apart from its geometry digit: the table is full.
    const std::size_t keyWidth =
        m_settings.codeLength >= 3 ? 3 : static_cast<std::size_t>(m_settings.codeLength);
    if (n > static_cast<int>(kMaxCodeRows) || digits.size() > keyWidth)
        return -1;
    MstCodeRow row;
    row.code = digits;
    row.level = e.level;
    row.colour = e.colour;
    row.style = e.style;
    row.weight = e.weight;
    row.font = e.font;
    row.cellName = std::string(trimmed(e.cellName));
    row.size1 = e.textHeight;
    row.size2 = e.textWidth;
    const int index = m_table.appendRow(row);
    if (index >= 0 && m_newRow)
        m_newRow(m_table.row(index));
    return index;
}

std::string DgnCodeDeriver::withSuffix(const std::string& base, int kind) {
    const char k = static_cast<char>('0' + kind);
    std::string code;
    switch (m_settings.type) {
    case 1:
        code = base + k;
        break;
    case 3:
        code = base + '.' + k;
        break;
    case 4:
        code = base + '.' + k + (kind == 8 ? '9' : kind == 9 ? '8' : '0');
        break;
    case 2: {
        const std::string lll = msg::rightAligned(m_lineNumber, 3);
        if (kind == 8) {
            code = base + '.' + lll + '6';
            m_curveToggle = 0;
        } else if (kind == 2) {
            code = base + '.' + lll + (m_curveToggle == 0 ? '8' : '9');
            m_curveToggle = 1;
        } else if (kind == 1 || kind == 9) {
            code = base + '.' + lll + (m_curveToggle == 1 ? "8" : "");
            m_curveToggle = 0;
        } else {
            // Single points, and (a choice of ours: the code system names no
            // suffix for them) arc points and direction points: the row's code.
            code = base;
            if (kind == 0)
                m_curveToggle = 0;
        }
        break;
    }
    default:
        code = base;
    }
    if (code.size() > 10)
        code.resize(10);
    return code;
}

std::string DgnCodeDeriver::code(const ElementSymbologyKey& e, int& kind, int recordCount) {
    const bool byCell = kind == 10 || kind == 17;
    if (byCell)
        kind -= 10;
    int row = findRow(e, byCell);
    if (row < 0 && m_build)
        row = makeRow(e);
    if (row < 0) {
        if (m_build && !m_fullReported) {
            m_fullReported = true;
            m_listing("Der er ikke plads til flere koder i kodetabel !");
        }
        std::string missing = m_settings.missingFiller.substr(0, 10);
        if (!m_settings.filterOn && !m_build) {
            std::string cell = e.cellName.substr(0, 6);
            cell.resize(6, ' ');
            m_listing(
                "Linie " + msg::rightAligned(recordCount, 6) + ": Ingen kode," +
                " LV=" + msg::rightAligned(e.level, 2) + " CO=" + msg::rightAligned(e.colour, 2) +
                " LC=" + msg::rightAligned(e.style, 2) + " WT=" + msg::rightAligned(e.weight, 2) +
                " FT=" + msg::rightAligned(e.font, 3) + " AC=" + cell);
        }
        return missing;
    }
    if (m_lastKind == 8 || m_lastKind == 9)
        m_lineNumber = m_lineNumber >= 399 ? 301 : m_lineNumber + 1;
    std::string code = withSuffix(std::string(trimmed(m_table.row(row).code)), kind);
    m_lastKind = kind;
    return std::string(trimmed(code));
}

} // namespace zov::cadconv
