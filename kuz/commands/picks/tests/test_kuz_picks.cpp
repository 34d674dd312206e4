// The pick and click modes of the map driven by synthetic clicks in world coordinates on
// a small catalogue: a line, a square area, a single point and a text. Each case enters
// its mode as its command does (mode pair, click step 1), clicks, and compares the saved
// catalogue's records, the records made, or what the mode reported to its dialog.

#include "base/core/editor_parameters.h"
#include "kuz/commands/edit/edit_commands.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/commands/terrain/terrain_commands.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/magic_wand.h"
#include "kuz/model/selection.h"
#include "kuz/model/snapping.h"
#include "kuz/model/startup_files.h"
#include "kuz/window/headless_editor.h"
#include "platform/fake_ui_port.h"
#include "platform/number_text.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;

// A point line of the catalogue; the project's axis order lists yp first, then xp.
std::string pointLine(std::string_view nr, std::string_view code, double xp, double yp,
                      double z = -999.999) {
    char line[128];
    std::snprintf(line, sizeof line, " 6 %-13s%-10s", std::string(nr).c_str(),
                  std::string(code).c_str());
    return line + platform::fixedText(yp, 15, 3) + platform::fixedText(xp, 14, 3) +
           platform::fixedText(z, 13, 3) + "\r\n";
}

std::string fixture() {
    return pointLine("P1", "100.0", 50, 150, 5) +                                    //
           pointLine("L1", "200.1", 0, 0, 1) + pointLine("L2", "200.1", 100, 0, 2) + //
           pointLine("L3", "200.9", 100, 100, 3) +                                   //
           pointLine("A1", "300.1", 200, 0) + pointLine("A2", "300.1", 300, 0) +     //
           pointLine("A3", "300.1", 300, 100) + pointLine("A4", "300.1", 200, 100) + //
           pointLine("A5", "300.8", 200, 0) +                                        //
           "10 TXT              50.000        50.000   0   250  1 Hus\r\n";
}

std::string records(const std::string& saved) {
    std::string out;
    std::size_t from = 0;
    while (from < saved.size()) {
        std::size_t end = saved.find('\n', from);
        end = end == std::string::npos ? saved.size() : end + 1;
        const std::string_view line(saved.data() + from, end - from);
        if (line.find("==>") == std::string_view::npos)
            out += line;
        from = end;
    }
    return out;
}

// What the modes report to their dialogs.
struct FakeDialogs : PickDialogPort {
    std::vector<std::string> numbers;
    std::vector<std::string> measures;
    std::vector<std::string> lines;
    std::optional<MapPicture> picture;
    std::pair<int, int> bitmap{400, 200};
    std::optional<std::array<std::string, 3>> factors;
    std::vector<std::string> row;
    std::optional<CylinderAnswer> cone;

    std::string constructionNumber(int) override { return ""; }
    void pointPicked(int, int, const std::string& number, double, double, double) override {
        numbers.push_back(number);
    }
    void newPointMeasures(int, const std::string& a1, const std::string& a2) override {
        measures = {a1, a2};
    }
    void linePicked(int line, const punkttype& from, const punkttype& to) override {
        lines.push_back(std::to_string(line) + ":" + std::string(from.pktnr.view()) + "-" +
                        std::string(to.pktnr.view()));
    }
    void transformationRow(const std::string& number, const std::string& c1, const std::string& c2,
                           const std::string& height) override {
        row = {number, c1, c2, height};
    }
    std::optional<MapPicture> mapPicture() override { return picture; }
    std::optional<CylinderAnswer> cylinder() override { return cone; }
    std::pair<int, int> pictureSize(const Picture_type&) override { return bitmap; }
    std::optional<std::array<std::string, 3>> scaleFactors() override { return factors; }
};

class PickModes : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        load(fixture());
        run.editor().ports.install<PickDialogPort>(&port);
        run.editor().autoAccept = true;
    }
    void load(const std::string& text) {
        run.model().clear();
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), text, "fixture.pkt", options));
        run.editor().plotpunkter();
        run.editor().InfoState();
        original = saved();
    }
    void enter(ModePair pair) {
        run.editor().setState(pair);
        run.editor().clickStep = 1;
    }
    std::string saved() { return records(formatCatalogue(run.model(), false)); }
    std::string savedOf(const std::string& catalogue) {
        Model model;
        model.setCodeLookup(&run.model().codes());
        LoadOptions options;
        options.showWait = false;
        EXPECT_TRUE(loadCatalogueText(model, catalogue, "fixture.pkt", options));
        return records(formatCatalogue(model, false));
    }
    // The live points from the `from`-th on (0-based, list order).
    std::vector<const punkttype*> livePoints(std::size_t from = 0) {
        std::vector<const punkttype*> out;
        std::size_t i = 0;
        for (const punkttype* p = run.model().pointHead; p; p = p->next, ++i)
            if (i >= from && p->slettet == 0)
                out.push_back(p);
        return out;
    }
    std::size_t pointRecords() {
        std::size_t n = 0;
        for (const punkttype* p = run.model().pointHead; p; p = p->next)
            ++n;
        return n;
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    FakeDialogs port;
    std::string original;
};

