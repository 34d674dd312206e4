// The exchange and output commands driven by their captions without a screen: the
// dialogs are a scripted port, the transformation library a fixed-scale fake. Exports are
// read back by ogrinfo or by our own readers into a second editor; imports are compared
// with the points they must give.

#include "base/core/code_table.h"
#include "base/core/project_settings.h"
#include "kuz/commands/exchange/exchange_commands.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/exchange/print_area.h"
#include "kuz/exchange/tests/fake_transform.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/window/headless_editor.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/paths.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;

class ScriptedPort : public ExchangePort {
public:
    std::optional<ShapeDialogAnswer> shape;
    std::optional<MifDialogAnswer> mif;
    std::optional<KmlDialogValues> kml;
    std::optional<GeoMediaAnswer> geoMedia;
    std::optional<std::string> clipboard;
    std::vector<ShapeDialogStart> shapeStarts;
    std::vector<KmlDialogValues> kmlStarts;
    std::vector<std::string> opened;
    std::string clipboardOut;
    int areaChanges = 0;
    int windows = 0;

    std::optional<ShapeDialogAnswer> shapeConversion(const ShapeDialogStart& start) override {
        shapeStarts.push_back(start);
        return shape;
    }
    std::optional<MifDialogAnswer> mifConversion(const MifDialogStart&) override { return mif; }
    std::optional<GeoMediaAnswer> geoMediaImport() override { return geoMedia; }
    std::optional<KmlDialogValues> kmlOptions(KuzEditor&, const KmlDialogValues& start) override {
        kmlStarts.push_back(start);
        return kml;
    }
    void openDocument(const std::string& fileOrUrl) override { opened.push_back(fileOrUrl); }
    void openFile(const platform::SystemPath& file) override { opened.push_back(file.native()); }
    std::optional<std::string> clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboardOut = text; }
    bool showDatabaseList(KuzEditor&) override { return ++windows, true; }
    bool openPrintWindow(KuzEditor&) override { return ++windows, true; }
    bool openPictureWindow(KuzEditor& e) override {
        // What "&Udpeg" of the picture window asks for.
        ++windows;
        e.setState(mode::printArea);
        e.clickStep = 1;
        return true;
    }
    bool openPlotWindow(KuzEditor&) override { return ++windows, true; }
    bool saveWindowAsPicture(KuzEditor&) override { return ++windows, true; }
    bool copyWindowPicture(KuzEditor&) override { return ++windows, true; }
    bool transformSelection(KuzEditor&) override { return ++windows, true; }
    bool editHeaderTexts(KuzEditor&) override { return ++windows, true; }
    void printAreaChanged(KuzEditor&) override { ++areaChanges; }
};

constexpr const char* fixture =
    " 6 P1           100.0              10.000        10.000        5.000\r\n"
    " 6 L1           200.1              20.000        20.000        1.000\r\n"
    " 6 L2           200.1              20.000        40.000        2.000\r\n"
    " 6 L3           200.9              40.000        40.000        3.000\r\n"
    " 6 P2           100.0              90.000        90.000        7.000\r\n";

class ExchangeFamily : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        load(run, fixture);
        run.editor().ports.install<ExchangePort>(&port);
        run.editor().ports.install<GeoTransform>(&transform);
    }
    static void load(HeadlessEditor& editor, const std::string& text) {
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(editor.model(), text, "fixture.pkt", options));
        editor.editor().plotpunkter();
        editor.editor().InfoState();
    }
    void selectAllPoints() {
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            run.model().setSelected(p, true);
    }
    // number code digit x y per point, the way the model holds them.
    static std::string points(const Model& m) {
        std::string out;
        for (const punkttype* p = m.pointHead; p; p = p->next) {
            char line[160];
            std::snprintf(
                line, sizeof line, "%s %s %d %.3f %.3f\n", std::string(p->pktnr.view()).c_str(),
                std::string(p->pkode.view()).c_str(), static_cast<int>(p->gkod), p->xp, p->yp);
            out += line;
        }
        return out;
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    ScriptedPort port;
    testing::FakeTransform transform;
    testing::TempFolder folder;
};

