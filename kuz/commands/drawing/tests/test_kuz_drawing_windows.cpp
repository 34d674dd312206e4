// The drawing family's windows off screen through the main window on a copy of the demo
// project: "Snap Punkt" (the offset fields enabled by their boxes, a bad offset refused),
// "Snap Linie" ("+90" four times shows 360 and stores it), the palettes "Kote" (a typed
// comma) and "Indtast" (hidden by a mode change), the coordinate dialog of "&Indtast";
// the keys of the clipboard while a palette field has the focus, the "Skitsering" palette
// and "3D Terræn" of the terrain box; each leaves its screenshot in the build folder.

#include "base/core/editor_parameters.h"
#include "base/ui/tests/scripted_user.h"
#include "kuz/commands/drawing/drawing_ports_qt.h"
#include "kuz/model/picture_list.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

namespace {

// Pictures off screen keep their name; on a real X server they get "-xvfb".
QString shot(const char* name) {
    QString file = QString::fromUtf8(name);
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        file.replace(QStringLiteral(".png"), QStringLiteral("-xvfb.png"));
    return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + file;
}

template <class W> W* named(QWidget* in, const QString& text) {
    for (W* w : in->findChildren<W*>())
        if (w->text() == text)
            return w;
    return nullptr;
}

// Runs `body` on the modal dialog once it shows.
void onDialog(std::function<void(QDialog*)> body) {
    base::test::whenModal(body);
}

} // namespace

class TestKuzDrawingWindows : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    std::string project() const { return m_dir.project(); }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    void dialogsAndPalettes() {
        test::DemoMainForm demo(project(), QString(m_dir.path() + "/zov.ini").toStdString());
        QVERIFY(demo.start());
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        KuzEditor& e = form.editor();

        // "Snap Punkt": "Forskydning" enables two fields, "Snap Kote" the third.
        punkttype candidate;
        candidate.pktnr = "2101";
        candidate.pkode = "SKEL";
        candidate.zp = 33.851;
        SnapOptions options;
        bool refused = false;
        onDialog([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Snap Punkt"));
            // The marker shows the clicked place on the map while the dialog is open.
            auto* marker = form.map()->findChild<QFrame*>("Shape1");
            QVERIFY(marker && marker->isVisible());
            QCOMPARE(marker->geometry().center(), QPoint(300, 300));
            auto* offsets = named<QCheckBox>(d, "Forskydning");
            auto* height = named<QCheckBox>(d, "Snap Kote");
            QVERIFY(offsets && height);
            QList<QLineEdit*> fields;
            for (QLineEdit* f : d->findChildren<QLineEdit*>())
                if (!f->isReadOnly())
                    fields.push_back(f);
            QCOMPARE(fields.size(), 3);
            QVERIFY(!fields[0]->isEnabled());
            offsets->setChecked(true);
            QVERIFY(fields[0]->isEnabled() && fields[1]->isEnabled() && !fields[2]->isEnabled());
            height->setChecked(true);
            QVERIFY(fields[2]->isEnabled());
            fields[0]->setText("-x");
            QTest::keyClicks(fields[1], "1,5");
            QCOMPARE(fields[1]->text(), QString("0.01.5"));
            fields[1]->setText("1.5");
            d->grab().save(shot("kuz-snap-punkt.png"));
            ui.setFailureHandler({});
            named<QPushButton>(d, "&Ja")->click(); // "-x": refused, the dialog stays
            refused = d->isVisible();
            fields[0]->setText("-1.5");
            named<QPushButton>(d, "&Ja")->click();
        });
        QVERIFY(e.snapDialogs().acceptPoint(candidate, {300, 300}, options));
        QVERIFY(!form.map()->findChild<QFrame*>("Shape1"));
        QVERIFY(refused);
        QVERIFY(std::abs(options.snapOffsetY + 1.5) < 1e-9);
        QVERIFY(std::abs(options.snapOffsetX - 1.5) < 1e-9);
        QVERIFY(e.heightSnap);