// ---- the modes that leave the catalogue as expected, by records ----

TEST_F(PickModes, ObjectEditsGiveTheExpectedCatalogue) {
    const std::string line = pointLine("L1", "200.1", 0, 0, 1) +
                             pointLine("L2", "200.1", 100, 0, 2) +
                             pointLine("L3", "200.9", 100, 100, 3);
    const std::string rest = pointLine("A1", "300.1", 200, 0) + pointLine("A2", "300.1", 300, 0) +
                             pointLine("A3", "300.1", 300, 100) +
                             pointLine("A4", "300.1", 200, 100) + pointLine("A5", "300.8", 200, 0) +
                             "10 TXT              50.000        50.000   0   250  1 Hus\r\n";
    const std::string p1 = pointLine("P1", "100.0", 50, 150, 5);
    struct Case {
        const char* what;
        ModePair mode;
        double x, y;
        std::string expected;
    };
    const Case cases[] = {
        // A middle vertex deletes the whole line, from its first vertex to its end digit.
        {"930 on a middle vertex", mode::deleteObject, 100, 0, p1 + rest},
        {"930 on a segment", mode::deleteObject, 50, 0, p1 + rest},
        {"930 on the text alone", mode::deleteObject, 50, 50,
         p1 + line + rest.substr(0, rest.find("10 TXT"))},
        {"930 on nothing", mode::deleteObject, 160, 60, fixture()},
        {"900 reverses the line", mode::reverseLineString, 50, 0,
         p1 + pointLine("L3", "200.1", 100, 100, 3) + pointLine("L2", "200.1", 100, 0, 2) +
             pointLine("L1", "200.9", 0, 0, 1) + rest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(fixture());
        if (std::string_view(c.what).find("text") != std::string_view::npos)
            ui.answerConfirm(platform::ConfirmAnswer::Yes); // the text pick asks
        enter(c.mode);
        run.click(c.x, c.y);
        EXPECT_EQ(saved(), savedOf(c.expected));
        EXPECT_EQ(run.editor().mode(), c.mode) << "the mode stays for the next pick";
        if (c.expected != fixture()) {
            EXPECT_TRUE(run.model().dataChanged);
            if (c.mode == mode::deleteObject) {
                // One undo gives the whole object back, byte for byte.
                ASSERT_TRUE(run.command("&Fortryd slet"));
                EXPECT_EQ(saved(), original);
            }
        }
    }
}

TEST_F(PickModes, APickOnNothingOrOnADeletedObjectChangesNothing) {
    // 901 on nothing: the message, the mode returns cleanly.
    enter(mode::selectObject);
    run.click(160, 60);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{"Objekt ikke fundet !"});
    EXPECT_EQ(saved(), original);
    EXPECT_EQ(run.editor().mode(), mode::selectObject);

    // 903: the first line is deleted before the second pick; the pick counts as nothing.
    ui.clear();
    enter(mode::centreLine);
    run.click(100, 0);
    ASSERT_EQ(run.editor().clickStep, 2);
    for (punkttype* p = run.model().pointHead; p; p = p->next)
        if (p->pktnr.view().starts_with("L"))
            run.model().stampPoint(p, ++run.model().deleteGeneration);
    const std::size_t before = pointRecords();
    run.click(300, 0);
    EXPECT_EQ(pointRecords(), before);
    EXPECT_EQ(run.editor().clickStep, 1);

    // 905: a first click on a plain line vertex is no circle: nothing, step 1 stays.
    load(fixture());
    enter(mode::circleCircle2);
    run.click(300, 0);
    EXPECT_EQ(run.editor().clickStep, 1);
    EXPECT_EQ(saved(), original);

    // 12/8: the second click on the first point is a circle of radius 0: refused.
    ui.clear();
    enter(mode::circleByCentreAndRadius);
    run.click(50, 150);
    run.click(50, 150);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Radius skal v\xE6re st\xF8rre end 0 !"});
    EXPECT_EQ(saved(), original);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // A catalogue opened between two clicks: the kept pick is not followed.
    enter(mode::polygonOperationByPick);
    run.click(250, 0);
    ASSERT_EQ(run.editor().clickStep, 2);
    load(fixture());
    enter(mode::polygonOperationByPick);
    run.editor().clickStep = 2;
    run.click(250, 0);
    EXPECT_EQ(saved(), original);
}

// ---- constructions by pick ----

TEST_F(PickModes, ParallelCopyAnsweredJGivesOneClosedRing) {
    enter(mode::parallelCopy);
    ui.answerReal(5).answerConfirm(platform::ConfirmAnswer::Yes);
    const std::size_t before = pointRecords();
    run.click(50, 0);
    const std::vector<const punkttype*> made = livePoints(before);
    ASSERT_GE(made.size(), 4u);
    // One object: every vertex but the last continues it, the last closes it.
    for (std::size_t i = 0; i + 1 < made.size(); ++i)
        EXPECT_NE(made[i]->gkod, 8) << i;
    EXPECT_EQ(made.back()->gkod, 8);
    EXPECT_TRUE(run.model().dataChanged);

    // shapely: the ring is one simple polygon around the whole line, 5 to each side.
    ZOV_REQUIRE_PEER(test_support::havePythonModule("shapely"), "shapely (python3-shapely)");
    std::string ring;
    for (const punkttype* p : made)
        ring +=
            "(" + platform::fixedText(p->xp, 0, 6) + "," + platform::fixedText(p->yp, 0, 6) + "),";
    const test_support::ProgramRun check = test_support::runProgram(
        {"/usr/bin/python3", "-c",
         "from shapely.geometry import Polygon, LineString\n"
         "r = Polygon([" +
             ring +
             "])\n"
             "l = LineString([(0,0),(100,0),(100,100)])\n"
             "print(r.is_valid, r.contains(l), r.exterior.distance(l) > 4.99, r.area > 1990)"});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_EQ(check.out, "True True True True\n");
}

