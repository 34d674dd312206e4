// A large file's open: the window paints its first page while the whole text goes into a
// document of its own, then shows that. What the user gets is the same as from a small
// file's open: the text, its line count, the encoding hint, no undo step, the caret at the
// start, the control's settings, and the same bytes on save; keys pressed before the text
// was whole go into the whole text.
#include "catedit/ui/edit_form.h"
#include "editor_test_support.h"
#include "platform/cp1252.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <string>
#include <vector>

using namespace zov::catedit;
using namespace zov::catedit::test;

namespace {

// Lines counted by hand: CR LF, a lone CR and a lone LF each end one; text after the last
// line end is one more line.
int linesOf(const std::string& bytes) {
    int lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    }
    const bool open = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
    return lines + (open ? 1 : 0);
}

// `line` repeated to just over 4.5 MB (a large file), then `tail`.
std::string repeated(const std::string& line, const std::string& tail = {}) {
    std::string bytes;
    while (bytes.size() < 4'700'000)
        bytes += line;
    return bytes + tail;
}

// The window's per-document settings of the text control.
std::vector<long> documentSettings(QsciScintilla* control) {
    using B = QsciScintillaBase;
    std::vector<long> values;
    for (const unsigned int message :
         {B::SCI_GETCODEPAGE, B::SCI_GETTABWIDTH, B::SCI_GETUSETABS, B::SCI_GETINDENT,
          B::SCI_GETTABINDENTS, B::SCI_GETBACKSPACEUNINDENTS, B::SCI_GETEOLMODE,
          B::SCI_GETUNDOCOLLECTION, B::SCI_GETLEXER, B::SCI_GETREADONLY, B::SCI_GETMODIFY,
          B::SCI_CANUNDO, B::SCI_GETCURRENTPOS, B::SCI_GETANCHOR, B::SCI_GETFIRSTVISIBLELINE,
          B::SCI_GETLINEENDTYPESALLOWED})
        values.push_back(control->SendScintilla(message));
    return values;
}

// Opened as zoveditor's start opens (the window shown in between) or from the shown window.
void openThrough(TEditForm& form, const QString& file, bool shownFirst) {
    if (shownFirst) {
        form.show();
        form.Open(file);
    } else {
        form.openBeforeShow(file);
        form.show();
        form.finishOpenAfterPaint();
    }
}

} // namespace

