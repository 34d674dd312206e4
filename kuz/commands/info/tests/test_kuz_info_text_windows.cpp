// The point walk, the new-text palette and the info lines for the next object through
// the main form, off screen, on a copy of the demo project: "&>" of "Punkt Info" shows
// the next point of the list, "&Placér" of "Ny tekst" with typed coordinates makes the
// text, its text box hands Ctrl+V and Ctrl+C to itself while it has the focus, and
// "In&dsæt Info" asks "Indtast INFO-linier". Their pictures are left in the
// build folder.

#include "base/core/text.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/tests/scripted_user.h"
#include "kuz/commands/info/info_text_ports_qt.h"
#include "kuz/model/model.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;
using namespace zov::platform::literals;

class TestKuzInfoTextWindows : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    QString shot(const char* name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }
    static QPushButton* buttonOf(QWidget* dialog, const QString& text) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    void throughTheMainForm() {
        test::DemoMainForm demo(m_dir.project(), QString(m_dir.path() + "/zov.ini").toStdString());
        QVERIFY(demo.start());
        TKuzMainForm& form = demo.form;
        KuzEditor& editor = form.editor();
        punkttype* p = editor.model.pointHead;
        while (p && !(p->vis && p->scaleOK && p->next))
            p = p->next;
        QVERIFY(p);
        for (punkttype* o = editor.model.pointHead; o; o = o->next)
            if (o != p && std::abs(o->xp - p->xp) < 1e-6 && std::abs(o->yp - p->yp) < 1e-6)
                o->vis = false;
        const std::string nextNumber(p->next->pktnr.view());

        // "Punkt Info": "&>" shows the next point; Afbryd stores nothing.
        QString shown;
        base::test::whenModal<QWidget>([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Punkt Info"));
            QTest::mouseClick(buttonOf(dialog, "&>"), Qt::LeftButton);
            shown = dialog->findChild<QLineEdit*>("Edit1")->text();
            dialog->grab().save(shot("kuz-punkt-info-trin.png"));
            QTest::mouseClick(buttonOf(dialog, "&Afbryd"), Qt::LeftButton);
        });
        MapMouse click;
        click.pixel = editor.model.view.worldToScreen(p->xp, p->yp);
        editor.mouseDown(click);
        QCOMPARE(shown, platform::toQString(base::trimBlanks(nextNumber)));
        QCOMPARE(editor.mode(), mode::info);

        // "Ny tekst": the palette with typed coordinates makes the text at once.
        QVERIFY(editor.runCommandByCaption("&Ny tekst"));
        auto* palette = form.findChild<TnyTekstFrm*>("TnyTekstFrm");
        QVERIFY(palette && palette->isVisible());
        palette->text->setEditText("Skel");
        palette->coordinate1->setText("6100.5");
        palette->coordinate2->setText("500.25");
        QTest::qWait(50);
        palette->grab().save(shot("kuz-ny-tekst.png"));
        // While the text box has the focus, Ctrl+V and Ctrl+C are the box's: the menu's
        // "&Sæt ind" and "&Kopiér" answer Ctrl+W and Ctrl+Q until it is left.
        QAction* paste = form.action("Paste1Click");
        QAction* copy = form.action("Copy1Click");
        QVERIFY(paste && copy);
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(palette->text, &out);
        const QKeySequence pasteBefore = paste->shortcut(), copyBefore = copy->shortcut();
        QCOMPARE(copyBefore, QKeySequence(QStringLiteral("Ctrl+C")));
        QApplication::sendEvent(palette->text, &in);
        QCOMPARE(paste->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
        QCOMPARE(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        QApplication::sendEvent(palette->text, &out);
        QCOMPARE(paste->shortcut(), pasteBefore);
        QCOMPARE(copy->shortcut(), copyBefore);
        const int texts = editor.model.textCount;
        QTest::mouseClick(buttonOf(palette, platform::toQString("&Placér"_cp)), Qt::LeftButton);
        QCOMPARE(editor.model.textCount, texts + 1);
        QCOMPARE(QString::fromStdString(editor.model.textTail->txt), QString("Skel"));
        palette->close();

        // "In&dsæt Info": "Info linier" captioned "Indtast INFO-linier".
        QString caption;
        base::test::whenModal<QWidget>([&](QWidget* dialog) {
            caption = dialog->windowTitle();
            dialog->findChild<QPlainTextEdit*>()->setPlainText("Ledning: el");
            dialog->grab().save(shot("kuz-indtast-info.png"));
            QTest::mouseClick(buttonOf(dialog, "&OK"), Qt::LeftButton);
        });
        QVERIFY(editor.runCommandByCaption("In&dsæt Info"_cp));
        QCOMPARE(caption, QString("Indtast INFO-linier"));
        QVERIFY(editor.model.infoBlockOpen);
        QCOMPARE(QString::fromStdString(editor.model.infoTail->info), QString("90 Ledning: el"));

        // The program may end while the palette's text box has the focus: the box then
        // loses it after the editor has gone, and must not reach for it.
        QVERIFY(editor.runCommandByCaption("&Ny tekst"));
        palette->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(palette));
        palette->text->setFocus();
        QCOMPARE(QApplication::focusWidget(), palette->text);
    }
};

QTEST_MAIN(TestKuzInfoTextWindows)
#include "test_kuz_info_text_windows.moc"
