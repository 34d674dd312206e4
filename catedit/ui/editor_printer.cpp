#include "catedit/ui/editor_printer.h"

#include "catedit/core/search_rules.h"
#include "catedit/ui/edit_form.h"
#include "platform/qt/qt_text.h"

#include <QFontMetrics>
#include <QPainter>

namespace zov::catedit {

EditorPrinter::EditorPrinter(const PrintSettings& settings, std::vector<PrintItem> items,
                             QString title)
    : QsciPrinter(QPrinter::HighResolution), m_settings(settings), m_items(std::move(items)),
      m_title(std::move(title)) {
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

void EditorPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) {
    const double dotsPerMm = resolution() / 25.4;
    const QRect paper = pageLayout().fullRectPixels(resolution());
    area = QRect(QPoint(static_cast<int>(m_settings.left * dotsPerMm),
                        static_cast<int>(m_settings.top * dotsPerMm)),
                 QPoint(paper.width() - static_cast<int>(m_settings.right * dotsPerMm),
                        paper.height() - static_cast<int>(m_settings.bottom * dotsPerMm)));
    if (drawing)
        ++m_pagesFormatted;
    if (!drawing || m_items.empty())
        return;

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, static_cast<int>(13 * resolution() / 96.0)));
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(6);
    const int indent = static_cast<int>(2 * dotsPerMm);
    const int lineHeight = QFontMetrics(font, painter.device()).height();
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
