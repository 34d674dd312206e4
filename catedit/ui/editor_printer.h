#pragma once
// The printer of the text editor: the text control's pages inside the margins of the page
// setup, with the header and footer items over and under them. "$PAGECOUNT$" needs the
// number of pages before the first is printed, so a print first lays the pages out once
// into a scratch PDF and counts them.

#include <Qsci/qsciprinter.h>

#include <QFont>
#include <QString>

#include <vector>

namespace zov::catedit {

struct PrintSettings;
struct PrintItem;

class EditorPrinter : public QsciPrinter {
public:
    EditorPrinter(const PrintSettings& settings, std::vector<PrintItem> items, QString title);

    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;

    void setPageCount(int count) { m_pageCount = count; }
    int pagesFormatted() const { return m_pagesFormatted; }
    // Margins of the page setup, applied to this printer.
    void applyMargins();
    // Makes every line of `editor` print whole: the type is made smaller until the longest
    // line fits between the margins of the paper in its orientation (landscape gives larger
    // type), down to 5 points. (The text control's print wrapping measures the text on the
    // screen, not on the paper, so it does not break a line that runs off the page.)
    void fitLines(QsciScintilla* editor);

private:
    QRect textArea() const;
    const PrintSettings& m_settings;
    std::vector<PrintItem> m_items;
    QString m_title;
    int m_pageCount = 1;
    int m_pagesFormatted = 0;
};

} // namespace zov::catedit
