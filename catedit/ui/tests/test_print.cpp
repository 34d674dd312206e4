// Printing gives a PDF that an independent reader (pdfinfo, pdftotext of poppler-utils)
// takes: the pages the text needs, each header and footer item once per page also after
// the page setup was confirmed twice, the page count filled in, and no header at all when
// it is switched off. A margin that is not a whole number is refused.
#include "base/core/project_settings.h"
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

bool underCi() {
    return !qEnvironmentVariable("CI").isEmpty();
}

QString runPeer(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

#define REQUIRE_POPPLER()                                                                          \
    do {                                                                                           \
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||                 \
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {               \
            if (underCi())                                                                         \
                QFAIL("pdfinfo and pdftotext (poppler-utils) are not installed");                  \
            QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");                      \
        }                                                                                          \
    } while (false)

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

class TestPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { usePrivateSettings(); }

    void init() {
        zov::platform::Settings settings;
        settings.removeGroup("editor");
        settings.sync();
    }

    void pdfHasHeaderAndFooterOncePerPage() {
        REQUIRE_POPPLER();
        Workplace place;
        zov::base::settings().currentTaskText = "Skel 17";
        TEditForm form;
        std::string text;
        for (int i = 1; i <= 150; ++i)
            text += " 8 linje " + std::to_string(i) + "\r\n";
        form.setTextUtf8(text);
        {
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
        QVERIFY2(pages >= 2,
                 qPrintable(
                     info +
                     runPeer(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).left(3000)));
        const QString words = runPeer(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (int page = 1; page <= pages; ++page)
            QCOMPARE(words.count(QStringLiteral("Side: %1 of %2").arg(page).arg(pages)), 1);
        QCOMPARE(words.count(QStringLiteral("ZOV Editor - Opgave: Skel 17")), pages);
        QCOMPARE(words.count(QStringLiteral("Print Dato:")), pages);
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
        QVERIFY(plainWords.contains(QStringLiteral("linje 1")));
        // The settings were stored.
        zov::platform::Settings settings;
        QCOMPARE(settings.text("editor/print", "prHeader", "?"), std::string("0"));
    }

    void marginMustBeAWholeNumber() {
        Workplace place;
        TEditForm form;
        User user({pageSetup(true, QStringLiteral("12.5"))});
        form.Printersetup1Click();
        QVERIFY(user.done());
        QCOMPARE(place.errors(), std::vector<std::string>{"Indtast kun heltal"});
        QCOMPARE(form.printSettings().left, 15);
        QVERIFY(!form.printSettings().headerFooter);
    }
};

QTEST_MAIN(TestPrint)
#include "test_print.moc"
