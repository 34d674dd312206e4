// The commands that enter the object and text pick modes, run by caption without a
// screen: each sets its mode pair, first click, name and prompt (or refuses while a
// drawing is kept); "&Slet objekt" and "&Ny objektkode" are followed by a click whose
// catalogue is compared with one written out independently.

#include "kuz/commands/picks/pick_commands.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/tests/catalogue_records.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using namespace platform::literals;

// A point line; the catalogue lists yp before xp.
std::string pointLine(std::string_view nr, std::string_view code, double xp, double yp) {
    char line[128];
    std::snprintf(line, sizeof line, " 6 %-13s%-10s%15.3f%14.3f%13.3f\r\n", std::string(nr).c_str(),
                  std::string(code).c_str(), yp, xp, -999.999);
    return line;
}

// A single point, a line 200 and a square area 300.
std::string catalogue(std::string_view lineCode) {
    const std::string c(lineCode);
    return pointLine("P1", "100.0", 50, 150) + pointLine("L1", c + ".1", 0, 0) +
           pointLine("L2", c + ".1", 100, 0) + pointLine("L3", c + ".9", 100, 100) +
           pointLine("A1", "300.1", 200, 0) + pointLine("A2", "300.1", 300, 0) +
           pointLine("A3", "300.1", 300, 100) + pointLine("A4", "300.8", 200, 100);
}

struct FakeEntry : EntryPort {
    std::optional<int> chooseObjectCode(const std::vector<std::string>& items, int activeIndex,
                                        std::string_view prompt) override {
        shown = items;
        active = activeIndex;
        label = std::string(prompt);
        if (!pick)
            return std::nullopt;
        const auto at = std::find(items.begin(), items.end(), *pick);
        return at == items.end() ? -1 : static_cast<int>(at - items.begin());
    }
    std::optional<std::string> findPointNumber(const Model&) override { return find; }
    std::optional<std::string> pick, find;
    std::vector<std::string> shown;
    int active = -2;
    std::string label;
};

class EntryCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        run.editor().ports.install<EntryPort>(&port);
        run.editor().autoAccept = true;
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), catalogue("200"), "fixture.pkt", options));
        run.editor().plotpunkter();
        run.editor().InfoState();
        original = saved();
    }
    std::string saved() { return records(formatCatalogue(run.model(), false)); }
    std::string savedOf(const std::string& text) {
        Model model;
        model.setCodeLookup(&run.model().codes());
        LoadOptions options;
        options.showWait = false;
        EXPECT_TRUE(loadCatalogueText(model, text, "fixture.pkt", options));
        return records(formatCatalogue(model, false));
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    FakeEntry port;
    std::string original;
};

TEST_F(EntryCommands, EachCommandEntersItsModeWithItsNameAndPrompt) {
    struct Case {
        std::string caption;
        ModePair mode;
        std::string name, prompt; // an empty prompt: the rest state's stays
        bool guarded;
    };
    const std::string rest = " Udpeg for info...";
    const Case cases[] = {
        {"&Slet objekt", mode::deleteObject, "Slet objekt", std::string("Udpeg punkt på objekt"_cp),
         true},
        {"&Ny objektkode", mode::newObjectCode, "Ny objektkode", "Udpeg objekt", true},
        {"&Objekt", mode::selectObject, std::string("Vælg objekt"_cp), rest, false},
        {std::string("Hent og &placér"_cp), mode::fetchAndPlace, std::string("Hent og placér"_cp),
         " Udpeg placering", false},
        {"Ret &attrib.", mode::editTextAttributes, "Ret atributter for tekst", "Udpeg tekst",
         false},
        {std::string("Sæt attri&b."_cp), mode::takeTextAttributes,
         std::string("Sæt atributter ud fra tekst"_cp), "Udpeg tekst", false},
        {std::string("&Indlæs tekst-fil"_cp), mode::textFileImport,
         std::string("Indlæs tekst-fil"_cp), "Udpeg placering", false},
        {"&Kurve-tekst", mode::textOnCurve, std::string("Tekst på kurve"_cp),
         "Udpeg punkt i cirkelbue/spline", false},
        {"Signa&turer", mode::legend, "Signaturer", rest, false},
    };
    port.pick = "300";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        KuzEditor& e = run.editor();
        e.InfoState();
        e.clickStep = 0;
        ASSERT_TRUE(run.command(c.caption));
        EXPECT_EQ(e.mode(), c.mode);
        EXPECT_EQ(e.clickStep, 1);
        EXPECT_EQ(e.functionName, c.name);
        EXPECT_EQ(e.prompt, c.prompt);
        EXPECT_NE(e.modes().find(e.mode()), nullptr) << "the mode exists";

        // While a drawing goes on and the user keeps it, a guarded command does nothing.
        e.InfoState();
        e.drawingActive = true;
        if (c.guarded)
            ui.answerAccept(false);
        ASSERT_TRUE(run.command(c.caption));
        if (c.guarded) {
            EXPECT_EQ(e.mode(), mode::info);
            EXPECT_TRUE(e.drawingActive);
        } else {
            EXPECT_EQ(e.mode(), c.mode);
        }
        e.drawingActive = false;
    }
    EXPECT_EQ(saved(), original) << "entering a mode changes nothing";

    // "&Ret tekst" returns to Info, where a click opens the text; a kept drawing stays.
    KuzEditor& e = run.editor();
    ASSERT_TRUE(run.command("&Slet objekt"));
    ASSERT_TRUE(run.command("&Ret tekst"));
    EXPECT_EQ(e.mode(), mode::info);
    EXPECT_EQ(e.prompt, rest);
    ASSERT_TRUE(run.command("&Slet objekt"));
    e.drawingActive = true;
    ui.answerAccept(false);
    ASSERT_TRUE(run.command("&Ret tekst"));
    EXPECT_EQ(e.mode(), mode::deleteObject);
}

