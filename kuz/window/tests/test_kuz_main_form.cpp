// The main window off screen on a copy of the demo project: the caption and the Info mode
// after start-up, the menus built from the command table (a command of a later family is
// there and disabled), the palettes and the window geometry through a restart, and the
// screenshots of the main window and a palette in the build folder.

#include "base/core/editor_parameters.h"
#include "base/ui/open_proj.h"
#include "base/ui/tests/scripted_user.h"
#include "demo_main_form.h"
#include "demo_project.h"
#include "kuz/exchange/print_area.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/palettes.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui_port.h"
#include "platform/qt/settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

using namespace zov;
using namespace zov::kuz::window;
using namespace zov::platform::literals;

class TestKuzMainForm : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    std::string project() const { return m_dir.project(); }
    std::string settingsFile() const { return m_dir.settingsFile(); }
    QString shot(const char* name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    // "Vælg alle", "Invertér valg" and "Fravælg alle" draw again only what lies above the
    // texts' layer, and the map is the very picture a complete redraw with the same marks
    // gives; after an edit, or with unselected objects dimmed, the map is drawn whole.
    void selectionCommandsRedrawOnlyTheUpperLayers() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1000, 700));
        TKuzMainForm& form = demo.form;
        KuzEditor& e = form.editor();
        QVERIFY(e.model.textCount > 0);
        e.plotpunkter();
        QVERIFY(!form.lastRedrawKeptLowerLayers());
        for (const char* command :
             {"Vlgalle1Click", "Invertvalg1Click", "Invertvalg1Click", "Fravlgalle1Click"}) {
            QVERIFY(e.runCommand(command));
            QVERIFY2(form.lastRedrawKeptLowerLayers(), command);
            const QImage partial = form.map()->image().copy();
            if (std::string_view(command) == "Vlgalle1Click")
                partial.save(shot("kuz-vaelg-alle.png"));
            e.marksOnce = true;
            e.plotpunkter();
            QVERIFY(!form.lastRedrawKeptLowerLayers());
            QVERIFY2(form.map()->image() == partial, command);
        }
        QVERIFY(e.runCommand("Vlgalle1Click"));
        QVERIFY(e.model.selectedCount > 0);
        // An edit the map has not been drawn with yet.
        e.model.pointHead->xp += 5;
        e.model.pointsEdited();
        QVERIFY(e.runCommand("Fravlgalle1Click"));
        QVERIFY(!form.lastRedrawKeptLowerLayers());
        e.display.dimUnselected = true;
        QVERIFY(e.runCommand("Vlgalle1Click"));
        QVERIFY(!form.lastRedrawKeptLowerLayers());
        e.display.dimUnselected = false;
        e.model.pointHead->xp -= 5;
        e.model.pointsEdited();
    }

    // The project chooser of the file menu opens at the loaded project's folder, chosen
    // and in sight in its tree.
    void projectChooserOpensAtTheProject() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1000, 700));
        TKuzMainForm& form = demo.form;
        QString folder, status;
        bool inSight = false;
        base::test::whenModal<base::Topenproj>([&](base::Topenproj* chooser) {
            auto* tree = chooser->findChild<QTreeView*>(QStringLiteral("folders"));
            QVERIFY(tree);
            const auto shown = [tree] {
                const QRect at = tree->visualRect(tree->currentIndex());
                return !at.isEmpty() && tree->viewport()->rect().contains(at);
            };
            QTRY_VERIFY_WITH_TIMEOUT(shown(), 5000);
            inSight = true;
            folder = chooser->folder();
            status = chooser->statusLine()->text();
            chooser->grab().save(shot("kuz-projektmappe.png"));
            chooser->reject();
        });
        QVERIFY(form.editor().runCommand("openProjekt1Click"));
        QVERIFY(inSight);
        QCOMPARE(QDir(folder).canonicalPath(),
                 QDir(QString::fromStdString(project())).canonicalPath());
        QCOMPARE(status, QStringLiteral("ZOV Projektmappe"));
    }

    // The exchange commands through the form: the import menu, the conversion dialog of
    // "ArcView S&hape" and the picture window with its area pick.
    void exchangeWindowsThroughTheMenus() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1000, 700));
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QMenu* menu : form.findChildren<QMenu*>()) {
            if (menu->title() != "&Import")
                continue;
            QCOMPARE(menu->actions().size(), 9);
            menu->popup(form.mapToGlobal(QPoint(300, 30)));
            QTest::qWait(50);
            menu->grab().save(shot("kuz-menu-import.png"));
            menu->hide();
        }
        // The plot window's item is carried but in no menu.
        QVERIFY(form.action("Plot1Click"));
        for (QMenu* menu : form.findChildren<QMenu*>())
            QVERIFY(!menu->actions().contains(form.action("Plot1Click")));
        QString title;
        base::test::whenModal([&](QDialog* dialog) {
            title = dialog->windowTitle();
            dialog->grab().save(shot("kuz-shape-til-zov.png"));
            dialog->reject();
        });
        QVERIFY(form.editor().runCommand("Shapeformat1Click"));
        QCOMPARE(title, QString("Shape --> ZOV"));
        QCOMPARE(form.editor().mode(), mode::info);

        QVERIFY(form.editor().runCommand("PrinttilBillede1Click"));
        auto* picture = form.findChild<QDialog*>("TprintBitmapFrm1");
        QVERIFY(picture && picture->isVisible());
        QCOMPARE(picture->windowTitle(), QString("Print til Billede"));
        auto* pick = picture->findChildren<QPushButton*>().front();
        QCOMPARE(pick->text(), QString("&Udpeg"));
        pick->click();
        QCOMPARE(form.editor().mode(), mode::printArea);
        // Two corners on the map: the area's size comes into the window's fields and its
        // frame onto the map.
        QTest::mouseClick(form.map(), Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseClick(form.map(), Qt::LeftButton, {}, QPoint(600, 450));
        QCOMPARE(form.editor().mode(), mode::info);
        auto* xSize = picture->findChildren<QLineEdit*>().at(1);
        QVERIFY(xSize->text().toInt() > 0);
        form.editor().setState(mode::printNorthArrow); // the north arrow inside the area
        QTest::mouseClick(form.map(), Qt::LeftButton, {}, QPoint(250, 400));
        QVERIFY(kuz::printArea().northArrowOn);
        QTest::qWait(50);
        form.grab().save(shot("kuz-print-omraade.png"));
        picture->grab().save(shot("kuz-print-til-billede.png"));
        // A second command while the window is open makes no second window.
        QVERIFY(form.editor().runCommand("PrinttilBillede1Click"));
        QCOMPARE(form.findChildren<QDialog*>("TprintBitmapFrm1").size(), 1);
        picture->close();
        QTest::qWait(20);
        QVERIFY(form.findChildren<QDialog*>("TprintBitmapFrm1").isEmpty());
        QVERIFY(form.findChild<QWidget*>("RectBox1"));

        // A picture on the clipboard is saved where the user says and opened as a
        // background picture of the map.
        QImage clip(40, 30, QImage::Format_RGB32);
        clip.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(clip);
        const std::string pasted = project() + "/klip.png";
        ui.answerFile(pasted);
        QVERIFY(form.editor().runCommand("Paste1Click"));
        QVERIFY(std::filesystem::exists(pasted));
        QVERIFY(form.editor().model.currentPicture >= 0);
        QCOMPARE(QImage(QString::fromStdString(pasted)).size(), QSize(40, 30));
        QGuiApplication::clipboard()->clear();

        // "&Print..." and the hidden plot item open their windows, modeless.
        for (const auto& [id, caption] :
             {std::pair<const char*, const char*>{"Print1Click", "Print Sideopsætning"},
              {"Plot1Click", "HPGL-Plot"}}) {
            QVERIFY(form.editor().runCommand(id));
            QDialog* window = nullptr;
            for (QDialog* d : form.findChildren<QDialog*>())
                if (d->isVisible() && d->windowTitle() == QString::fromUtf8(caption))
                    window = d;
            QVERIFY2(window, caption);
            QVERIFY(!window->isModal());
            window->close();
        }
    }

    void startsInInfoWithItsCaptionAndMenus() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start());
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        QCOMPARE(form.windowTitle(),
                 "ZOV Version 6.23 - " + QString::fromStdString(project()) + "/demo.pkt");
        QCOMPARE(form.editor().mode(), mode::info);
        QCOMPARE(QString::fromStdString(ui.status(1)), QString(" Udpeg for info..."));
        QVERIFY(form.action("Flyt2Click")->isEnabled());
        // The selection menu as the user opens it.
        for (QMenu* menu : form.findChildren<QMenu*>()) {
            if (menu->title() != "V&algte")
                continue;
            menu->popup(form.mapToGlobal(QPoint(100, 30)));
            QTest::qWait(50);
            menu->grab().save(shot("kuz-menu-valgte.png"));
            menu->hide();
        }
        // The "Menuer" dialog lists the palettes ticked as they show.
        base::test::whenModal([&](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Menuer"));
            auto* list = dialog->findChild<QListWidget*>("CheckListBox1");
            QCOMPARE(list->count(), 10);
            QCOMPARE(list->item(3)->text(), QString::fromUtf8("Redigér objekt"));
            list->item(0)->setCheckState(Qt::Checked);
            dialog->grab().save(shot("kuz-menuer.png"));
            dialog->accept();
        });
        emit form.findChild<QToolBar*>("ToolBar1")->customContextMenuRequested(QPoint(1, 1));
        QVERIFY(form.paletteWindows().front()->isVisible());
        form.paletteWindows().front()->close();
        // A palette shown and the window moved survive a restart.
        form.paletteWindows().back()->show();
        form.resize(1000, 700);
        QTest::qWait(50);
        form.grab().save(shot("kuz-hovedvindue-offscreen.png"));
        form.paletteWindows().back()->grab().save(shot("kuz-palet-naviger.png"));
        QVERIFY(form.editor().runCommand("Zoomvindue1Click"));
        auto* magnifier = form.findChild<QWidget*>("TzoomF");
        QVERIFY(magnifier && magnifier->isVisible());
        QCOMPARE(magnifier->windowTitle(), QString("Zoom"));
        magnifier->grab().save(shot("kuz-zoom-vindue.png"));
        magnifier->close();
        form.editor().shFunktion = true;
        form.editor().runCommand("Zoomind1Click");
        auto* function = form.findChild<QWidget*>("TFunktionF");
        QVERIFY(function && function->isVisible());
        form.editor().shFunktion = false;
        function->close();
        // The mini view of view 1 over its button.
        form.editor().miniViews = true;
        form.editor().plotpunkter();
        QWidget* button = nullptr;
        for (QWidget* w : form.findChildren<QWidget*>())
            if (w->property("miniView").toInt() == 1)
                button = w;
        QVERIFY(button);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        auto* mini = form.findChild<QWidget*>("MiniView");
        QVERIFY(mini && mini->isVisible());
        QCOMPARE(mini->width(), 400);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QVERIFY(!mini->isVisible());
        form.editor().miniViews = false;
        // The numeric pad's decimal key types a full stop.
        QLineEdit field;
        field.show();
        QTest::keyClick(&field, Qt::Key_1);
        QTest::keyClick(&field, Qt::Key_Comma, Qt::KeypadModifier);
        QTest::keyClick(&field, Qt::Key_5);
        QCOMPARE(field.text(), QString("1.5"));
        QTest::keyClick(&field, Qt::Key_Comma);
        QCOMPARE(field.text(), QString("1.5,"));
        form.close();
        QVERIFY(ui.errors().empty());
    }

    // The drawing keys reach their commands before the menus' access keys; the large
    // layout; the dialogs of "Vindue Center - Indtast", "Volumen-beregning", "Om KUZ..."
    // and "ZOV Indstillinger" open through the main form (their pictures in the build
    // folder).
    void keysLargeLayoutAndDialogs() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start());
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Alt+P draws points (the drawing mode), before the "&Par" menu's access key.
        form.map()->setFocus();
        QTest::keyClick(form.map(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(form.editor().mode(), mode::drawing);
        form.editor().InfoState();
        QVERIFY(!QApplication::activePopupWidget());
        QTest::keyClick(form.map(), Qt::Key_F6);
        QCOMPARE(form.editor().mode(), mode::zoomWindow);
        form.editor().InfoState();

        form.applyLargeLayout();
        QToolBar* tools = form.findChild<QToolBar*>("ToolBar1");
        QCOMPARE(tools->widgetForAction(tools->actions().front())->minimumSize(), QSize(56, 56));
        QCOMPARE(form.findChild<QWidget*>("StatusPanel2")->minimumWidth(), 800);
        QTest::qWait(50);
        form.grab().save(shot("kuz-hovedvindue-stor.png"));

        const auto modal = [&](const char* picture, const QString& title,
                               std::function<void(QDialog*)> answer) {
            base::test::whenModal([this, picture, title, answer](QDialog* dialog) {
                QCOMPARE(dialog->windowTitle(), title);
                dialog->grab().save(shot(picture));
                answer(dialog);
            });
        };
        const auto reject = [](QDialog* dialog) { dialog->reject(); };

        // The centre typed in the catalogue's order lands in the middle of the map.
        form.editor().mousePixel = {form.map()->width() / 2, form.map()->height() / 2};
        modal("kuz-vindue-center.png", "Vindue center", [](QDialog* dialog) {
            const auto fields = dialog->findChildren<QLineEdit*>();
            fields[0]->setText("6170000");
            fields[1]->setText("720000");
            fields[2]->setText("20");
            dialog->accept();
        });
        QVERIFY(form.editor().runCommand("PopupVindueCenterIndtastClick"));
        const kuz::ViewState& view = form.editor().model.view;
        double x = 0, y = 0;
        kuz::catalogueToModel(form.editor().model.settings.axisOrder, 6170000, 720000, x, y);
        const kuz::WorldPoint middle =
            view.screenToWorld(form.map()->width() / 2.0, form.map()->height() / 2.0);
        QVERIFY(std::abs(middle.x - x) < 0.5 && std::abs(middle.y - y) < 0.5);

        modal("kuz-volumen.png", "Volumen-beregning", reject);
        QVERIFY(form.editor().runCommand("Volumenberegning1Click"));
        modal("kuz-om-kuz.png", "Om KUZ...", reject);
        QVERIFY(form.editor().runCommand("Omkuz1Click"));
        modal("kuz-zov-indstillinger.png", "ZOV Indstillinger", reject);
        QVERIFY(form.editor().runCommand("IndstillingerZOV1Click"));
        form.close();
        QVERIFY(ui.errors().empty());
    }

    void palettesAndGeometrySurviveARestart() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start());
        TKuzMainForm& form = demo.form;
        QCOMPARE(form.size(), QSize(1000, 700));
        const auto windows = form.paletteWindows();
        QVERIFY(windows.back()->isVisible());
        QVERIFY(!windows.front()->isVisible());
        form.close();
    }

    void withoutArgumentsTheProjectDialogOpensAndCancelEnds() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        platform::Settings settings(settingsFile());
        TKuzMainForm form(settings);
        QString title;
        base::test::whenModal([&](QDialog* dialog) {
            title = dialog->windowTitle();
            dialog->grab().save(shot("kuz-projektvalg.png"));
            dialog->reject();
        });
        QVERIFY(!form.FormCreate({}));
        QCOMPARE(title, QString::fromUtf8("ZOV - Åbn Projektmappe"));
        const auto infos = ui.texts(platform::UiCallKind::ShowInfo);
        QCOMPARE(infos.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(infos[0]).startsWith("ZOV Grafisk Editor startes med: "));
    }

    // The tool bar's boxes: the active code with its previews, the snap switches and the
    // point labels. A line drawn after choosing "VEJ" is saved with that code, and "Ny
    // tekst" proposes it.
    void theActiveCodeIsOnTheToolBar() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1200, 760));
        TKuzMainForm& form = demo.form;
        KuzEditor& e = form.editor();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* codes = form.findChild<QComboBox*>("ComboBoxEx1");
        auto* labels = form.findChild<QComboBox*>("ComboBoxEx2");
        QVERIFY(codes && codes->isVisible());
        QVERIFY(labels && labels->isVisible());
        for (const char* name : {"Image2", "Image3", "Image4"})
            QVERIFY2(form.findChild<QLabel*>(name) && form.findChild<QLabel*>(name)->isVisible(),
                     name);
        // The project's code of new points (kuz.par) until one is chosen.
        QCOMPARE(e.model.activeCode, std::string("KOTE"));
        QCOMPARE(codes->currentText(), QString::fromUtf8("KOTE | Terrænkote"));
        QCOMPARE(labels->count(), 6);
        QCOMPARE(labels->itemText(0), QString("Pktnr"));
        QCOMPARE(labels->itemText(2), QString::fromUtf8("Løbenr."));
        // The snap switches are the menu's: a click on one changes both.
        auto* pointSnap = form.findChild<QCheckBox*>("CheckBox2");
        QVERIFY(pointSnap && pointSnap->isVisible());
        QCOMPARE(pointSnap->text(), QString("Snap punkt"));
        const bool snapWas = e.snap.pointSnapOn;
        QCOMPARE(pointSnap->isChecked(), snapWas);
        pointSnap->click();
        QCOMPARE(e.snap.pointSnapOn, !snapWas);
        QCOMPARE(form.action("Snappunkt1Click")->isChecked(), !snapWas);
        pointSnap->click();
        QCOMPARE(e.snap.pointSnapOn, snapWas);
        form.findChild<QCheckBox*>("CheckBox1")->click();
        QCOMPARE(e.model.view.gridSnap, std::string("J"));
        form.findChild<QCheckBox*>("CheckBox1")->click();
        // Labels by point number, from the box.
        emit labels->activated(0);
        QCOMPARE(base::editorSettings().labelKind, std::string("P"));
        emit labels->activated(5);
        QCOMPARE(base::editorSettings().labelKind, std::string("I"));

        codes->showPopup();
        codes->hidePopup();
        const int vej = codes->findData("VEJ");
        QVERIFY(vej >= 0);
        QCOMPARE(codes->itemText(vej), QString("VEJ | Vejkant"));
        codes->setCurrentIndex(vej);
        emit codes->activated(vej);
        QCOMPARE(e.model.activeCode, std::string("VEJ"));
        QCOMPARE(base::editorSettings().activeCode, std::string("VEJ"));
        QVERIFY(codes->toolTip().contains("VEJ - Vejkant"));
        QTest::qWait(50);
        form.grab().save(shot("kuz-aktiv-kode.png"));
        form.findChild<QToolBar*>("ToolBar2")->grab().save(shot("kuz-vaerktoejslinie.png"));

        // A line south of the points, by two clicks on the map.
        QVERIFY(e.runCommandByCaption("&Linie"));
        const double north = 6223890;
        for (const double east : {574950.0, 575000.0}) {
            double x = 0, y = 0;
            kuz::catalogueToModel(e.model.settings.axisOrder, north, east, x, y);
            const kuz::PixelPoint at = e.model.view.worldToScreen(x, y);
            // Apart in time, so that no two clicks make a double click.
            QTest::mouseClick(form.map(), Qt::LeftButton, {}, QPoint(at.x, at.y), 600);
        }
        const std::string saved = project() + "/vej.pkt";
        demo.ui.answerFile(saved);
        QVERIFY(e.runCommand("SaveAs1Click"));
        std::ifstream in(saved, std::ios::binary);
        std::vector<std::string> drawn;
        for (std::string line; std::getline(in, line);)
            if (line.rfind(" 6 ", 0) == 0 && line.find(" Demo ") != std::string::npos)
                drawn.push_back(line.substr(16, 10));
        QCOMPARE(drawn, (std::vector<std::string>{"VEJ.1     ", "VEJ.9     "}));

        QVERIFY(e.runCommandByCaption("&Ny tekst"));
        QCOMPARE(std::string(e.model.textTemplate.pkode.view()), std::string("VEJ.0"));
        form.close();
        QVERIFY(demo.ui.errors().empty());
    }

    // A save runs to its end before anything else: the commands asked for while it runs (its
    // wait window lets the window paint), a zoom and a second "&Gem", run after it.
    void aCommandAskedForDuringASaveRunsAfterIt() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1000, 700));
        TKuzMainForm& form = demo.form;
        KuzEditor& e = form.editor();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const std::string copy = project() + "/gem.pkt";
        demo.ui.answerFile(copy);
        QVERIFY(e.runCommand("SaveAs1Click"));
        int inside = 0, after = 0;
        e.modeChangeHooks.push_back(
            [&](KuzEditor& editor) { ++(editor.inputHeld ? inside : after); });
        QMetaObject::invokeMethod(form.action("Zoomind1Click"), "trigger", Qt::QueuedConnection);
        QMetaObject::invokeMethod(form.action("Save1Click"), "trigger", Qt::QueuedConnection);
        {
            // The real wait window, which lets the window's events through while it shows.
            platform::QtUiPort real;
            platform::ScopedUiPort scoped(real);
            const auto before = std::filesystem::last_write_time(copy);
            QVERIFY(e.runCommand("Save1Click"));
            QVERIFY(std::filesystem::last_write_time(copy) >= before);
            QCOMPARE(inside, 0);
            QTRY_VERIFY(after > 0);
            QTRY_VERIFY(!e.inputHeld && e.inMode(mode::zoomWindow));
        }
        QCOMPARE(inside, 0);
        QVERIFY(std::filesystem::exists(project() + "/gem.bak"));
        e.InfoState();
        form.close();
    }

    // The demo catalogue with junk after its line 35 (lines with NUL bytes and lines that are
    // no records), named on the command line: both load messages show, and "Gem fil" asks
    // before it writes over the lines that were left out.
    void aDamagedCatalogueFromTheCommandLineAsksBeforeItIsSaved() {
        std::ifstream in(project() + "/demo.pkt", std::ios::binary);
        const std::string demo((std::istreambuf_iterator<char>(in)), {});
        std::size_t at = 0;
        for (int line = 0; line < 35; ++line)
            at = demo.find('\n', at) + 1;
        std::string junk;
        for (int line = 0; line < 8; ++line)
            junk += std::string(30, line % 2 ? '#' : '\0') + std::string(32, '@') + "\r\n";
        const std::string damaged = demo.substr(0, at) + junk + demo.substr(at);
        const std::string file = project() + "/skade.pkt";
        std::ofstream(file, std::ios::binary) << damaged;

        // The program's own boxes, answered as the user would: "Nej" where it is offered,
        // else "OK"; their texts are kept.
        platform::QtUiPort real;
        platform::ScopedUiPort scoped(real);
        QStringList shown;
        const auto answer = [&shown](QWidget* window) {
            if (auto* box = qobject_cast<QMessageBox*>(window))
                shown << box->text();
            QAbstractButton* no = base::test::buttonWithText(window, "Nej");
            (no ? no : base::test::buttonWithText(window, "OK"))->click();
        };
        platform::Settings settings(settingsFile());
        TKuzMainForm form(settings);
        {
            base::test::User user(std::vector<base::test::User::Step>(2, answer));
            QVERIFY(form.FormCreate({project(), "skade.pkt"}));
            form.show();
            form.finishStartUp();
            QTRY_VERIFY(user.done());
        }
        const auto has = [&](const char* part) {
            return std::any_of(shown.begin(), shown.end(),
                               [&](const QString& text) { return text.contains(part); });
        };
        QVERIFY2(has("er ikke katalogposter"), qPrintable(shown.join('|')));
        QVERIFY2(has("(NUL)"), qPrintable(shown.join('|')));
        shown.clear();
        {
            base::test::User user({answer});
            for (QAction* a : form.findChild<QToolBar*>("ToolBar1")->actions())
                if (a->text() == "Gem fil")
                    a->trigger();
            QTRY_VERIFY(user.done());
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].endsWith(QString::fromUtf8(" linier blev ikke indlæst og skrives ikke "
                                                     "tilbage. Overskrive filen alligevel J/N ?")),
                 qPrintable(shown[0]));
        std::ifstream back(file, std::ios::binary);
        QCOMPARE(std::string((std::istreambuf_iterator<char>(back)), {}), damaged);
        form.close();
        std::filesystem::remove(file);
    }

    // Every catalogue of the demo as it is shipped opens without a question or message, and
    // its first save changes nothing but the date and time of the first header line.
    void theDemoOpensWithoutAQuestionAndSavesAsItIs_data() {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("demo") << "demo.pkt";
        QTest::newRow("stor") << "demo_stor.pkt";
    }
    void theDemoOpensWithoutAQuestionAndSavesAsItIs() {
        QFETCH(QString, catalogue);
        const std::string name = catalogue.toStdString();
        const std::filesystem::path source =
            std::filesystem::path(std::getenv("ZOV_SOURCE_DIR")) / "data" / "demo" / name;
        const std::string file = project() + "/" + name;
        std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
        test::DemoMainForm demo(project(), settingsFile(), name);
        QVERIFY(demo.start(1000, 700));
        for (const auto kind : {platform::UiCallKind::Accept, platform::UiCallKind::Confirm,
                                platform::UiCallKind::ShowError, platform::UiCallKind::ShowInfo})
            for (const std::string& text : demo.ui.texts(kind))
                QFAIL(qPrintable(QString::fromLatin1(text))); // the texts are Windows-1252
        // The stored view shows the symbols: the boundary points' "o" in magenta (the
        // glyphs are smoothed; a point too small for its symbol gets a black marker).
        const QImage map = demo.form.findChild<MapWidget*>()->image();
        int symbolPixels = 0;
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x) {
                const QColor c = map.pixelColor(x, y);
                symbolPixels += c.red() > 200 && c.blue() > 200 && c.green() < 150;
            }
        QVERIFY2(symbolPixels > 20, qPrintable(QString::number(symbolPixels)));
        QVERIFY(demo.form.editor().runCommand("Save1Click"));
        const auto lines = [](const std::string& path) {
            std::ifstream in(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            return QByteArray::fromStdString(bytes).split('\n');
        };
        const QList<QByteArray> before = lines(source.string()), after = lines(file);
        QCOMPARE(after.size(), before.size());
        QVERIFY(after[0].startsWith(" 8 1==> ZOV Grafisk Editor            , Katalog oprettet: "));
        QVERIFY(after[0] != before[0]);
        for (qsizetype i = 1; i < before.size(); ++i)
            QCOMPARE(after[i], before[i]);
        demo.form.close();
        QVERIFY(demo.ui.errors().empty());
    }

    void storedPaletteFlags_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("one") << "1" << true;
        QTest::newRow("leading zero") << "01" << true;
        QTest::newRow("leading blank") << " 1" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("text") << "abc" << false;
        QTest::newRow("empty") << "" << false;
    }
    void storedPaletteFlags() {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        QCOMPARE(paletteFlagOn(stored.toStdString()), on);
    }
};

QTEST_MAIN(TestKuzMainForm)
#include "test_kuz_main_form.moc"
