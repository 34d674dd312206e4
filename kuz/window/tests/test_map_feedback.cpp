// What the map shows while the mouse moves, mode by mode, without a screen: after the
// clicks a mode has taken, a move of the pointer leaves the bands the next click would
// make (segments, rectangles, circles, arcs in map pixels), the cross-hair through the
// cursor, and the terrain's height in the read-out with "Snap DTM". A click and a change
// of mode take the bands away.

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/exchange/print_area.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/terrain.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/map_feedback.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace map_feedback_test {

using namespace platform::literals;
using Kind = FeedbackShape::Kind;

// A single point and a line of two vertices in the corners of 0..100 (axis order NW:
// "6 nr code c1 c2" gives xp = c2, yp = c1): P1 (10, 10), P2 (90, 90), P3 (90, 10).
constexpr std::string_view fixture =
    " 6 P1           100.0              10.000        10.000        5.000\r\n"
    " 6 P2           100.1              90.000        90.000        7.000\r\n"
    " 6 P3           100.9              10.000        90.000        6.000\r\n";

class MapFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        reload();
    }
    // The fixture alone, as every row finds it.
    void reload() {
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), fixture, "fixture.pkt", options));
        run.editor().plotpunkter();
        run.editor().InfoState();
    }
    void move(double x, double y) {
        MapMouse m;
        m.pixel = run.pixelOf(x, y);
        run.editor().mouseMove(m);
    }
    const std::vector<FeedbackShape>& shapes() { return run.editor().feedback.shapes; }
    double pixelsPerUnit() {
        const PixelPoint a = run.pixelOf(0, 0), b = run.pixelOf(100, 0);
        return std::hypot(b.x - a.x, b.y - a.y) / 100;
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
};

bool near(PixelPoint a, PixelPoint b, int slack = 1) {
    return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack;
}

// A mode, the clicks it has taken (the last one pressed and held for a drag), where the
// pointer goes, and what must be drawn.
struct Row {
    const char* name;
    std::function<void(HeadlessEditor&)> enter;
    std::vector<WorldPoint> clicks;
    WorldPoint cursor;
    std::vector<Kind> kinds;
    bool held = false;
    // The answers to the row's questions, in turn (a snap onto a point, the last click's).
    std::function<void(platform::FakeUiPort&)> answers = [](platform::FakeUiPort&) {};
    // Where the first segment starts, when not at the last click.
    std::optional<WorldPoint> from = std::nullopt;
};