TEST_F(PickModes, OutlineTraceWithSagittaZeroKeepsTwoPointsAndTheIndexedTraceIsTheListWalk) {
    MapPicture picture{800, 600, std::vector<std::uint32_t>(800 * 600, 0xFFFFFF)};
    const PixelPoint seed = run.pixelOf(250, 50);
    for (int y = seed.y - 20; y <= seed.y + 20; ++y)
        for (int x = seed.x - 30; x <= seed.x + 30; ++x)
            picture.pixels[static_cast<std::size_t>(y) * 800 + x] = 0x0000FF;
    port.picture = picture;
    run.editor().ports.state<PickParameters>().maxSagitta = 0;
    enter(mode::rasterToVector);
    const std::size_t before = pointRecords();
    const std::int32_t live = run.model().pointCount;
    run.clickPixel(seed);
    EXPECT_GT(pointRecords() - before, 100u) << "every outline pixel was traced";
    const std::vector<const punkttype*> kept = livePoints(before);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(run.model().pointCount, live + 2);
    EXPECT_EQ(kept.back()->gkod, 8);

    // A ragged blob: the grid trace takes the list walk's every step.
    std::mt19937 rng(7);
    RegionMask mask(120, 90);
    for (int y = 5; y < 85; ++y)
        for (int x = 5; x < 115; ++x)
            mask.marked[static_cast<std::size_t>(y) * 120 + x] =
                std::hypot(x - 60, y - 45) < 35 + 6 * std::sin(x * 0.7) && rng() % 7 != 0;
    const std::vector<PixelPoint> outline = picks::regionOutline(mask);
    ASSERT_GT(outline.size(), 500u);
    EXPECT_EQ(picks::traceOutline(outline), picks::traceOutlineByList(outline));
    // A comb: one trace through every tooth, jumping the gaps.
    RegionMask comb(90, 60);
    for (int y = 5; y < 55; ++y)
        for (int x = 5; x < 85; ++x)
            comb.marked[static_cast<std::size_t>(y) * 90 + x] = y < 9 || x % 4 < 2;
    const std::vector<PixelPoint> teeth = picks::regionOutline(comb);
    const std::vector<std::size_t> order = picks::traceOutline(teeth);
    EXPECT_GT(order.size(), teeth.size() / 2);
    EXPECT_EQ(order, picks::traceOutlineByList(teeth));
}

TEST_F(PickModes, SolidsByClick) {
    TerrainState& p = run.editor().ports.state<TerrainState>();
    // A spiral of t turns has 35 t + 1 points ending at 350 t degrees; two are equal.
    p.spiralTurns = 2;
    p.spiralRadius = 10;
    p.spiralHeight = 20;
    run.model().snapToTerrain = true;
    enter(mode::spiral);
    std::size_t before = pointRecords();
    run.click(160, 60);
    std::vector<const punkttype*> first = livePoints(before);
    ASSERT_EQ(first.size(), 71u);
    const double cx = first.front()->xp - 10, cy = first.front()->yp;
    EXPECT_NEAR(std::atan2(first.back()->yp - cy, first.back()->xp - cx) * 180 / M_PI, -20, 1e-6);
    EXPECT_NEAR(first.back()->zp - first.front()->zp, 20, 1e-9);
    before = pointRecords();
    run.click(160, 60);
    const std::vector<const punkttype*> second = livePoints(before);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(std::tie(first[i]->xp, first[i]->yp, first[i]->zp),
                  std::tie(second[i]->xp, second[i]->yp, second[i]->zp));
    EXPECT_NE(first.front()->grp, second.front()->grp) << "each spiral in a new group";

    // A box of height 0 is only its bottom face; the pyramid joins the current group.
    p.solidSize[2] = 0;
    enter(mode::box);
    before = pointRecords();
    run.click(160, 60);
    EXPECT_EQ(livePoints(before).size(), 5u);
    const int group = run.model().activeGroup;
    p.solidSize[2] = 4;
    enter(mode::pyramid);
    before = pointRecords();
    run.click(160, 60);
    const std::vector<const punkttype*> pyramid = livePoints(before);
    ASSERT_EQ(pyramid.size(), 5u + 4 * 4);
    for (const punkttype* q : pyramid)
        EXPECT_EQ(q->grp, group);
}

