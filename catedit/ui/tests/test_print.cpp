// Printing gives a PDF that an independent reader (pdfinfo, pdftotext of poppler-utils)
// takes: the pages the text needs, each header and footer item once per page also after
// the page setup was confirmed twice, the page count filled in, and no header at all when
// it is switched off. A margin that is not a whole number is refused.
#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/ui/tests/scripted_user.h"
#include "catedit/ui/edit_form.h"
#include "catedit/ui/print_setup_dialog.h"
#include "editor_test_support.h"
#include "platform/qt/settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

using namespace zov::catedit;
using namespace zov::catedit::test;
using zov::base::test::User;

namespace {

// An empty CI variable counts as unset. On a build server REQUIRE_POPPLER fails the test when the
// tools are missing, where elsewhere it only skips it.
bool underCi() {
    return !qEnvironmentVariable("CI").isEmpty();
}

// Gives back only the program's standard output, after waiting at most 60 seconds. A program that
// could not start yields an empty string, so callers check the text itself, as the page count
// match does.
QString runPeer(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A macro and not a function, because QFAIL and QSKIP return from the function they stand in:
// inside a helper they would leave only the helper, and the test would run on without the tools.
#define REQUIRE_POPPLER()                                                                          \
    do {                                                                                           \
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||                 \
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {               \
            if (underCi())                                                                         \
                QFAIL("pdfinfo and pdftotext (poppler-utils) are not installed");                  \
            QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");                      \
        }                                                                                          \
    } while (false)

// The values are captured by copy since the step runs after this function has returned. The margin
// is text, so a test can also enter something that is no whole number. QVERIFY leaves only the
// step here, not the test.
User::Step pageSetup(bool header, const QString& left = QStringLiteral("15")) {
    return [header, left](QWidget* w) {
        auto* dialog = qobject_cast<TprnFrm1*>(w);
        QVERIFY(dialog);
        dialog->CheckBox1->setChecked(header);
        dialog->EditLeft->setText(left);
        dialog->accept();
    };
}

} // namespace

// Each test makes its own workplace and form; what they share is the stored settings and the
// program-wide base settings.
class TestPrint : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the first init(), so the private settings are in place
    // before init() removes a group.
    void initTestCase() { usePrivateSettings(); }

    // Runs before each test. A confirmed page setup is stored, so without this a header switched
    // on or off in one test would be the starting point of the next.
    void init() {
        zov::platform::Settings settings;
        settings.removeGroup("editor");
        settings.sync();
    }

    void pdfHasHeaderAndFooterOncePerPage() {
        REQUIRE_POPPLER();
        Workplace place;
        // The header prints this text after "Opgave:", which is counted further down.
        zov::base::settings().currentTaskText = "Skel 17";
        TEditForm form;
        std::string text;
        for (int i = 1; i <= 150; ++i)
            text += " 8 linje " + std::to_string(i) + "\r\n";
        form.setTextUtf8(text);
        {
            // The steps must be given before the clicks, one for each time the dialog is
            // confirmed. A header added again by the second confirmation would double the counts
            // below.
            User user({pageSetup(true), pageSetup(true)});
            form.Printersetup1Click();
            form.Printersetup1Click();
            QVERIFY(user.done());
        }
        const QString pdf = place.path(QStringLiteral("udskrift.pdf"));
        QVERIFY(form.printToPdf(pdf));
        const QString info = runPeer(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpression pagesLine(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto match = pagesLine.match(info);
        QVERIFY2(match.hasMatch(), qPrintable(info));
        const int pages = match.captured(1).toInt();
        // With a single page, the counts could not tell once per page from once per document.
        QVERIFY2(pages >= 2,
                 qPrintable(
                     info +
                     runPeer(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).left(3000)));
        // The lone dash sends the text to standard output, which is what runPeer reads.
        const QString words = runPeer(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // With 3 pages this looks for "Side: 1 of 3", "Side: 2 of 3" and "Side: 3 of 3", each
        // exactly once.
        for (int page = 1; page <= pages; ++page)
            QCOMPARE(words.count(QStringLiteral("Side: %1 of %2").arg(page).arg(pages)), 1);
        QCOMPARE(words.count(QStringLiteral("ZOV Editor - Opgave: Skel 17")), pages);
        QCOMPARE(words.count(QStringLiteral("Print Dato:")), pages);
        // The last of the 150 lines shows that the text was printed to its end.
        QVERIFY(words.contains(QStringLiteral("linje 150")));

        // Header and footer off: none printed.
        {
            User user({pageSetup(false)});
            form.Printersetup1Click();
            QVERIFY(user.done());
        }
        const QString plain = place.path(QStringLiteral("uden.pdf"));
        QVERIFY(form.printToPdf(plain));
        const QString plainWords =
            runPeer(QStringLiteral("pdftotext"), {plain, QStringLiteral("-")});
        QCOMPARE(plainWords.count(QStringLiteral("Side:")), 0);
        // Empty output would also pass the zero count above, so some of the text must be found
        // too.
        QVERIFY(plainWords.contains(QStringLiteral("linje 1")));
        // The settings were stored.
        zov::platform::Settings settings;
        // The default "?" tells a key that was never stored from a stored "0".
        QCOMPARE(settings.text("editor/print", "prHeader", "?"), std::string("0"));
    }

    // A point line with its rotation and group prints whole, on one line of the page,
    // upright and on landscape paper, with and without line numbers. pdftotext reads the
    // PDF back.
    void catalogueLinesPrintWhole() {
        REQUIRE_POPPLER();
        Workplace place;
        TEditForm form;
        std::vector<std::string> points;
        std::string text;
        for (int i = 1; i <= 40; ++i) {
            zov::base::PointRecord p;
            p.number = std::to_string(100000 + i);
            p.code = "BYG" + std::to_string(i);
            p.first = 6223990.402 + i;
            p.second = 575061.730 + i;
            p.height = 32.467;
            p.origin = "GPS";
            p.rotation = 397;
            p.group = 12345;
            // The expected text is kept exactly as formatted, so the test judges the printing and
            // not the record format.
            points.push_back(zov::base::formatPointRecord(p).line);
            text += points.back() + "\r\n";
        }
        form.setTextUtf8(text);
        // Runs of spaces count as one, because the column spacing pdftotext rebuilds need not
        // equal that of the text.
        auto tokens = [](const QString& line) {
            return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        struct Case {
            const char* name;
            QPageLayout::Orientation orientation;
            bool numbers;
        };
        const Case cases[] = {{"upright", QPageLayout::Portrait, false},
                              {"upright, line numbers", QPageLayout::Portrait, true},
                              {"landscape", QPageLayout::Landscape, false}};
        for (const Case& c : cases) {
            form.setPageOrientation(c.orientation);
            {
                // With the header off, the pages hold just the point lines and, in the second
                // case, their line numbers.
                User user({[&c](QWidget* w) {
                    auto* dialog = qobject_cast<TprnFrm1*>(w);
                    QVERIFY(dialog);
                    dialog->CheckBox1->setChecked(false);
                    dialog->CBLineNumbers->setChecked(c.numbers);
                    dialog->accept();
                }});
                form.Printersetup1Click();
                QVERIFY(user.done());
            }
            const QString pdf = place.path(QStringLiteral("hele.pdf"));
            QVERIFY(form.printToPdf(pdf));
            const QString info = runPeer(QStringLiteral("pdfinfo"), {pdf});
            const auto size =
                QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                    .match(info);
            QVERIFY2(size.hasMatch(), qPrintable(info));
            // Width against height: 595 x 842 gives false, which fits upright paper.
            QCOMPARE(size.captured(1).toDouble() > size.captured(2).toDouble(),
                     c.orientation == QPageLayout::Landscape);
            const QString words = runPeer(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QStringList printed;
            for (const QString& line : words.split(QLatin1Char('\n')))
                printed << tokens(line).join(QLatin1Char(' '));
            for (const std::string& point : points) {
                QString expected = tokens(QString::fromStdString(point)).join(QLatin1Char(' '));
                bool found = false;
                // Compares the end of the line, since a line number may stand in front. A point
                // wrapped onto a second line, or cut at the right edge, matches no printed line.
                for (const QString& line : printed)
                    found = found || line.endsWith(expected);
                QVERIFY2(found,
                         qPrintable(QStringLiteral("%1: %2 not whole in\n%3")
                                        .arg(QLatin1String(c.name), expected, words.left(4000))));
            }
        }
    }

    void marginMustBeAWholeNumber() {
        Workplace place;
        TEditForm form;
        User user({pageSetup(true, QStringLiteral("12.5"))});
        form.Printersetup1Click();
        QVERIFY(user.done());
        QCOMPARE(place.errors(), std::vector<std::string>{"Indtast kun heltal"});
        QCOMPARE(form.printSettings().left, 15);
        // The step ticked the header box as well, so a refused margin must leave the other choices
        // unstored too.
        QVERIFY(!form.printSettings().headerFooter);
    }
};

QTEST_MAIN(TestPrint)
#include "test_print.moc"