TEST_F(ExchangeFamily, SelectionCommandsRefuseWithoutSelectionAndAskNoDialog) {
    for (const char* id : {"Shapeformat2Click", "MapinfoMIFMID1Click", "Kopiervalgte1Click",
                           "KMSTrans1Click", "KMSmatr1Click"}) {
        ui.clear();
        ASSERT_TRUE(run.editor().runCommand(id)) << id;
        EXPECT_EQ(ui.texts(UiCallKind::ShowError),
                  std::vector<std::string>{"Der er ikke valgt punkter !"})
            << id;
        EXPECT_EQ(run.editor().mode(), mode::info) << id;
    }
    EXPECT_TRUE(port.shapeStarts.empty());
    EXPECT_EQ(port.windows, 0);
    EXPECT_TRUE(port.clipboardOut.empty());
}

TEST_F(ExchangeFamily, ShapefileExportReadByOgrinfoAndImportedBackWithItsCode) {
    ZOV_REQUIRE_PEER(test_support::onPath("ogrinfo"), "ogrinfo");
    // A project in easting and northing: the file's X is the easting (-xp).
    run.model().settings.axisOrder = "NE";
    selectAllPoints();
    ShapeDialogAnswer out;
    out.outputFile = folder.file("linjer.shp");
    out.exportOptions.kind = 7; // lines
    out.exportOptions.codeField = true;
    out.exportOptions.codeName = "  "; // blank: the default name
    port.shape = out;
    ASSERT_TRUE(run.editor().runCommand("Shapeformat2Click"));
    ASSERT_EQ(port.shapeStarts.size(), 1u);
    EXPECT_EQ(port.shapeStarts[0].mode, 2);
    // The proposed file is a shapefile, whatever extension the GIS folder's kind has.
    EXPECT_EQ(std::filesystem::path(port.shapeStarts[0].outputFile).extension(), ".shp");
    const auto info = test_support::runProgram({"ogrinfo", "-al", "-q", out.outputFile});
    ASSERT_EQ(info.exitCode, 0) << info.out;
    EXPECT_NE(info.out.find("LINESTRING (-20 20,-40 20,-40 40)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("KODE (String) = 200"), std::string::npos) << info.out;

    // Into an empty editor through the import dialog: the code 1234 joins the code table
    // once, described by the file's name.
    HeadlessEditor back{800, 600};
    back.model().settings.axisOrder = "NE";
    back.editor().ports.install<ExchangePort>(&port);
    ShapeDialogAnswer in;
    in.rows = {{"1234", out.outputFile}, {"1234", folder.file("findes-ikke.shp")}};
    port.shape = in;
    bool found = false;
    base::findCode("1234", found);
    ASSERT_FALSE(found);
    const int before = base::codeTable().codeCount;
    ASSERT_TRUE(back.editor().runCommand("Shapeformat1Click"));
    EXPECT_EQ(points(back.model()), "1 1234.1 1 20.000 20.000\n"
                                    "2 1234.1 1 40.000 20.000\n"
                                    "3 1234.9 9 40.000 40.000\n");
    const int index = base::findCode("1234", found);
    ASSERT_TRUE(found);
    EXPECT_EQ(base::codeTable().at(index).beskriv, "linjer");
    EXPECT_TRUE(base::codeTable().at(index).vis);
    ASSERT_TRUE(back.editor().runCommand("Shapeformat1Click"));
    EXPECT_EQ(base::codeTable().codeCount, before + 1);
    EXPECT_EQ(back.editor().ports.state<DbaseState>().importedShapeFiles.size(), 2u);
    EXPECT_EQ(back.editor().mode(), mode::info);
}

// A damaged file, a shapefile without its table and a missing file among good ones: every
// file is tried, and the run ends naming what was and was not imported.
TEST_F(ExchangeFamily, ShapeImportTriesEveryFileAndSaysWhatWasImported) {
    selectAllPoints();
    ShapeDialogAnswer out;
    out.outputFile = folder.file("god.shp");
    out.exportOptions.kind = 1; // points
    port.shape = out;
    ASSERT_TRUE(run.editor().runCommand("Shapeformat2Click"));
    for (const char* ext : {".shp", ".shx"})
        std::filesystem::copy_file(folder.file(std::string("god") + ext),
                                   folder.file(std::string("uden") + ext));
    testing::writeBytes(folder.file("skadet.shp"), "not a shapefile");
    testing::writeBytes(folder.file("skadet.shx"), "not an index");

    HeadlessEditor back{800, 600};
    back.editor().ports.install<ExchangePort>(&port);
    ShapeDialogAnswer in;
    in.import.loadAttributes = true;
    in.rows = {{"100", folder.file("skadet.shp")},
               {"100", folder.file("god.shp")},
               {"100", folder.file("borte.shp")},
               {"100", folder.file("uden.shp")}};
    port.shape = in;
    ui.clear();
    ASSERT_TRUE(back.editor().runCommand("Shapeformat1Click"));
    // The five points of the good file and the five of the one without its table.
    EXPECT_EQ(back.model().pointCount, 10);
    const std::string summary = "Konvertering afsluttet: 1 fil(er) indl\xE6st, delvis indl\xE6st: "
                                "uden.shp, ikke indl\xE6st: skadet.shp, borte.shp (10 punkter)";
    EXPECT_EQ(back.editor().ports.state<DbaseState>().importedShapeFiles.size(), 4u);
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{summary});
    // The damaged file and the missing table each said once, as they came.
    const std::vector<std::string> errors = ui.texts(UiCallKind::ShowError);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("skadet.shp"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("uden.dbf"), std::string::npos) << errors[1];
    EXPECT_EQ(ui.status(0), summary);
    EXPECT_EQ(back.editor().mode(), mode::info);

    // A run where every file reads whole ends as before, with no box.
    in.rows = {{"100", folder.file("god.shp")}};
    port.shape = in;
    ui.clear();
    ASSERT_TRUE(back.editor().runCommand("Shapeformat1Click"));
    EXPECT_TRUE(ui.texts(UiCallKind::ShowInfo).empty());
    EXPECT_EQ(ui.status(0), "Konvertering afsluttet...");
}

TEST_F(ExchangeFamily, ShapeImportRefusesMoreFilesThanOneRunTakes) {
    ShapeDialogAnswer in;
    in.rows.assign(257, ShapeGridRow{"100", folder.file("a.shp")});
    port.shape = in;
    const int points = run.model().pointCount;
    ASSERT_TRUE(run.editor().runCommand("Shapeformat1Click"));
    ASSERT_EQ(ui.texts(UiCallKind::ShowError).size(), 1u);
    EXPECT_NE(ui.texts(UiCallKind::ShowError)[0].find("256"), std::string::npos);
    EXPECT_EQ(run.model().pointCount, points);
    EXPECT_TRUE(run.editor().ports.state<DbaseState>().importedShapeFiles.empty());
}

TEST_F(ExchangeFamily, MifExportThenImportGivesTheSamePoints) {
    selectAllPoints();
    MifDialogAnswer out;
    out.folder = folder.path().string();
    out.coordSysLine =
        "CoordSys NonEarth Units \"m\" Bounds (-10000000,-10000000) (10000000,10000000)";
    port.mif = out;
    ASSERT_TRUE(run.editor().runCommand("MapinfoMIFMID1Click"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo).back(), "Konvertering afsluttet ");
    std::vector<std::string> mifs;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() == ".mif")
            mifs.push_back(entry.path().string());
    ASSERT_FALSE(mifs.empty());

    HeadlessEditor back{800, 600};
    back.editor().ports.install<ExchangePort>(&port);
    MifDialogAnswer in;
    in.files = mifs;
    // The choice the dialog proposes for the project's axis order reads the map's pairs back.
    in.axisMode = mifAxisModeFor(zov::base::settings().axisOrder);
    port.mif = in;
    ui.clear();
    ASSERT_TRUE(back.editor().runCommand("MapinfoMIFMID2Click"));
    // Every point again, at its place.
    std::multiset<std::pair<double, double>> want, got;
    for (const punkttype* p = run.model().pointHead; p; p = p->next)
        want.insert({p->xp, p->yp});
    for (const punkttype* p = back.model().pointHead; p; p = p->next)
        got.insert({p->xp, p->yp});
    EXPECT_EQ(got, want);
}

