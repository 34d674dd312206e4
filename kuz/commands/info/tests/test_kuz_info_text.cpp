// "Punkt Info" stepping through the points, new texts, info lines for the next object and
// the text editor, driven by caption and click without a screen. What they store must go
// over the record it was copied from and nowhere else, the catalogue a save writes must
// hold exactly the lines the user left (no replaced or abandoned info block comes back at
// the end of the file), and the text editor must get the file as one argument.

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "kuz/commands/edit/edit_commands.h"
#include "kuz/commands/edit/object_editors.h"
#include "kuz/commands/info/info_text_commands.h"
#include "kuz/commands/selection/selection_and_settings_commands.h"
#include "kuz/exchange/exchange_dialogs.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/tests/catalogue_records.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/paths.h"
#include "platform/process/process_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;

// Three objects: the single point P1, the line L1-L2 (L1 and L2 share the block of
// "80 Skel genfundet"), the single point P2 with its own block, and a text.
constexpr std::string_view fixture =
    " 6 P1           100.0              10.000        10.000        5.000\r\n"
    "80 Skel genfundet\r\n"
    " 6 L1           200.1              20.000        20.000        1.000\r\n"
    " 6 L2           200.9              20.000        40.000        2.000\r\n"
    "90 Navn: Hans\r\n"
    " 6 P2           100.0              90.000        90.000        7.000\r\n"
    "10 TXT              50.000        50.000   0   250  1 Hus\r\n";

class FakeInfoText : public InfoTextPort {
public:
    // What the dialog does with its session; its answer is OK (true) or Afbryd.
    std::function<bool(PointInfoSession&)> pointDialog = [](PointInfoSession&) { return false; };
    bool showPointInfo(PointInfoSession& session) override {
        const bool ok = pointDialog(session);
        if (!ok)
            session.discard();
        return ok;
    }
    std::vector<DbaseRecordState> records;
    void showPointRecord(DbaseRecordState& state) override { records.push_back(state); }
    std::vector<std::string> marked;
    void markPoint(double, double, const std::string& number) override { marked.push_back(number); }
    std::vector<std::pair<std::string, std::vector<std::string>>> infoAsked;
    std::optional<std::vector<std::string>> infoAnswer;
    std::optional<std::vector<std::string>>
    typeInfoLines(const std::string& caption, const std::vector<std::string>& lines) override {
        infoAsked.emplace_back(caption, lines);
        return infoAnswer;
    }
    std::vector<TextForm> newTexts;
    void showNewText(const TextForm& form) override { newTexts.push_back(form); }
    std::vector<std::pair<std::string, std::string>> codeInfo;
    bool askCodeInfoTable() override {
        base::colourTables().codeInfoTable = codeInfo;
        return !codeInfo.empty();
    }
};

// A private folder for the files of one test, removed with everything in it.
struct TempFolder {
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kuz-info-text-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

struct FakeRunner : platform::ProcessRunner {
    std::vector<platform::ProcessRequest> started;
    bool run(const platform::ProcessRequest& request, std::string*) override {
        started.push_back(request);
        return true;
    }
};

class InfoText : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        load(fixture);
        run.editor().autoAccept = true;
        run.editor().ports.install<InfoTextPort>(&port);
        run.editor().plotpunkter();
        run.editor().InfoState();
        original = saved();
    }
    void load(std::string_view text) {
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), text, "fixture.pkt", options));
    }
    punkttype* point(std::string_view nr) {
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->pktnr.view() == nr)
                return p;
        return nullptr;
    }
    void clickOn(std::string_view nr) { run.click(point(nr)->xp, point(nr)->yp); }
    std::string saved() { return records(formatCatalogue(run.model(), false)); }
    // The records a save of these catalogue lines writes: the expectation, made without
    // the editor's commands.
    std::string expected(std::string_view lines) { return savedBytes(lines, run.editor().codes); }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run;
    FakeInfoText port;
    std::string original;
};