TEST_F(PickModes, LineAndLineInSpaceCrossingAndSkew) {
    struct Case {
        const char* what;
        double z2a, z2b;
        std::vector<int> digits;
    };
    // The first line runs along x at height 0; the second along y, at height 0 (they
    // cross) or at 5 (skew: the shortest connection is a two-vertex line).
    const Case cases[] = {{"crossing", 0, 0, {0}}, {"skew", 5, 5, {1, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(pointLine("a1", "200.1", 0, 50, 0) + pointLine("a2", "200.9", 100, 50, 0) +
             pointLine("b1", "200.1", 50, 0, c.z2a) + pointLine("b2", "200.9", 50, 100, c.z2b));
        enter(mode::lineLine3D);
        run.click(20, 50);
        ASSERT_EQ(run.editor().clickStep, 2);
        const std::size_t before = pointRecords();
        run.click(50, 20);
        const std::vector<const punkttype*> made = livePoints(before);
        ASSERT_EQ(made.size(), c.digits.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->gkod, c.digits[i]);
            EXPECT_NEAR(made[i]->xp, 50, 1e-9);
            EXPECT_NEAR(made[i]->yp, 50, 1e-9);
        }
        EXPECT_NEAR(made.back()->zp, c.z2a, 1e-9);
        EXPECT_EQ(run.editor().clickStep, 1);
    }
}

// ---- codes and groups by pick are changes to save ----

TEST_F(PickModes, NewCodeAndNewGroupByPickMarkTheCatalogueChanged) {
    run.editor().ports.state<PickParameters>().newObjectCode = "400";
    enter(mode::newObjectCode);
    run.click(100, 0);
    EXPECT_TRUE(run.model().dataChanged);
    for (const punkttype* p : livePoints(1)) {
        if (p->pktnr.view().starts_with("L")) {
            EXPECT_EQ(run.model().codes().codeTableKey(p->pkode.view()), "400");
        }
    }
    run.model().dataChanged = false;
    run.model().activeGroup = 7;
    enter(mode::newGroup);
    run.click(300, 50);
    EXPECT_TRUE(run.model().dataChanged);
    for (const punkttype* p : livePoints())
        EXPECT_EQ(p->grp, p->pktnr.view().starts_with("A") ? 7 : 0) << p->pktnr.view();
}

// ---- texts ----

// The line-snap dialog with "Snap vinkel" ticked.
struct AngleSnapDialogs : SnapDialogs {
    bool acceptPoint(const punkttype&, PixelPoint, SnapOptions&) override { return true; }
    bool acceptLine(const punkttype&, const punkttype&, SnapOptions& o) override {
        o.angleSnap = o.placingText;
        return true;
    }
};

TEST_F(PickModes, PlacedTextTakesTheLineUnderSnapVinkel) {
    AngleSnapDialogs snapDialogs;
    run.editor().setSnapDialogs(&snapDialogs);
    run.editor().snap.lineSnapOn = true;
    run.model().textTemplate.txt = "Skel";
    run.model().textTemplate.rot = 33;
    enter(mode::placeNewText);
    struct Case {
        const char* what;
        double x, y;
    };
    // On the segment L2-L3 (along yp): the text lies along the line. In empty space:
    // the dialog's rotation stays. On a point: the current text rotation.
    const Case cases[] = {{"line", 100, 50}, {"nothing", 160, 60}, {"point", 50, 150}};
    std::vector<double> rotations;
    for (const Case& c : cases) {
        run.click(c.x, c.y);
        rotations.push_back(run.model().textTail->rot);
        EXPECT_EQ(run.model().textTail->txt, "Skel");
    }
    EXPECT_NE(rotations[0], 33);
    EXPECT_EQ(rotations[1], rotations[0]) << "an unsnapped click keeps the template's rotation";
    EXPECT_EQ(rotations[2], base::editorSettings().textRotation);
    EXPECT_FALSE(run.editor().snap.options.angleSnap);
    EXPECT_EQ(run.editor().mode(), mode::placeNewText);
    run.editor().setSnapDialogs(nullptr);
}

// ---- fetch and place ----

TEST_F(PickModes, FetchAndPlaceScalesAndMovesTheLoadedRecordsAndRefusesNoNumber) {
    // A scale field that is no number: refused before anything is loaded.
    port.factors = std::array<std::string, 3>{"1", "-x", "1"};
    enter(mode::fetchAndPlace);
    run.click(160, 60);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{"Ulovligt input"});
    EXPECT_EQ(saved(), original);

    // The other catalogue, scaled by 2 along the first axis, 3 along the second, heights by
    // 4, text sizes by the first factor, and moved to the click.
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("kuzplace-" + std::to_string(::getpid()) + ".pkt");
    struct Remove {
        fs::path p;
        ~Remove() { fs::remove(p); }
    } remove{file};
    {
        std::ofstream out(file, std::ios::binary);
        out << pointLine("N1", "100.0", 1, 1, 1)
            << "10 NT                2.000         2.000   0   125  1 Ny\r\n";
    }
    ui.clear();
    port.factors = std::array<std::string, 3>{"2", "3", "4"};
    ui.answerFile(file.string());
    enter(mode::fetchAndPlace);
    const std::size_t before = pointRecords();
    run.click(0, 0); // snaps to L1 at (0, 0), height undefined without "Snap Z"
    const std::vector<const punkttype*> made = livePoints(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->xp, 3, 1e-9);
    EXPECT_NEAR(made[0]->yp, 2, 1e-9);
    EXPECT_NEAR(made[0]->zp, 4, 1e-9);
    EXPECT_EQ(run.model().textTail->txt, "Ny");
    EXPECT_NEAR(run.model().textTail->xp, 6, 1e-9);
    EXPECT_NEAR(run.model().textTail->yp, 4, 1e-9);
    EXPECT_EQ(run.model().textTail->size, 250) << "the size follows the first factor";
    EXPECT_EQ(run.editor().mode(), mode::info);
}