// Every export dialog of the exchange menu in a project folder "Sag 2026 Åbyhøj" on the
// catalogue "måling æøå.pkt": each proposes its file by the catalogue's name in the
// project's folder and writes what the dialog answers by that name on disk. A dialog's
// text field holds Windows-1252 text; a file dialog gives the name on disk.
TEST_F(ExchangeFamily, EveryExportWritesByTheNamesOnDiskInADanishFolder) {
    const std::string project = folder.file("Sag 2026 Åbyhøj");
    std::filesystem::create_directories(project);
    const std::string projectText = platform::pathToText(project);
    base::ProjectSettings& s = base::settings();
    const base::ProjectSettings before = s;
    s.projectFolder = platform::SystemPath(project);
    s.kindFolders[10] = projectText + "/";
    run.model().catalogueFile = platform::SystemPath(project + "/måling æøå.pkt");
    run.model().settings.task.clear();
    selectAllPoints();
    struct Case {
        const char* command;
        std::function<void()> answer;
        std::function<std::string()> proposal; // as the dialog was given it
        std::string proposed;
        std::string written; // in the project folder
    };
    const std::vector<Case> cases = {
        {"Shapeformat2Click",
         [&] {
             ShapeDialogAnswer out;
             out.outputFile = projectText + "/skel \xE6\xF8\xE5.shp";
             out.exportOptions.kind = 1;
             port.shape = out;
         },
         [&] { return port.shapeStarts.back().outputFile; },
         projectText + "/m\xE5ling \xE6\xF8\xE5.shp", "skel æøå.shp"},
        {"MapinfoMIFMID1Click",
         [&] {
             MifDialogAnswer out;
             out.folder = projectText;
             out.coordSysLine = "CoordSys NonEarth Units \"m\" Bounds (0,0) (10000000,10000000)";
             port.mif = out;
         },
         [] { return std::string(); }, "", "zov2mif.res"},
        {"KMSmatr1Click",
         [&] { ui.answerText("R1").answerText("J1").answerFile(project + "/liste æøå.kms"); },
         [&] {
             for (const platform::UiCall& call : ui.calls())
                 if (call.kind == UiCallKind::SelectFile)
                     return call.file.folder + "/" + call.file.fileName;
             return std::string();
         },
         project + "/måling æøå.kms", "liste æøå.kms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ui.clear();
        c.answer();
        ASSERT_TRUE(run.editor().runCommand(c.command));
        EXPECT_EQ(c.proposal(), c.proposed);
        EXPECT_TRUE(std::filesystem::exists(project + "/" + c.written)) << c.written;
        EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{});
    }
    s = before;
}