// ---- "Punkt Info": "&<" and "&>" ----

TEST_F(InfoText, SteppingWalksTheListWithItsNumbersAndStoresNothingUnasked) {
    struct Visit {
        std::string number;
        int running, object;
        bool moved;
    };
    std::vector<Visit> visits;
    port.pointDialog = [&](PointInfoSession& s) {
        const auto note = [&](bool moved) {
            visits.push_back(
                {std::string(s.buffer().pktnr.view()), s.runningNumber(), s.objectNumber(), moved});
        };
        note(true);
        for (int direction : {+1, +1, +1, -1, +1, +1})
            note(s.step(direction, false));
        EXPECT_FALSE(s.canStep(+1));
        return false;
    };
    clickOn("P1");
    // The last "&>" finds no point after P2: the dialog stays on P2.
    const std::vector<std::tuple<std::string, int, int, bool>> want = {
        {"P1", 1, 1, true}, {"L1", 2, 2, true}, {"L2", 3, 2, true}, {"P2", 4, 3, true},
        {"L2", 3, 2, true}, {"P2", 4, 3, true}, {"P2", 4, 3, false}};
    ASSERT_EQ(visits.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(std::tie(visits[i].number, visits[i].running, visits[i].object, visits[i].moved),
                  want[i])
            << "visit " << i;
    EXPECT_EQ(port.marked, (std::vector<std::string>{"L1", "L2", "P2", "L2", "P2"}));
    // The view follows the point shown, its size kept.
    const view_type& v = run.model().view.current();
    EXPECT_NEAR((v.xmin + v.xmax) / 2, point("P2")->xp, 1e-6);
    EXPECT_NEAR((v.ymin + v.ymax) / 2, point("P2")->yp, 1e-6);
    EXPECT_EQ(saved(), original);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(InfoText, WhatTheDialogStoresGoesOverTheRecordItShows) {
    // P1: a new height, kept by "Ja" before the step; L1: a new code, dropped by "Nej";
    // L2: a new origin and OK. P2 and the text are never touched.
    port.pointDialog = [&](PointInfoSession& s) {
        s.buffer().zp = 12.5;
        ui.answerAccept(true);
        EXPECT_TRUE(s.step(+1, true));
        s.buffer().pkode = "300.1";
        ui.answerAccept(false);
        EXPECT_TRUE(s.step(+1, true));
        s.buffer().oprind = "GPS";
        s.store();
        return true;
    };
    clickOn("P1");
    EXPECT_EQ(ui.texts(UiCallKind::Accept),
              std::vector<std::string>(2, std::string(" Gem ændringer J/N ?"_cp)));
    EXPECT_EQ(
        saved(),
        expected(" 6 P1           100.0              10.000        10.000       12.500\r\n"
                 "80 Skel genfundet\r\n"
                 " 6 L1           200.1              20.000        20.000        1.000\r\n"
                 " 6 L2           200.9              20.000        40.000        2.000 GPS\r\n"
                 "90 Navn: Hans\r\n"
                 " 6 P2           100.0              90.000        90.000        7.000\r\n"
                 "10 TXT              50.000        50.000   0   250  1 Hus\r\n"));
    EXPECT_EQ(point("P1")->next, point("L1")) << "the links stay the model's";
    EXPECT_EQ(point("L2")->prev, point("L1"));
    EXPECT_TRUE(run.model().dataChanged);
    EXPECT_EQ(run.editor().mode(), mode::redrawThenInfo) << "the tick redraws, then Info";
}

TEST_F(InfoText, TheSelectionBoxKeepsTheCountWhileStepping) {
    run.model().setSelected(point("L1"), true);
    port.pointDialog = [&](PointInfoSession& s) {
        s.step(+1, false);
        s.buffer().selected = false;
        ui.answerAccept(true);
        s.step(+1, true);
        s.buffer().selected = true;
        s.store();
        return true;
    };
    clickOn("P1");
    EXPECT_FALSE(point("L1")->selected);
    EXPECT_TRUE(point("L2")->selected);
    EXPECT_EQ(run.model().selectedCount, 1);
}

// ---- info blocks that edits replace or abandon ----

TEST_F(InfoText, ReplacedAndAbandonedInfoBlocksAreNotWrittenAgain) {
    const std::string withoutHans =
        " 6 P1           100.0              10.000        10.000        5.000\r\n"
        "80 Skel genfundet\r\n"
        " 6 L1           200.1              20.000        20.000        1.000\r\n"
        " 6 L2           200.9              20.000        40.000        2.000\r\n"
        "%s"
        " 6 P2           100.0              90.000        90.000        7.000\r\n"
        "10 TXT              50.000        50.000   0   250  1 Hus\r\n";
    const auto with = [&](const std::string& block) {
        std::string text = withoutHans;
        text.replace(text.find("%s"), 2, block);
        return text;
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string lines; // the catalogue after it
    };
    const Case cases[] = {
        {"the lines of P2 replaced in its dialog, then OK",
         [&] {
             port.pointDialog = [&](PointInfoSession& s) {
                 replaceInfoLines(run.model(), s.buffer().info, {"Navn: Grete"});
                 s.store();
                 return true;
             };
             clickOn("P2");
         },
         with("90 Navn: Grete\r\n")},
        {"typed twice into the dialog of P2, then OK",
         [&] {
             port.pointDialog = [&](PointInfoSession& s) {
                 replaceInfoLines(run.model(), s.buffer().info, {"Navn: Ole"});
                 replaceInfoLines(run.model(), s.buffer().info, {"Navn: Grete"});
                 s.store();
                 return true;
             };
             clickOn("P2");
         },
         with("90 Navn: Grete\r\n")},
        {"typed into the dialog of P2, then Afbryd",
         [&] {
             port.pointDialog = [&](PointInfoSession& s) {
                 replaceInfoLines(run.model(), s.buffer().info, {"Navn: Grete"});
                 return false;
             };
             clickOn("P2");
         },
         std::string(fixture)},
        {"typed into P1's copy, then Nej and a step",
         [&] {
             port.pointDialog = [&](PointInfoSession& s) {
                 replaceInfoLines(run.model(), s.buffer().info, {"Navn: Grete"});
                 ui.answerAccept(false);
                 s.step(+1, true);
                 return false;
             };
             clickOn("P1");
         },
         std::string(fixture)},
        {"the info of P2 deleted by the selection's \"Slet\"",
         [&] {
             run.model().setSelected(point("P2"), true);
             ASSERT_TRUE(run.editor().runCommand("InfoSlet1Click"));
         },
         with("")},
        {"lines given to P2 behind its own",
         [&] {
             run.model().setSelected(point("P2"), true);
             addInfoToSelected(run.model(), {"Ledning: el"}, true);
         },
         with("90 Navn: Hans\r\n90 Ledning: el\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.model().clear();
        load(fixture);
        run.editor().plotpunkter();
        run.editor().InfoState();
        c.act();
        EXPECT_EQ(saved(), expected(c.lines));
    }
}

// ---- "In&dsæt Info" ----

TEST_F(InfoText, InsertedInfoLinesGoToTheNextObjectAndReplaceUntakenOnes) {
    port.infoAnswer = std::vector<std::string>{"Ledning: el"};
    ASSERT_TRUE(run.command("In&dsæt Info"_cp));
    // Typed again before an object took them: the dialog shows them, the answer replaces.
    port.infoAnswer = std::vector<std::string>{"Ledning: vand", "Dybde: 1.2"};
    ASSERT_TRUE(run.command("In&dsæt Info"_cp));
    ASSERT_EQ(port.infoAsked.size(), 2u);
    EXPECT_EQ(port.infoAsked[0].first, "Indtast INFO-linier");
    EXPECT_TRUE(port.infoAsked[0].second.empty());
    EXPECT_EQ(port.infoAsked[1].second, std::vector<std::string>{"90 Ledning: el"});
    EXPECT_TRUE(run.model().dataChanged);

    // A single point drawn now takes them.
    ASSERT_TRUE(run.command("&Punkt"));
    run.click(60, 60);
    const std::string drawn = saved();
    const std::size_t at = drawn.find("90 Ledning: vand\r\n90 Dybde: 1.2\r\n 6 ");
    EXPECT_NE(at, std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("Ledning: el"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("Dybde", at + 40), std::string::npos) << "written once";

    // Taken: the next call starts empty; an empty answer and a cancel leave no lines.
    port.infoAnswer = std::vector<std::string>{};
    ASSERT_TRUE(run.command("In&dsæt Info"_cp));
    EXPECT_TRUE(port.infoAsked.back().second.empty());
    port.infoAnswer.reset();
    ASSERT_TRUE(run.command("In&dsæt Info"_cp));
    EXPECT_EQ(saved(), drawn);
}

// ---- "&Indsæt Info" of the codes ----

TEST_F(InfoText, CodeInfoGoesBehindThePointsOwnLinesOnce) {
    // Code 100 (P1, P2) gets a line; P2 keeps its own in front; no block is left over.
    port.codeInfo = {{"100", "Fikspunkt"}, {"999", "Ingen"}};
    ASSERT_TRUE(run.editor().runCommand("IndstInfo2Click"));
    EXPECT_EQ(saved(),
              expected("90 Fikspunkt\r\n"
                       " 6 P1           100.0              10.000        10.000        5.000\r\n"
                       "80 Skel genfundet\r\n"
                       " 6 L1           200.1              20.000        20.000        1.000\r\n"
                       " 6 L2           200.9              20.000        40.000        2.000\r\n"
                       "90 Navn: Hans\r\n"
                       "90 Fikspunkt\r\n"
                       " 6 P2           100.0              90.000        90.000        7.000\r\n"
                       "10 TXT              50.000        50.000   0   250  1 Hus\r\n"));
    EXPECT_TRUE(run.model().dataChanged);
    // Cancelled: nothing changes.
    const std::string before = saved();
    port.codeInfo.clear();
    ASSERT_TRUE(run.editor().runCommand("IndstInfo2Click"));
    EXPECT_EQ(saved(), before);
}

// ---- "&Ny tekst" and its "&Placér" ----

TEST_F(InfoText, NewTextIsPlacedAtOnceOrByTheNextClick) {
    base::EditorSettings& settings = base::editorSettings();
    const auto kept = std::make_tuple(settings.textSize, settings.textRotation,
                                      settings.textJustification, settings.showTexts);
    settings.textSize = 300;
    settings.textRotation = 90;
    settings.textJustification = 4;
    ASSERT_TRUE(run.command("&Ny tekst"));
    ASSERT_EQ(port.newTexts.size(), 1u);
    TextForm form = port.newTexts[0];
    EXPECT_EQ(form.size, "300");
    EXPECT_EQ(form.angle, 90);
    EXPECT_EQ(form.justification, 4);
    EXPECT_EQ(run.editor().functionName, "Ny tekst");

    // Both plane coordinates typed: the text is there at once, the mode stays.
    form.text = "Skel";
    form.code = "700";
    form.coordinate1 = "30.5";
    form.coordinate2 = "70.25";
    ASSERT_TRUE(placeNewText(run.editor(), form));
    EXPECT_EQ(run.editor().mode(), mode::info);
    // A dash asks for the place; every click places the text again.
    form.text = "Hegn";
    form.coordinate1 = "-";
    ASSERT_TRUE(placeNewText(run.editor(), form));
    EXPECT_EQ(run.editor().mode(), mode::placeNewText);
    EXPECT_EQ(run.editor().prompt, "Udpeg placering");
    const WorldPoint at1 = run.editor().pixelToWorld(run.pixelOf(40, 80));
    const WorldPoint at2 = run.editor().pixelToWorld(run.pixelOf(45, 85));
    run.click(40, 80);
    run.click(45, 85);
    run.rightClick(45, 85);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // The three texts as catalogue lines written by hand (first the second coordinate,
    // then the first, in this axis order), behind the text there was.
    const auto line = [](double second, double first, const char* text) {
        char out[160];
        std::snprintf(out, sizeof out, "10 700 %.3f %.3f 90 300 4 %s\r\n", second, first, text);
        return std::string(out);
    };
    std::string want = original;
    want.insert(want.find(" 6 P1"),
                expected(line(30.5, 70.25, "Skel") + line(at1.y, at1.x, "Hegn") +
                         line(at2.y, at2.x, "Hegn")));
    EXPECT_EQ(saved(), want);

    // A coordinate that is no number places nothing.
    form.coordinate1 = "12a";
    const std::string before = saved();
    EXPECT_FALSE(placeNewText(run.editor(), form));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError).back(),
              std::string("Der skal indtastes et tal - Prøv igen!"_cp));
    EXPECT_EQ(saved(), before);

    // Texts hidden: the command says so and shows no palette.
    settings.showTexts = false;
    ASSERT_TRUE(run.command("&Ny tekst"));
    EXPECT_EQ(port.newTexts.size(), 1u);
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo).back(),
              std::string("Tekster vises ikke - Vælg Vis - Tekster"_cp));
    std::tie(settings.textSize, settings.textRotation, settings.textJustification,
             settings.showTexts) = kept;
}

TEST_F(InfoText, NewTextKeepsItsPlaceThroughThePaletteInEveryAxisOrder) {
    for (const char* order : {"EN", "NE", "NW"}) {
        SCOPED_TRACE(order);
        run.model().settings.axisOrder = order;
        txt_type& t = run.model().textTemplate;
        t.txt = "Skel";
        t.xp = -123.25;
        t.yp = 456.5;
        t.zp = 3.125;
        const int before = run.model().textCount;
        ASSERT_TRUE(placeNewText(run.editor(), fillTextForm(run.model(), t)));
        ASSERT_EQ(run.model().textCount, before + 1);
        // To the decimals the fields show.
        EXPECT_NEAR(run.model().textTail->xp, -123.25, 1e-9);
        EXPECT_NEAR(run.model().textTail->yp, 456.5, 1e-9);
        EXPECT_NEAR(run.model().textTail->zp, 3.125, 1e-9);
    }
}

// ---- "&DB" of "Punkt Info" ----

TEST_F(InfoText, TheDbButtonFindsTheRecordTheImportLinked) {
    DbaseState& link = run.editor().ports.state<DbaseState>();
    struct Case {
        const char* name;
        bool linked;
        const char* code;   // the point's
        const char* origin; // the point's
        std::optional<int> record;
        std::string error;
    };
    const Case cases[] = {
        {"no table open", false, "100.0", "3", std::nullopt,
         std::string("Database er ikke åben"_cp)},
        {"the fourth record of vej.dbf", true, "100.0", "3", 4, {}},
        {"the first record", true, "100.0", "0", 1, {}},
        {"a code of no table", true, "500.0", "3", std::nullopt, "Ugyldigt Databaselink"},
        {"an origin that is no index", true, "100.0", "GPS", std::nullopt, "Ugyldigt Databaselink"},
        {"a negative origin", true, "100.0", "-2", std::nullopt, "Ugyldigt Databaselink"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.databaseLinked = c.linked;
        link.importedShapeFiles = {{"200", "/data/skel.shp"}, {"100", "/data/vej.shp"}};
        port.records.clear();
        punkttype* p = point("P1");
        p->pkode = c.code;
        p->oprind = c.origin;
        PointInfoSession session(run.editor(), p, 1, 1);
        EXPECT_EQ(session.showRecord(), c.record.has_value());
        if (c.record) {
            ASSERT_EQ(port.records.size(), 1u);
            EXPECT_EQ(port.records[0].file, "/data/vej.dbf");
            EXPECT_EQ(port.records[0].openAtRecord, *c.record);
        } else {
            EXPECT_TRUE(port.records.empty());
            EXPECT_EQ(ui.texts(UiCallKind::ShowError).back(), c.error);
        }
    }
}

// ---- "Tekst &Editor" ----

TEST_F(InfoText, TheTextEditorGetsTheCatalogueAsOneArgument) {
    // A project folder with a Danish letter and a blank: each reaches the runner once
    // converted, and the file stays one argument.
    TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string folder = temp.path + "/Vej \xC3\x98st";
    std::filesystem::create_directories(folder);
    const std::string catalogue = folder + "/m\xC3\xA5ling 1.pkt";
    const std::string other = folder + "/andet.pkt";
    std::ofstream(other) << " 6 Q1 100.0 1.0 2.0 3.0\r\n";
    run.model().catalogueFile = platform::SystemPath(catalogue);

    FakeRunner runner;
    platform::ProcessRunner* previous = platform::setProcessRunner(&runner);
    base::ProjectSettings& s = base::settings();
    base::ProjectParameters& p = base::projectParameters();
    const auto kept = std::make_tuple(s.useBuiltinEditor, s.programFolder, s.projectFolder);
    const std::string editor = p.value(65);
    s.programFolder = "/opt/zov";
    s.projectFolder = platform::SystemPath(folder);
    p.setValue(65, "/usr/bin/mit program");

    struct Case {
        const char* name;
        bool builtin;
        bool saveFirst;
        std::optional<std::string> chosen; // the answer of "Redigér data"
        std::string program;
        std::vector<std::string> arguments;
        bool wait;
    };
    const Case cases[] = {
        {"the catalogue saved first, in zoveditor",
         true,
         true,
         std::nullopt,
         "/opt/zov/zoveditor",
         {folder, catalogue},
         false},
        {"another catalogue, in zoveditor",
         true,
         false,
         other,
         "/opt/zov/zoveditor",
         {folder, other},
         false},
        {"another catalogue, in the external editor",
         false,
         false,
         other,
         "/usr/bin/mit program",
         {other},
         true},
        {"the file dialog cancelled", true, false, std::string(), "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner.started.clear();
        s.useBuiltinEditor = c.builtin;
        ui.answerAccept(c.saveFirst);
        if (c.chosen && c.chosen->empty())
            ui.answerCancel();
        else if (c.chosen)
            ui.answerFile(*c.chosen);
        ASSERT_TRUE(run.command("Tekst &Editor"));
        EXPECT_FALSE(run.editor().housekeepingTimerOn) << "until the next redraw";
        if (c.program.empty()) {
            EXPECT_TRUE(runner.started.empty());
            continue;
        }
        ASSERT_EQ(runner.started.size(), 1u);
        EXPECT_EQ(runner.started[0].program, c.program);
        EXPECT_EQ(runner.started[0].arguments, c.arguments);
        EXPECT_EQ(runner.started[0].wait, c.wait);
    }
    EXPECT_EQ(ui.texts(UiCallKind::Accept).front(),
              std::string("Bemærk: Hvis data rettes, skal filen\ngenindlæses i KUZ\n"
                          "Skal aktuelle data redigeres ?"_cp));
    // What the editor opened is the model as a save writes it.
    std::ifstream in(catalogue, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(records(written), original);

    p.setValue(65, editor);
    std::tie(s.useBuiltinEditor, s.programFolder, s.projectFolder) = kept;
    platform::setProcessRunner(previous);
}

} // namespace
} // namespace zov::kuz::window
