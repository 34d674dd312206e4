// The window's commands of geometry from the selection, settings and statistics, run by
// their captions without a screen, and the keys, the centre entry and the result list's
// editing that reach commands: each answer of a scripted dialog must arrive in the model
// or the view exactly, a refusal must leave the model as it was, and a key must run the
// command of its place in the menus whichever family builds it.

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "kuz/commands/navigation/navigation_commands.h"
#include "kuz/commands/options/option_commands.h"
#include "kuz/commands/selection/selection_and_settings_commands.h"
#include "kuz/exchange/exchange_dialogs.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/selection/code_conversion.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/key_map.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/process/process_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;

// P7 at x 100, y 200 (the catalogue lists y first in the axis order "NW"); two areas of
// opposite turn, each closed by digit 8.
constexpr std::string_view fixture =
    " 6 P7           100.0             200.000       100.000        5.000\r\n"
    " 6 P8           100.0             300.000       100.000        1.000\r\n"
    " 6 A1           200.1               0.000         0.000        0.000\r\n"
    " 6 A2           200.1              10.000         0.000        0.000\r\n"
    " 6 A3           200.1              10.000        10.000        0.000\r\n"
    " 6 A4           200.8               0.000        10.000        0.000\r\n"
    " 6 B1           200.1               0.000        20.000        0.000\r\n"
    " 6 B2           200.1               0.000        30.000        0.000\r\n"
    " 6 B3           200.1              10.000        30.000        0.000\r\n"
    " 6 B4           200.8              10.000        20.000        0.000\r\n";

std::string fixed3(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

struct FakePort : SelectionExtraPort {
    std::optional<VolumeCodes> codes;
    std::vector<selection::AboutStatistics> shown;
    std::function<bool()> settings = [] { return false; };
    std::string website, mail;
    std::vector<std::string> opened;

    std::optional<VolumeCodes> askVolumeCodes() override { return codes; }
    void showAbout(const selection::AboutStatistics& s) override { shown.push_back(s); }
    bool editProjectSettings() override { return settings(); }
    std::string configuredAddress(HelpAddress which) override {
        return which == HelpAddress::Website ? website : mail;
    }
    bool openAddress(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::function<std::optional<selection::ColourCursorValues>(selection::ColourCursorValues,
                                                               std::function<void(bool)>)>
        colours;
    std::vector<selection::ColourCursorValues> coloursOffered;
    std::optional<selection::ColourCursorValues>
    askColourCursor(const selection::ColourCursorValues& start,
                    std::function<void(bool)> crossHair) override {
        coloursOffered.push_back(start);
        return colours(start, std::move(crossHair));
    }
    std::optional<selection::PointTextValues> pointTexts;
    std::optional<selection::PointTextValues>
    askPointTexts(const selection::PointTextValues&) override {
        return pointTexts;
    }
    std::optional<selection::EditorSettingsStored> editorStored;
    std::function<void()> editorForm = [] {};
    std::optional<selection::EditorSettingsStored>
    editEditorSettings(KuzEditor&, const selection::EditorRunSwitches&) override {
        editorForm();
        return editorStored;
    }
    selection::CodePairs connectionCodes;
    bool askConnectionCodes() override {
        base::colourTables().connectionCodes = connectionCodes;
        return !connectionCodes.empty();
    }
    std::string desktop;
    std::string desktopFolder() override { return desktop; }
    int filterDialogs = 0;
    void showFilterDialog() override { ++filterDialogs; }
    int recordWindows = 0;
    void showDbaseRecords(KuzEditor&, DbaseRecordState& state) override {
        recordWindows += state.openAtRecord;
    }
};

struct FakeCentre : CentreEntryPort {
    std::optional<CentreEntry> answer;
    std::vector<CentreEntry> asked;
    std::optional<CentreEntry> askCentre(const CentreEntry& start) override {
        asked.push_back(start);
        return answer;
    }
};

struct FakeRunner : platform::ProcessRunner {
    std::vector<platform::ProcessRequest> started;
    bool run(const platform::ProcessRequest& request, std::string*) override {
        started.push_back(request);
        return true;
    }
};

class SelectionExtra : public ::testing::Test {
protected:
    explicit SelectionExtra(int width = 800, int height = 600) : run(width, height) {}
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), fixture, "fixture.pkt", options));
        run.editor().ports.install<SelectionExtraPort>(&port);
        run.editor().ports.install<CentreEntryPort>(&centre);
        run.editor().plotpunkter();
        run.editor().InfoState();
        before = formatCatalogue(run.model(), false);
    }
    void TearDown() override { EXPECT_EQ(ui.pendingAnswers(), 0u); }
    punkttype* point(std::string_view nr) {
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->pktnr.view() == nr)
                return p;
        return nullptr;
    }
    // "<number> <x> <y> <z>" of every point, in list order, from the first after `skip`.
    std::vector<std::string> pointsAfter(std::size_t skip) {
        std::vector<std::string> out;
        for (punkttype* p = run.model().pointHead; p; p = p->next, skip -= skip > 0)
            if (skip == 0)
                out.push_back(std::string(p->pktnr.view()) + " " + fixed3(p->xp) + " " +
                              fixed3(p->yp) + " " + fixed3(p->zp));
        return out;
    }
    std::string saved() { return formatCatalogue(run.model(), false); }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run;
    FakePort port;
    FakeCentre centre;
    std::string before;
};

