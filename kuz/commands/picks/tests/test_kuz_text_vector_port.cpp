// Texts turned into lines from the main window, off screen on a copy of the demo project:
// the outline the port reads from the font becomes closed figures of the active code
// that lie on the text's place in the map, for the picked text (1001) and for every
// selected text ("Spl&it" of the texts), and the view the user had comes back. The map
// with the lines goes to the build folder (kuz-tekst-til-vektor.png).

#include "kuz/commands/picks/turns_and_text_vectors.h"
#include "kuz/model/model.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

class TestKuzTextVectorPort : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;

    // A text 3 map units high alone in the middle of a view 100 units across.
    static txt_type* placeText(KuzEditor& e) {
        Model& model = e.model;
        model.clear();
        model.view.current() = view_type{0, 0, 100, 100, 0};
        model.textTemplate = txt_type{};
        model.textTemplate.txt = "IH";
        model.textTemplate.xp = 50;
        model.textTemplate.yp = 50;
        model.textTemplate.rot = 180;
        model.textTemplate.size = 300;
        txt_type* t = model.addText();
        e.plotpunkter();
        return t;
    }
    static std::vector<const punkttype*> after(const Model& model, const punkttype* last) {
        std::vector<const punkttype*> made;
        for (const punkttype* p = last ? last->next : model.pointHead; p; p = p->next)
            made.push_back(p);
        return made;
    }
    static void checkOnText(const std::vector<const punkttype*>& made, const txt_type& t) {
        QVERIFY2(made.size() >= 8, "two letters give at least two closed figures");
        int closed = 0;
        for (const punkttype* p : made) {
            QVERIFY(std::abs(p->xp - t.xp) < 8 && std::abs(p->yp - t.yp) < 8);
            closed += p->gkod == 6 || p->gkod == 8;
        }
        QVERIFY(closed >= 2);
        QCOMPARE(made.back()->gkod, 8);
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    void textsBecomeClosedFiguresOnTheirPlace() {
        test::DemoMainForm demo(m_dir.project(), (m_dir.path() + "/zov.ini").toStdString());
        QVERIFY(demo.start(1000, 800));
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        KuzEditor& e = form.editor();
        e.autoAccept = true;
        Model& model = e.model;
        QVERIFY(e.ports.find<TextVectorPort>());

        // "Spl&it" of the selected text: the view is centred on it while it is read.
        txt_type* text = placeText(e);
        model.setSelected(text, true);
        const view_type before = model.view.current();
        const punkttype* last = model.pointTail;
        QVERIFY(e.commands().find("Split3Click")->enabled());
        e.commands().find("Split3Click")->run(e);
        checkOnText(after(model, last), *text);
        QVERIFY(model.view.current() == before);

        // 1001 on the text.
        model.setSelected(text, false);
        e.plotpunkter();
        e.commands().find("TekstSplit1Click")->run(e);
        QCOMPARE(e.mode(), mode::splitTextsIntoLines);
        last = model.pointTail;
        ui.answerConfirm(platform::ConfirmAnswer::Yes); // the text pick asks
        const PixelPoint at = model.view.worldToScreen(text->xp, text->yp);
        MapMouse click;
        click.pixel = at;
        e.mouseDown(click);
        checkOnText(after(model, last), *text);
        // The lines over the text, as the map shows them.
        e.InfoState();
        e.plotpunkter();
        if (const char* build = std::getenv("ZOV_BUILD_DIR"))
            form.grab().save(QString::fromLocal8Bit(build) + "/kuz-tekst-til-vektor.png");
    }
};

QTEST_MAIN(TestKuzTextVectorPort)
#include "test_kuz_text_vector_port.moc"