// ---- constructions by pick: the points they make ----

TEST_F(PickModes, ConstructionsByPickMakeTheExpectedPoints) {
    struct Made {
        double x, y;
        int gkod;
    };
    struct Case {
        const char* what;
        ModePair mode;
        std::vector<std::pair<double, double>> clicks;
        std::vector<Made> made; // the new points, in list order
        ModePair modeAfter;
    };
    const Case cases[] = {
        {"914 centroid of the square", mode::centroid, {{250, 0}}, {{250, 50, 0}}, mode::centroid},
        {"911 midpoint of P1 and L3",
         mode::midPoint,
         {{50, 150}, {100, 100}},
         {{75, 125, 0}},
         mode::midPoint},
        // Three picks snapped to the line's vertices: the centre of their circle.
        {"12/4 centre from three picks",
         mode::circleCentre,
         {{0, 0}, {100, 0}, {100, 100}},
         {{50, 50, 0}},
         mode::circleCentre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(fixture());
        enter(c.mode);
        const std::size_t before = pointRecords();
        for (const auto& [x, y] : c.clicks)
            run.click(x, y);
        const std::vector<const punkttype*> made = livePoints(before);
        ASSERT_EQ(made.size(), c.made.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_NEAR(made[i]->xp, c.made[i].x, 1e-6);
            EXPECT_NEAR(made[i]->yp, c.made[i].y, 1e-6);
            EXPECT_EQ(made[i]->gkod, c.made[i].gkod);
        }
        EXPECT_EQ(run.editor().mode(), c.modeAfter);
        EXPECT_EQ(run.editor().clickStep, 1) << "ready for the next";
    }
}

TEST_F(PickModes, BoxOfThreePicksHasItsTopAtTheThirdPicksHeight) {
    // The height of each pick comes from a point snapped with "Snap Z".
    load(pointLine("h1", "100.0", 0, 0, 10) + pointLine("h2", "100.0", 2, 3, 12) +
         pointLine("h3", "100.0", 40, 40, 15));
    run.editor().heightSnap = true;
    enter(mode::box3Points);
    const std::size_t before = pointRecords();
    run.click(0, 0);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt p\xE5 base");
    run.click(2, 3);
    run.click(40, 40);
    const std::vector<const punkttype*> made = livePoints(before);
    ASSERT_EQ(made.size(), 6u * 5);
    double top = -1e9;
    for (const punkttype* p : made) {
        top = std::max(top, p->zp);
        EXPECT_EQ(p->grp, made.front()->grp) << "one new group";
    }
    EXPECT_NEAR(top, 15, 1e-9);
    EXPECT_EQ(run.editor().clickStep, 1);
}

TEST_F(PickModes, LineThroughAFourCorneredAreaTestsBothTriangles) {
    // A square at height 10 and a vertical line through its second triangle (P1, P3, P4).
    load(pointLine("s1", "300.1", 0, 0, 10) + pointLine("s2", "300.1", 100, 0, 10) +
         pointLine("s3", "300.1", 100, 100, 10) + pointLine("s4", "300.1", 0, 100, 10) +
         pointLine("s5", "300.8", 0, 0, 10) + pointLine("v1", "200.1", 20, 70, 0) +
         pointLine("v2", "200.9", 20.001, 70, 20));
    enter(mode::lineArea3D);
    run.click(20.0005, 70);
    ASSERT_EQ(run.editor().clickStep, 2);
    EXPECT_EQ(run.editor().prompt, "Udpeg flade");
    const std::size_t before = pointRecords();
    run.click(100, 50);
    const std::vector<const punkttype*> made = livePoints(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->zp, 10, 1e-6);
    EXPECT_EQ(ui.status(0), "Inde");
}

TEST_F(PickModes, EditsReportAMissAndStrokeEndsAnAreaWithItsDigit) {
    enter(mode::splitLineString);
    run.click(160, 60);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{"Punkt ikke fundet !"});
    // 941 on the square area: a dense line with the active code, ending with digit 8.
    run.editor().ports.state<TerrainState>().strokeDistance = 10;
    enter(mode::strokeObject);
    const std::size_t before = pointRecords();
    run.click(250, 0);
    const std::vector<const punkttype*> made = livePoints(before);
    ASSERT_GT(made.size(), 8u) << "denser than the area's corners";
    EXPECT_EQ(made.back()->gkod, 8);
    for (std::size_t i = 0; i + 1 < made.size(); ++i)
        EXPECT_EQ(made[i]->gkod, 1);
    // 928: the collected sequences and the prompts of the next.
    load(fixture());
    enter(mode::buildArea);
    run.click(50, 0);
    EXPECT_EQ(run.editor().prompt, std::string("Udpeg 2. linief\xF8lge"));
    run.click(250, 0);
    EXPECT_EQ(run.editor().prompt, std::string("Udpeg 3. linief\xF8lge"));
    const PickState& s = run.editor().ports.state<PickState>();
    ASSERT_EQ(s.build.size(), 2u);
    EXPECT_EQ(s.build[0].second->pktnr.view(), "L3");
    EXPECT_EQ(s.build[1].second->pktnr.view(), "A5");
}