        // "Snap Linie" while points are drawn: the angle is offered.
        QVERIFY(e.runCommand("Punkt1Click"));
        punkttype from, to;
        from.pktnr = "4101";
        to.pktnr = "4102";
        onDialog([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Snap Linie"));
            auto* plus = named<QToolButton>(d, "+90");
            QVERIFY(plus && plus->isVisible());
            for (int i = 0; i < 4; ++i)
                plus->click();
            QLineEdit* angle = nullptr;
            for (QLineEdit* f : d->findChildren<QLineEdit*>())
                if (f->text() == "360")
                    angle = f;
            QVERIFY(angle);
            named<QCheckBox>(d, "Snap vinkel")->setChecked(true);
            d->grab().save(shot("kuz-snap-linie.png"));
            named<QPushButton>(d, "&Ja")->click();
        });
        QVERIFY(e.snapDialogs().acceptLine(from, to, options));
        QCOMPARE(options.snapAngle, 360.0);

        // "Kote": a typed comma is a period; "Indtast": hidden by a mode change.
        auto* ports = dynamic_cast<QtDrawingPorts*>(e.ports.find<DrawingPort>());
        QVERIFY(ports);
        QVERIFY(e.runCommandByCaption("Aktiv &kote"));
        QDialog* kote = ports->heightPalette();
        QVERIFY(kote && kote->isVisible());
        QLineEdit* field = kote->findChild<QLineEdit*>();
        field->clear();
        QTest::keyClicks(field, "12,5");
        QVERIFY(std::abs(base::editorSettings().activeHeight - 12.5) < 1e-9);
        kote->grab().save(shot("kuz-palet-kote.png"));
        // While the field has the focus, Ctrl+V and Ctrl+C are the field's: the menu's
        // "&Sæt ind" and "&Kopiér" answer Ctrl+W and Ctrl+Q until it is left.
        QAction* paste = form.action("Paste1Click");
        QAction* copy = form.action("Copy1Click");
        QVERIFY(paste && copy);
        const QKeySequence pasteBefore = paste->shortcut(), copyBefore = copy->shortcut();
        QCOMPARE(copyBefore, QKeySequence(QStringLiteral("Ctrl+C")));
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(field, &in);
        QCOMPARE(paste->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
        QCOMPARE(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        QApplication::sendEvent(field, &out);
        QCOMPARE(paste->shortcut(), pasteBefore);
        QCOMPARE(copy->shortcut(), copyBefore);
        base::editorSettings().activeHeight = undefinedReal;
        kote->hide();
        showNumberEntry(e, "Max Punkt-afstand");
        QVERIFY(ports->numberPalette()->isVisible());
        ports->numberPalette()->grab().save(shot("kuz-palet-indtast.png"));
        e.InfoState();
        QVERIFY(!ports->numberPalette()->isVisible());

        // "&Indtast" of a drawing: the coordinate dialog in the catalogue's columns.
        QVERIFY(e.runCommand("Punkt1Click"));
        const int before = e.model.pointCount;
        onDialog([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Indtast"));
            QList<QLineEdit*> fields = d->findChildren<QLineEdit*>();
            QVERIFY(fields.size() >= 2);
            fields[0]->setText("6223900.000");
            fields[1]->setText("574950.000");
            d->grab().save(shot("kuz-indtast.png"));
            named<QPushButton>(d, "&OK")->click();
        });
        QVERIFY(e.runCommand("Indtast1Click"));
        QCOMPARE(e.model.pointCount, before + 1);
        QVERIFY(std::abs(e.model.pointTail->yp - 6223900) < 1e-6);
        QVERIFY(std::abs(e.model.pointTail->xp + 574950) < 1e-6);
        // Bad input: letters are refused in the dialog, which stays; a dash (no value) in a
        // plane field places nothing; a typed comma is the decimal point.
        const int typedBefore = e.model.pointCount;
        ui.setFailureHandler({});
        const std::size_t errorsBefore = ui.texts(platform::UiCallKind::ShowError).size();
        bool stayed = false;
        onDialog([&](QDialog* d) {
            QList<QLineEdit*> fields = d->findChildren<QLineEdit*>();
            fields[0]->setText("62239OO");
            named<QPushButton>(d, "&OK")->click();
            stayed = d->isVisible();
            fields[0]->setText("-");
            fields[1]->setText("574950");
            named<QPushButton>(d, "&OK")->click();
        });
        QVERIFY(e.runCommand("Indtast1Click"));
        QVERIFY(stayed);
        QCOMPARE(e.model.pointCount, typedBefore);
        const auto errors = ui.texts(platform::UiCallKind::ShowError);
        QCOMPARE(errors.size(), errorsBefore + 2);
        QCOMPARE(QString::fromStdString(errors[errorsBefore]), QString("Ulovligt input"));
        QCOMPARE(QString::fromStdString(errors.back()), QString("Ulovligt input"));
        onDialog([&](QDialog* d) {
            QList<QLineEdit*> fields = d->findChildren<QLineEdit*>();
            fields[0]->clear();
            QTest::keyClicks(fields[0], "6223901,25");
            QCOMPARE(fields[0]->text(), QString("6223901.25"));
            named<QPushButton>(d, "&OK")->click();
        });
        QVERIFY(e.runCommand("Indtast1Click"));
        QCOMPARE(e.model.pointCount, typedBefore + 1);
        QVERIFY(std::abs(e.model.pointTail->yp - 6223901.25) < 1e-6);
        // "Indtast Linie": numbers typed and appended with Enter, then the line string.
        const int listedBefore = e.model.pointCount;
        ports->onLineSequenceShown = [&](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>("Edit1");
            QVERIFY(edit);
            for (const char* nr : {"2101", "2102", "2103"}) {
                QTest::keyClicks(edit, nr);
                QTest::keyClick(edit, Qt::Key_Return);
            }
            QCOMPARE(d.findChild<QListWidget*>("ListBox2")->count(), 3);
            d.grab().save(shot("kuz-indtast-linie.png"));
            named<QPushButton>(&d, QString::fromUtf8("&Opret liniefølge"))->click();
            named<QPushButton>(&d, "&Luk")->click();
        };
        QVERIFY(
            e.runCommandByCaption(platform::fromQString(QString::fromUtf8("Indtast Liniefølge"))));
        QCOMPARE(e.model.pointCount, listedBefore + 3);
        QCOMPARE(QString::fromStdString(std::string(e.model.pointTail->pktnr.view())),
                 QString("2103"));
        QCOMPARE(e.model.pointTail->gkod, 9);
        form.grab().save(shot("kuz-tegn-offscreen.png"));

        // The sketch: sprayed with the mouse, saved by the next redraw beside the catalogue
        // as "<catalogue>_1.bmp" of the map's size with its world file.
        QVERIFY(e.runCommand("SkitserClick"));
        MapMouse m;
        m.pixel = {200, 200};
        e.mouseDown(m);
        for (int x = 200; x < 300; x += 5) {
            m.pixel = {x, 220};
            e.mouseMove(m);
        }
        e.mouseUp(m);
        e.plotpunkter();
        const QString bmp = QString::fromStdString(project()) + "/demo_1.bmp";
        const QImage saved(bmp);
        QCOMPARE(saved.size(), form.map()->image().size());
        int coloured = 0;
        for (int x = 180; x < 320; ++x)
            for (int y = 180; y < 240; ++y)
                coloured += saved.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(coloured > 50);
        const auto world = readWorldFile(bmp.toStdString());
        QVERIFY(world);
        const WorldPoint topLeft = e.model.view.screenToWorld(0, 0);
        QVERIFY(std::abs(world->x - (-topLeft.x + world->pixelWidth / 2)) < 1e-3);
        QVERIFY(std::abs(world->y - (topLeft.y - world->pixelWidth / 2)) < 1e-3);
        e.model.dataChanged = false;

        // "Tegn" of "&Menuer" opens below the menu bar, never over it.
        QAction* drawItem = nullptr;
        for (QMenu* menu : form.findChildren<QMenu*>())
            if (menu->title() == "&Menuer")
                for (QAction* a : menu->actions())
                    if (a->text() == "&Tegn")
                        drawItem = a;
        QVERIFY(drawItem);
        drawItem->trigger();
        auto* drawPalette = form.findChild<QWidget*>("menut1");
        QVERIFY(drawPalette && drawPalette->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(drawPalette));
        const QRect bar(form.menuBar()->mapToGlobal(QPoint(0, 0)), form.menuBar()->size());
        QVERIFY2(!drawPalette->frameGeometry().intersects(bar),
                 qPrintable(QString("palette %1,%2 menu bar to %3")
                                .arg(drawPalette->frameGeometry().left())
                                .arg(drawPalette->frameGeometry().top())
                                .arg(bar.bottom())));
        drawPalette->grab().save(shot("kuz-palet-tegn.png"));
        drawPalette->close();

        // "Skitsering" of "&Menuer": "Tegn", the size spin, the colour swatch and "Gem";
        // the spin and the swatch show the brush and set it.
        QAction* item = nullptr;
        for (QMenu* menu : form.findChildren<QMenu*>())
            if (menu->title() == "&Menuer")
                for (QAction* a : menu->actions())
                    if (a->text() == "&Skitsering")
                        item = a;
        QVERIFY(item);
        e.ports.state<DrawingSession>().brushSize = 35;
        item->trigger();
        auto* sketch = form.findChild<QWidget*>("menusp1");
        QVERIFY(sketch && sketch->isVisible());
        QCOMPARE(sketch->windowTitle(), QString("Skitsering"));
        QVERIFY(item->isChecked());
        auto* size = sketch->findChild<QSpinBox*>();
        QVERIFY(size);
        QCOMPARE(size->value(), 35);
        size->setValue(60);
        QCOMPARE(e.ports.state<DrawingSession>().brushSize, 60);
        QVERIFY(named<QToolButton>(sketch, "Gem"));
        QVERIFY(sketch->findChild<QToolButton*>("Farve"));
        sketch->grab().save(shot("kuz-palet-skitsering.png"));
        named<QToolButton>(sketch, "Tegn")->click();
        QCOMPARE(e.mode(), mode::sketch);
        e.ports.state<DrawingSession>().sketching = false;
        e.InfoState();
        sketch->close();
        QVERIFY(!item->isChecked());

        // "3D Terræn" of the terrain box: opened with the export's first values, which come
        // back as they were on "&OK".
        construct::Terrain3DOptions start;
        start.low = 30.5;
        start.high = 41.25;
        start.spacing = 2;
        start.inverseDistance = true;
        start.gridFile = "zov3d.asc";
        start.bitmapFile = "zov3d.bmp";
        onDialog([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString::fromUtf8("3D Terræn"));
            d->grab().save(shot("kuz-3d-terraen.png"));
            d->accept();
        });
        const auto chosen = ports->terrain3DOptions(start, {-574900, 6223800}, {-575000, 6223900});
        QVERIFY(chosen);
        QCOMPARE(chosen->low, 30.5);
        QCOMPARE(chosen->high, 41.25);
        QCOMPARE(chosen->spacing, 2.0);
        QVERIFY(chosen->inverseDistance);
        onDialog([&](QDialog* d) { d->reject(); });
        QVERIFY(!ports->terrain3DOptions(start, {0, 0}, {10, 10}));

        // On the map, south of the demo's points: a line, a vertex going into it (the two
        // segments it will make follow the cursor), and an area with the right-angle guide.
        form.resize(1000, 760);
        e.model.view.current() = view_type{-575200, 6223860, -574900, 6224170, 0};
        e.plotpunkter();
        e.autoAccept = true;
        const auto pixel = [&](double x, double y) {
            const PixelPoint p = e.model.view.worldToScreen(x, y);
            return QPoint(p.x, p.y);
        };
        const auto click = [&](double x, double y) {
            // A question nobody expects must not hold the test.
            QTimer::singleShot(2000, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    d->reject();
            });
            QTest::mouseClick(form.map(), Qt::LeftButton, {}, pixel(x, y));
        };
        QVERIFY(e.runCommand("Linie1Click"));
        click(-574950, 6223900);
        click(-575050, 6223900);
        const int lineEnd = e.model.pointCount;
        QVERIFY(e.runCommandByCaption("&Nyt punkt"));
        click(-575000, 6223900);
        QCOMPARE(e.mode(), mode::drawing);
        QCOMPARE(e.newType, 11);
        QTest::mouseMove(form.map(), pixel(-575000, 6223930));
        QTest::qWait(50);
        form.grab().save(shot("kuz-nyt-punkt-paa-linie.png"));
        click(-575000, 6223930);
        QCOMPARE(e.model.pointCount, lineEnd + 1);
        QCOMPARE(e.mode(), mode::newVertex);
        QVERIFY(e.runCommandByCaption(platform::fromQString(QString::fromUtf8("&Retvinkel lås"))));
        QVERIFY(e.runCommand("Flade1Click"));
        click(-575080, 6223880);
        click(-575140, 6223880);
        // On a real display the move comes back from the server when it comes.
        QTest::mouseMove(form.map(), pixel(-575160, 6223920));
        QTRY_VERIFY(platform::toQString(e.prompt).startsWith(QString::fromUtf8(" Længde  = ")));
        form.grab().save(shot("kuz-retvinkel.png"));
        click(-575160, 6223920);
        QVERIFY(e.runCommand("Afbryd1Click"));
        e.model.dataChanged = false;
    }
};

QTEST_MAIN(TestKuzDrawingWindows)
#include "test_kuz_drawing_windows.moc"
