// The terrain forms off screen: "3D Terræn" draws its ramp, counts points, picks limits
// on its scale and hands its options back; "Vis objekt" lists an object's vertices and
// reads an edit back, refusing a coordinate that is no number without moving the vertex.
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/terrain/ui/object_view_window.h"
#include "kuz/terrain/ui/terrain_3d_dialog.h"
#include "kuz/terrain/ui/terrain_dialogs.h"
#include "kuz/terrain/ui/terrain_windows.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>

using namespace zov;
using namespace zov::kuz;

namespace {

QColor colour(const base::Rgb& rgb) {
    return QColor(rgb[0], rgb[1], rgb[2]);
}

void saveScreenshot(QWidget& widget, const char* name) {
    if (const char* build = std::getenv("ZOV_BUILD_DIR"))
        widget.grab().save(QString::fromUtf8(build) + QStringLiteral("/") +
                           QString::fromLatin1(name));
}

} // namespace

class TestTerrainForms : public QObject {
    Q_OBJECT

private slots:
    void terrainDialogRampCountAndLimits() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        ui::Terrain3DOptions options;
        options.minZ = 12;
        options.maxZ = 48.5;
        ui::Tdan3DBitmapF dialog(options, 0, 0, 100, 50);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("3D Terræn"));
        QCOMPARE(dialog.pointCountText(), QStringLiteral("Antal pkt.: 5000"));
        const QImage& scale = dialog.scaleImage();
        QCOMPARE(scale.pixelColor(0, 0), colour(base::wavelengthToRGB(380)));
        QCOMPARE(scale.pixelColor(scale.width() - 1, 0), colour(base::wavelengthToRGB(700)));
        saveScreenshot(dialog, "terrain_3d_dialog.png");

        // "Min.", then a click at the left edge keeps the lower limit; "Max." at the middle.
        dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QCOMPARE(port.texts(platform::UiCallKind::ShowInfo).size(), std::size_t(1));
        dialog.pickOnScale(0);
        QCOMPARE(dialog.options().spectrumMin, 380);
        dialog.startPickingMax();
        dialog.pickOnScale(scale.width() / 2);
        QCOMPARE(dialog.options().spectrumMax, 540);
        QCOMPARE(dialog.scaleImage().pixelColor(scale.width() - 1, 0),
                 colour(base::wavelengthToRGB(540)));

        const ui::Terrain3DOptions back = dialog.options();
        QCOMPARE(back.minZ, 12.0);
        QCOMPARE(back.maxZ, 48.5);
        QCOMPARE(back.gridFile.native(), std::string("zov3d.asc"));
        QVERIFY(back.spectrum);
        QVERIFY(!back.inverseDistance);
        // Both ways with the export's own options.
        const construct::Terrain3DOptions exported = ui::toExportOptions(back);
        QCOMPARE(exported.low, 12.0);
        QCOMPARE(exported.gridFile, std::string("zov3d.asc"));
        QCOMPARE(ui::fromExportOptions(exported).maxZ, 48.5);
        QCOMPARE(ui::fromExportOptions(exported).maxColour, back.maxColour);
    }

    void objectViewListsAndEditsVertices() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        Model m;
        m.activeCode = "100";
        for (int i = 0; i < 5; ++i)
            addCodedPoint(m, i == 4 ? '9' : '1', "100", 10 + i, 6100000 + i, -500000 - i);
        m.pickedObjectNo = 1;
        ui::TVisObjF window(m);
        const punkttype* marked = nullptr;
        window.showMarker = [&](const punkttype* p) { marked = p; };
        window.show();
        QTreeWidget* tree = window.tree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("Objektnr: 1 ()"));
        QCOMPARE(root->childCount(), 5);
        int values = 0;
        for (int i = 0; i < 5; ++i)
            values += root->child(i)->childCount();
        QCOMPARE(values, 25);
        saveScreenshot(window, "object_view_window.png");

        // Selecting a vertex puts the marker on it.
        QTreeWidgetItem* second = root->child(1);
        tree->setCurrentItem(second);
        QCOMPARE(marked, m.pointHead->next);

        // The height edited: the vertex takes all five texts and the origin gets one "!".
        second->child(3)->setText(0, QStringLiteral("99.500"));
        const punkttype* p = m.pointHead->next;
        QCOMPARE(p->zp, 99.5);
        QCOMPARE(p->yp, 6100001.0);
        QCOMPARE(p->xp, -500001.0);
        const std::string origin(p->oprind.view());
        QCOMPARE(origin.back(), '!');
        second->child(3)->setText(0, QStringLiteral("98.000"));
        QCOMPARE(std::string(p->oprind.view()), origin); // marked once

        // A coordinate that is no number is refused and the text restored.
        second->child(1)->setText(0, QStringLiteral("61OOOO1"));
        QCOMPARE(p->yp, 6100001.0);
        QCOMPARE(second->child(1)->text(0).trimmed(), QStringLiteral("6100001.000"));
        QCOMPARE(port.texts(platform::UiCallKind::ShowError).size(), std::size_t(1));

        window.hide();
        QVERIFY(marked == nullptr);
    }

    void triangulationAndIntervalDialogs() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        ui::TzovTrekantF triangles({"100", "OMF"}, "OMF", 250.5);
        triangles.show();
        QCOMPARE(triangles.windowTitle(), QStringLiteral("Triangulering"));
        const TriangulationSettings s = triangles.settings();
        QCOMPARE(s.boundaryCode, std::string("OMF"));
        QCOMPARE(s.centroidCode, std::string("CTR"));
        QCOMPARE(s.triangleCode, std::string("TRK"));
        QCOMPARE(s.maxSideText, std::string("250.500"));
        QVERIFY(s.checkOverlap);
        QVERIFY(!s.useBoundary && !s.makeCentroids && !s.gridData);
        saveScreenshot(triangles, "triangulation_dialog.png");

        ui::TgridzintF intervals(10, 20, "100");
        intervals.show();
        QCOMPARE(intervals.windowTitle(), QStringLiteral("Z-Intervaller"));
        QCOMPARE(intervals.grid()->rowCount(), 1);
        intervals.grid()->item(0, 2)->setText(QStringLiteral("LAV"));
        intervals.countEdit()->setValue(4);
        QCOMPARE(intervals.grid()->rowCount(), 4);
        QCOMPARE(intervals.grid()->item(1, 0)->text(), QStringLiteral("12.500"));
        QCOMPARE(intervals.grid()->item(0, 2)->text(), QStringLiteral("LAV")); // kept
        QCOMPARE(intervals.grid()->item(3, 2)->text(), QString());
        saveScreenshot(intervals, "interval_dialog.png");
        QVERIFY(intervals.readChoice());
        QCOMPARE(intervals.choice().rows.size(), std::size_t(4));
        QCOMPARE(intervals.choice().rows[0].code, std::string("LAV"));
        intervals.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("ti"));
        QVERIFY(!intervals.readChoice());
        QCOMPARE(port.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Fejl i input"});
    }

    void parametricWindowKeepsItsFormulas() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        ui::TCalcExp window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Parametrisk objekt"));
        Model m;
        m.activeCode = "100";
        QCOMPARE(CalculateExp(m, window.object(), 0, 0, 0), 2205L);
        saveScreenshot(window, "parametric_window.png");
        QTemporaryDir dir;
        const std::string file = (dir.path() + QStringLiteral("/rør.frm")).toStdString();
        ParametricObject changed = window.object();
        changed.description = "Tud";
        changed.type = ParametricType::points;
        window.setObject(changed);
        QVERIFY(window.saveTo(file));
        window.setObject(ParametricObject{});
        QVERIFY(window.loadFrom(file));
        QCOMPARE(window.object().description, std::string("Tud"));
        QCOMPARE(window.object().type, ParametricType::points);
        QCOMPARE(window.object().steps, (std::vector<std::string>{"0.314", "0.314"}));
    }

    void tileListDialog() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        for (const char* name : {"a.asc", "b.asc", "c.asc"})
            std::ofstream(folder + name)
                << "ncols 10\nnrows 10\nxllcorner 0\nyllcorner 0\ncellsize 100\n";
        std::ofstream(folder + "dtm.par") << "a.asc,0,0,1000,1000\r\nb.asc,0,0,1000,1000\r\n";
        std::string shownList;
        ui::TdtmFiles dialog(
            platform::SystemPath(folder), {"100", "DTM"}, "DTM",
            [&](const std::string& list, const std::string&) { shownList = list; });
        dialog.setMask(QStringLiteral("*.asc"));
        QCOMPARE(dialog.list()->count(), 3);
        QCOMPARE(dialog.foundText(), QStringLiteral("3 filer fundet."));
        QCOMPARE(dialog.createCaption(), QStringLiteral("&Opdatér"));
        QVERIFY(!port.texts(platform::UiCallKind::ShowError).empty());
        port.clear();
        QVERIFY(dialog.create());
        QVERIFY(port.texts(platform::UiCallKind::ShowError).empty()); // now up to date
        dialog.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
        QCOMPARE(shownList, folder + "dtm.par");
        dialog.showFileInfo(dialog.list()->item(0));
        const std::vector<std::string> info = port.texts(platform::UiCallKind::ShowInfo);
        QVERIFY(!info.empty());
        QVERIFY(info.back().find("a.asc\na.asc\n55 bytes\n") == 0);
        dialog.show();
        saveScreenshot(dialog, "tile_list_dialog.png");
    }

    void viewerRevolutionAndVolumeDialogs() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        ui::Tkuz3dF viewer(platform::SystemPath("/dtm/kote.tif"), false, "");
        viewer.show();
        QCOMPARE(viewer.windowTitle(), QStringLiteral("KUZ 3D"));
        QVERIFY(!viewer.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))
                     ->isEnabled()); // no selection
        QVERIFY(!viewer.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))
                     ->isEnabled()); // no map service
        viewer.findChild<QCheckBox*>(QStringLiteral("CheckBox3"))->setChecked(true);
        QVERIFY(viewer.findChild<QCheckBox*>(QStringLiteral("CheckBox4"))->isEnabled());
        const Kuz3dChoice choice = viewer.choice();
        QCOMPARE(choice.gridFile.native(), std::string("/dtm/kote.tif"));
        QVERIFY(choice.pictureFile.empty() && choice.currentExtent && !choice.selectedData);
        saveScreenshot(viewer, "viewer_options_dialog.png");

        ui::TOmdrejning3DF revolution;
        revolution.fullTurn()->setChecked(true);
        revolution.angleEdit()->setValue(30);
        QCOMPARE(revolution.steps(), 13);
        revolution.stepsEdit()->setValue(8);
        QCOMPARE(revolution.angle(), 50);

        ui::TVolumenF volume;
        volume.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("FYLD"));
        QCOMPARE(volume.codes().fill, std::string("FYLD"));
    }

    void objectViewNegatesForNE() {
        platform::FakeUiPort port;
        platform::ScopedUiPort scope(port);
        Model m;
        m.settings.axisOrder = "NE";
        addCodedPoint(m, '0', "100", 1, 6100000, -500000);
        m.pickedObjectNo = 1;
        ui::TVisObjF window(m);
        window.show();
        QTreeWidgetItem* vertex = window.tree()->topLevelItem(0)->child(0);
        QCOMPARE(vertex->child(2)->text(0).trimmed(), QStringLiteral("500000.000"));
        vertex->child(3)->setText(0, QStringLiteral("2.000"));
        QCOMPARE(m.pointHead->xp, -500000.0); // an edit leaves the position unchanged
        QCOMPARE(m.pointHead->zp, 2.0);
    }
};

QTEST_MAIN(TestTerrainForms)
#include "test_terrain_forms.moc"