TEST_F(ExchangeFamily, GoogleMapsOpensTheViewAddressAndNothingWithoutTheLibrary) {
    ASSERT_TRUE(run.command("&Google Maps"));
    ASSERT_EQ(port.opened.size(), 1u);
    EXPECT_EQ(port.opened[0].rfind("https://maps.google.com/maps?ll=", 0), 0u) << port.opened[0];
    EXPECT_NE(port.opened[0].find("&t=k&z="), std::string::npos) << port.opened[0];

    transform.present = false;
    ASSERT_TRUE(run.command("&Google Maps"));
    EXPECT_EQ(port.opened.size(), 1u);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"KMSTrans er ikke installeret!"});
}

// In a project folder with Danish letters: the proposal is the task's name there, and the
// typed name "øå.kml" is written and opened by its name on disk.
TEST_F(ExchangeFamily, GoogleEarthWritesTheDialogsFileAndOpensIt) {
    selectAllPoints();
    const std::string project = folder.file("Sager Århus");
    std::filesystem::create_directories(project);
    base::ProjectSettings& s = base::settings();
    const platform::SystemPath before = s.projectFolder;
    s.projectFolder = platform::SystemPath(project);
    run.model().settings.task = "Skel \xE6";
    KmlDialogValues values;
    values.file = platform::SystemPath(project + "/øå.kml");
    values.placeName = "Skel & hegn";
    port.kml = values;
    ASSERT_TRUE(run.command("Vis i Google &Earth"));
    ASSERT_EQ(port.kmlStarts.size(), 1u);
    EXPECT_EQ(port.kmlStarts[0].file.native(), project + "/Skel æ.kml");
    EXPECT_EQ(port.kmlStarts[0].placeName, "Skel \xE6");
    EXPECT_EQ(port.kmlStarts[0].options.iconAddress,
              "https://maps.google.com/mapfiles/kml/shapes/placemark_circle.png");
    EXPECT_EQ(port.opened, std::vector<std::string>{values.file.native()});
    const std::string kml = testing::readBytes(values.file.native());
    EXPECT_NE(kml.find("<name>Skel &amp; hegn</name>"), std::string::npos);

    // Cancelled: nothing written, nothing opened.
    port.kml.reset();
    port.opened.clear();
    std::filesystem::remove(values.file.native());
    ASSERT_TRUE(run.command("Vis i Google &Earth"));
    EXPECT_FALSE(std::filesystem::exists(values.file.native()));
    EXPECT_TRUE(port.opened.empty());
    EXPECT_EQ(run.editor().mode(), mode::info);
    s.projectFolder = before;
}