TEST_F(PickModes, TerrainHeightAndActiveCodeByPick) {
    enter(mode::terrainHeight);
    run.click(160, 60);
    ASSERT_EQ(ui.texts(UiCallKind::ShowInfo).size(), 1u);
    EXPECT_TRUE(ui.texts(UiCallKind::ShowInfo)[0].starts_with("Kote: "));
    enter(mode::activeCodeFromObject);
    run.click(250, 0);
    EXPECT_EQ(run.model().activeCode, run.model().codes().codeTableKey("300.1"));
    EXPECT_EQ(run.editor().mode(), mode::activeCodeFromObject);
}

TEST_F(PickModes, NewVertexOnALineEndHandsTheEndDigitOn) {
    // On the line's last vertex (digit 9): the new vertex will carry the 9, and the drawing
    // mode inserts it (the picked vertex keeps its digit until then).
    enter(mode::newVertex);
    run.click(100, 100);
    const PickState& s = run.editor().ports.state<PickState>();
    ASSERT_TRUE(s.insertAfter);
    EXPECT_EQ(s.insertAfter->pktnr.view(), "L3");
    EXPECT_EQ(s.insertAfter->gkod, 9);
    EXPECT_EQ(s.insertDigit, '9');
    EXPECT_EQ(run.editor().mode(), mode::drawing);
    EXPECT_EQ(run.editor().newType, 11);
    EXPECT_EQ(run.editor().prompt, " Udpeg placering");
    // On a segment: after the segment's first vertex, with its digit.
    enter(mode::newVertex);
    run.click(50, 0);
    EXPECT_EQ(s.insertAfter->pktnr.view(), "L1");
    EXPECT_EQ(s.insertDigit, '1');
}

TEST_F(PickModes, CursorsFollowTheCursorRule) {
    struct Case {
        ModePair mode;
        MapCursor cursor;
    };
    const Case cases[] = {{mode::distance, MapCursor::Measure},
                          {mode::selectInPolygon, MapCursor::XHair1},
                          {mode::selectObject, MapCursor::Select},
                          {mode::polygonOperationByPick, MapCursor::Select},
                          {mode::placeNewText, MapCursor::DrawText},
                          {mode::deleteObject, MapCursor::XHair1},
                          {mode::circleCentre, MapCursor::XHair1},
                          {mode::firstLine, MapCursor::XHair1}};
    for (const Case& c : cases) {
        enter(c.mode);
        EXPECT_EQ(run.editor().cursorForMode(), c.cursor) << c.mode;
    }
}

TEST_F(PickModes, AnArcIsPickedOnItsCurveWhereTheModeFollowsCurves) {
    // A half circle about (50, 200) of radius 50; the click lies on the arc, far from both
    // chords.
    const std::string arc = pointLine("B1", "400.3", 0, 200) + pointLine("B2", "400.3", 50, 250) +
                            pointLine("B3", "400.9", 100, 200);
    load(fixture() + arc);
    const double x = 50 + 50 * std::cos(M_PI / 4), y = 200 + 50 * std::sin(M_PI / 4);
    enter(mode::parallelCopy); // parallel copy picks chords only: nothing here, nothing asked
    run.click(x, y);
    EXPECT_EQ(saved(), original);
    enter(mode::deleteObject); // the delete follows the curve
    run.click(x, y);
    EXPECT_EQ(saved(), savedOf(fixture()));
}

TEST_F(PickModes, ConeWithoutSecondRadiusHasTriangularSidesAndNoTop) {
    port.cone = CylinderAnswer{2, 0, 8, true, true};
    enter(mode::cylinder);
    run.click(160, 60);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt p\xE5 linie");
    const std::size_t before = pointRecords();
    run.click(200, 60);
    const std::vector<const punkttype*> made = livePoints(before);
    // Eight sides of three corners and eight bottom triangles of three; no top.
    ASSERT_EQ(made.size(), 8u * 3 + 8u * 3);
    int closing = 0;
    for (const punkttype* p : made)
        closing += p->gkod == 8;
    EXPECT_EQ(closing, 16);
    EXPECT_EQ(run.editor().mode(), mode::info);
    // The window closed without OK: nothing.
    port.cone.reset();
    enter(mode::cylinder);
    run.click(160, 60);
    run.click(200, 60);
    EXPECT_EQ(livePoints(before).size(), made.size());
}

