#include "terminal/ui/terminal_view.h"

#include "platform/qt/qt_text.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

namespace zov::terminal {

TerminalView::TerminalView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TerminalView::feed(std::string_view bytes) {
    m_text.feed(bytes);
    if (!m_refreshQueued) {
        m_refreshQueued = true;
        QTimer::singleShot(50, this, [this] { refresh(); });
    }
}

void TerminalView::clearScreen() {
    m_text.clear();
    refresh();
}

void TerminalView::refresh() {
    m_refreshQueued = false;
    if (m_shown == m_text.revision())
        return;
    m_shown = m_text.revision();
    setPlainText(platform::toQString(m_text.text()));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QSize TerminalView::cellAreaSize() const {
    const QFontMetrics metrics(font());
    const int margins = 2 * (frameWidth() + static_cast<int>(document()->documentMargin())) + 4;
    return {metrics.horizontalAdvance(QLatin1Char('M')) * 80 + margins +
                verticalScrollBar()->sizeHint().width(),
            metrics.lineSpacing() * 25 + margins};
}

void TerminalView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Insert) {
        m_text.setScrollBack(!m_text.scrollBack());
        refresh();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (!m_active)
        return;
    QByteArray bytes;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        bytes = "\r";
        break;
    case Qt::Key_Backspace:
        bytes = "\b";
        break;
    case Qt::Key_Escape:
        bytes = "\x1B";
        break;
    case Qt::Key_Tab:
        bytes = "\t";
        break;
    default: {
        const std::string text = platform::fromQString(event->text());
        bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    }
    if (!bytes.isEmpty())
        emit keyBytes(bytes);
}

} // namespace zov::terminal