TEST_F(SelectionExtra, FiguresAndGridsBuildTheirPointsFromTheAnswers) {
    struct Case {
        const char* name;
        std::string_view caption;
        std::vector<double> reals;
        std::vector<int> integers; // "&Matrix" asks count, step, count, step, count, step
        std::vector<std::string> added;
    };
    const std::vector<Case> cases = {
        {"circle radius 10",
         "&Cirkel om valgte",
         {10},
         {},
         {"P7.1 110.000 200.000 5.000", "P7.2 100.000 210.000 5.000", "P7.3 90.000 200.000 5.000"}},
        {"square 4 by 2",
         "&Firkant om valgte",
         {4, 2},
         {},
         {"P7.1 102.000 201.000 5.000", "P7.2 102.000 199.000 5.000", "P7.3 98.000 199.000 5.000",
          "P7.4 98.000 201.000 5.000"}},
        {"cross 4 by 2",
         "&Kryds i valgte",
         {4, 2},
         {},
         {"P7.1 100.000 199.000 5.000", "P7.2 100.000 201.000 5.000", "P7.3 98.000 200.000 5.000",
          "P7.4 102.000 200.000 5.000"}},
        {"point in selected", "&Punkt i valgte", {}, {}, {"P7.1 100.000 200.000 5.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), fixture, "fixture.pkt", options));
        run.model().setSelected(point("P7"), true);
        for (double r : c.reals)
            ui.answerReal(r);
        ASSERT_TRUE(run.command(c.caption));
        EXPECT_EQ(pointsAfter(10), c.added);
        EXPECT_TRUE(run.model().dataChanged);
    }
}

TEST_F(SelectionExtra, MatrixMakesTheGridAndRefusesCountsBelowOne) {
    run.model().setSelected(point("P7"), true);
    ui.answerInteger(3).answerReal(10).answerInteger(2).answerReal(5).answerInteger(1).answerReal(
        0);
    ASSERT_TRUE(run.command("&Matrix"));
    EXPECT_EQ(run.model().pointCount, 10 + 5);
    EXPECT_EQ(run.model().selectedCount, 1);

    const std::string grid = saved();
    ui.answerInteger(0).answerReal(10).answerInteger(2).answerReal(5).answerInteger(1).answerReal(
        0);
    ASSERT_TRUE(run.command("&Matrix"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{"Ulovligt input"});
    EXPECT_EQ(saved(), grid);
}

TEST_F(SelectionExtra, ReversingAreasTwiceChangesNothingTheSecondTime) {
    for (const char* nr : {"A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4"})
        run.model().setSelected(point(nr), true);
    ASSERT_TRUE(run.command("Vend &flader"));
    const std::string once = saved();
    EXPECT_NE(once, before);
    ASSERT_TRUE(run.command("Vend &flader"));
    EXPECT_EQ(saved(), once);
}

TEST_F(SelectionExtra, CommandsOnTheSelectionRefuseWithoutOne) {
    for (std::string_view caption :
         {"&Cirkel om valgte"_cp, "&Matrix"_cp, "Vend &flader"_cp, "&Stroke"_cp}) {
        SCOPED_TRACE(std::string(caption));
        ui.clear();
        ASSERT_TRUE(run.command(caption));
        EXPECT_EQ(ui.texts(UiCallKind::ShowError),
                  std::vector<std::string>{"Der er ikke valgt punkter !"});
        EXPECT_EQ(saved(), before);
    }
    run.model().setSelected(point("P7"), true);
    ui.clear();
    ASSERT_TRUE(run.command("Valgte til &liniefølge"_cp));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt min. 1 punkt !"});
    EXPECT_EQ(saved(), before);
}

TEST_F(SelectionExtra, VolumeTakesTheTypedCodesAndCancelChangesNothing) {
    ASSERT_TRUE(run.command("Volumen&beregning"));
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(ui.texts(UiCallKind::ShowInfo).empty());

    // Net 201 half a metre below the area A (net 200): one cell of side 10.
    LoadOptions more;
    more.append = true;
    more.showWait = false;
    ASSERT_TRUE(loadCatalogueText(
        run.model(),
        " 6 C1           201.1               0.000         0.000       -0.500\r\n"
        " 6 C2           201.1              10.000         0.000       -0.500\r\n"
        " 6 C3           201.1              10.000        10.000       -0.500\r\n"
        " 6 C4           201.8               0.000        10.000       -0.500\r\n",
        "fixture.pkt", more));
    port.codes = VolumeCodes{"200", "201", "301", "302"};
    run.editor().snap.snapDistance = 0.01;
    ASSERT_TRUE(run.command("Volumen&beregning"));
    const auto info = ui.texts(UiCallKind::ShowInfo);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].substr(0, 9 + 12 + 10 + 12), "Volumen: " + base::formatCoordinate(50) +
                                                       " - Areal: " + base::formatCoordinate(100));
    // The cell as an area of the height differences, with the fill code.
    EXPECT_EQ(run.model().pointCount, 14 + 4);
    EXPECT_EQ(run.model().codes().codeTableKey(run.model().pointTail->pkode), "301");
    EXPECT_EQ(run.editor().functionName, "Volumen-beregning");
}

TEST_F(SelectionExtra, AboutShowsTheStatisticsOfTheLoadedModel) {
    run.model().setSelected(point("P7"), true);
    ASSERT_TRUE(run.command("&Om KUZ..."));
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown[0].points, "10");
    EXPECT_EQ(port.shown[0].selected, "1");
    EXPECT_EQ(port.shown[0].catalogue, "fixture.pkt");
}

