// Areas from a network of two-point lines: faces traced around id texts and every face
// of a network, checked against shapely's polygonize; the limits of the network stop the
// command before it changes anything.

#include "kuz/construct/line_network_areas.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "platform/cp1252.h"

#include <algorithm>

namespace zov::kuz::construct {
namespace line_network_areas_test {

using namespace platform::literals;
using testing::ConstructFixture;

struct ConstructNetworkTest : ConstructFixture {
    std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> lines;
    void line(double x1, double y1, double x2, double y2) {
        add(x1, y1, '1', undefinedReal, "101", true);
        add(x2, y2, '9', undefinedReal, "101", true);
        lines.push_back({{x1, y1}, {x2, y2}});
    }
    txt_type* text(double x, double y, const std::string& t) {
        model.textTemplate = txt_type{};
        model.textTemplate.xp = x;
        model.textTemplate.yp = y;
        model.textTemplate.txt = t;
        model.textTemplate.pkode = "100";
        txt_type* made = model.addText();
        model.setSelected(made, true);
        return made;
    }
    void grid(int n, double size) {
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j < n; ++j) {
                line(i * size, j * size, i * size, (j + 1) * size);
                line(j * size, i * size, (j + 1) * size, i * size);
            }
    }
    // The areas of the made objects, sorted.
    std::vector<double> madeAreas() {
        std::vector<double> out;
        std::vector<std::pair<double, double>> ring;
        for (punkttype* p : points()) {
            if (p->selected || p->gkod == 0)
                continue;
            ring.emplace_back(p->xp, p->yp);
            if (p->gkod == 8) {
                double s = 0;
                for (std::size_t i = 0; i < ring.size(); ++i) {
                    const auto& a = ring[i];
                    const auto& b = ring[(i + 1) % ring.size()];
                    s += (a.first + b.first) * (b.second - a.second) / 2;
                }
                out.push_back(std::fabs(s));
                ring.clear();
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<double> shapelyAreas() {
        std::string py = "from shapely.ops import polygonize\nls=[";
        for (const auto& [a, b] : lines)
            py += "(" + testing::pythonPoints({a, b}) + "),";
        py +=
            "]\nfor a in sorted(p.area for p in polygonize([list(l) for l in ls])): print(repr(a))";
        const std::string out = testing::runShapely(py);
        std::vector<double> areas;
        std::size_t at = 0;
        while (at < out.size()) {
            const auto nl = out.find('\n', at);
            areas.push_back(testing::toDouble(out.substr(at, nl - at)));
            at = nl == std::string::npos ? out.size() : nl + 1;
        }
        return areas;
    }
};

TEST_F(ConstructNetworkTest, SquareWithIdTextGetsAreaAndLabel) {
    line(0, 0, 1, 0);
    line(1, 0, 1, 1);
    line(1, 1, 0, 1);
    line(0, 1, 0, 0);
    line(0.5, 0.2, 0.5, 0.2); // of no length: no segment
    txt_type* id = text(0.5, 0.5, "A12");
    const txt_type* outside = text(5, 5, "B7");
    (void)outside;
    ui.answerSilenceErrors(false);
    EXPECT_EQ(areasFromLinesWith(work, 1, {}), 1);
    const auto v = points();
    ASSERT_EQ(v.size(), 14u);
    EXPECT_EQ(v[13]->gkod, 8);
    EXPECT_EQ(v[10]->gkod, 1);
    EXPECT_EQ(madeAreas(), std::vector<double>{1.0});
    const txt_type* label = model.textTail;
    ASSERT_NE(label, id);
    EXPECT_EQ(label->txt, std::string("1.000 m²"_cp));
    EXPECT_NEAR(label->yp, 0.5 - 1.1, 1e-12);
    EXPECT_EQ(errors(), std::vector<std::string>{" Idnr. ligger ikke i polygon: B7"});
    EXPECT_EQ(ui.texts(platform::UiCallKind::ShowInfo).back(), "1 af 2 arealer beregnet");
}

TEST_F(ConstructNetworkTest, DanglingLineInsideIsWalkedOutAndBack) {
    line(0, 0, 4, 0);
    line(4, 0, 4, 4);
    line(4, 4, 0, 4);
    line(0, 4, 0, 0);
    line(4, 2, 2, 2); // ends freely inside
    text(1, 1, "1");
    EXPECT_EQ(areasFromLinesWith(work, 1, {}), 1);
    EXPECT_EQ(madeAreas(), std::vector<double>{16.0});
}

TEST_F(ConstructNetworkTest, DoubledLineStops) {
    line(0, 0, 1, 0);
    line(1, 0, 1, 1);
    line(1, 1, 0, 1);
    line(0, 1, 0, 0);
    line(1, 0, 1, 1); // digitised twice
    text(0.5, 0.5, "7");
    ui.answerSilenceErrors(false);
    EXPECT_EQ(areasFromLinesWith(work, 1, {}), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{" Linie dobbeltreg., Idnr: 7"});
}

TEST_F(ConstructNetworkTest, SharedSideFacesMadeOnce) {
    line(0, 0, 1, 0);
    line(1, 0, 2, 0);
    line(2, 0, 2, 1);
    line(2, 1, 1, 1);
    line(1, 1, 0, 1);
    line(0, 1, 0, 0);
    line(1, 0, 1, 1);
    EXPECT_EQ(areasFromLinesWith(work, 0, {true, "999"}), 2);
    EXPECT_EQ(madeAreas(), (std::vector<double>{1.0, 1.0}));
    // One centroid per face, inside it.
    int centroids = 0;
    for (const punkttype* p : points())
        if (p->pkode == std::string_view("9990")) {
            ++centroids;
            EXPECT_NEAR(p->yp, 0.5, 1e-12);
        }
    EXPECT_EQ(centroids, 2);
}

// Every face of a block of parcels, the centre ones included (they were lost when a
// segment counted as used after its first face).
TEST_F(ConstructNetworkTest, GridsGiveEveryFaceAsPolygonize) {
    for (const int n : {2, 3}) {
        model.clear();
        lines.clear();
        grid(n, 10);
        EXPECT_EQ(areasFromLinesWith(work, 0, {}), n * n);
        EXPECT_EQ(madeAreas(), std::vector<double>(static_cast<std::size_t>(n * n), 100.0));
    }
    ZOV_REQUIRE_PEER(testing::haveShapely(), "shapely (python3-shapely)");
    // An irregular network: a skewed quadrilateral split by a diagonal and a dangle.
    model.clear();
    lines.clear();
    line(0, 0, 7.5, 0.5);
    line(7.5, 0.5, 9, 6.25);
    line(9, 6.25, 1.5, 8);
    line(1.5, 8, 0, 0);
    line(0, 0, 9, 6.25);
    line(1.5, 8, 3, 5);
    EXPECT_EQ(areasFromLinesWith(work, 0, {}), 2);
    const auto ours = madeAreas(), theirs = shapelyAreas();
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], theirs[i], 1e-9);
}

TEST_F(ConstructNetworkTest, LimitsStopBeforeAnyChange) {
    for (int i = 0; i < 50000; ++i)
        line(i, 0, i, 1);
    const std::size_t before = pointTotal();
    EXPECT_EQ(areasFromLinesWith(work, 0, {}), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Der er for mange linier i data ! > 50000"});
    EXPECT_EQ(pointTotal(), before);
    model.clear();
    model.clear();
    ui.clear();
    line(0, 0, 1, 0);
    for (int i = 0; i < 500; ++i)
        text(i, 5, std::to_string(i));
    EXPECT_EQ(areasFromLinesWith(work, 1, {}), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Der er for mange areal-id (tekster) i data !"});
}

TEST_F(ConstructNetworkTest, PointInPolygonHalfOpenEdges) {
    // A point level with many vertices: counted once per crossing, never raised off its
    // line by the vertices it passes.
    std::vector<PolygonVertex> zigzag;
    for (int i = 0; i <= 20; ++i)
        zigzag.push_back({static_cast<double>(i), i % 2 ? 1.0 : 0.0, 1});
    zigzag.push_back({20, 5, 1});
    zigzag.push_back({0, 5, 1});
    zigzag.push_back(zigzag.front());
    EXPECT_TRUE(pointInWorkPolygon(zigzag, zigzag.size(), -0.0, 3));
    EXPECT_FALSE(pointInWorkPolygon(zigzag, zigzag.size(), -1, 3));
    EXPECT_TRUE(pointInWorkPolygon(zigzag, zigzag.size(), 10.5, 0.9));
    EXPECT_FALSE(pointInWorkPolygon(zigzag, zigzag.size(), 10.5, 0.1));
}

} // namespace line_network_areas_test
} // namespace zov::kuz::construct
