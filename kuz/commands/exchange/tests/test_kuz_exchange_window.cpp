// The exchange commands through the main form off screen on a copy of the demo project
// (a UTM project), with their real dialogs filled in as the user fills them: the shapefile
// import of a damaged file beside a good one, the MIF export and import read by ogrinfo,
// and "Vis i Google Earth" on a desktop without a program for the file.

#include "base/core/code_table.h"
#include "base/ui/stock_texts.h"
#include "base/ui/tests/scripted_user.h"
#include "kuz/exchange/tests/fake_transform.h"
#include "kuz/exchange/ui/conversion_dialogs.h"
#include "kuz/exchange/ui/kml_dialog.h"
#include "kuz/model/code_lookup.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "tests/support/program_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <map>

using namespace zov;
using namespace zov::kuz::window;
using platform::UiCallKind;

namespace {

void writeFile(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

bool haveOgr() {
    return test_support::runProgram({"ogr2ogr", "--version"}).exitCode == 0 &&
           test_support::runProgram({"ogrinfo", "--version"}).exitCode == 0;
}

// Under CI every peer is installed: a missing one fails there instead of passing as a skip.
#define REQUIRE_OGR()                                                                              \
    do {                                                                                           \
        if (!haveOgr()) {                                                                          \
            if (!qEnvironmentVariableIsEmpty("CI"))                                                \
                QFAIL("ogr2ogr/ogrinfo (gdal-bin) is not installed");                              \
            QSKIP("ogr2ogr/ogrinfo (gdal-bin) is not installed");                                  \
        }                                                                                          \
    } while (false)

// What a file dialog shows: its labels, its filters and the entries of its side panel.
struct ShownFileDialog {
    QString caption, lookIn, fileName, fileType;
    QStringList filters, places;
};
ShownFileDialog shownFileDialog(QFileDialog* dialog) {
    ShownFileDialog shown;
    shown.caption = dialog->windowTitle();
    const auto label = [dialog](const char* name) {
        auto* l = dialog->findChild<QLabel*>(QLatin1String(name));
        return l && l->isVisible() ? l->text() : QString();
    };
    shown.lookIn = label("lookInLabel");
    shown.fileName = label("fileNameLabel");
    shown.fileType = label("fileTypeLabel");
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count(); ++i)
            shown.filters << types->itemText(i);
    if (auto* side = dialog->findChild<QListView*>(QStringLiteral("sidebar")))
        for (int row = 0; row < side->model()->rowCount(); ++row)
            shown.places << side->model()->index(row, 0).data().toString();
    return shown;
}

// Every point's number with the code its code-table entry has.
std::map<std::string, std::string> entryCodes(const kuz::Model& model) {
    std::map<std::string, std::string> out;
    for (const kuz::punkttype* p = model.pointHead; p; p = p->next)
        out[std::string(p->pktnr.view())] =
            p->codeTableIdx > 0 ? base::trimBlanks(model.codes().entry(p->codeTableIdx).kode) : "";
    return out;
}

} // namespace

