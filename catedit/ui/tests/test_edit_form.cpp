// The text window never changes a byte it was not asked to change: a file opened and saved
// unchanged keeps its encoding, mark and line ends; a save is atomic and a failed one says
// so and keeps the text modified. The commands change exactly what their rules say, and
// the questions on close and the change notice come as the window promises.
#include "base/ui/recent_file_list.h"
#include "base/ui/tests/scripted_user.h"
#include "catedit/core/line_sorts.h"
#include "catedit/ui/catalogue_lexer.h"
#include "catedit/ui/edit_form.h"
#include "catedit/ui/record_dialogs.h"
#include "catedit/ui/record_field.h"
#include "catedit/ui/search_dialogs.h"
#include "editor_test_support.h"
#include "platform/cp1252.h"
#include "platform/qt/settings.h"
#include "tests/support/locked_folder.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <exception>
#include <functional>
#include <iterator>
#include <optional>

using namespace zov::catedit;
using namespace zov::catedit::test;
using zov::base::test::click;
using zov::base::test::User;
using zov::platform::ConfirmAnswer;

namespace {

std::string pointLine(const char* number, const char* code) {
    zov::base::PointRecord p;
    p.number = number;
    p.code = code;
    p.first = 100;
    p.second = 200;
    p.height = 10;
    return zov::base::formatPointRecord(p).line;
}

std::string allBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

} // namespace

class TestEditForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { usePrivateSettings(); }

    void init() {
        zov::platform::Settings settings;
        settings.removeGroup("editor");
        settings.removeGroup("zoveditor");
        settings.sync();
    }

    void savedUnchangedKeepsBytes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ansi_danish_crlf")
            << "a.pkt" << QByteArray(" 6 1 \xE6\xF8\xE5\r\n 8 \xC6\xD8\xC5\r\n");
        QTest::newRow("bom_utf8") << "b.txt" << QByteArray("\xEF\xBB\xBF\xC3\xA6 x\r\n");
        QTest::newRow("gml_utf8") << "c.gml" << QByteArray("<g>\xC3\xA6\xE2\x82\xAC</g>\n");
        QTest::newRow("mixed_line_ends") << "d.pkt" << QByteArray("a\r\nb\nc\rd");
        QTest::newRow("unclassifiable_bytes") << "e.pkt" << QByteArray("\x81\x8D\x8F\x90\x9D\r\n");
        QTest::newRow("binary") << "f.bin" << QByteArray::fromStdString(allBytes());
        QTest::newRow("utf16") << "g.txt"
                               << QByteArray("\xFF\xFE"
                                             "a\0\r\0\n\0",
                                             8);
        // Read in pieces of 1 MiB: a CR LF pair across the first edge, and more letters
        // beyond ASCII than the text control's first allocation allows for.
        std::string large;
        while (large.size() < (3u << 20))
            large += " 6 \xE6\xF8\xE5\x80 x\r\n";
        large[(1u << 20) - 1] = '\r';
        large[1u << 20] = '\n';
        QTest::newRow("large_in_pieces") << "h.pkt" << QByteArray::fromStdString(large);
    }
    void savedUnchangedKeepsBytes() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        Workplace place;
        const QString file = place.path(name);
        writeBytes(file, bytes.toStdString());
        TEditForm form;
        form.Open(file);
        QVERIFY(!form.isModified());
        QVERIFY(form.Save1Click());
        QCOMPARE(QByteArray::fromStdString(readBytes(file)), bytes);
        // Nothing but the file itself is left in the folder (no temporary file).
        QCOMPARE(QDir(place.dir.path()).entryList(QDir::Files), QStringList{name});
        QVERIFY(place.errors().empty());
    }

    void missingFileOpensEmptyAndSaveCreatesIt() {
        Workplace place;
        const QString file = place.path(QStringLiteral("ny.pkt"));
        TEditForm form;
        form.Open(file);
        QCOMPARE(form.lineCount(), 0);
        QVERIFY(!form.isModified());
        QCOMPARE(form.windowTitle(), QStringLiteral("ZOV Editor - ") + file);
        QCOMPARE(form.recentFiles()->files().value(0), file);
        QVERIFY(place.errors().empty());
        QVERIFY(form.Save1Click());
        QVERIFY(QFileInfo::exists(file));
        form.Open(QString::fromLatin1(untitledName));
        QCOMPARE(form.recentFiles()->files().value(0), file); // the untitled name is not listed
    }

    void commentDialogAddsLinesWithTheFileLineEnds() {
        Workplace place;
        const QString file = place.path(QStringLiteral("lf.pkt"));
        writeBytes(file, "a\nb\n");
        TEditForm form;
        form.Open(file);
        form.setCaret(2, 1);
        User user({[](QWidget* w) {
            auto* dialog = qobject_cast<TredigerKom*>(w);
            QVERIFY(dialog);
            dialog->memo()->setPlainText(QStringLiteral("et\n\ntre"));
            dialog->insertBefore()->setChecked(true);
            dialog->accept();
        }});
        form.Indstkommentar1Click();
        QVERIFY(user.done());
        QVERIFY(form.Save1Click());
        QCOMPARE(readBytes(file), std::string("a\n 8 et\n 8 tre\nb\n"));
    }

    void failedSaveSaysSoAndKeepsTheText() {
        Workplace place;
        // A file whose folder disappeared while it was open.
        QVERIFY(QDir(place.dir.path()).mkdir(QStringLiteral("sag")));
        const QString file = place.path(QStringLiteral("sag/borte.pkt"));
        writeBytes(file, "gammel\r\n");
        TEditForm form;
        form.Open(file);
        form.setTextUtf8("ny\r\n");
        QVERIFY(form.isModified());
        QVERIFY(QDir(place.path(QStringLiteral("sag"))).removeRecursively());
        QVERIFY(!form.Save1Click());
        QCOMPARE(place.errors().size(), std::size_t(1));
        QVERIFY(form.isModified());
        QCOMPARE(form.textUtf8(), std::string("ny\r\n"));
        // A read-only file in a writable folder, and a read-only folder. Locked for root too
        // (CI runs as root, who writes wherever the permission bits say no); a machine that
        // cannot lock them for root fails here instead of passing without the case.
        struct LockedCase {
            const char* what;
            bool wholeFolder;
        };
        for (const LockedCase c :
             {LockedCase{"read-only file", false}, LockedCase{"read-only folder", true}}) {
            const QString folderName = QStringLiteral("laast-%1").arg(c.wholeFolder ? 2 : 1);
            QVERIFY(QDir(place.dir.path()).mkdir(folderName));
            const QString folder = place.path(folderName);
            const QString locked = folder + QStringLiteral("/laast.pkt");
            writeBytes(locked, "gammel\r\n");
            form.Open(locked);
            form.setTextUtf8("ny\r\n");
            const std::size_t errorsBefore = place.errors().size();
            {
                std::optional<zov::test_support::LockedFolder> lock;
                try {
                    // Given a file, the lock holds that file alone.
                    lock.emplace(QFile::encodeName(c.wholeFolder ? folder : locked).toStdString());
                } catch (const std::exception& e) {
                    QFAIL(qPrintable(
                        QStringLiteral("%1: %2 (root is kept out only by the immutable "
                                       "flag, chattr +i)")
                            .arg(QLatin1String(c.what), QString::fromLocal8Bit(e.what()))));
                }
                QVERIFY2(!form.Save1Click(), c.what);
                QCOMPARE(readBytes(locked), std::string("gammel\r\n"));
            } // unlocked here, also when a check above fails
            QVERIFY2(place.errors().size() == errorsBefore + 1, c.what);
            QVERIFY2(form.isModified(), c.what);
            QCOMPARE(form.textUtf8(), std::string("ny\r\n"));
            // No temporary file was left behind, and the kept text saves once the lock is gone.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("laast.pkt")});
            QVERIFY2(form.Save1Click(), c.what);
            QCOMPARE(readBytes(locked), std::string("ny\r\n"));
        }
    }

    void characterOutsideWindows1252AsksBeforeSaving() {
        Workplace place;
        const QString file = place.path(QStringLiteral("omega.pkt"));
        TEditForm form;
        form.Open(file);
        form.setTextUtf8("a\xCE\xA9\r\n");
        place.ui.answerAccept(false);
        QVERIFY(!form.Save1Click());
        QVERIFY(!QFileInfo::exists(file));
        place.ui.answerAccept(true);
        QVERIFY(form.Save1Click());
        QCOMPARE(readBytes(file), std::string("a?\r\n"));
        // The text is written piece by piece before the question: a "no" leaves the old file
        // and no temporary file beside it.
        form.setTextUtf8(std::string(3 << 20, 'x') + "\xCE\xA9\r\n");
        place.ui.answerAccept(false);
        QVERIFY(!form.Save1Click());
        QCOMPARE(readBytes(file), std::string("a?\r\n"));
        QCOMPARE(QDir(place.dir.path())
                     .entryList(QStringList{QStringLiteral("*omega*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("omega.pkt")});
    }

    void changeNoticeShowsOncePerChange() {
        Workplace place;
        const QString file = place.path(QStringLiteral("a.pkt"));
        writeBytes(file, "x\r\n");
        TEditForm form;
        form.Open(file);
        form.Timer1Timer();
        QVERIFY(form.statusText(2).isEmpty());
        QFile handle(file);
        QVERIFY(handle.open(QIODevice::ReadWrite));
        QVERIFY(handle.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                   QFileDevice::FileModificationTime));
        handle.close();
        form.Timer1Timer();
        QCOMPARE(form.statusText(2), QStringLiteral("Filen blev ændret af et andet program !"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(form.editor(), &release);
        QCOMPARE(form.statusText(2), QStringLiteral("Linie:       1  Kol:   1"));
        form.Timer1Timer(); // the same change is not noticed twice
        QCOMPARE(form.statusText(2), QStringLiteral("Linie:       1  Kol:   1"));
        QVERIFY(!form.isModified()); // the text is not reloaded
    }

    void closeAsksYesNoCancel() {
        Workplace place;
        const QString file = place.path(QStringLiteral("a.pkt"));
        writeBytes(file, "x\r\n");
        TEditForm form;
        form.show();
        form.Open(file);
        form.setTextUtf8("y\r\n");
        place.ui.answerConfirm(ConfirmAnswer::Cancel);
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QCOMPARE(form.textUtf8(), std::string("y\r\n"));
        QCOMPARE(place.ui.texts(zov::platform::UiCallKind::Confirm).back(),
                 std::string("Gem \xE6ndringer i a.pkt?"));
        place.ui.answerConfirm(ConfirmAnswer::No);
        QVERIFY(form.close());
        QCOMPARE(readBytes(file), std::string("x\r\n"));
        form.show();
        QVERIFY(form.close()); // nothing to ask any more
        QCOMPARE(place.ui.texts(zov::platform::UiCallKind::Confirm).size(), std::size_t(2));
        form.show();
        form.setTextUtf8("z\r\n");
        place.ui.answerConfirm(ConfirmAnswer::Yes);
        QVERIFY(form.close());
        QCOMPARE(readBytes(file), std::string("z\r\n"));
    }

    void registryRoundTrip() {
        Workplace place;
        {
            TEditForm form;
            QVERIFY(!form.lineColouring());
            form.show();
            form.toggleLineColouring();
            form.close();
        }
        TEditForm again;
        QVERIFY(again.lineColouring());
        QVERIFY(again.action(QStringLiteral("Linjefarvekodning1"))->isChecked());
        // The window's size comes back too.
        again.show();
        again.resize(640, 480);
        QVERIFY(again.close());
        TEditForm third;
        QCOMPARE(third.size(), QSize(640, 480));
    }

    void fileThatDisappearsWhileOpen() {
        Workplace place;
        const QString file = place.path(QStringLiteral("a.pkt"));
        writeBytes(file, " 8 x\r\n");
        TEditForm form;
        form.Open(file);
        QVERIFY(QFile::remove(file));
        form.Timer1Timer(); // nothing to notice, nothing reloaded
        QCOMPARE(form.textUtf8(), std::string(" 8 x\r\n"));
        QVERIFY(form.Save1Click());
        QCOMPARE(readBytes(file), std::string(" 8 x\r\n"));
    }

    void lineColours() {
        CatalogueLexer lexer;
        QCOMPARE(lexer.styleOfLine(" 2 1"), int(CatalogueLexer::Plain));
        lexer.setLineColouring(true);
        QCOMPARE(lexer.styleOfLine(" 8 x"), int(CatalogueLexer::Comment));
        QCOMPARE(lexer.styleOfLine("85 x"), int(CatalogueLexer::Comment));
        QCOMPARE(lexer.styleOfLine(" 2 1"), int(CatalogueLexer::Station));
        QCOMPARE(lexer.styleOfLine(" 3 1"), int(CatalogueLexer::Observation));
        QCOMPARE(lexer.styleOfLine(" 6 1"), int(CatalogueLexer::Plain));
        lexer.setHighlight(std::string("ST"));
        QCOMPARE(lexer.styleOfLine(" 2 1 ST"),
                 int(CatalogueLexer::Highlighted)); // over the record colour
        QCOMPARE(lexer.styleOfLine(" 2 1 st"), int(CatalogueLexer::Station)); // with case
        QCOMPARE(lexer.defaultColor(CatalogueLexer::Highlighted), QColor(128, 0, 128));
    }

    void xmlFileDisablesRecordItems() {
        Workplace place;
        const QString file = place.path(QStringLiteral("a.xml"));
        writeBytes(file, "<a/>");
        TEditForm form;
        form.Open(file);
        for (const char* name : {"Redigrlinie1", "Nytpunkt1", "Sortr1", "Linjefarvekodning1"})
            QVERIFY2(!form.action(QLatin1String(name))->isEnabled(), name);
        form.Open(place.path(QStringLiteral("b.pkt")));
        QVERIFY(form.action(QStringLiteral("Sortr1"))->isEnabled());
    }

    void pointNumberSortRefusesALetter() {
        Workplace place;
        TEditForm form;
        const std::string text = pointLine("10", "3") + "\r\n" + pointLine("A12", "3") + "\r\n";
        form.setTextUtf8(text);
        form.setModified(false);
        form.Punktnr1Click();
        QCOMPARE(place.errors(), std::vector<std::string>{"Fejl: Punktnummer er ikke et tal: A12"});
        QCOMPARE(form.textUtf8(), text);
        QVERIFY(!form.isModified());
        form.setTextUtf8(pointLine("10", "3") + "\r\n" + pointLine("9.5", "3") + "\r\n");
        form.Punktnr1Click();
        QCOMPARE(form.textUtf8(), pointLine("9.5", "3") + "\r\n" + pointLine("10", "3") + "\r\n");
        QVERIFY(form.isModified());
        QCOMPARE(form.statusText(0), QStringLiteral("Data Sorteret ..."));
    }

    void replaceRules() {
        Workplace place;
        TEditForm form;
        form.show();
        form.setTextUtf8("Pkt 1\r\npkt 2\r\nPKT 3\r\n");
        form.setCaret(2, 1);
        form.Sgogerstat1Click();
        ReplaceDialog* dialog = form.replaceDialog();
        dialog->findField()->setText(QStringLiteral("pkt"));
        dialog->replaceField()->setText(QStringLiteral("pkt pkt"));
        // Find next matches without case, from the caret on.
        dialog->findNextButton()->click();
        QCOMPARE(form.editor()->selectedText(), QStringLiteral("pkt"));
        dialog->findNextButton()->click();
        QCOMPARE(form.editor()->selectedText(), QStringLiteral("PKT"));
        // Replace all matches with case, covers line 1 and ends.
        dialog->replaceAllButton()->click();
        QCOMPARE(form.textUtf8(), std::string("Pkt 1\r\npkt pkt 2\r\nPKT 3\r\n"));
        form.setTextUtf8("pkt a pkt\r\n");
        dialog->replaceAllButton()->click();
        QCOMPARE(form.textUtf8(), std::string("pkt pkt a pkt pkt\r\n"));
        QVERIFY(form.isModified());
        dialog->findField()->setText(QStringLiteral("zz"));
        dialog->findNextButton()->click();
        QCOMPARE(place.infos().back(), std::string("Ikke fundet"));
    }

    // Replace-all and the sorts give the text control only the lines that changed: the
    // text after it, undo and redo must be those of a replacement of the whole text,
    // wherever the change lies and whatever the line ends and characters.
    void wholeTextCommandsChangeTheirLinesAndUndoGivesTheTextBack() {
        Workplace place;
        TEditForm form;
        form.show();
        struct Case {
            const char* text;
            const char* what;
            const char* with;
            const char* replaced;
        };
        const Case cases[] = {
            {"a 1\r\nb 2\r\nc 3\r\n", "b", "bb", "a 1\r\nbb 2\r\nc 3\r\n"},
            {"x 1\r\nb 2\r\nx 3", "x", "y", "y 1\r\nb 2\r\ny 3"},
            {"ab\ncd\n", "a", "x", "xb\ncd\n"},
            {"ab\rab\rcd\r", "b", "", "a\ra\rcd\r"},
            {"æble\r\nøre\r\næg\r\n", "ø", "æ", "æble\r\nære\r\næg\r\n"},
        };
        form.Sgogerstat1Click();
        ReplaceDialog* dialog = form.replaceDialog();
        for (const Case& c : cases) {
            form.setTextUtf8(c.text);
            form.editor()->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            dialog->findField()->setText(QString::fromUtf8(c.what));
            dialog->replaceField()->setText(QString::fromUtf8(c.with));
            dialog->replaceAllButton()->click();
            QCOMPARE(form.textUtf8(), std::string(c.replaced));
            const std::string replaced = c.replaced;
            int lineEnds = 0;
            for (std::size_t i = 0; i < replaced.size(); ++i)
                lineEnds +=
                    replaced[i] == '\n' ||
                    (replaced[i] == '\r' && (i + 1 == replaced.size() || replaced[i + 1] != '\n'));
            QCOMPARE(form.editor()->lines(), lineEnds + 1);
            form.editor()->undo();
            QCOMPARE(form.textUtf8(), std::string(c.text));
            form.editor()->redo();
            QCOMPARE(form.textUtf8(), std::string(c.replaced));
        }
        // A sort that moves the first line behind the last, and back by undo.
        const std::string text = pointLine("10", "3") + "\r\n" + pointLine("9", "3") + "\r\n" +
                                 pointLine("9.5", "3") + "\r\n";
        form.setTextUtf8(text);
        form.editor()->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        form.Punktnr1Click();
        QCOMPARE(form.textUtf8(), pointLine("9", "3") + "\r\n" + pointLine("9.5", "3") + "\r\n" +
                                      pointLine("10", "3") + "\r\n");
        form.editor()->undo();
        QCOMPARE(form.textUtf8(), text);
    }

    // The sorts read the text in place (in the control when it is ASCII, else converted to
    // Windows-1252) and build the sorted text once: the same lines as the sorts of the lines
    // themselves, the file's letters and line ends kept, a last line without an end given
    // one when it moves up, and undo gives the text back.
    void sortsThroughTheWindowKeepLettersAndLineEnds() {
        Workplace place;
        TEditForm form;
        form.show();
        const std::string lines[] = {pointLine("20", "4.1"),
                                     " 8 b\xE6k og \xF8",
                                     pointLine("3", "1.1"),
                                     "10 4 6223990 575061 1 0 100 1 s\xF8",
                                     pointLine("11", "3"),
                                     pointLine("-2", "3.2"),
                                     ""};
        const std::string ends[] = {"\r\n", "\n", "\r\n", "\r", "\r\n", "\r\n", ""};
        for (const bool ascii : {true, false}) {
            std::string cp1252;
            for (std::size_t i = 0; i < std::size(lines); ++i) {
                std::string line = lines[i];
                if (ascii)
                    for (char& c : line)
                        c = static_cast<unsigned char>(c) >= 0x80 ? 'e' : c;
                cp1252 += line + ends[i];
            }
            cp1252 += pointLine("7", "1.2"); // the last line, without an end
            const std::string utf8 = zov::platform::cp1252ToUtf8(cp1252);
            struct Sort {
                const char* name;
                void (TEditForm::*command)();
                std::function<void(TextLines&)> sort;
            };
            const Sort sorts[] = {
                {"Punktnr", &TEditForm::Punktnr1Click,
                 [](TextLines& l) { QVERIFY(!sortByPointNumber(l)); }},
                {"Kode", &TEditForm::Kode1Click, [](TextLines& l) { sortByCode(l); }},
                {"Kode - 2", &TEditForm::Kode21Click,
                 [](TextLines& l) { QVERIFY(sortByCodeSuffix(l).empty()); }},
            };
            for (const Sort& sort : sorts) {
                const QByteArray name =
                    QByteArray(sort.name) + (ascii ? " ASCII" : " Windows-1252");
                TextLines expected = splitLines(cp1252);
                sort.sort(expected);
                const std::string sorted = joinLines(expected, "\r\n");
                QVERIFY2(sorted != cp1252, name.constData());
                const QString file = place.path(QStringLiteral("sort.pkt"));
                writeBytes(file, cp1252);
                form.Open(file);
                QVERIFY2(form.textUtf8() == utf8, name.constData());
                (form.*sort.command)();
                QVERIFY2(form.textUtf8() == zov::platform::cp1252ToUtf8(sorted), name.constData());
                QVERIFY2(form.Save1Click(), name.constData());
                QVERIFY2(readBytes(file) == sorted, name.constData());
                form.editor()->undo();
                QVERIFY2(form.textUtf8() == utf8, name.constData());
            }
        }
    }

    void findSelectsAnOccurrenceAtTheCaret() {
        Workplace place;
        TEditForm form;
        form.show();
        form.setTextUtf8("abc abc\r\n");
        form.setCaret(1, 1);
        form.Sg1Click();
        form.findDialog()->findField()->setText(QStringLiteral("abc"));
        form.findDialog()->findNextButton()->click();
        QCOMPARE(form.editor()->selectedText(), QStringLiteral("abc"));
        int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
        form.editor()->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
        QCOMPARE(fromIndex, 0);
        form.findDialog()->findField()->setText(QStringLiteral("ABC"));
        form.findDialog()->findNextButton()->click();
        QCOMPARE(place.infos().back(), std::string("Ikke fundet !"));
    }

    void goToAndHighlight() {
        Workplace place;
        TEditForm form;
        form.setTextUtf8("a\r\nb\r\nc\r\n");
        place.ui.answerInteger(9).answerInteger(3);
        form.Gtil1Click();
        QCOMPARE(form.caretLine(), 3);
        place.ui.answerText("b").answerText("b");
        form.Fremhv1Click();
        QVERIFY(form.action(QStringLiteral("Fremhv1"))->isChecked());
        form.Fremhv1Click();
        QVERIFY(!form.action(QStringLiteral("Fremhv1"))->isChecked());
        QVERIFY(place.ui.errors().empty());
    }

    void conversions() {
        Workplace place;
        const QString file = place.path(QStringLiteral("dos.pkt"));
        writeBytes(file, " 8 \x91\x9B\x86\r\n");
        TEditForm form;
        form.Open(file);
        form.AsciiWindows1Click();
        QCOMPARE(form.textUtf8(), std::string(" 8 \xC3\xA6\xC3\xB8\xC3\xA5\r\n"));
        form.WindowsAscii1Click();
        QVERIFY(form.Save1Click());
        QCOMPARE(readBytes(file), std::string(" 8 \x91\x9B\x86\r\n"));
        // "æ" is not UTF-8 as a byte: the conversion says so and changes nothing.
        form.setTextUtf8("\xC3\xA6\r\n");
        form.UTF8Windows1Click();
        QCOMPARE(place.errors().size(), std::size_t(1));
        QCOMPARE(form.textUtf8(), std::string("\xC3\xA6\r\n"));
        form.WindowsUTF81Click();
        form.UTF8Windows1Click();
        QCOMPARE(form.textUtf8(), std::string("\xC3\xA6\r\n"));
    }

    // A UTF-8 catalogue read as Windows-1252 shows its letters garbled; the status bar names
    // the conversion that mends it, and only then. The conversion ends the hint.
    void utf8FileIsHintedTowardsTheConversion_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("hinted");
        QTest::newRow("UTF-8 æøå")
            << "utf8.pkt" << QByteArray(" 8 SK\xC3\xA6L \xC3\xB8\r\n") << true;
        QTest::newRow("Windows-1252 æøå")
            << "ansi.pkt" << QByteArray(" 8 SK\xE6L \xF8\r\n") << false;
        QTest::newRow("ASCII") << "ascii.pkt" << QByteArray(" 8 SKEL\r\n") << false;
        QTest::newRow("UTF-8 with its mark")
            << "mark.pkt" << QByteArray("\xEF\xBB\xBF 8 \xC3\xA6\r\n") << false;
        QTest::newRow("GML, read as UTF-8")
            << "a.gml" << QByteArray("<a>\xC3\xA6</a>\r\n") << false;
    }
    void utf8FileIsHintedTowardsTheConversion() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, hinted);
        Workplace place;
        const QString file = place.path(name);
        writeBytes(file, bytes.toStdString());
        TEditForm form;
        form.Open(file);
        QCOMPARE(form.statusText(1).contains(QStringLiteral("\"UTF8 -> Windows\"")), hinted);
        if (!hinted)
            return;
        form.UTF8Windows1Click();
        QCOMPARE(form.textUtf8(), std::string(" 8 SK\xC3\xA6L \xC3\xB8\r\n"));
        QVERIFY(form.statusText(1).isEmpty());
        // The next file without the fault shows no hint of the one before.
        const QString plain = place.path(QStringLiteral("plain.pkt"));
        writeBytes(plain, " 8 SKEL\r\n");
        form.Open(file);
        form.Open(plain);
        QVERIFY(form.statusText(1).isEmpty());
    }

    void stationEditWithoutChangesGivesTheSameLine() {
        Workplace place;
        zov::base::StationRecord s;
        s.number = "17";
        s.code = "ST";
        s.instrumentHeight = 1.55;
        s.repetitions = {2, 3, 1, 4};
        const std::string line = zov::base::formatStationRecord(s).line;
        TEditForm form;
        form.setTextUtf8(line + "\r\n");
        form.setModified(false);
        User user({click(QStringLiteral("OK"))});
        form.Redigr1Click();
        QVERIFY(user.done());
        QCOMPARE(form.textUtf8(), line + "\r\n");
    }

    void commentEditWithoutChangesIsTheSameLineMarkedModified() {
        Workplace place;
        TEditForm form;
        form.setTextUtf8(" 8 en kommentar\r\n 6 x\r\n");
        form.setModified(false);
        User user({click(QStringLiteral("OK"))});
        form.Redigr1Click();
        QVERIFY(user.done());
        QCOMPARE(form.textUtf8(), std::string(" 8 en kommentar\r\n 6 x\r\n"));
        QVERIFY(form.isModified());
    }

    void newPointOnLineOneGoesBeforeIt() {
        Workplace place;
        TEditForm form;
        form.setTextUtf8(" 8 hoved\r\n");
        form.setCaret(1, 1);
        User user({[](QWidget* w) {
                       auto* dialog = qobject_cast<TredigerPunkt*>(w);
                       QVERIFY(dialog);
                       QVERIFY(dialog->formatButton()->isVisible());
                       dialog->field(3)->setText(QStringLiteral("12.5"));
                       dialog->accept();
                   },
                   click(QStringLiteral("Afbryd"))});
        form.Nytpunkt1Click();
        QVERIFY(user.done());
        QCOMPARE(form.lineCount(), 2);
        QCOMPARE(form.lineUtf8(2), std::string(" 8 hoved"));
        zov::base::PointRecord p;
        (void)zov::base::parsePointRecord(form.lineUtf8(1), p); // the other values are undefined
        QCOMPARE(p.number, std::string("1"));
        QCOMPARE(p.first, 12.5);
    }

    void reformatKeepsUnreadableLinesAndXmlRules() {
        Workplace place;
        TEditForm form;
        form.setTextUtf8(" 6 7 3 12,5x 2.5\r\n 6 5 3 1.5 2.5\r\n");
        form.Formatering1Click();
        QCOMPARE(form.lineUtf8(1), std::string(" 6 7 3 12,5x 2.5"));
        QVERIFY(form.lineUtf8(2) != std::string(" 6 5 3 1.5 2.5"));
        QCOMPARE(place.errors().size(), std::size_t(1));

        const QString good = place.path(QStringLiteral("a.xml"));
        writeBytes(good, "<a><b>x</b></a>");
        form.Open(good);
        form.Formatering1Click();
        QCOMPARE(QString::fromStdString(form.textUtf8()),
                 QStringLiteral("<a>\r\n  <b>x</b>\r\n</a>\r\n"));
        const QString bad = place.path(QStringLiteral("b.gml"));
        writeBytes(bad, "<a><b></a>");
        form.Open(bad);
        form.Formatering1Click();
        QCOMPARE(form.textUtf8(), std::string("<a><b></a>"));
        QCOMPARE(place.errors().size(), std::size_t(2));
    }

    // The lines "Formatering" leaves are named in the number their count asks for, and a
    // long list is counted once.
    void reformatNamesTheLinesItLeaves() {
        struct Row {
            int unreadable;
            std::string message;
        };
        const Row rows[] = {
            {1, "Formatering: linie 1 kan ikke l\xE6ses og er u\xE6ndret (1 i alt)."},
            {2, "Formatering: linierne 1 og 2 kan ikke l\xE6ses og er u\xE6ndrede (2 i alt)."},
            {11, "Formatering: linierne 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 m.fl. (11 i alt) kan ikke "
                 "l\xE6ses og er u\xE6ndrede."},
        };
        for (const Row& row : rows) {
            Workplace place;
            TEditForm form;
            std::string text;
            for (int i = 0; i < row.unreadable; ++i)
                text += " 6 7 3 12,5x 2.5\r\n";
            form.setTextUtf8(text + " 6 5 3 1.5 2.5\r\n");
            form.Formatering1Click();
            QCOMPARE(place.errors(), std::vector<std::string>{row.message});
        }
    }

    // "Kode-2" names the codes it cannot lengthen in the number their count asks for.
    void codeSuffixSortNamesTheLinesItLeaves() {
        const std::pair<int, std::string> rows[] = {
            {1, "Koden bliver l\xE6ngere end 10 tegn i linie 1; den linie er u\xE6ndret."},
            {2, "Koden bliver l\xE6ngere end 10 tegn i linierne 1 og 2; de linier er u\xE6ndrede."},
        };
        for (const auto& [tooLong, message] : rows) {
            Workplace place;
            TEditForm form;
            std::string text;
            for (int i = 0; i < tooLong; ++i)
                text += " 6 1 ABCDEFGHI 100 200 10\r\n"; // + ".0" is 11 characters
            form.setTextUtf8(text + " 6 2 K 100 200 10\r\n");
            form.Kode21Click();
            QCOMPARE(place.errors(), std::vector<std::string>{message});
        }
    }

    void insertFileOnLineOnePutsItFirst() {
        Workplace place;
        const QString other = place.path(QStringLiteral("andet.pkt"));
        writeBytes(other, " 8 fra fil\r\n");
        TEditForm form;
        form.setTextUtf8(" 8 gammel\r\n");
        form.setCaret(1, 1);
        place.ui.answerFile(QFile::encodeName(other).toStdString());
        form.Hent1Click();
        QCOMPARE(form.textUtf8(), std::string(" 8 fra fil\r\n 8 gammel\r\n"));
        QCOMPARE(form.statusText(0), QStringLiteral("Antal linier: 2"));
    }

    void commentToggleInLineMode() {
        Workplace place;
        TEditForm form;
        form.setTextUtf8(" 6 1\r\n80 attr\r\n");
        form.Linje1Click();
        QVERIFY(form.action(QStringLiteral("Kommenterertilfra1"))->isEnabled());
        form.editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, 8L);
        form.Kommenterertilfra1Click();
        QCOMPARE(form.textUtf8(), std::string("8  6 1\r\n8 80 attr\r\n"));
        form.editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, 10L);
        form.Kommenterertilfra1Click();
        QCOMPARE(form.textUtf8(), std::string(" 6 1\r\n80 attr\r\n"));
        form.Normal1Click();
    }

    void columnBlockFill() {
        Workplace place;
        TEditForm form;
        form.setTextUtf8("abcdef\r\n123456\r\nxyz\r\n");
        form.Kolonne1Click();
        QVERIFY(form.action(QStringLiteral("Udfyld1"))->isEnabled());
        QsciScintilla* e = form.editor();
        // Lines 1 to 2, columns 2 to 4 (the end column just after the block).
        e->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, 1L);
        e->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, 8L + 4L);
        place.ui.answerText("#-");
        form.Udfyld1Click();
        QCOMPARE(form.textUtf8(), std::string("a###ef\r\n1###56\r\nxyz\r\n"));
        QVERIFY(form.isModified());
        form.Normal1Click();
        QVERIFY(!form.action(QStringLiteral("Udfyld1"))->isEnabled());
    }

    // What the user selects in column mode, by a mouse drag or by Shift and the arrows, is
    // shown as a rectangle and is the block "&Udfyld" fills.
    void columnModeSelectionsAreTheFilledRectangle() {
        Workplace place;
        TEditForm form;
        form.resize(800, 500);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QsciScintilla* e = form.editor();
        QWidget* view = e->viewport();
        const std::string text = "abcdefgh\r\n12345678\r\nABCDEFGH\r\nxyz\r\n";
        auto pointAt = [e](long position) {
            return QPoint(static_cast<int>(e->SendScintilla(
                              QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, position)),
                          static_cast<int>(e->SendScintilla(
                              QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, position)) +
                              2);
        };
        struct Way {
            const char* name;
            bool mouse;
        };
        for (const Way way : {Way{"mouse", true}, Way{"keys", false}}) {
            form.setTextUtf8(text);
            form.Kolonne1Click();
            // From line 1 column 3 to line 3 column 6 (just after the block).
            const long from = 2, to = 20 + 5;
            if (way.mouse) {
                QTest::mousePress(view, Qt::LeftButton, {}, pointAt(from));
                QTest::mouseMove(view, pointAt(10 + 4));
                QTest::mouseMove(view, pointAt(to));
                QTest::mouseRelease(view, Qt::LeftButton, {}, pointAt(to));
            } else {
                e->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, from);
                // As a click there would: up and down keep this column, not the mouse's.
                e->SendScintilla(QsciScintillaBase::SCI_CHOOSECARETX);
                for (Qt::Key key :
                     {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
                    QTest::keyClick(e, key, Qt::ShiftModifier);
            }
            QCoreApplication::processEvents();
            QVERIFY2(e->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE), way.name);
            QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS), 3L);
            place.ui.answerText("#");
            form.Udfyld1Click();
            QVERIFY2(form.textUtf8() == "ab###fgh\r\n12###678\r\nAB###FGH\r\nxyz\r\n",
                     (std::string(way.name) + ": " + form.textUtf8()).c_str());
            form.Normal1Click();
        }
    }

    // "&Skrifttype" opens at the family the text's font resolved to, at its size, and lists
    // fixed-pitch families only; OK gives the text the font chosen.
    void fontDialogStartsAtTheTextsFontAndOffersFixedPitch() {
        Workplace place;
        TEditForm form;
        const QFont before = form.editor()->lexer()->defaultFont(0);
        const QFontInfo resolved(before);
        QString startFamily;
        double startSize = 0;
        QStringList offered;
        {
            User user({[&](QWidget* w) {
                auto* dialog = qobject_cast<QFontDialog*>(w);
                QVERIFY(dialog);
                startFamily = dialog->currentFont().family();
                startSize = dialog->currentFont().pointSizeF();
                const auto lists = dialog->findChildren<QListView*>();
                QVERIFY(!lists.isEmpty());
                for (int row = 0; row < lists.first()->model()->rowCount(); ++row)
                    offered << lists.first()->model()->index(row, 0).data().toString();
                QFont next = dialog->currentFont();
                next.setPointSizeF(14);
                dialog->setCurrentFont(next);
                dialog->accept();
            }});
            form.chooseFont();
            QVERIFY(user.done());
        }
        QCOMPARE(startFamily, resolved.family());
        // The dialog offers whole point sizes; 11.25 points shows as 11.
        QVERIFY2(std::abs(startSize - before.pointSizeF()) < 0.5,
                 qPrintable(QString::number(startSize)));
        QVERIFY(!offered.isEmpty());
        for (const QString& family : offered)
            QVERIFY2(QFontDatabase::isFixedPitch(family), qPrintable(family));
        QVERIFY(!offered.contains(QStringLiteral("DejaVu Sans")));
        const QFont after = form.editor()->lexer()->defaultFont(0);
        QCOMPARE(after.pointSizeF(), 14.0);
        QVERIFY(QFontInfo(after).fixedPitch());
    }

    void dropAndRecentFiles() {
        Workplace place;
        const QString first = place.path(QStringLiteral("a.pkt"));
        const QString second = place.path(QStringLiteral("b.pkt"));
        writeBytes(first, " 8 a\r\n");
        writeBytes(second, " 8 b\r\n");
        TEditForm form;
        form.DropFiles({QStringLiteral("  ") + first + QStringLiteral(" "), second});
        QCOMPARE(form.pathName(), first);
        form.RecentFileClick(place.path(QStringLiteral("borte.pkt")));
        QCOMPARE(place.errors(),
                 std::vector<std::string>{
                     "Filen: " + place.path(QStringLiteral("borte.pkt")).toStdString() +
                     " eksisterer ikke !"});
        QCOMPARE(form.pathName(), first);
    }

    void ctrlNAddsPointsInACatalogueAndStartsANewTextInXml() {
        Workplace place;
        const QString xml = place.path(QStringLiteral("a.xml"));
        writeBytes(xml, "<a/>");
        TEditForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Open(xml);
        form.editor()->setFocus();
        QTest::keyClick(form.editor(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(form.pathName(), QString::fromLatin1(untitledName));
        User user({click(QStringLiteral("Afbryd"))});
        QTest::keyClick(form.editor(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(user.done()); // the new-point dialog came up

        // The text keys: Ctrl+Y deletes the line, Ctrl+A and Ctrl+C copy.
        form.setTextUtf8("et\r\nto\r\n");
        form.setCaret(1, 1);
        QTest::keyClick(form.editor(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(form.textUtf8(), std::string("to\r\n"));
        QTest::keyClick(form.editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form.editor(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("to\r\n"));
        form.setModified(false);
    }

    void codeTableLinesOpenTheirEditor() {
        Workplace place;
        const QString threeD = place.path(QStringLiteral("a.kod"));
        writeBytes(
            threeD,
            "999 ZOV 3D kodetabel #3D\r\n     1     100 $00FF0000 - 1 1 1 0 0 0 0 0 0 0 0 0 1\r\n");
        TEditForm form;
        form.Open(threeD);
        QCOMPARE(codeTableKind(), CodeTableKind::ThreeD);
        form.setCaret(2, 1);
        QString opened;
        User user({[&opened](QWidget* w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
        }});
        form.Redigr1Click();
        QVERIFY(user.done());
        QCOMPARE(opened, QStringLiteral("zov::base::Tred3DKodfrm"));

        const QString twoD = place.path(QStringLiteral("b.KOD"));
        writeBytes(twoD, "999   ZOV kodetabel V6 (2026.12.16)\r\n999\r\n100 Skel\r\n");
        form.Open(twoD);
        QCOMPARE(codeTableKind(), CodeTableKind::TwoD); // neither mark: 2D
        form.setCaret(3, 1);
        QString caption;
        User second({[&caption](QWidget* w) {
            caption = w->windowTitle();
            w->close();
        }});
        form.Redigr1Click();
        QVERIFY(second.done());
        QCOMPARE(caption, QStringLiteral("Redigér kodelinie"));
        QVERIFY(!form.isModified()); // closed without OK
    }

    void macroRecordsAndPlays() {
        Workplace place;
        TEditForm form;
        form.show();
        QVERIFY(!form.action(QStringLiteral("Makroafspil1"))->isEnabled());
        form.Makrostart1Click();
        QCOMPARE(form.statusText(0), QStringLiteral("Makro optages..."));
        QTest::keyClicks(form.editor(), QStringLiteral("ab"));
        form.Makrostart1Click();
        QCOMPARE(form.statusText(0), QStringLiteral("Makro afsluttet..."));
        QVERIFY(form.action(QStringLiteral("Makroafspil1"))->isEnabled());
        form.Makroafspil1Click();
        QCOMPARE(form.textUtf8(), std::string("abab"));
    }
};

QTEST_MAIN(TestEditForm)
#include "test_edit_form.moc"
