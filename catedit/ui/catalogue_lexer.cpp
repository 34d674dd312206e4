#include "catedit/ui/catalogue_lexer.h"

#include "base/core/record_lines.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace zov::catedit {

CatalogueLexer::CatalogueLexer(QObject* parent) : QsciLexerCustom(parent) {
    m_font = QFont(QStringLiteral("Courier New"));
    // 15 pixels at 96 dots per inch; given in points, since the printer scales points
    // (a pixel size would print at the printer's own, tiny, pixels).
    m_font.setPointSizeF(11.25);
    m_font.setBold(true);
    m_font.setStyleHint(QFont::Monospace);
    for (int style = Plain; style <= Highlighted; ++style) {
        setColor(defaultColor(style), style);
        setPaper(defaultPaper(style), style);
        setFont(m_font, style);
    }
}

QString CatalogueLexer::description(int style) const {
    switch (style) {
    case Plain:
        return QStringLiteral("Tekst");
    case Comment:
        return QStringLiteral("Kommentar");
    case Station:
        return QStringLiteral("Opstilling");
    case Observation:
        return QStringLiteral("Observation");
    case Highlighted:
        return QStringLiteral("Fremhævet");
    default:
        return {};
    }
}

QColor CatalogueLexer::defaultColor(int style) const {
    switch (style) {
    case Comment:
        return QColor(0, 128, 0);
    case Station:
        return QColor(255, 0, 0);
    case Observation:
        return QColor(0, 0, 255);
    case Highlighted:
        return QColor(128, 0, 128);
    default:
        return QColor(0, 0, 0);
    }
}

QColor CatalogueLexer::defaultPaper(int) const {
    return QColor(255, 255, 255);
}

QFont CatalogueLexer::defaultFont(int) const {
    return m_font;
}

void CatalogueLexer::setEditorFont(const QFont& font) {
    m_font = font;
    for (int style = Plain; style <= Highlighted; ++style)
        setFont(font, style);
}

int CatalogueLexer::styleOfLine(std::string_view line) const {
    if (m_highlight && line.find(*m_highlight) != std::string_view::npos)
        return Highlighted;
    if (!m_colouring)
        return Plain;
    const int record = base::catalogueRecordType(line);
    if (record == base::recordComment || (record >= 80 && record <= 89))
        return Comment;
    if (record == base::recordStation)
        return Station;
    if (record == base::recordReducedObservation || record == base::recordDetailObservation)
        return Observation;
    return Plain;
}

void CatalogueLexer::styleText(int start, int end) {
    QsciScintilla* text = editor();
    if (!text)
        return;
    const long length = text->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long firstLine = text->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    long position = text->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    const long lastLine = text->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    long stop = text->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1);
    if (stop <= position)
        stop = length;
    startStyling(static_cast<int>(position));
    if (!m_colouring && !m_highlight) {
        // Every line plain: one run, without reading the text.
        setStyling(static_cast<int>(stop - position), Plain);
        return;
    }
    // The lines to style, in place: only this range, so the control's gap moves at most
    // across it (the whole text's pointer would move it to the end on every key).
    const long rangeStart = position;
    const auto range = reinterpret_cast<const char*>(
        text->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, position, stop - position));
    for (long line = firstLine; position < stop; ++line) {
        const long lineEnd = text->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        const long next = text->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
        const long after = next > position ? std::min(next, stop) : stop;
        const std::string_view content(range + (position - rangeStart),
                                       static_cast<std::size_t>(lineEnd - position));
        setStyling(static_cast<int>(after - position), styleOfLine(content));
        position = after;
    }
}

void CatalogueLexer::setLineColouring(bool on) {
    m_colouring = on;
    restyleAll();
}

void CatalogueLexer::setHighlight(std::optional<std::string> text) {
    m_highlight = std::move(text);
    restyleAll();
}

void CatalogueLexer::restyleAll() {
    if (QsciScintilla* text = editor()) {
        // Styles are recomputed lazily as lines come into view: the styled end goes back
        // to the start, and the next paint asks for the lines it shows.
        text->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0L, 0L);
        text->viewport()->update();
    }
}

} // namespace zov::catedit