TEST_F(EntryCommands, DeleteObjectByPickAndUndo) {
    ASSERT_TRUE(run.command("&Slet objekt"));
    run.click(100, 0); // the middle vertex: the whole line goes
    const std::string all = catalogue("200");
    const std::size_t from = all.find(" 6 L1"), to = all.find(" 6 A1");
    EXPECT_EQ(saved(), savedOf(all.substr(0, from) + all.substr(to)));
    EXPECT_EQ(run.editor().mode(), mode::deleteObject);
    ASSERT_TRUE(run.command("&Fortryd slet"));
    EXPECT_EQ(saved(), original);
}

TEST_F(EntryCommands, NewObjectCodeFromTheChoiceThenByPick) {
    run.model().activeCode = "200";
    port.pick = "300";
    ASSERT_TRUE(run.command("&Ny objektkode"));
    EXPECT_EQ(port.label, "Indtast objekt-kode: ");
    EXPECT_EQ(port.shown, (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(port.active, 1);
    EXPECT_EQ(run.editor().ports.state<PickParameters>().newObjectCode, "300");
    run.click(100, 0);
    EXPECT_EQ(saved(), savedOf(catalogue("300")));
    EXPECT_TRUE(run.model().dataChanged);
}

TEST_F(EntryCommands, NewObjectCodeCancelledOrWithoutDialogReturnsToInfo) {
    run.editor().ports.state<PickParameters>().newObjectCode = "kept";
    port.pick.reset();
    ASSERT_TRUE(run.command("&Ny objektkode"));
    EXPECT_EQ(run.editor().mode(), mode::info);
    run.editor().ports.install<EntryPort>(nullptr);
    ASSERT_TRUE(run.command("&Ny objektkode"));
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_EQ(run.editor().ports.state<PickParameters>().newObjectCode, "kept");
    run.click(100, 0);
    EXPECT_EQ(saved(), original);
}

TEST_F(EntryCommands, FindPointCentresTheViewAndFindNextGoesOn) {
    // The view's centre, to the millimetre.
    const auto centre = [this] {
        const view_type& v = run.model().view.current();
        return std::pair{std::lround((v.xmin + v.xmax) / 2 * 1000),
                         std::lround((v.ymin + v.ymax) / 2 * 1000)};
    };
    port.find = "A3";
    ASSERT_TRUE(run.command("Find &punkt"));
    EXPECT_EQ(centre(), (std::pair{300000L, 100000L}));
    EXPECT_EQ(run.editor().mode(), mode::redrawThenInfo);
    EXPECT_EQ(run.editor().functionName, "Find Punkt");
    // No second A3: the message, and the view stays on the first.
    run.editor().InfoState();
    ASSERT_TRUE(run.command("Find &n\xE6ste"));
    EXPECT_EQ(ui.texts(platform::UiCallKind::ShowError),
              std::vector<std::string>{"Punktnr. ikke fundet i data !"});
    EXPECT_EQ(centre(), (std::pair{300000L, 100000L}));
    // Cancelled: nothing moves.
    port.find.reset();
    ASSERT_TRUE(run.command("Find &punkt"));
    EXPECT_EQ(centre(), (std::pair{300000L, 100000L}));
    EXPECT_EQ(saved(), original);
}

} // namespace
} // namespace zov::kuz::window
