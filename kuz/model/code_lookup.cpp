#include "kuz/model/code_lookup.h"

#include "base/core/code_table.h"

#include <string>

namespace zov::kuz {

NoCodeTable::NoCodeTable(int type, int codeLength) : m_type(type), m_codeLength(codeLength) {
    m_template.kode = "100";
    m_template.beskriv = "Ikke i kodetabel";
}

std::string NoCodeTable::codeTableKey(std::string_view code) const {
    return base::codeTableKey(code, m_type, m_codeLength);
}

CodeSuffix NoCodeTable::splitCodeSuffix(std::string_view code) const {
    const base::CodeSuffix s = base::splitCodeSuffix(code, m_type, m_codeLength);
    return {s.geometryDigit, s.secondDigit};
}

} // namespace zov::kuz