// The camera fields propose the view's centre as the project's first and second coordinate,
// and the proposal taken as it stands puts the camera there in every axis order.
TEST_F(ExchangeFamily, GoogleEarthCameraAtTheViewCentreInEveryAxisOrder) {
    selectAllPoints();
    const std::string saved = base::settings().axisOrder;
    const view_type& v = run.model().view.current();
    std::set<std::string> lookAts;
    for (const char* order : {"NE", "EN", "NW"}) {
        base::settings().axisOrder = order;
        port.kml.reset();
        port.kmlStarts.clear();
        ASSERT_TRUE(run.command("Vis i Google &Earth"));
        ASSERT_EQ(port.kmlStarts.size(), 1u);
        KmlDialogValues values = port.kmlStarts[0];
        double first = 0, second = 0;
        modelToCatalogue(order, (v.xmin + v.xmax) / 2, (v.ymin + v.ymax) / 2, first, second);
        EXPECT_NEAR(std::stod(values.cameraFirst), first, 0.001) << order;
        EXPECT_NEAR(std::stod(values.cameraSecond), second, 0.001) << order;
        values.file = platform::SystemPath(folder.file(std::string("kamera") + order + ".kml"));
        values.options.camera = true;
        values.openResult = false;
        port.kml = values;
        ASSERT_TRUE(run.command("Vis i Google &Earth"));
        const std::string kml = testing::readBytes(values.file.native());
        const auto from = kml.find("<LookAt>"), to = kml.find("</LookAt>");
        ASSERT_NE(from, std::string::npos) << order;
        lookAts.insert(kml.substr(from, to - from));
    }
    base::settings().axisOrder = saved;
    // One camera, whichever order the project's coordinates are written in.
    EXPECT_EQ(lookAts.size(), 1u);
}

// A chosen file in a folder with Danish letters: the dialog answers a file-system name,
// the reader is given the project's text of it and finds the file.
TEST_F(ExchangeFamily, KmlImportFromAFolderWithDanishLetters) {
    const std::filesystem::path dir = folder.path() / "\xc3\xa6"
                                                      "blehave"; // "æblehave" in UTF-8
    std::filesystem::create_directory(dir);
    const std::string file = (dir / "punkter.kml").string();
    testing::writeBytes(file, "<?xml version=\"1.0\"?><kml><Document><Placemark><Point>"
                              "<coordinates>10.5,56.2</coordinates></Point></Placemark>"
                              "</Document></kml>");
    ui.answerFile(file);
    // KML is WGS84: the project has an earth system to put it in.
    const base::ProjectSettings saved = base::settings();
    base::settings().coordinateSystemName = "UTM";
    base::settings().utmZone = "32";
    const int before = run.model().pointCount;
    const bool ran = run.command("&KML format");
    base::settings() = saved;
    ASSERT_TRUE(ran);
    EXPECT_EQ(run.model().pointCount, before + 1);
    EXPECT_TRUE(ui.texts(UiCallKind::ShowError).empty());
}

