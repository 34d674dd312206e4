// The three sorts of "Sortér" through the window's menu items, on a table of awkward lines:
// equal keys, a point line whose coordinates are missing, Danish letters in codes, a
// comment and a text line, and a last line without a line end. The orders expected are
// worked out by hand from the rules: "&Punktnr" and "Kode - &2" are stable sorts by key,
// "&Kode" the comb sort of groups of lines. The same table many times over is long enough
// for "Kode - 2" to rewrite its lines in stretches side by side.
#include "catedit/ui/edit_form.h"
#include "editor_test_support.h"
#include "platform/cp1252.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>

#include <string>
#include <vector>

using namespace zov::catedit;
using namespace zov::catedit::test;

namespace {

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// A point line as the catalogue's columns have it (written out here, not by the formatter,
// so that a rewritten line is checked against the columns themselves).
std::string pointLine(const std::string& number, const std::string& code) {
    return " 6 " + padded(number, 12) + " " + padded(code, 10) +
           "  6223990.402    575061.118        12.345 GPS        ---- ----------";
}

// The table; cp1252 bytes. \xC6\xD8 is "ÆØ", \xC5 "Å", \xF8 "ø".
struct Table {
    std::vector<std::string> lines{
        " 8 Sag 2026 \xC5"
        "byh\xF8j",                            // 0 a comment
        pointLine("12", "\xC6\xD8.1"),         // 1
        pointLine("7", "1.1"),                 // 2 takes the code of line 4
        pointLine("7", "5"),                   // 3 the same number as 2 and 8
        pointLine("3.5", "K\xC5.1"),           // 4
        " 6 99 5",                             // 5 no coordinates
        "10 4 6223990 575061 1 0 100 1 s\xF8", // 6 a text line
        pointLine("-2", "5"),                  // 7
        pointLine("7", "1.2"),                 // 8 no later ".2": unchanged
    };
    // Line 8 ends without a line end in the last copy of the table only.
    std::string text(int copies) const {
        std::string out;
        for (int copy = 0; copy < copies; ++copy)
            for (std::size_t i = 0; i < lines.size(); ++i)
                out += lines[i] + (copy + 1 == copies && i + 1 == lines.size() ? "" : "\r\n");
        return out;
    }
};

// The lines in the order of their key groups, each group with all copies of its lines in
// line order (a stable sort), every line ending in CR LF.
std::string inGroups(const std::vector<std::string>& lines,
                     const std::vector<std::vector<int>>& groups, int copies) {
    std::string out;
    for (const auto& group : groups)
        for (int copy = 0; copy < copies; ++copy)
            for (const int i : group)
                out += lines[static_cast<std::size_t>(i)] + "\r\n";
    return out;
}

} // namespace

class TestWindowSorts : public QObject {
    Q_OBJECT

    // Opens the text as a file, chooses the menu item, and checks the text shown, the file
    // saved and undo.
    void sortThroughTheWindow(const char* item, const std::string& text,
                              const std::string& expected) {
        Workplace place;
        const QString file = place.path(QStringLiteral("Sag 2026 \u00C5byh\u00F8j.pkt"));
        writeBytes(file, text);
        TEditForm form;
        form.show();
        form.Open(file);
        form.action(QLatin1String(item))->trigger();
        QVERIFY2(form.textUtf8() == zov::platform::cp1252ToUtf8(expected), item);
        QVERIFY(place.errors().empty());
        QVERIFY(form.Save1Click());
        QVERIFY2(readBytes(file) == expected, item);
        form.editor()->undo();
        QVERIFY2(form.textUtf8() == zov::platform::cp1252ToUtf8(text), item);
    }

private slots:
    void initTestCase() { usePrivateSettings(); }

    void pointNumberSortIsStableByNumber() {
        // -2; 0 for the comment and the text line; 3.5; the three 7s in line order; 12; 99.
        const std::vector<std::vector<int>> groups{{7}, {0, 6}, {4}, {2, 3, 8}, {1}, {5}};
        const Table table;
        for (const int copies : {1, 5000})
            sortThroughTheWindow("Punktnr1", table.text(copies),
                                 inGroups(table.lines, groups, copies));
    }

    void codeSortCombsGroupsOfLines() {
        // Groups 000 [0], ÆØ [1], 1 [2], 5 [3], KÅ [4], 5 [5], 4 [6], 5 [7], 1 [8], combed
        // with gaps 5, 3, 2, 1 (by hand): 000, 1 [8], 1 [2], 4, 5 [7], 5 [5], 5 [3], KÅ, ÆØ.
        const Table table;
        sortThroughTheWindow("Kode1", table.text(1),
                             inGroups(table.lines, {{0, 8, 2, 6, 7, 5, 3, 4, 1}}, 1));
    }

    void codeSuffixSortRewritesAndKeysEveryLine() {
        // New codes: ÆØ.91, KÅ.11 (line 4's code), 5.0, KÅ.91, 5.0 for the line without
        // coordinates (its text kept), 5.0, 1.2 kept. Keys "A" + second suffix digit + code
        // up to the dot: A0 [0, 6], A01 [8], A05 [3, 5, 7], A1KÅ [2, 4], A1ÆØ [1].
        const Table table;
        std::vector<std::string> rewritten = table.lines;
        rewritten[1] = pointLine("12", "\xC6\xD8.91");
        rewritten[2] = pointLine("7", "K\xC5.11");
        rewritten[3] = pointLine("7", "5.0");
        rewritten[4] = pointLine("3.5", "K\xC5.91");
        rewritten[7] = pointLine("-2", "5.0");
        const std::vector<std::vector<int>> groups{{0, 6}, {8}, {3, 5, 7}, {2, 4}, {1}};
        for (const int copies : {1, 5000})
            sortThroughTheWindow("Kode21", table.text(copies), inGroups(rewritten, groups, copies));
    }
};

QTEST_MAIN(TestWindowSorts)
#include "test_window_sorts.moc"
