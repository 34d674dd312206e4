// Pictures of the text editor window and of every dialog it opens, Qt's print and page
// dialogs included, for a reviewer to check that every caption and button is Danish; they
// go to the build folder (screenshots/<platform>/catedit_*.png).
#include "base/core/project_settings.h"
#include "base/ui/stock_texts.h"
#include "base/ui/tests/scripted_user.h"
#include "catedit/core/record_edits.h"
#include "catedit/ui/edit_form.h"
#include "catedit/ui/print_setup_dialog.h"
#include "catedit/ui/record_dialogs.h"
#include "catedit/ui/search_dialogs.h"
#include "editor_test_support.h"
#include "platform/qt/qt_ui_port.h"

#include <Qsci/qsciprinter.h>

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

using namespace zov::catedit;
using namespace zov::catedit::test;

namespace {

QString pictureFolder() {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::currentPath();
    const QString folder =
        build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(folder);
    return folder;
}

void savePicture(QWidget* window, const QString& name) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    const QString file =
        pictureFolder() + QStringLiteral("/catedit_") + name + QStringLiteral(".png");
    QVERIFY(window->grab().save(file));
}

std::string catalogue() {
    zov::base::PointRecord p;
    p.code = "3";
    p.first = 6123456.789;
    p.second = 512345.678;
    p.height = 12.345;
    p.origin = "GPS";
    std::string text = " 8 1==> ZOV katalog \xE6\xF8\xE5\r\n 2 100 ST 1.55 1 1 1 1\r\n";
    for (int i = 1; i <= 30; ++i) {
        p.number = std::to_string(1000 + i);
        text += zov::base::formatPointRecord(p).line + "\r\n";
    }
    text += " 4 1031 3 123.4567 100.1234 1.50 45.678 0.00 0.00\r\n";
    return text;
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        usePrivateSettings();
        zov::base::installDanishTranslations();
    }

    void window() {
        Workplace place;
        zov::base::settings().listingCaptions = {"Punktnr", "Kode", "Y", "X", "Kote"};
        const QString file = place.path(QStringLiteral("skel.pkt"));
        writeBytes(file, catalogue());
        TEditForm form;
        form.resize(1100, 700);
        form.Open(file);
        if (!form.lineColouring())
            form.toggleLineColouring();
        savePicture(&form, QStringLiteral("window"));
        QCOMPARE(form.windowTitle(), QStringLiteral("ZOV Editor - ") + file);
        QStringList menus;
        for (QAction* a : form.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{QStringLiteral("&Filer"), QStringLiteral("&Rediger"),
                                     QStringLiteral("&Inddatér"), QStringLiteral("&Kolonne"),
                                     QStringLiteral("S&peciel"), QStringLiteral("&Om")}));
        form.toggleLineColouring();
        form.setModified(false);
    }

    void megabyteLine() {
        // A file of one 1 MB line is shown and scrolled to its middle; the times are only
        // reported (the text control measures the whole line once, in time linear in its
        // length: ten megabytes took some forty seconds here, twice, and showed no more).
        Workplace place;
        const QString file = place.path(QStringLiteral("lang.pkt"));
        writeBytes(file, " 8 " + std::string(1u << 20, 'x') + "\r\n 6 1\r\n");
        TEditForm form;
        form.resize(800, 400);
        form.Open(file);
        QElapsedTimer clock;
        clock.start();
        savePicture(&form, QStringLiteral("long_line"));
        qInfo("shown in %lld ms", static_cast<long long>(clock.elapsed()));
        form.setCaret(1, 500'000);
        QTest::qWait(50);
        form.editor()->repaint();
        QCOMPARE(form.caretColumn(), 500'000);
        form.setModified(false);
        qInfo("a 1 MB line shown in %lld ms", static_cast<long long>(clock.elapsed()));
    }

    void dialogs() {
        Workplace place;
        zov::base::settings().listingCaptions = {"Punktnr", "Kode", "Y", "X", "Kote"};
        lineRecord().point.number = "1001";
        lineRecord().point.code = "3";
        lineRecord().point.first = 6123456.789;
        TredigerPunkt point;
        point.formatButton()->setVisible(true);
        savePicture(&point, QStringLiteral("point"));
        TredigerPoObs observation;
        savePicture(&observation, QStringLiteral("observation"));
        TredigerSta station;
        savePicture(&station, QStringLiteral("station"));
        TredigerTekst text;
        savePicture(&text, QStringLiteral("text"));
        TredigerKom comment;
        comment.setMemoLine("kommentar");
        savePicture(&comment, QStringLiteral("comment"));
        TIndFormat pointFields;
        savePicture(&pointFields, QStringLiteral("point_fields"));
        TindObsFormat observationFields;
        savePicture(&observationFields, QStringLiteral("observation_fields"));
        TprnFrm1 setup;
        savePicture(&setup, QStringLiteral("page_setup"));
        FindDialog find;
        savePicture(&find, QStringLiteral("find"));
        ReplaceDialog replace;
        savePicture(&replace, QStringLiteral("replace"));
        for (QWidget* w :
             std::initializer_list<QWidget*>{&point, &observation, &station, &text, &comment})
            for (auto* button : w->findChildren<QAbstractButton*>())
                QVERIFY2(!button->text().contains(QStringLiteral("Cancel")),
                         qPrintable(button->text()));
    }

    // Column mode shows the rectangle Shift and the arrows select; the font dialog opens at
    // the text's font; "Ikke fundet !" comes in a plain message box.
    void columnBlockFontAndMessage() {
        Workplace place;
        TEditForm form;
        form.resize(1100, 500);
        form.setTextUtf8(catalogue());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Kolonne1Click();
        form.setCaret(3, 16);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(form.editor(), Qt::Key_Down, Qt::ShiftModifier);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(form.editor(), Qt::Key_Right, Qt::ShiftModifier);
        savePicture(&form, QStringLiteral("column_block"));
        form.Normal1Click();
        {
            zov::base::test::User user({[](QWidget* w) {
                savePicture(w, QStringLiteral("font_dialog"));
                qobject_cast<QDialog*>(w)->reject();
            }});
            form.chooseFont();
            QVERIFY(user.done());
        }
        zov::platform::QtUiPort port;
        zov::base::test::User user({[](QWidget* w) {
            savePicture(w, QStringLiteral("not_found"));
            qobject_cast<QDialog*>(w)->accept();
        }});
        port.showMessage("Ikke fundet !", "ZOV Editor");
        QVERIFY(user.done());
        form.setModified(false);
    }

    void qtPrintDialogs() {
        QsciPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintDialog print(&printer);
        savePicture(&print, QStringLiteral("print_dialog"));
        print.reject();
        QPageSetupDialog page(&printer);
        savePicture(&page, QStringLiteral("printer_setup"));
        page.reject();
    }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