TEST_F(PickModes, TextAttributesSelectionAndPictureChoiceByClick) {
    // 601/2 takes the text's size, rotation and justification; 601/1 gives them to a text.
    base::EditorSettings& settings = base::editorSettings();
    const base::EditorSettings kept = settings;
    ui.answerConfirm(platform::ConfirmAnswer::Yes);
    enter(mode::takeTextAttributes);
    run.click(50, 50);
    EXPECT_EQ(settings.textSize, 250);
    settings.textSize = 777;
    ui.answerConfirm(platform::ConfirmAnswer::Yes);
    enter(mode::editTextAttributes);
    run.click(50, 50);
    EXPECT_EQ(run.model().textHead->size, 777);
    settings = kept;

    // 778 twice on one point counts it once; 779 on a point not selected counts nothing.
    enter(mode::selectPoint);
    run.click(50, 150);
    run.click(50, 150);
    EXPECT_EQ(run.model().selectedCount, 1);
    enter(mode::deselectPoint);
    run.click(300, 0);
    EXPECT_EQ(run.model().selectedCount, 1);
    run.click(50, 150);
    EXPECT_EQ(run.model().selectedCount, 0);
}

TEST_F(PickModes, AbortedPickIsSilentButForTheMeasuringModes) {
    run.editor().autoAccept = false;
    // "&Afbryd" in the accept-point dialog: 953 stays silent, 902 says it found nothing.
    ui.answerConfirm(platform::ConfirmAnswer::Cancel);
    enter(mode::newGroup);
    run.click(50, 150);
    EXPECT_TRUE(ui.texts(UiCallKind::ShowError).empty());
    ui.answerConfirm(platform::ConfirmAnswer::Cancel);
    enter(mode::areaOfObject);
    run.click(50, 150);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{"Objekt ikke fundet !"});
    EXPECT_EQ(saved(), original);
    // The dialog names the candidate by its running number.
    EXPECT_EQ(ui.texts(UiCallKind::Confirm)[0], "L\xF8"
                                                "benr        1");
}

TEST_F(PickModes, PlaneCutNeedsAnAreaOfThreeCorners) {
    enter(mode::cutTrianglesByPlane);
    run.click(50, 0); // a line: no plane
    EXPECT_EQ(run.editor().clickStep, 1);
    run.click(250, 0); // the square: its plane
    EXPECT_EQ(run.editor().clickStep, 2);
    EXPECT_EQ(run.editor().prompt, "Udpeg trekant i gruppe");
}

TEST_F(PickModes, FourPointsInOnePlaneDefineNoSphere) {
    enter(mode::sphere4Points);
    const std::size_t before = pointRecords();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {300.0, 0.0}})
        run.click(x, y);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"The points dont define a sphere!"});
    EXPECT_EQ(pointRecords(), before);
    EXPECT_EQ(run.editor().clickStep, 1);
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. punkt p\xE5 kugle");
}

// A code table of one code whose single points carry a symbol 10 map units wide.
struct SymbolTable : NoCodeTable {
    int codeCount() const override { return 1; }
    CodeEntry entry(int index) const override {
        CodeEntry e = NoCodeTable::entry(index);
        if (index == 1) {
            e.symbType = 1;
            e.symbSize = 10;
        }
        return e;
    }
};

TEST_F(PickModes, ASinglePointWithASymbolIsHitWithinHalfItsSymbol) {
    SymbolTable table;
    run.model().setCodeLookup(&table);
    punkttype* p1 = run.model().pointHead;
    ASSERT_EQ(p1->pktnr.view(), "P1");
    // 4 map units beside P1: outside the pick square, inside half the symbol.
    const double beside = 50 + 4;
    ASSERT_GT(std::abs(run.pixelOf(beside, 150).x - run.pixelOf(50, 150).x),
              run.editor().snap.pickRadius);
    enter(mode::activeGroupFromObject);
    run.model().activeGroup = -1;
    p1->grp = 3;
    run.click(beside, 150);
    EXPECT_EQ(run.model().activeGroup, -1) << "no symbol: the pick square only";
    p1->codeTableIdx = 1;
    run.click(beside, 150);
    EXPECT_EQ(run.model().activeGroup, 3);
    run.model().setCodeLookup(nullptr);
}

// The code table of the drawn symbols: 1 a font symbol `fontSize` map units high, 2 a
// symbol of the symbol file ("OVER") drawn above its point.
struct DrawnSymbols : NoCodeTable {
    double fontSize = 1;
    int codeCount() const override { return 2; }
    CodeEntry entry(int index) const override {
        CodeEntry e = NoCodeTable::entry(index);
        if (index == 1) {
            e.symb = "o";
            e.symbType = 1;
            e.symbSize = fontSize;
        } else if (index == 2) {
            e.symb = "OVER";
        }
        return e;
    }
};

struct RecordedEdits : ObjectEditorPort {
    std::vector<std::string> points;
    std::optional<punkttype> editPoint(const punkttype& p, int, int) override {
        points.emplace_back(p.pktnr.view());
        return std::nullopt;
    }
    std::optional<txt_type> editText(const txt_type&) override { return std::nullopt; }
    std::optional<std::vector<std::string>> infoLines(std::string_view, bool*) override {
        return std::nullopt;
    }
};

