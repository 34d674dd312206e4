#pragma once
// The terminal control of the main window: the instrument's text in a fixed-pitch font on
// black, keys typed while it is active sent to the port, Insert toggling the scroll-back.

#include "terminal/core/terminal_text.h"

#include <QPlainTextEdit>

namespace zov::terminal {

class TerminalView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TerminalView(QWidget* parent = nullptr);

    // Received or echoed bytes (Windows-1252).
    void feed(std::string_view bytes);
    void clearScreen();
    TerminalText& text() { return m_text; }

    // While inactive (no port, a transfer running) typed keys go nowhere.
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

    // Shows the text now rather than at the next refresh.
    void refresh();
    // The size of 80 character cells by 25 in the current font.
    QSize cellAreaSize() const;

signals:
    void keyBytes(const QByteArray& bytes);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TerminalText m_text;
    std::size_t m_shown = static_cast<std::size_t>(-1);
    bool m_active = false;
    bool m_refreshQueued = false;
};

} // namespace zov::terminal
