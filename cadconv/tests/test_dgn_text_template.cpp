// A text written from a template must be word for word the text the general text
// writer gives for the same label, header, place and characters, and refused exactly
// where it refuses: the point texts of an export go through templates, other texts
// through the general writer, and readers see no difference.
#include "cadconv/dgn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace zov::cadconv;

namespace {

constexpr double kTurn = std::numbers::pi;

struct Written {
    DgnWordStream out;
    DgnElementCounts counts;
    std::vector<bool> results;
};

// Places about and beyond the 32-bit design plane: survey coordinates in UOR, halves
// either way of the rounding, the plane's edges and what lies past them.
std::vector<Point3> places() {
    return {{0, 0, 0},
            {575170123.0, 6224155456.0 / 10, 41234.0},
            {575170123.5, 622415545.5, -0.5},
            {-575170123.5, -622415545.4999, 2.5},
            {0.4999999, -0.5000001, 1e-9},
            {2147483647.0, -2147483648.0, 2147483647.0},
            {2147480000.0, 2147480000.0, -2147480000.0},
            {2147483647.6, 0, 0},
            {0, -2147483648.6, 0},
            {0, 0, 2147483648.0},
            {6.2e12, 1e3, 0},
            {std::nan(""), 0, 0}};
}

// Labels of every turn the exports give texts and of sizes whose box corners fall on and
// off whole units (the template then takes the general writer's way).
std::vector<DgnTextLabel> labels() {
    std::vector<DgnTextLabel> all;
    const double turns[] = {0, kTurn / 2, kTurn, 3 * kTurn / 2, 0.3, -1.1};
    const int justifications[] = {2, 7, 12, 0, 14, 1, 8, 13, 20};
    const double sizes[][2] = {{1.0, 1.0}, {1.37, 2.11}, {0.5, 0.75}, {2.0, 1.0}, {0.3, 0.3}};
    int font = 0;
    for (const double turn : turns)
        for (const int justification : justifications)
            for (const auto& size : sizes) {
                DgnTextLabel l;
                l.font = font++ % 256;
                l.justification = justification;
                l.heightSize = size[0];
                l.widthSize = size[1];
                l.rotation = turn;
                l.nextCharacter = font % 3 == 0 ? '\0' : ' ';
                all.push_back(l);
            }
    return all;
}

// Characters of every byte, `n` of them.
std::string characters(std::size_t n) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(32 + (i * 37 + n) % 224);
    return s;
}

TEST(DgnTextTemplate, WritesWhatTheGeneralTextWriterWrites) {
    const std::vector<DgnTextLabel> all = labels();
    const std::vector<Point3> at = places();
    const std::size_t lengths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,   10,  11,  12,
                                   13, 16, 31, 40, 63, 79, 80, 81, 200, 254, 255, 256};
    std::size_t direct = 0, general = 0;
    for (const bool is3d : {false, true})
        for (const bool viewIndependent : {false, true}) {
            const DgnWriterSettings settings{is3d, is3d ? 1000.0 : 100.0, viewIndependent};
            for (std::size_t k = 0; k < all.size(); ++k) {
                SCOPED_TRACE("3D " + std::to_string(is3d) + ", label " + std::to_string(k));
                Written byLabel, byTemplate;
                DgnElementWriter a(settings, byLabel.out, byLabel.counts);
                DgnElementWriter b(settings, byTemplate.out, byTemplate.counts);
                const DgnSymbology symbology{static_cast<int>(1 + k % 63),
                                             static_cast<int>(k % 256), static_cast<int>(k % 32),
                                             static_cast<int>(k % 8)};
                a.symbology = b.symbology = symbology;
                a.complexMember = b.complexMember = k % 5 == 0;
                for (const std::size_t n : lengths) {
                    const std::string text = characters(n);
                    DgnTextTemplate t;
                    b.makeTextTemplate(all[k], n, t);
                    // The template keeps its header: the writer's own may change meanwhile.
                    b.symbology = DgnSymbology{};
                    b.complexMember = !a.complexMember;
                    (t.direct ? direct : general) += 1;
                    // And where the template's origin or range meets the 32-bit plane's
                    // edges, either side.
                    const double least = -2147483648.0, most = 2147483647.0;
                    const double edgesOf[3][4] = {
                        {least, most, least - static_cast<double>(t.lowOffset[0]),
                         most - static_cast<double>(t.highOffset[0])},
                        {least, most, least - static_cast<double>(t.lowOffset[1]),
                         most - static_cast<double>(t.highOffset[1])},
                        {least + 1000, most - 1000, least, most}};
                    const double origin[3] = {t.originX, t.originY, 0};
                    std::vector<Point3> edges = at;
                    for (int axis = 0; axis < 3; ++axis)
                        for (const double edge : edgesOf[axis])
                            for (const double step : {-1.0, 0.0, 1.0}) {
                                Point3 p{1000, 1000, 1000};
                                (axis == 0   ? p.x
                                 : axis == 1 ? p.y
                                             : p.z) = edge + step + origin[axis];
                                edges.push_back(p);
                            }
                    for (const Point3& p : edges) {
                        DgnTextLabel label = all[k];
                        label.characters = text;
                        byLabel.results.push_back(a.text(p, label));
                        byTemplate.results.push_back(b.text(t, p, text));
                    }
                    b.symbology = symbology;
                    b.complexMember = a.complexMember;
                }
                EXPECT_EQ(byTemplate.results, byLabel.results);
                EXPECT_EQ(byTemplate.out.words(), byLabel.out.words());
                EXPECT_EQ(byTemplate.counts.count(17), byLabel.counts.count(17));
            }
        }
    // Both ways were taken: whole offsets and the rest.
    EXPECT_GT(direct, 0u);
    EXPECT_GT(general, 0u);
}

} // namespace
