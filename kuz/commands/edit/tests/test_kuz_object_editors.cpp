// The record editors through the main form, off screen, on a copy of the demo project:
// an Info click on a point opens "Punkt Info", a typed "12,5" arrives as 12.5 and OK
// stores it; a field with two numbers is refused; "Rediger tekst" and "Info linier"
// show. Screenshots of the three dialogs are left in the build folder.

#include "base/core/text.h"
#include "base/ui/tests/scripted_user.h"
#include "kuz/commands/edit/object_editors_qt.h"
#include "kuz/model/model.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;
using namespace zov::platform::literals;

class TestKuzObjectEditors : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    std::string project() const { return m_dir.project(); }
    QString shot(const char* name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }
    static QPushButton* okButton(QWidget* dialog) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "&OK")
                return b;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    void pointInfoByClick() {
        test::DemoMainForm demo(project(), QString(m_dir.path() + "/zov.ini").toStdString());
        QVERIFY(demo.start());
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        KuzEditor& editor = form.editor();
        punkttype* p = editor.model.pointHead;
        while (p && !(p->vis && p->scaleOK))
            p = p->next;
        QVERIFY(p);
        // Only this point under the click.
        for (punkttype* o = editor.model.pointHead; o; o = o->next)
            if (o != p && std::abs(o->xp - p->xp) < 1e-6 && std::abs(o->yp - p->yp) < 1e-6)
                o->vis = false;
        const PixelPoint pixel = editor.model.view.worldToScreen(p->xp, p->yp);
        bool seen = false;
        base::test::whenModal<QWidget>([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Punkt Info"));
            dialog->grab().save(shot("kuz-punkt-info.png"));
            auto* height = dialog->findChild<QLineEdit*>("Edit5");
            QVERIFY(height);
            height->clear();
            QTest::keyClicks(height, "12,5 13");
            QCOMPARE(height->text(), QString("12.5 13"));
            // Two numbers: refused, the dialog stays.
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            height->clear();
            QTest::keyClicks(height, "12,5");
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
            seen = true;
        });
        MapMouse click;
        click.pixel = pixel;
        editor.mouseDown(click);
        QVERIFY(seen);
        QCOMPARE(
            ui.texts(platform::UiCallKind::ShowError),
            std::vector<std::string>{std::string("Der skal indtastes én værdi - Prøv igen!"_cp)});
        QVERIFY(std::abs(p->zp - 12.5) < 1e-9);
        QCOMPARE(editor.mode(), mode::redrawThenInfo);

        // The text editor and the info lines as they show.
        if (txt_type* t = editor.model.textHead) {
            TredigerText text(&form, editor.model, *t);
            text.show();
            QTest::qWait(50);
            text.grab().save(shot("kuz-rediger-tekst.png"));
        }
        TpktInfoFrm info(&form, QString::fromUtf8("Indsæt INFO-linier på valgte"),
                         {"90 Navn: Hans"}, true);
        info.show();
        QTest::qWait(50);
        info.grab().save(shot("kuz-info-linier.png"));
        QCOMPARE(info.lines(), std::vector<std::string>{"90 Navn: Hans"});
    }

    // The description under the code follows the code as it is typed, in both editors.
    void descriptionFollowsTheTypedCode() {
        test::DemoMainForm demo(project(), QString(m_dir.path() + "/zov.ini").toStdString());
        QVERIFY(demo.start());
        KuzEditor& editor = demo.form.editor();
        punkttype* boundary = editor.model.pointHead;
        while (boundary && !boundary->pkode.view().starts_with("SKEL"))
            boundary = boundary->next;
        QVERIFY2(boundary, "the demo has a point with the code SKEL");
        TredPunkt point(&demo.form, editor.model, *boundary, 1, 1, nullptr);
        point.show();
        auto* code = point.findChild<QLineEdit*>("Edit2");
        QVERIFY(code);
        const auto shown = [](QWidget* dialog, const char* text) {
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->text() == QString::fromUtf8(text))
                    return label->isVisible();
            return false;
        };
        QVERIFY(shown(&point, "Skelpunkt"));
        const struct {
            const char* typed;
            const char* description; // nullptr: not in the table, nothing shown
        } cases[] = {{"FIKS", "Fikspunkt"}, {"QQQQ", nullptr}, {"SKEL", "Skelpunkt"}};
        for (const auto& c : cases) {
            code->selectAll();
            QTest::keyClicks(code, c.typed);
            QVERIFY2(!shown(&point, c.typed == std::string("FIKS") ? "Skelpunkt" : "Fikspunkt"),
                     c.typed);
            if (c.description)
                QVERIFY2(shown(&point, c.description), c.typed);
            if (c.typed == std::string("FIKS"))
                point.grab().save(shot("kuz-punkt-info-kode.png"));
        }
        QVERIFY(boundary->pkode.view().starts_with("SKEL")); // nothing stored

        txt_type* t = editor.model.textHead;
        QVERIFY(t);
        TredigerText text(&demo.form, editor.model, *t);
        text.show();
        QLineEdit* textCode = nullptr;
        for (QLineEdit* e : text.findChildren<QLineEdit*>())
            if (e->text() == QString::fromStdString(base::trimBlanks(t->pkode.view())))
                textCode = e;
        QVERIFY(textCode);
        textCode->selectAll();
        QTest::keyClicks(textCode, "FIKS");
        QVERIFY(shown(&text, "Fikspunkt"));
    }
};

QTEST_MAIN(TestKuzObjectEditors)
#include "test_kuz_object_editors.moc"