TEST_F(ExchangeFamily, GeoMediaWithoutAConverterSaysSoAndLoadsNothing) {
    GeoMediaAnswer answer;
    answer.settings.table = "SKEL";
    port.geoMedia = answer;
    const int points = run.model().pointCount;
    ASSERT_TRUE(run.command("&GeoMedia"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Kan ikke starte program: Warehouseconverter.exe"});
    EXPECT_EQ(run.model().pointCount, points);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(ExchangeFamily, PictureAreaPickedByTwoCornersGivesThePictureSize) {
    PrintArea& area = printArea();
    area = PrintArea{};
    area.scaleDenominator = 250; // 0.25 m a pixel
    ASSERT_TRUE(run.command("Print til &Billede"));
    ASSERT_EQ(run.editor().mode(), mode::printArea);
    run.click(-20, 20);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt");
    run.click(-220, 120);
    // The clicks land on pixels: the sizes within one pixel's width of the map.
    EXPECT_NEAR(area.paperWidthMm, 800, 2);
    EXPECT_NEAR(area.paperHeightMm, 400, 2);
    EXPECT_TRUE(area.areaDefined);
    EXPECT_NEAR(area.centre.x, -120, 0.5);
    EXPECT_NEAR(area.centre.y, 70, 0.5);
    EXPECT_EQ(port.areaChanges, 1);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // Moved by a drag in mode 4/3.
    const WorldPoint c = area.centre;
    run.editor().setState(mode::movePrintFrame);
    run.editor().clickStep = 1;
    run.drag(-120, 70, -100, 40);
    EXPECT_NEAR(area.centre.x - c.x, 20, 0.5);
    EXPECT_NEAR(area.centre.y - c.y, -30, 0.5);
    EXPECT_NEAR(area.halfWidth, 100, 0.5);
    EXPECT_EQ(port.areaChanges, 2);

    // The north arrow and the scale bar where the user clicks.
    for (const auto& [pick, north] :
         {std::pair{mode::printNorthArrow, true}, std::pair{mode::printScaleBar, false}}) {
        run.editor().setState(pick);
        run.click(-60, 30);
        const WorldPoint at = north ? area.northArrowPos : area.scaleBarPos;
        EXPECT_TRUE(north ? area.northArrowOn : area.scaleBarOn);
        EXPECT_NEAR(at.x, -60, 0.5);
        EXPECT_NEAR(at.y, 30, 0.5);
        EXPECT_EQ(run.editor().mode(), mode::info);
    }
    area = PrintArea{};
}

TEST_F(ExchangeFamily, PasteAppendsRecordsOrPlacesTextsAtTheNextClick) {
    port.clipboard =
        std::string(" 6 N1           100.0              60.000        70.000        1.000\r\n");
    ui.answerChoice(0);
    const int before = run.model().pointCount;
    ASSERT_TRUE(run.command("&Sæt ind"_cp));
    EXPECT_EQ(run.model().pointCount, before + 1);
    EXPECT_EQ(std::string(run.model().pointTail->pktnr.view()), "N1");

    port.clipboard = std::string("Skel\r\nHegn\r\n");
    ui.answerChoice(1);
    const int texts = run.model().textCount;
    ASSERT_TRUE(run.command("&Sæt ind"_cp));
    ASSERT_EQ(run.editor().mode(), mode::pasteClipboard);
    EXPECT_EQ(run.model().textCount, texts);
    run.click(-50, 50);
    EXPECT_EQ(run.model().textCount, texts + 2);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // No text on the clipboard: nothing pasted.
    port.clipboard.reset();
    ASSERT_TRUE(run.command("&Sæt ind"_cp));
    EXPECT_EQ(run.model().pointCount, before + 1);
}

TEST_F(ExchangeFamily, CopySelectedPutsTheCatalogueLinesOnTheClipboard) {
    run.model().setSelected(run.model().pointHead, true);
    ASSERT_TRUE(run.command("Kopier valgte"));
    EXPECT_NE(port.clipboardOut.find(" 6 P1 "), std::string::npos) << port.clipboardOut;
    EXPECT_EQ(port.clipboardOut.find("L1"), std::string::npos) << port.clipboardOut;
}

TEST_F(ExchangeFamily, DatabaseListKeepsEachTableOnce) {
    DbaseState& db = run.editor().ports.state<DbaseState>();
    addDbaseTable(db, "/data/skel.dbf");
    addDbaseTable(db, "/data/skel.dbf");
    addDbaseTable(db, "/data/hegn.dbf");
    EXPECT_EQ(db.tables, (std::vector<std::string>{"/data/skel.dbf", "/data/hegn.dbf"}));
    EXPECT_EQ(db.activeDbfFile, "/data/hegn.dbf");
    db.activeDbfFile = "/data/veje.dbf"; // linked by an import
    ASSERT_TRUE(run.command("&Database konfig"));
    ASSERT_TRUE(run.command("&Database konfig"));
    EXPECT_EQ(db.tables.size(), 3u);
    EXPECT_EQ(db.tables.back(), "/data/veje.dbf");
    EXPECT_EQ(port.windows, 2);
}

TEST_F(ExchangeFamily, OutputWindowsWithoutAPortReturnToInfoAndThePlotItemIsHidden) {
    run.editor().ports.install<ExchangePort>(nullptr);
    for (const char* caption : {"&Print...", "Print til &Billede", "Gem som Bi&llede",
                                "Hove&doplysninger", "HPGL-P&lot", "ArcView S&hape"}) {
        ASSERT_TRUE(run.command(caption)) << caption;
        EXPECT_EQ(run.editor().mode(), mode::info) << caption;
    }
    const Command* plot = run.editor().commands().find("Plot1Click");
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->menu.empty());
    EXPECT_TRUE(ui.texts(UiCallKind::ShowError).empty());
}

} // namespace
} // namespace zov::kuz::window