TEST_F(SelectionExtra, ProjectSettingsTakeTheNewAxisOrderIntoTheModel) {
    base::ProjectSettings& s = base::settings();
    const std::string order = s.axisOrder;
    port.settings = [&s] {
        s.axisOrder = "NE";
        return true;
    };
    run.editor().model.view.current() = view_type{0, 0, 1, 1, 0};
    ASSERT_TRUE(run.command("Indstillin&ger - ZOV"));
    EXPECT_EQ(run.model().settings.axisOrder, "NE");
    // All data in view again.
    EXPECT_GT(run.model().view.current().xmax - run.model().view.current().xmin, 100);
    s.axisOrder = order;
}

TEST_F(SelectionExtra, HelpItemsOpenTheirAddressesOrSayNoneIsSet) {
    EXPECT_EQ(helpAddress(HelpAddress::Manual, "/opt/zov", ""), "/opt/zov/kuz.pdf");
    EXPECT_EQ(helpAddress(HelpAddress::SupportMail, "", "support@example.dk"),
              "mailto:support@example.dk?Subject=ZOV&Body=");
    port.website = "https://example.dk/zov";
    ASSERT_TRUE(run.command("ZOV &Hjemmeside"));
    ASSERT_TRUE(run.command("&Mail til ZOV support"));
    EXPECT_EQ(port.opened, std::vector<std::string>{"https://example.dk/zov"});
    EXPECT_EQ(
        ui.texts(UiCallKind::ShowError),
        std::vector<std::string>{std::string("Adressen er ikke angivet i indstillingerne !"_cp)});
}

