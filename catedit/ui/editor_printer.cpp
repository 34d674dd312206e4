/*
 * Prints the text control's pages between margins given in millimetres and draws header and footer
 * texts in the bands above and below them. Set the paper and its orientation first, because
 * fitLines() takes its line width from textArea() and leaves the result as the magnification for
 * the print. During the print formatPage() runs for each page, hands back the same textArea() and
 * draws the items. The count of drawn pages it keeps can be passed to setPageCount() for the print
 * that follows.
 */
#include "catedit/ui/editor_printer.h"

#include "catedit/core/search_rules.h"
#include "catedit/ui/edit_form.h"
#include "platform/qt/qt_text.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zov::catedit {

// The settings are held by reference, so they must outlive the printer, and later changes to them
// move the margins. The items and the title are the printer's own.
EditorPrinter::EditorPrinter(const PrintSettings& settings, std::vector<PrintItem> items,
                             QString title)
    : QsciPrinter(QPrinter::HighResolution), m_settings(settings), m_items(std::move(items)),
      m_title(std::move(title)) {
    // With the full page on, the painter's origin is the corner of the paper, which is where
    // textArea() and the header and footer distances are measured from.
    setFullPage(true);
    setCopyCount(1);
    setWrapMode(QsciScintilla::WrapNone);
    setMagnification(0);
    setColorMode(QPrinter::Color);
}

void EditorPrinter::applyMargins() {
    setPageMargins(QMarginsF(m_settings.left, m_settings.top, m_settings.right, m_settings.bottom),
                   QPageLayout::Millimeter);
}

QRect EditorPrinter::textArea() const {
    // Millimetres to printer dots: at 600 dpi there are 23.62 dots per mm, so a left margin of 20
    // mm starts the text at dot 472.
    const double dotsPerMm = resolution() / 25.4;
    const QRect paper = pageLayout().fullRectPixels(resolution());
    return QRect(QPoint(static_cast<int>(m_settings.left * dotsPerMm),
                        static_cast<int>(m_settings.top * dotsPerMm)),
                 QPoint(paper.width() - static_cast<int>(m_settings.right * dotsPerMm),
                        paper.height() - static_cast<int>(m_settings.bottom * dotsPerMm)));
}

void EditorPrinter::fitLines(QsciScintilla* editor) {
    using B = QsciScintillaBase;
    // The widest line in columns, tabs counted as the text control expands them.
    long widest = 0;
    const long lines = editor->SendScintilla(B::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line)
        widest = std::max(
            widest, editor->SendScintilla(B::SCI_GETCOLUMN,
                                          editor->SendScintilla(B::SCI_GETLINEENDPOSITION, line)));
    const QsciLexer* lexer = editor->lexer();
    // Style 0 of the lexer stands for the whole text. A font sized in pixels reports no point
    // size, hence the fallback of 10 below.
    const QFont body = lexer ? lexer->defaultFont(0) : editor->font();
    const double size = body.pointSizeF() > 0 ? body.pointSizeF() : 10.0;
    const bool numbered = editor->marginWidth(0) > 0 && editor->marginLineNumbers(0);
    const int width = textArea().width();
    // A sixth of the widest column is kept free: the printer's glyphs are measured here,
    // the control rounds its own.
    auto fits = [&](int magnification) {
        QFont font = body;
        font.setPointSizeF(size + magnification);
        // Measured with the printer as the device, because the result is compared with textArea()
        // in printer dots.
        const double column = QFontMetricsF(font, this).horizontalAdvance(QLatin1Char('M'));
        double used = column * (static_cast<double>(widest) + 1.0 / 6.0);
        if (numbered) {
            // The line numbers' style holds the gutter font's size (in hundredths).
            const double gutterSize =
                editor->SendScintilla(B::SCI_STYLEGETSIZEFRACTIONAL, B::STYLE_LINENUMBER) / 100.0;
            QFont gutter = body;
            gutter.setPointSizeF(std::max(1.0, gutterSize + magnification));
            used += QFontMetricsF(gutter, this).horizontalAdvance(QStringLiteral("00000000"));
        }
        return used <= width;
    };
    // Smaller than 5 points is no longer read on paper.
    const int smallest = -static_cast<int>(std::max(0.0, std::floor(size - 5.0)));
    int magnification = 0;
    // Tries one point less at a time and stops at the limit even if the widest line still does not
    // fit.
    while (magnification > smallest && !fits(magnification))
        --magnification;
    setMagnification(magnification);
}

void EditorPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) {
    const double dotsPerMm = resolution() / 25.4;
    const QRect paper = pageLayout().fullRectPixels(resolution());
    // The area is set on layout calls too, since the page breaks depend on it; only drawn pages
    // are counted, also when there are no items.
    area = textArea();
    if (drawing)
        ++m_pagesFormatted;
    if (!drawing || m_items.empty())
        return;

    QFont font(QStringLiteral("Arial"));
    // 13 pixels at 96 dpi, scaled to the printer: 81 dots at 600 dpi.
    font.setPixelSize(std::max(1, static_cast<int>(13 * resolution() / 96.0)));
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(6);
    const int indent = static_cast<int>(2 * dotsPerMm);
    // Small items use this line height too, so rows of mixed sizes stay aligned.
    const int lineHeight = QFontMetrics(font, painter.device()).height();
    // The painter is shared with the text control, so the pen and font set here must not stay
    // behind.
    painter.save();
    painter.setPen(Qt::black);
    for (const PrintItem& item : m_items) {
        const QString text = platform::toQString(
            expandPrintText(item.text, pageNumber, m_pageCount, platform::fromQString(m_title)));
        painter.setFont(item.small ? small : font);
        int top = 0;
        if (item.header)
            top = static_cast<int>(m_settings.header * dotsPerMm) + (item.line - 1) * lineHeight;
        else
            top = paper.height() - static_cast<int>(m_settings.footer * dotsPerMm) - lineHeight +
                  (item.line - 1) * lineHeight;
        const QRect band(area.left() + indent, top, area.width() - 2 * indent, lineHeight);
        painter.drawText(
            band, (item.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    }
    painter.restore();
}

} // namespace zov::catedit
