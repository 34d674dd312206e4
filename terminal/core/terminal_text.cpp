#include "terminal/core/terminal_text.h"

namespace zov::terminal {

TerminalText::TerminalText() {
    m_lines.emplace_back();
}

void TerminalText::clear() {
    m_lines.clear();
    m_lines.emplace_back();
    m_column = 0;
    ++m_revision;
}

void TerminalText::setScrollBack(bool on) {
    m_scrollBack = on;
    trim();
    ++m_revision;
}

std::string TerminalText::text() const {
    std::string out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i)
            out.push_back('\n');
        out += m_lines[i];
    }
    return out;
}

void TerminalText::feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (m_escape != EscapeState::None)
            escape(c);
        else
            put(c);
    }
    ++m_revision;
}

void TerminalText::put(char c) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
    case '\r':
        m_column = 0;
        return;
    case '\n':
        newLine();
        return;
    case '\b':
        if (m_column > 0)
            --m_column;
        return;
    case '\t':
        m_column = (m_column / 8 + 1) * 8;
        return;
    case '\f':
        clear();
        return;
    case 0x1B:
        m_escape = EscapeState::Escape;
        return;
    default:
        break;
    }
    if (u < 0x20 || u == 0x7F)
        return; // bell, NUL and the other controls show nothing
    if (m_column >= screenColumns)
        newLine();
    std::string& line = m_lines.back();
    if (line.size() < m_column)
        line.resize(m_column, ' ');
    if (m_column < line.size())
        line[m_column] = c;
    else
        line.push_back(c);
    ++m_column;
}

void TerminalText::newLine() {
    m_lines.emplace_back();
    m_column = 0;
    trim();
}

void TerminalText::trim() {
    const std::size_t keep = m_scrollBack ? scrollBackLines : screenLines;
    while (m_lines.size() > keep)
        m_lines.pop_front();
}

void TerminalText::escape(char c) {
    if (m_escape == EscapeState::Escape) {
        if (c == '[') {
            m_escape = EscapeState::Csi;
            m_csi.clear();
        } else {
            m_escape = EscapeState::None;
        }
        return;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x40 && u <= 0x7E) {
        m_escape = EscapeState::None;
        if (c == 'J' && m_csi == "2")
            clear();
        else if (c == 'K' && m_lines.back().size() > m_column)
            m_lines.back().resize(m_column);
        return;
    }
    if (m_csi.size() < 32)
        m_csi.push_back(c);
    else
        m_escape = EscapeState::None; // a runaway sequence is garbage, not a command
}

} // namespace zov::terminal