TEST_F(SelectionExtra, RecordWindowOpensAtTheFirstRecordAndSelectsItsPoints) {
    // The table the list window made active opens at its first record.
    run.editor().ports.state<DbaseState>().activeDbfFile = "/data/skel.dbf";
    ASSERT_TRUE(run.command("Database &redigér"_cp));
    EXPECT_EQ(port.recordWindows, 1);
    EXPECT_EQ(run.editor().ports.state<DbaseRecordState>().file, "/data/skel.dbf");
    // The import writes a point's record index (from 0) into its origin.
    point("P7")->oprind = "0";
    point("P8")->oprind = "1";
    EXPECT_EQ(selectByDbaseRecord(run.editor(), 2, "999"), 0);
    EXPECT_EQ(selectByDbaseRecord(run.editor(), 2, ""), 1);
    EXPECT_TRUE(point("P8")->selected);
    EXPECT_FALSE(point("P7")->selected);
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo),
              (std::vector<std::string>{"0 punkter valgt", "1 punkter valgt"}));
}

TEST_F(SelectionExtra, ColoursAndPointTextsGoIntoTheSettings) {
    base::EditorSettings& s = base::editorSettings();
    const base::EditorSettings kept = s;
    s.highlightColorIndex = 255;
    s.backgroundColorIndex = 7;
    // "Trådkors" ticked, then "&Afbryd": the cross-hair stays on.
    port.colours = [](selection::ColourCursorValues, std::function<void(bool)> crossHair) {
        crossHair(true);
        return std::optional<selection::ColourCursorValues>();
    };
    ASSERT_TRUE(run.command("&Farver - Cursor"));
    EXPECT_EQ(port.coloursOffered.back().highlight, 100);
    EXPECT_TRUE(run.editor().crossHair);
    EXPECT_EQ(s.highlightColorIndex, 255);
    // The text background chosen equal to the background makes labels transparent.
    port.colours = [](selection::ColourCursorValues v, std::function<void(bool)>) {
        v.transparentText = false;
        v.textBackground = 12;
        v.background = 12;
        v.pickRadius = 9;
        return std::optional(v);
    };
    ASSERT_TRUE(run.command("&Farver - Cursor"));
    EXPECT_EQ(s.highlightColorIndex, 100);
    EXPECT_EQ(s.backgroundColorIndex, 12);
    EXPECT_EQ(run.editor().snap.pickRadius, 9);
    EXPECT_TRUE(run.editor().ports.state<DisplayDialogState>().labelBackgroundTransparent);
    port.colours = [](selection::ColourCursorValues v, std::function<void(bool)>) {
        v.transparentText = true; // shown, but the indexes differ
        v.textBackground = 3;
        return std::optional(v);
    };
    ASSERT_TRUE(run.command("&Farver - Cursor"));
    EXPECT_EQ(port.coloursOffered.back().textBackground, 12); // transparent: the background's
    EXPECT_FALSE(run.editor().ports.state<DisplayDialogState>().labelBackgroundTransparent);

    port.pointTexts = selection::PointTextValues{1, "90", true, "DejaVu Sans"};
    ASSERT_TRUE(run.command("&Punkt Tekster"));
    EXPECT_EQ(s.labelKind, "K");
    EXPECT_EQ(s.pointLabelRotation, 90);
    EXPECT_TRUE(run.editor().ports.state<DisplayDialogState>().labelsOnSelectedOnly);
    port.pointTexts = selection::PointTextValues{0, "ni", false, ""};
    ASSERT_TRUE(run.command("&Punkt Tekster"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Fejl i numerisk input ! (Drejning)"});
    EXPECT_EQ(s.labelKind, "K");
    EXPECT_EQ(s.pointLabelRotation, 90);
    // "KUZ Indstillinger" stored: the editor takes the derived snap settings.
    port.editorForm = [&s] { s.pickRadius = 12; };
    port.editorStored = selection::EditorSettingsStored{};
    ASSERT_TRUE(run.command("&Indstillinger - KUZ"));
    EXPECT_EQ(run.editor().snap.pickRadius, 12);
    ASSERT_TRUE(run.command("Redigér filter"_cp));
    EXPECT_EQ(port.filterDialogs, 1);
    s = kept;
}

TEST_F(SelectionExtra, ConvertingCodesChangesEachObjectOnceAndKeepsItsDigit) {
    // 100 -> 200 and 200 -> 300: P7 and P8 become 200, the areas 300, nothing twice.
    port.connectionCodes = {{"100", "200"}, {"200", "300"}};
    ASSERT_TRUE(run.command("K&onvertér koder"_cp));
    const CodeLookup& codes = run.model().codes();
    EXPECT_EQ(codes.codeTableKey(point("P7")->pkode), "200");
    EXPECT_EQ(codes.codeTableKey(point("A1")->pkode), "300");
    EXPECT_EQ(codes.splitCodeSuffix(point("A4")->pkode).geometry, '8');
    EXPECT_EQ(run.model().selectedCount, 10);
    EXPECT_TRUE(run.model().dataChanged);
    // Cancelled: nothing changes.
    const std::string converted = saved();
    port.connectionCodes.clear();
    ASSERT_TRUE(run.command("K&onvertér koder"_cp));
    EXPECT_EQ(saved(), converted);
}

TEST_F(SelectionExtra, TheProjectShortcutStartsTheEditorInTheProject) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "skrivebord-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    port.desktop = pattern;
    base::ProjectSettings& s = base::settings();
    const auto kept = std::make_pair(s.programFolder, s.projectFolder);
    s.programFolder = "/opt/zov";
    s.projectFolder = "/data/Vej 7";
    ASSERT_TRUE(run.command("&Projekt genvej"));
    const fs::path file = fs::path(pattern) / "Vej 7.desktop";
    EXPECT_TRUE(fs::is_regular_file(file));
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("Exec=/opt/zov/kuz \"/data/Vej 7\" fixture.pkt"), std::string::npos)
        << text;
    // A desktop folder that is not there is named in the message.
    port.desktop = pattern + "/mangler";
    ASSERT_TRUE(run.command("&Projekt genvej"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError).size(), 1u);
    std::tie(s.programFolder, s.projectFolder) = kept;
    fs::remove_all(pattern);
}