TEST_F(MapFeedbackTest, EveryModeDrawsWhatTheNextClickWouldMake) {
    const auto caption = [](std::string_view text) {
        return [c = std::string(text)](HeadlessEditor& r) { ASSERT_TRUE(r.command(c)) << c; };
    };
    const std::vector<Row> rows = {
        {"a line: the band from the last vertex",
         caption("&Linie"),
         {{30, 30}},
         {60, 40},
         {Kind::Segment}},
        {"an area after two vertices",
         caption("&Flade"),
         {{30, 30}, {60, 30}},
         {60, 60},
         {Kind::Segment}},
        {"a circle through two vertices and the cursor",
         caption("&Cirkel"),
         {{80, 50}, {50, 80}},
         {20, 50},
         {Kind::Circle}},
        {"an arc through two vertices and the cursor",
         caption("&Bue"),
         {{80, 50}, {50, 80}},
         {20, 50},
         {Kind::Arc}},
        {"the zoom window dragged from its first corner",
         caption("Zoom &ind"),
         {{30, 30}},
         {60, 70},
         {Kind::Rectangle},
         true},
        {"a measured distance", caption("&Afstand"), {{30, 30}}, {60, 40}, {Kind::Segment}},
        {"the selection polygon",
         caption("Vælg i &polygon"_cp),
         {{30, 30}, {60, 30}},
         {50, 60},
         {Kind::Segment},
         false,
         [](platform::FakeUiPort& u) { u.answerCancel(); }},
        {"a circle's centre from three points",
         caption("&Centrum"),
         {{80, 50}, {50, 80}},
         {20, 50},
         {Kind::Arc}},
        {"a circle by centre and radius",
         caption("&Radius"),
         {{50, 50}},
         {80, 50},
         {Kind::Circle},
         false,
         [](platform::FakeUiPort& u) { u.answerAccept(false); }},
        {"a point moved: its square and the segments to its neighbours",
         caption("&Flyt Punkt/Tekst"),
         {{10, 10}},
         {40, 40},
         {Kind::Rectangle},
         false,
         [](platform::FakeUiPort& u) { u.answerAccept(true); }},
        {"the end of a line moved: the segment from the vertex before it",
         caption("&Flyt Punkt/Tekst"),
         {{90, 10}},
         {60, 40},
         {Kind::Segment},
         false,
         [](platform::FakeUiPort& u) { u.answerAccept(true); },
         WorldPoint{90, 90}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reload();
        r.answers(ui);
        r.enter(run);
        for (std::size_t i = 0; i < r.clicks.size(); ++i) {
            if (r.held && i + 1 == r.clicks.size()) {
                MapMouse press;
                press.button = MouseButton::Left;
                press.pixel = run.pixelOf(r.clicks[i].x, r.clicks[i].y);
                run.editor().mouseDown(press);
            } else {
                run.click(r.clicks[i].x, r.clicks[i].y);
            }
        }
        move(r.cursor.x, r.cursor.y);
        ASSERT_EQ(shapes().size(), r.kinds.size());
        for (std::size_t i = 0; i < r.kinds.size(); ++i)
            EXPECT_EQ(shapes()[i].kind, r.kinds[i]) << i;
        const FeedbackShape& s = shapes().front();
        const PixelPoint cursor = run.pixelOf(r.cursor.x, r.cursor.y);
        switch (s.kind) {
        case Kind::Segment:
            // It ends where the next click would be.
            EXPECT_TRUE(near(s.b, cursor)) << s.b.x << "," << s.b.y;
            {
                const WorldPoint from = r.from.value_or(r.clicks.back());
                EXPECT_TRUE(near(s.a, run.pixelOf(from.x, from.y)));
            }
            break;
        case Kind::Rectangle:
            if (r.clicks.size() == 1 && r.clicks[0].x == 10) { // the moved point's square
                EXPECT_TRUE(near({(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2}, cursor));
                break;
            }
            EXPECT_TRUE(near(s.a, run.pixelOf(r.clicks[0].x, r.clicks[0].y)));
            EXPECT_TRUE(near(s.b, cursor));
            break;
        case Kind::Circle:
        case Kind::Arc: {
            // Every row's circle has its centre at (50, 50) and a radius of 30.
            const PixelPoint c = run.pixelOf(50, 50);
            EXPECT_NEAR(s.cx, c.x, 1.5);
            EXPECT_NEAR(s.cy, c.y, 1.5);
            EXPECT_NEAR(s.radius, 30 * pixelsPerUnit(), 1.5);
            break;
        }
        }
        // The click takes the bands away.
        if (!r.held) {
            run.click(r.cursor.x, r.cursor.y);
            EXPECT_TRUE(shapes().empty());
        }
        EXPECT_EQ(ui.pendingAnswers(), 0u);
        // The next row starts afresh, an open object left as it is.
        run.editor().drawingActive = false;
        run.editor().InfoState();
    }
}

// The arc runs from the first vertex through the second to the cursor, whichever way
// round that is on the screen.
TEST_F(MapFeedbackTest, TheArcPassesItsMiddlePoint) {
    const struct {
        const char* name;
        WorldPoint from, via, to;
    } cases[] = {
        {"one way round", {80, 50}, {50, 80}, {20, 50}},
        {"the other way round", {20, 50}, {50, 80}, {80, 50}},
        {"the long way", {80, 50}, {50, 20}, {50, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.editor().feedback.shapes.clear();
        const PixelPoint f = run.pixelOf(c.from.x, c.from.y), v = run.pixelOf(c.via.x, c.via.y),
                         t = run.pixelOf(c.to.x, c.to.y);
        ASSERT_TRUE(run.editor().feedback.arcThrough(f, v, t, 1, feedbackRed));
        const FeedbackShape& s = shapes().back();
        const auto angleOf = [&](PixelPoint p) {
            double a = std::atan2(s.cy - p.y, p.x - s.cx) * 180 / std::numbers::pi;
            return a < 0 ? a + 360 : a;
        };
        const auto onArc = [&](PixelPoint p) {
            double d = angleOf(p) - s.startDegrees;
            if (s.spanDegrees < 0)
                d = -d;
            d = std::fmod(d + 720, 360);
            return d <= std::abs(s.spanDegrees) + 0.5;
        };
        EXPECT_NEAR(s.startDegrees, angleOf(f), 0.5);
        EXPECT_TRUE(onArc(v));
        EXPECT_TRUE(onArc(t));
    }
    // Three points on one line make no arc.
    EXPECT_FALSE(run.editor().feedback.arcThrough({0, 0}, {50, 50}, {100, 100}, 1, feedbackRed));
}

// The print sheet follows the cursor: while 4/3 drags it and before 4/4 places it with the
// click as its first (lower left) corner.
TEST_F(MapFeedbackTest, ThePrintSheetFollowsTheCursor) {
    PrintArea& area = printArea();
    const PrintArea kept = area;
    area.halfWidth = 20;
    area.halfHeight = 10;
    area.corner1 = {30, 60};
    area.corner3 = {70, 40};
    rebuildCorners(area, 0);
    const auto outline = [&] {
        std::vector<PixelPoint> corners;
        for (const FeedbackShape& s : shapes()) {
            EXPECT_EQ(s.kind, Kind::Segment);
            corners.push_back(s.a);
        }
        return corners;
    };
    // 4/4: the click at (30, 30) makes it the corner of the sheet's smallest x and y.
    run.editor().setState(mode::placePrintFrame);
    move(30, 30);
    auto corners = outline();
    ASSERT_EQ(corners.size(), 4u);
    int atCursor = 0;
    for (const PixelPoint& c : corners)
        atCursor += near(c, run.pixelOf(30, 30));
    EXPECT_EQ(atCursor, 1);
    const auto far = std::find_if(corners.begin(), corners.end(),
                                  [&](PixelPoint c) { return near(c, run.pixelOf(70, 50)); });
    EXPECT_NE(far, corners.end());

    // 4/3: pressed at the centre, the sheet goes with the pointer until the release.
    run.editor().setState(mode::movePrintFrame);
    MapMouse press;
    press.button = MouseButton::Left;
    press.pixel = run.pixelOf(50, 50);
    run.editor().mouseDown(press);
    move(60, 55);
    corners = outline();

    ASSERT_EQ(corners.size(), 4u);
    for (const WorldPoint w : {WorldPoint{40, 45}, WorldPoint{80, 65}})
        EXPECT_NE(std::find_if(corners.begin(), corners.end(),
                               [&](PixelPoint c) { return near(c, run.pixelOf(w.x, w.y)); }),
                  corners.end())
            << w.x << "," << w.y;
    area = kept;
    run.editor().InfoState();
}

// "Trådkors": the cross-hair goes through the cursor, on the net node when the net
// catches the clicks; without it nothing is drawn.
TEST_F(MapFeedbackTest, TheCrossHairFollowsTheCursor) {
    KuzEditor& e = run.editor();
    move(33.3, 44.4);
    EXPECT_FALSE(e.feedback.crossHair);
    e.crossHair = true;
    const struct {
        const char* name;
        const char* net;
        WorldPoint at, through;
    } cases[] = {
        {"free", "N", {33.3, 44.4}, {33.3, 44.4}},
        {"on the net", "J", {33.3, 44.4}, {30, 40}}, // a tenth of the spacing
    };
    const std::string netWas = run.model().view.gridSnap;
    const double spacingWas = run.model().view.gridSpacing;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.model().view.gridSnap = c.net;
        run.model().view.gridSpacing = 100;
        move(c.at.x, c.at.y);
        ASSERT_TRUE(e.feedback.crossHair);
        EXPECT_TRUE(near(*e.feedback.crossHair, run.pixelOf(c.through.x, c.through.y)));
    }
    run.model().view.gridSnap = netWas;
    run.model().view.gridSpacing = spacingWas;
    e.crossHair = false;
    move(33.3, 44.4);
    EXPECT_FALSE(e.feedback.crossHair);
}

// A terrain of 7.5 under y 0..50 and none above.
class HalfTerrain : public TerrainGrid {
public:
    double getTerrainZ(double, double gy) const override { return gy < 50 ? 7.5 : undefinedReal; }
};

// The read-out of the cursor gives the terrain's height under it with "Snap DTM", the
// active height elsewhere and without it.
TEST_F(MapFeedbackTest, TheReadOutGivesTheTerrainHeightWithSnapDtm) {
    const HalfTerrain terrain;
    run.model().terrainGrid = &terrain;
    run.model().terrainGridActive = true;
    const double activeWas = base::editorSettings().activeHeight;
    base::editorSettings().activeHeight = 2;
    const struct {
        const char* name;
        bool dtm;
        WorldPoint at;
        double z;
    } cases[] = {
        {"on the terrain", true, {40, 20}, 7.5},
        {"beside it", true, {40, 80}, 2},
        {"without Snap DTM", false, {40, 20}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.model().snapToTerrain = c.dtm;
        move(c.at.x, c.at.y);
        const std::string height =
            base::trimBlanks(base::formatReal(c.z, 12, base::settings().heightDecimals));
        EXPECT_NE(ui.status(2).find(", " + height), std::string::npos) << ui.status(2);
    }
    run.model().snapToTerrain = false;
    run.model().terrainGrid = nullptr;
    run.model().terrainGridActive = false;
    base::editorSettings().activeHeight = activeWas;
}

} // namespace map_feedback_test
} // namespace zov::kuz::window
