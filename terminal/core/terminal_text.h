#pragma once
// The text of the terminal window: what the instrument sends, kept as screen lines. The
// control characters survey instruments use are carried out (CR, LF, backspace, tab,
// form feed); of the VT100 escape sequences the screen and line erases are, and the rest
// are read past so they never show as garbage. Bytes are Windows-1252.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace zov::terminal {

class TerminalText {
public:
    // The screen's height: without scroll-back only these lines are kept.
    static constexpr std::size_t screenLines = 25;
    static constexpr std::size_t scrollBackLines = 5000;
    // A line wraps at the screen's width, as a VT100 does, so a runaway line from the
    // instrument costs the window no more than the lines it fills.
    static constexpr std::size_t screenColumns = 80;

    TerminalText();

    void feed(std::string_view bytes);
    void clear();

    void setScrollBack(bool on);
    bool scrollBack() const { return m_scrollBack; }

    const std::deque<std::string>& lines() const { return m_lines; }
    // The lines joined by "\n".
    std::string text() const;
    // Bumped by every change, so a view redraws only when needed.
    std::size_t revision() const { return m_revision; }

private:
    void put(char c);
    void newLine();
    void trim();
    void escape(char c);

    std::deque<std::string> m_lines;
    std::size_t m_column = 0;
    bool m_scrollBack = false;
    std::size_t m_revision = 0;
    enum class EscapeState { None, Escape, Csi } m_escape = EscapeState::None;
    std::string m_csi;
};

} // namespace zov::terminal