// The typed centre lies in the middle of the map and the shorter shown extent is the
// typed size, on a wide and on a tall map.
class CentreEntryOn : public SelectionExtra, public ::testing::WithParamInterface<bool> {
protected:
    CentreEntryOn() : SelectionExtra(GetParam() ? 800 : 500, GetParam() ? 500 : 800) {}
};

TEST_P(CentreEntryOn, TheMapCentresOnTheTypedPoint) {
    run.editor().mousePixel = run.pixelOf(100, 200);
    const view_type start = run.model().view.current();
    ASSERT_TRUE(run.command("Vindue Center - Indtast"));
    ASSERT_EQ(centre.asked.size(), 1u);
    // Offered: the point under the cursor as the catalogue lists it (y first), the side.
    EXPECT_NEAR(centre.asked[0].first, 200, 0.5);
    EXPECT_NEAR(centre.asked[0].second, 100, 0.5);
    EXPECT_DOUBLE_EQ(centre.asked[0].size, start.xmax - start.xmin);
    EXPECT_EQ(run.model().view.current().xmin, start.xmin); // cancelled

    const int w = run.editor().host().mapWidth(), h = run.editor().host().mapHeight();
    centre.answer = CentreEntry{250, 40, 20};
    // "Vindue &Center" of the zoom menu (the map menu's "Vindue Center" zooms at once).
    ASSERT_TRUE(run.editor().runCommand("VindueCenter1Click"));
    const ViewState& view = run.model().view;
    const WorldPoint middle = view.screenToWorld(w / 2.0, h / 2.0);
    EXPECT_NEAR(middle.x, 40, 1e-6);
    EXPECT_NEAR(middle.y, 250, 1e-6);
    const WorldPoint corner = view.screenToWorld(0, 0);
    const WorldPoint far = view.screenToWorld(w, h);
    EXPECT_NEAR(std::min(std::abs(far.x - corner.x), std::abs(far.y - corner.y)), 20, 1e-6);

    // A dash in a field gives no centre.
    const view_type centred = view.current();
    centre.answer = CentreEntry{undefinedReal, 40, 20};
    ASSERT_TRUE(run.editor().runCommand("VindueCenter1Click"));
    EXPECT_EQ(view.current().xmin, centred.xmin);
}

