#include "kuz/model/code_lookup.h"

#include <string>

namespace zov::kuz {

namespace {
std::string trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}
} // namespace

NoCodeTable::NoCodeTable(int type, int codeLength) : m_type(type), m_codeLength(codeLength) {
    m_template.kode = "100";
    m_template.beskriv = "Ikke i kodetabel";
}

std::string NoCodeTable::codeTableKey(std::string_view code) const {
    const std::string c = trimBlanks(code);
    const auto dot = c.find('.');
    const auto len = static_cast<std::size_t>(m_codeLength > 0 ? m_codeLength : 0);
    switch (m_type) {
    case 2:
        return c.substr(0, len);
    case 3:
    case 4:
        return dot == std::string::npos ? c : c.substr(0, dot);
    default:
        return dot == std::string::npos ? c.substr(0, len) : c.substr(0, dot);
    }
}

CodeSuffix NoCodeTable::splitCodeSuffix(std::string_view code) const {
    std::string c(code.substr(0, 10));
    c.resize(10, ' ');
    CodeSuffix r;
    if (c[0] == '-')
        return r;
    const auto at = [&](std::size_t pos1) { return pos1 >= 1 && pos1 <= c.size() ? c[pos1 - 1] : ' '; };
    const auto dot = c.find('.');
    const std::size_t p = dot == std::string::npos ? 0 : dot + 1; // 1-based, 0 without "."
    if (m_type == 3 || m_type == 4) {
        if (p == 1) {
            r.geometry = at(3);
        } else if (p > 1) {
            r.geometry = at(p + 1);
            r.second = at(p + 2);
        } else {
            r.geometry = ' ';
        }
    } else if (p > 0) {
        r.geometry = at(p + 1);
    } else {
        const auto n = static_cast<std::size_t>(m_codeLength > 0 ? m_codeLength : 0);
        r.geometry = at(n + 1);
        r.second = at(n + 2);
    }
    if (r.second < '0' || r.second > '9')
        r.second = '0';
    if (r.geometry < '0' || r.geometry > '9')
        r.geometry = '0';
    if (m_type == 4 && r.geometry != '0') {
        const char s = p > 0 ? at(p + 2) : ' ';
        r.second = s == ' ' ? '0' : s;
        if (r.geometry == '9' && r.second == '9')
            r.geometry = '8';
    }
    return r;
}

} // namespace zov::kuz
