#include "kuz/model/project_code_table.h"

#include "base/core/code_table.h"
#include "base/core/colour_tables.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"

namespace zov::kuz {

ProjectCodeTable::ProjectCodeTable() : ProjectCodeTable(base::codeTable(), base::settings()) {}

ProjectCodeTable::ProjectCodeTable(base::CodeTable& table, base::ProjectSettings& settings)
    : m_table(table), m_settings(settings) {}

int ProjectCodeTable::codeSystemType() const {
    return m_settings.codeSystemType;
}
void ProjectCodeTable::setCodeSystemType(int type) {
    m_settings.codeSystemType = type;
}

std::string ProjectCodeTable::codeTableKey(std::string_view code) const {
    return base::codeTableKey(code, m_settings.codeSystemType, m_settings.codeLength);
}

CodeSuffix ProjectCodeTable::splitCodeSuffix(std::string_view code) const {
    const base::CodeSuffix s =
        base::splitCodeSuffix(code, m_settings.codeSystemType, m_settings.codeLength);
    return {s.geometryDigit, s.secondDigit};
}

int ProjectCodeTable::codeCount() const {
    return m_table.codeCount;
}

int ProjectCodeTable::findCode(std::string_view key) const {
    bool found = false;
    const int index = base::findCode(key, found, m_table);
    return found ? index : 0;
}

bool ProjectCodeTable::valid(int index) const {
    return index >= 0 && index <= m_table.codeCount &&
           static_cast<std::size_t>(index) < m_table.entries.size();
}

CodeEntry ProjectCodeTable::entry(int index) const {
    const base::table_type& t = m_table.at(valid(index) ? index : 0);
    CodeEntry e;
    e.kode = t.kode;
    e.beskriv = t.beskriv;
    e.vis = t.vis;
    e.minScale = t.minScale;
    e.maxScale = t.maxScale;
    e.color = t.color;
    e.lineWidth = t.lineWidth;
    e.lineStyle = t.lineStyle;
    e.textFontNr = t.textFontNr;
    e.textboks = t.textboks;
    e.geomType = t.geomType;
    e.snapActive = t.snapActive;
    e.antal = t.antal;
    e.symb = t.symb;
    e.symbType = t.symbType;
    e.symbSize = t.symbSize;
    e.symbFontNr = t.symbFontNr;
    e.symbColor = t.symbColor;
    e.lineColor1 = t.lineColor1;
    e.lineWidth1 = t.lineWidth1;
    e.lineStyle1 = t.lineStyle1;
    e.shapeLineColor = t.shapeLineColor;
    e.shapeLineWidth = t.shapeLineWidth;
    e.shapeLineStyle = t.shapeLineStyle;
    e.shapeFillColor = t.shapeFillColor;
    e.shapeFillStyle = t.shapeFillStyle;
    e.textColor = t.textColor;
    e.textOutline = t.textOutline;
    e.textOutLineColor = t.textOutLineColor;
    e.priority = t.priority;
    return e;
}

bool ProjectCodeTable::entryVisible(int index) const {
    return !valid(index) || m_table.at(index).vis;
}

void ProjectCodeTable::setEntryVisible(int index, bool visible) {
    if (valid(index) && index > 0)
        m_table.entries[static_cast<std::size_t>(index)].vis = visible;
}

int ProjectCodeTable::entrySnapActive(int index) const {
    return m_table.at(valid(index) ? index : 0).snapActive;
}

std::string ProjectCodeTable::fontNameByNumber(int number) const {
    const base::ColourTables& tables = base::colourTables();
    const std::string wanted = std::to_string(number);
    for (int i = 1; i <= tables.fontCount && i < static_cast<int>(tables.fontNumbers.size()); ++i)
        if (base::trimBlanks(tables.fontNumbers[static_cast<std::size_t>(i)]) == wanted)
            return tables.fontNames[static_cast<std::size_t>(i)];
    return "Arial";
}

} // namespace zov::kuz