class TestKuzExchangeWindow : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    std::string file(const std::string& name) const {
        return (std::filesystem::path(m_dir.project()) / name).string();
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
        // As the program's port does at its start.
        base::installDanishTranslations();
    }

    // The browse buttons of the conversion and KML windows and the terrain's grid files
    // open the suite's one file dialog, as "Åbn" does: Danish labels, each filter's
    // patterns once, the side panel in Danish.
    void browseButtonsOpenTheSuitesFileDialog() {
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(900, 650));
        TKuzMainForm& form = demo.form;
        kuz::testing::FakeTransform transform;
        form.editor().ports.install<kuz::GeoTransform>(&transform);
        for (kuz::punkttype* p = form.editor().model.pointHead; p; p = p->next)
            form.editor().model.setSelected(p, true);
        struct Case {
            const char* command;
            const char* button; // in the command's window; none: the command's own dialog
            QStringList filters;
            bool folder;
        };
        const Case cases[] = {
            {"Shapeformat1Click", "nyRaaFil", {QStringLiteral("Shape-filer (*.shp *.SHP)")}, false},
            {"Shapeformat2Click", "nyzovfil", {QStringLiteral("Shape-filer (*.shp *.SHP)")}, false},
            {"MapinfoMIFMID2Click", "nyRaaFil", {QStringLiteral("MIF-filer (*.mif *.MIF)")}, false},
            {"MapinfoMIFMID1Click", "nyzovfil", {}, true},
            {"VisiGoogleEarth1Click",
             "SpeedButton1",
             {QStringLiteral("Billeder (*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.bmp *.BMP *.tif "
                             "*.TIF *.gif *.GIF)"),
              QStringLiteral("Alle filer (*)")},
             false},
            {"ArcInfogridfilPlacering1Click", nullptr, {QStringLiteral("Alle filer (*)")}, false},
        };
        for (const Case& c : cases) {
            ShownFileDialog shown;
            bool seen = false;
            const auto answerFileDialog = [&] {
                base::test::whenModal<QFileDialog>([&](QFileDialog* dialog) {
                    shown = shownFileDialog(dialog);
                    // A picture of each for a reviewer.
                    const QString folder = qEnvironmentVariable("ZOV_BUILD_DIR") +
                                           QStringLiteral("/screenshots/") +
                                           QGuiApplication::platformName();
                    QDir().mkpath(folder);
                    dialog->grab().save(folder + QStringLiteral("/kuz-fildialog-") +
                                        QLatin1String(c.command) + QStringLiteral(".png"));
                    seen = true;
                    dialog->reject();
                });
            };
            if (c.button) {
                base::test::whenModal<QDialog>([&](QDialog* window) {
                    auto* browse = window->findChild<QAbstractButton*>(QLatin1String(c.button));
                    QVERIFY2(browse, c.button);
                    // The KML window's picture button is live with its screen overlay.
                    if (auto* kml = qobject_cast<kuz::ui::Tkml1Frm*>(window))
                        kml->screenOverlay->setChecked(true);
                    answerFileDialog();
                    browse->click();
                    window->reject();
                });
            } else {
                answerFileDialog();
            }
            form.editor().runCommand(c.command);
            QVERIFY2(seen, c.command);
            QCOMPARE(shown.lookIn, QStringLiteral("Søg i:"));
            QCOMPARE(shown.fileName,
                     c.folder ? QStringLiteral("Mappe:") : QStringLiteral("Filnavn:"));
            if (!c.folder) {
                QCOMPARE(shown.fileType, QStringLiteral("Filtype:"));
                QCOMPARE(shown.filters, c.filters);
            }
            QVERIFY2(shown.places.contains(QStringLiteral("Denne computer")),
                     qPrintable(shown.places.join(QStringLiteral(", "))));
        }
        form.editor().ports.install<kuz::GeoTransform>(nullptr);
    }

    // A damaged shapefile before a good one: both are tried, the run ends naming what was
    // and was not imported, and the demo's own objects keep their codes' entries, so the
    // map is drawn as before (the imported point lies far outside the view).
    void shapeImportGoesOnAndLeavesTheDrawingsCodes() {
        REQUIRE_OGR();
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(900, 650));
        TKuzMainForm& form = demo.form;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const std::string json = file("god.geojson");
        writeFile(json, R"({"type":"FeatureCollection","features":[{"type":"Feature",)"
                        R"("properties":{"N":1},"geometry":{"type":"Point",)"
                        R"("coordinates":[100000.0,200000.0]}}]})");
        QCOMPARE(
            // In metres of the demo project's UTM 32 (a GeoJSON without a system is WGS84).
            test_support::runProgram(
                {"ogr2ogr", "-f", "ESRI Shapefile", "-a_srs", "EPSG:25832", file("god.shp"), json})
                .exitCode,
            0);
        writeFile(file("skadet.shp"), "not a shapefile");
        writeFile(file("skadet.shx"), "not an index");

        const auto codesBefore = entryCodes(form.editor().model);
        QVERIFY(codesBefore.at("FP1001") == "FIKS");
        QVERIFY(codesBefore.at("4101") == "VEJ");
        QTest::qWait(50);
        const QImage before = form.map()->image().copy();
        const int points = form.editor().model.pointCount;
        demo.ui.clear();
        base::test::whenModal<kuz::ui::Tzov3shpF>([&](kuz::ui::Tzov3shpF* dialog) {
            dialog->addFiles({QString::fromStdString(file("skadet.shp")),
                              QString::fromStdString(file("god.shp"))});
            dialog->StartClick();
        });
        QVERIFY(form.editor().runCommand("Shapeformat1Click"));
        QCOMPARE(form.editor().model.pointCount, points + 1);
        const std::string summary = "Konvertering afsluttet: 1 fil(er) indl\xE6st, ikke "
                                    "indl\xE6st: skadet.shp (1 punkter)";
        QCOMPARE(demo.ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{summary});
        QCOMPARE(demo.ui.status(0), summary);
        const auto errors = demo.ui.texts(UiCallKind::ShowError);
        QCOMPARE(errors.size(), std::size_t(1));
        QVERIFY2(errors[0].find("skadet.shp") != std::string::npos, errors[0].c_str());
        QCOMPARE(form.editor().mode(), mode::info);

        // The codes 100 and 101 of the rows sort before the demo's codes; every object
        // already drawn still has its own entry, and the map is the same picture.
        auto codesAfter = entryCodes(form.editor().model);
        for (const auto& [number, code] : codesBefore)
            QCOMPARE(QString::fromStdString(codesAfter.at(number)), QString::fromStdString(code));
        bool found = false;
        base::findCode("101", found);
        QVERIFY(found);
        QTest::qWait(50);
        QVERIFY(form.map()->image() == before);
    }

    // The export writes the map's (easting, northing) of this UTM project, which ogrinfo
    // reads as they are; "Ombyt X && Y" writes them exchanged; the import's proposed axis
    // choice reads our file back to the catalogue's own coordinates.
    void mifExportAndImportThroughTheDialogs() {
        REQUIRE_OGR();
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(900, 650));
        TKuzMainForm& form = demo.form;
        kuz::Model& model = form.editor().model;
        kuz::punkttype* fix = nullptr;
        for (kuz::punkttype* p = model.pointHead; p; p = p->next) {
            const bool chosen = p->pktnr.view() == "FP1001";
            model.setSelected(p, chosen);
            if (chosen)
                fix = p;
        }
        QVERIFY(fix);
        for (const bool swap : {false, true}) {
            const std::filesystem::path folder = file(swap ? "mif-ombyt" : "mif");
            std::filesystem::create_directories(folder);
            base::test::whenModal<kuz::ui::Tzov3mifF>([&](kuz::ui::Tzov3mifF* dialog) {
                dialog->folderField->setText(QString::fromStdString(folder.string()));
                dialog->swapXY->setChecked(swap);
                dialog->StartClick();
            });
            QVERIFY(form.editor().runCommand("MapinfoMIFMID1Click"));
            const std::string mif = (folder / "Fikspunkt.mif").string();
            QVERIFY2(std::filesystem::exists(mif), mif.c_str());
            const auto info = test_support::runProgram({"ogrinfo", "-ro", "-al", "-q", mif});
            QCOMPARE(info.exitCode, 0);
            const char* want =
                swap ? "POINT (6223921.406 574912.118)" : "POINT (574912.118 6223921.406)";
            QVERIFY2(info.out.find(want) != std::string::npos, info.out.c_str());
        }

        // Back in through the import dialog as it opens: the point lands on FP1001.
        const int points = model.pointCount;
        base::test::whenModal<kuz::ui::Tzov3mifF>([&](kuz::ui::Tzov3mifF* dialog) {
            dialog->fileList->addItem(QString::fromStdString(file("mif/Fikspunkt.mif")));
            dialog->StartClick();
        });
        QVERIFY(form.editor().runCommand("MapinfoMIFMID2Click"));
        QCOMPARE(model.pointCount, points + 1);
        QVERIFY(std::abs(model.pointTail->xp - fix->xp) < 0.0005);
        QVERIFY(std::abs(model.pointTail->yp - fix->yp) < 0.0005);
    }

    // No program takes the KML file: it is written, and the user is told so.
    void googleEarthWithoutAProgramSaysSo() {
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(900, 650));
        TKuzMainForm& form = demo.form;
        kuz::testing::FakeTransform transform;
        form.editor().ports.install<kuz::GeoTransform>(&transform);
        for (kuz::punkttype* p = form.editor().model.pointHead; p; p = p->next)
            form.editor().model.setSelected(p, true);
        const std::string kml = file("demo-vis.kml");
        base::test::whenModal<kuz::ui::Tkml1Frm>([&](kuz::ui::Tkml1Frm* dialog) {
            dialog->fileField->setText(QString::fromStdString(kml));
            dialog->openResult->setChecked(true);
            dialog->accept();
        });
        // A desktop where no program is found: none on the path, no browser named.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(m_dir.path().toStdString() + "/ingen"));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        const bool ran = form.editor().runCommand("VisiGoogleEarth1Click");
        qputenv("PATH", path);
        QVERIFY(ran);
        QVERIFY(std::filesystem::exists(kml));
        QCOMPARE(demo.ui.texts(UiCallKind::ShowError),
                 std::vector<std::string>{"Filen " + kml +
                                          " er skrevet, men skrivebordet har intet program, "
                                          "der kan \xE5"
                                          "bne den"});
        form.editor().ports.install<kuz::GeoTransform>(nullptr);
    }
};

QTEST_MAIN(TestKuzExchangeWindow)
#include "test_kuz_exchange_window.moc"