// A click on what is drawn of a point's symbol picks the point, in the pick of the modes
// (917), the Info click ("Punkt Info") and the snap ("Snap Punkt"); beside the symbol, or
// on a point drawn without one, only the pick square counts.
TEST_F(PickModes, AClickOnTheDrawnSymbolPicksItsPoint) {
    DrawnSymbols table;
    run.model().setCodeLookup(&table);
    SymbolVertices symbols;
    punkttype* p1 = run.model().pointHead;
    ASSERT_EQ(p1->pktnr.view(), "P1");
    // Map units per pixel in this view; the font symbol is 16 pixels high, the vector
    // symbol spans 10 to 18 pixels above P1.
    const double unit = 100.0 / std::abs(run.pixelOf(150, 150).x - run.pixelOf(50, 150).x);
    ASSERT_GT(unit, 0);
    table.fontSize = 16 * unit;
    symbols.byName["OVER"] = {{'1', -3 * unit, 10 * unit}, {'2', 3 * unit, 18 * unit}};
    run.model().vectorSymbols = &symbols;
    const PixelPoint at = run.pixelOf(50, 150);
    RecordedEdits edits;
    run.editor().ports.install<ObjectEditorPort>(&edits);
    const struct {
        int code; // code-table index of P1; 0 none
        int dx, dy;
        bool hit;
    } cases[] = {
        {0, 3, 0, true},   {0, 6, 0, false},  {1, 6, 0, true},
        {1, -6, 5, true},  {1, 0, 14, false}, {2, 0, -14, true},
        {2, 2, -17, true}, {2, 0, 14, false}, {0, 0, -14, false},
    };
    for (const auto& c : cases) {
        p1->codeTableIdx = c.code;
        const PixelPoint click{at.x + c.dx, at.y + c.dy};
        const std::string label = "code " + std::to_string(c.code) + " at (" +
                                  std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")";
        // The pick of the modes: the group of the picked point becomes the active group.
        enter(mode::activeGroupFromObject);
        run.model().activeGroup = -1;
        p1->grp = 3;
        run.clickPixel(click);
        EXPECT_EQ(run.model().activeGroup, c.hit ? 3 : -1) << label;
        // The Info click opens the point under it.
        run.editor().InfoState();
        edits.points.clear();
        run.clickPixel(click);
        EXPECT_EQ(edits.points, c.hit ? std::vector<std::string>{"P1"} : std::vector<std::string>{})
            << label;
        // The snap of a move offers it.
        SnapState state;
        struct Offered : SnapDialogs {
            std::vector<std::string> points;
            bool acceptPoint(const punkttype& p, PixelPoint, SnapOptions&) override {
                points.emplace_back(p.pktnr.view());
                return false;
            }
            bool acceptLine(const punkttype&, const punkttype&, SnapOptions&) override {
                return false;
            }
        } offered;
        const WorldPoint w = run.editor().pixelToWorld(click);
        double x = w.x, y = w.y, z = undefinedReal;
        snapToPointOrLine(run.model(), state, offered, click, x, y, z);
        EXPECT_EQ(offered.points,
                  c.hit ? std::vector<std::string>{"P1"} : std::vector<std::string>{})
            << label;
    }
    run.editor().ports.install<ObjectEditorPort>(nullptr);
    run.model().vectorSymbols = nullptr;
    run.model().setCodeLookup(nullptr);
}

// At an overview scale a click covers many points (here 201 under the pick square): one click of
// "&Flyt Punkt/Tekst" and of the selection's "&Flyt" asks one "Snap Punkt" question,
// about the nearest point.
TEST_F(PickModes, OneMoveClickAsksOneSnapQuestion) {
    std::string cluster;
    for (int i = 0; i < 200; ++i)
        cluster += pointLine("C" + std::to_string(i), "100.0", 500 + (i % 20) * 0.01,
                             500 + (i / 20) * 0.01, 1);
    cluster += pointLine("N", "100.0", 500.095, 500.045, 1);
    load(fixture() + cluster);
    run.editor().autoAccept = false;
    const struct { const char* command; } commands[] = {{"FlytPunkt1Click"}, {"Flyt2Click"}};
    for (const auto& c : commands) {
        selectAll(run.model(), true, false);
        ASSERT_TRUE(run.editor().runCommand(c.command)) << c.command;
        const std::size_t before = ui.texts(UiCallKind::Accept).size();
        ui.answerAccept(false);
        run.click(500.095, 500.045);
        const std::vector<std::string> asked = ui.texts(UiCallKind::Accept);
        ASSERT_EQ(asked.size(), before + 1) << c.command;
        // About the point nearest to where the clicked pixel lies on the map.
        const WorldPoint at = run.editor().pixelToWorld(run.pixelOf(500.095, 500.045));
        const punkttype* nearest = nullptr;
        for (const punkttype* p = run.model().pointHead; p; p = p->next)
            if (!nearest || std::hypot(p->xp - at.x, p->yp - at.y) <
                                std::hypot(nearest->xp - at.x, nearest->yp - at.y))
                nearest = p;
        ASSERT_TRUE(nearest);
        EXPECT_EQ(asked.back(), "Snap til punkt " + std::string(nearest->pktnr.view()) + " " +
                                    std::string(nearest->pkode.view()) + " ?");
        run.editor().InfoState();
    }
    run.editor().autoAccept = true;
}

} // namespace
} // namespace zov::kuz::window