class TestLargeOpen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { usePrivateSettings(); }

    void openedAsASmallFileIs_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<bool>("shownFirst");
        const std::string point = " 6 1001 FIKS.0 6223921.406 574912.118 31.482 GPS\r\n";
        // A CR LF pair across the first page's edge (256 KiB) and a piece's (1 MiB).
        std::string edges = repeated(point);
        for (const std::size_t edge : {std::size_t{256} << 10, std::size_t{1} << 20}) {
            edges[edge - 1] = '\r';
            edges[edge] = '\n';
        }
        const std::vector<std::pair<const char*, std::string>> files = {
            {"danish_crlf", repeated(" 6 1 \xE6\xF8\xE5 \xC6\xD8\xC5 \x80\r\n")},
            {"lf", repeated("a b c\n")},
            {"cr", repeated("a b c\r")},
            {"mixed", repeated("a\r\nb\nc\r")},
            {"no_last_line_end", repeated(point, " 6 9999 SKEL.0 1 2")},
            {"undefined_bytes", repeated("\x81\x8D\x8F\x90\x9D x\r\n")},
            {"edges", edges},
            // No line end in the first page.
            {"long_first_line", std::string(300'000, 'x') + repeated("\r\n y")},
        };
        for (const auto& [name, bytes] : files)
            QTest::addRow("%s/start", name) << QByteArray::fromStdString(bytes) << false << false;
        // Opened from the shown window (the recent files): the same road, without the wait.
        for (const std::size_t row : {0, 4, 6})
            QTest::addRow("%s/in_window", files[row].first)
                << QByteArray::fromStdString(files[row].second) << false << true;
        QTest::addRow("utf8_read_as_windows")
            << QByteArray::fromStdString(repeated(" 6 1 \xC3\xA6\xC3\xB8\xC3\xA5\r\n")) << true
            << false;
    }
    void openedAsASmallFileIs() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, hint);
        QFETCH(bool, shownFirst);
        Workplace place;
        const QString file = place.path(QStringLiteral("stor.pkt"));
        writeBytes(file, bytes.toStdString());
        TEditForm form;
        openThrough(form, file, shownFirst);
        // The status bar as after the same road with a small file.
        const QString small = place.path(QStringLiteral("lille.pkt"));
        writeBytes(small, "a\r\n");
        TEditForm reference;
        openThrough(reference, small, shownFirst);
        const QString count = reference.statusText(0).section(QLatin1Char(':'), 0, 0);
        const std::string text = zov::platform::cp1252ToUtf8(bytes.toStdString());
        QVERIFY(form.textView() == text);
        QCOMPARE(form.lineCount(), linesOf(bytes.toStdString()));
        QCOMPARE(form.statusText(0), QStringLiteral("%1: %2").arg(count).arg(form.lineCount()));
        QCOMPARE(form.statusText(1).isEmpty(), !hint);
        QCOMPARE(form.statusText(2), reference.statusText(2));
        QCOMPARE(form.caretLine(), 1);
        QCOMPARE(form.caretColumn(), 1);
        QVERIFY(!form.isModified());
        QVERIFY(place.errors().empty());

        // One key is one undo step, and the unchanged text saves the same bytes.
        QTest::keyClick(form.editor(), Qt::Key_X);
        QVERIFY(form.isModified());
        QTest::keyClick(form.editor(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(form.textView() == text);
        QVERIFY(form.Save1Click());
        QVERIFY(readBytes(file) == bytes.toStdString());
    }

    // The control keeps some settings per document: the whole text's document has the
    // window's, as a small file's has.
    void controlSettingsAsForASmallFile() {
        Workplace place;
        const QString small = place.path(QStringLiteral("lille.pkt"));
        const QString large = place.path(QStringLiteral("stor.pkt"));
        writeBytes(small, "a\r\nb\r\n");
        writeBytes(large, repeated("a\r\nb\r\n"));
        TEditForm form;
        form.show();
        form.Open(small);
        const std::vector<long> expected = documentSettings(form.editor());
        form.Open(large);
        QVERIFY(documentSettings(form.editor()) == expected);
        form.Open(small);
        QVERIFY(documentSettings(form.editor()) == expected);
    }

    // Before the text is whole the window shows the first page and the whole file's line
    // count, and the first page cannot be edited.
    void firstPageBeforeTheWholeText() {
        Workplace place;
        const QString file = place.path(QStringLiteral("stor.pkt"));
        const std::string bytes = repeated(" 6 1 \xE6 x\r\n");
        writeBytes(file, bytes);
        TEditForm form;
        form.openBeforeShow(file);
        const std::string page(form.textView());
        QVERIFY(!page.empty() && page.size() < bytes.size());
        QVERIFY(zov::platform::cp1252ToUtf8(bytes).starts_with(page));
        QVERIFY(page.ends_with("\r\n"));
        QCOMPARE(form.statusText(0), QStringLiteral("Antal linier: %1").arg(linesOf(bytes)));
        QCOMPARE(form.editor()->SendScintilla(QsciScintillaBase::SCI_GETREADONLY), 1L);
        form.show();
        form.finishOpenAfterPaint();
        QCOMPARE(form.editor()->SendScintilla(QsciScintillaBase::SCI_GETREADONLY), 0L);
        QCOMPARE(static_cast<std::size_t>(
                     form.editor()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)),
                 zov::platform::cp1252ToUtf8(bytes).size());
    }

    // Another file opened while a large one is still going in, and a window closed then:
    // the large file's document is let go, and the new text is the new file's.
    void openedAgainWhileGoingIn() {
        Workplace place;
        const QString large = place.path(QStringLiteral("stor.pkt"));
        const QString small = place.path(QStringLiteral("lille.pkt"));
        writeBytes(large, repeated("a\r\n"));
        writeBytes(small, "b\r\n");
        {
            TEditForm form;
            form.openBeforeShow(large);
            form.Open(small);
            QVERIFY(form.textView() == "b\r\n");
            QCOMPARE(form.lineCount(), 1);
        }
        TEditForm closed;
        closed.openBeforeShow(large);
    }
};

QTEST_MAIN(TestLargeOpen)
#include "test_large_open.moc"