INSTANTIATE_TEST_SUITE_P(WideAndTall, CentreEntryOn, ::testing::Bool());

TEST_F(SelectionExtra, KeysFindTheirCommandsByTheirPlaceInTheMenus) {
    struct Case {
        MapKey key;
        KeyModifiers modifiers;
        bool drawingMenu;
        std::string_view menu, caption; // empty: no command
    };
    const Case cases[] = {
        {MapKey::F6, KeyModifiers::None, false, "&Zoom", "Zoom &ind"},
        {MapKey::F6, KeyModifiers::Ctrl, false, "&Konstruktion/&Målefunktioner"_cp, "&Afstand"},
        {MapKey::F6, KeyModifiers::Alt, false, "", ""},
        {MapKey::P, KeyModifiers::Alt, false, "Te&gn", "&Punkt"},
        {MapKey::P, KeyModifiers::None, false, "", ""},
        {MapKey::Escape, KeyModifiers::Other, false, "Te&gn", "&Afbryd"},
        {MapKey::I, KeyModifiers::None, false, "", ""},
        {MapKey::I, KeyModifiers::None, true, "Te&gn", "&Indtast"},
        {MapKey::D, KeyModifiers::Other, true, "Te&gn", "Indtast &dx,dy,dz"},
        {MapKey::S, KeyModifiers::None, true, "Te&gn", "&Slet sidste"},
        {MapKey::S, KeyModifiers::Alt, true, "Te&gn", "&Slet sidste"},
        {MapKey::S, KeyModifiers::Ctrl, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.drawingMenu ? " drawing" : ""));
        run.editor().mapMenu = c.drawingMenu ? MapMenu::Drawing : MapMenu::Map;
        const Command* found = keyCommand(run.editor(), c.key, c.modifiers);
        if (c.caption.empty()) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->menu, c.menu);
        EXPECT_EQ(found->caption, c.caption);
    }
    // The drawing family's built command is the one the key finds.
    const Command* built = keyCommand(run.editor(), MapKey::P, KeyModifiers::Alt);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->id, "Punkt1Click");
    EXPECT_TRUE(built->enabled());
}

TEST_F(SelectionExtra, EditingTheResultListSavesItThenOpensTheFileInTheEditor) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "vej 7-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/opgave 1.res";
    FakeRunner runner;
    platform::ProcessRunner* previous = platform::setProcessRunner(&runner);
    base::ProjectSettings& s = base::settings();
    const auto kept = std::make_tuple(s.useBuiltinEditor, s.programFolder, s.projectFolder);
    s.programFolder = "/opt/zov";
    s.projectFolder = platform::SystemPath(folder);
    s.useBuiltinEditor = true;

    ASSERT_TRUE(run.command("&Aktiv"));
    ASSERT_TRUE(run.editor().results.resultListOpen());
    ui.answerFile(file);
    ASSERT_TRUE(run.command("&Redigér"_cp));
    EXPECT_FALSE(run.editor().results.resultListOpen());
    EXPECT_TRUE(fs::is_regular_file(file));
    ASSERT_EQ(runner.started.size(), 1u);
    EXPECT_EQ(runner.started[0].program, "/opt/zov/zoveditor");
    EXPECT_EQ(runner.started[0].arguments, (std::vector<std::string>{folder, file}));
    EXPECT_FALSE(runner.started[0].wait);

    // The external editor of kelu.par entry 65, waited for.
    s.useBuiltinEditor = false;
    base::ProjectParameters& p = base::projectParameters();
    const std::string editor = p.value(65);
    p.setValue(65, "/usr/bin/mit redigeringsprogram");
    ASSERT_TRUE(run.command("&Redigér"_cp));
    ASSERT_EQ(runner.started.size(), 2u);
    EXPECT_EQ(runner.started[1].program, "/usr/bin/mit redigeringsprogram");
    EXPECT_EQ(runner.started[1].arguments, std::vector<std::string>{file});
    EXPECT_TRUE(runner.started[1].wait);

    p.setValue(65, editor);
    fs::remove_all(folder);
    std::tie(s.useBuiltinEditor, s.programFolder, s.projectFolder) = kept;
    platform::setProcessRunner(previous);
}

} // namespace
} // namespace zov::kuz::window
