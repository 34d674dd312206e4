/*
 * Looks up terrain under scene positions and builds measuring, visibility and profiles on those
 * lookups. Scene x and z count cells, while scene heights are metres times dataHeightScale, so the
 * functions convert whenever lengths or heights are compared. measure and profileSamples go
 * through terrainZ; visibilityFromTarget uses cellOf once and then runs lineOfSight on the raw
 * grid heights, painting into the caller's colours. Profile samples pass on to profileRecords,
 * whose lines writeProfileFile stores.
 */
#include "viewer3d/core/terrain_analysis.h"
#include "platform/cp1252.h"

#include "base/core/number_format.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "platform/atomic_file.h"

#include <cmath>
#include <cstdlib>

using namespace zov::platform::literals;

namespace zov::viewer3d {

void SceneTerrain::cellOf(double ix, double iz, int& row, int& column) const {
    // A cell rule takes precedence over the axis order. It puts cell centres at whole numbers,
    // hence rounding here where the branch below truncates.
    if (cellRule) {
        double r = 0, c = 0;
        cellRule(ix, iz, r, c);
        row = static_cast<int>(std::lround(r));
        column = static_cast<int>(std::lround(c));
        return;
    }
    const int r = static_cast<int>(std::trunc(ix));
    const int c = static_cast<int>(std::trunc(iz));
    const int h = grid ? grid->height : 0;
    const int w = grid ? grid->width : 0;
    // The two axis orders count in opposite directions: with 10 rows and ix 2.7, "NE" gives 2 + 1
    // + 5 = 8 and the other order 10 - (2 + 5) = 3. The result is not limited to the grid, so
    // users of it must check the range.
    if (northEast) {
        row = r + 1 + h / 2;
        column = c + 1 + w / 2;
    } else {
        row = h - (r + h / 2);
        column = w - (c + w / 2);
    }
}

double SceneTerrain::terrainZ(double ix, double iz) const {
    if (!loaded())
        return dtmZeroLevel;
    int row = 0, column = 0;
    cellOf(ix, iz, row, column);
    // Equality with height or width is let through for the spare row and column; the test against
    // pts then keeps the index inside what is really stored.
    if (row < 0 || row > grid->height || column < 0 || column > grid->width ||
        row >= grid->pts.rows() || column >= grid->pts.columns())
        return dtmZeroLevel;
    const float v = grid->pts[row][column];
    // The null mark is compared before scaling; once scaled it would pass for a height.
    return v == grid->null ? dtmZeroLevel : v * dataHeightScale;
}

Measurement measure(const SceneTerrain& terrain, const Vec3& start, const Vec3& target,
                    double cellSize) {
    Measurement m;
    // Ground differences are cells times cell size, and the height difference is scaled back, so
    // all three are metres. Legs of 30 and 40 metres with a rise of 50 give dXY 50, dXYZ about
    // 70.7 and a slope of 45 degrees.
    const double dX = (target.x - start.x) * cellSize;
    const double dZh = (target.z - start.z) * cellSize;
    m.dZ = (target.y - start.y) / terrain.dataHeightScale;
    m.dXY = std::sqrt(dX * dX + dZh * dZh);
    m.dXYZ = std::sqrt(dX * dX + dZh * dZh + m.dZ * m.dZ);
    const double pi = std::acos(-1.0);
    // Straight above or below there is no ground distance to divide by, so the angle is set to
    // plus or minus a quarter turn, or 0 for identical points.
    const double angle = m.dXY > 0 ? std::atan(m.dZ / m.dXY)
                                   : (m.dZ > 0   ? 1
                                      : m.dZ < 0 ? -1
                                                 : 0) *
                                         pi / 2;
    // The slope in degrees, as the field's hint says: the old doubling (360/pi) showed 90
    // for a 45 degree slope.
    m.slope = angle * 180 / pi;

    // The vertical leg stands at the lower end and the horizontal leg runs at the height of the
    // upper one, so they meet in a corner and close a triangle with the slope line. At equal
    // heights the vertical leg has no length.
    const bool higher = target.y > start.y;
    if (higher) {
        m.verticalLeg[0] = start;
        m.verticalLeg[1] = {start.x, target.y, start.z};
    } else {
        m.verticalLeg[0] = {target.x, start.y, target.z};
        m.verticalLeg[1] = target;
    }
    const double legHeight = higher ? target.y : start.y;
    m.horizontalLeg[0] = {start.x, legHeight, start.z};
    m.horizontalLeg[1] = {target.x, legHeight, target.z};
    m.slopeLine[0] = start;
    m.slopeLine[1] = target;

    const double length = m.dXYZ;
    if (length > 0 && cellSize > 0) {
        // t runs in metres, one cell size at a time, and f is the share of the line covered.
        for (double t = 0; t <= length; t += cellSize) {
            const double f = t / length;
            const Vec3 p{start.x + f * (target.x - start.x), start.y + f * (target.y - start.y),
                         start.z + f * (target.z - start.z)};
            // The margin of 0.1 scene units keeps ends resting on the ground from counting as
            // hidden.
            if (terrain.terrainZ(p.x, p.z) - 0.1 > p.y) {
                m.visible = false;
                break;
            }
        }
    }
    return m;
}

void lineOfSight(const base::TGrd& grid, CellColours& colours, int row, int col, int r0, int c0,
                 float startOffset, float observerHeight) {
    // The smaller of the stated and the stored size is used, which leaves out the spare row and
    // column that terrainZ accepts.
    const int rows = std::min(grid.height, grid.pts.rows());
    const int columns = std::min(grid.width, grid.pts.columns());
    auto inside = [&](int r, int c) {
        return r >= 0 && r < rows && c >= 0 && c < columns && r < colours.rows &&
               c < colours.columns;
    };
    const int dr = r0 - row, dc = c0 - col;
    const int sr = dr < 0 ? -1 : 1, sc = dc < 0 ? -1 : 1;
    // The walk takes one cell per pass along the longer axis, and e decides when it also steps
    // along the shorter one. From (0, 0) to (2, 5) e starts at 4 - 5 = -1 and the cells are (0,
    // 1), (1, 2), (1, 3), (2, 4), (2, 5).
    const bool columnMajor = std::abs(dc) > std::abs(dr);
    const int straightR = columnMajor ? 0 : sr, straightC = columnMajor ? sc : 0;
    const int major = std::max(std::abs(dr), std::abs(dc));
    const int minor = std::min(std::abs(dr), std::abs(dc));
    int e = 2 * minor - major;
    const double d = std::sqrt(double(dr) * dr + double(dc) * dc);
    double start = startOffset;
    if (inside(row, col))
        start += grid.pts[row][col];
    // The start is measured from the ground of its cell, but the observer's height is absolute.
    const double end = observerHeight;
    int r = row, c = col;
    for (int i = 0; i <= major; ++i) {
        if (!inside(r, c))
            return;
        const double travelled =
            std::sqrt(double(r - row) * (r - row) + double(c - col) * (c - col));
        // The sight line's height at this cell, by distance from the start. When both cells
        // coincide d is 0 and the division is skipped.
        const double h = d > 0 ? start + (end - start) * travelled / d : start;
        if (h > grid.maxz)
            return;
        if (grid.pts[r][c] > h) {
            if (inside(row, col))
                colours.at(row, col) = editMarkValue;
            return;
        }
        if (e < 0) {
            r += straightR;
            c += straightC;
            e += 2 * minor;
        } else {
            r += sr;
            c += sc;
            e += 2 * minor - 2 * major;
        }
    }
}

void visibilityFromTarget(const SceneTerrain& terrain, CellColours& colours, const Vec3& target,
                          double maxDistance) {
    if (!terrain.loaded())
        return;
    const base::TGrd& grid = *terrain.grid;
    // Old marks must go first, because lineOfSight only sets cells that are hidden and never
    // resets one.
    for (int r = 0; r < std::min(grid.height, colours.rows); ++r)
        for (int c = 0; c < std::min(grid.width, colours.columns); ++c)
            colours.at(r, c) = 0;
    int r0 = 0, c0 = 0;
    terrain.cellOf(target.x, target.z, r0, c0);
    const int n =
        grid.cellsize > 0 ? static_cast<int>(std::lround(maxDistance / grid.cellsize)) : 0;
    // The observer's height goes back from scene units to metres, since lineOfSight compares it
    // with raw grid heights.
    const float observer = static_cast<float>(target.y / terrain.dataHeightScale + 0.1);
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j)
            if (std::sqrt(double(i) * i + double(j) * j) < n)
                lineOfSight(grid, colours, r0 + i, c0 + j, r0, c0, 0.1f, observer);
}

std::vector<ProfileSample> profileSamples(const SceneTerrain& terrain,
                                          const std::vector<Vec3>& nodes, double spacing,
                                          double cellSize) {
    std::vector<ProfileSample> samples;
    // Written as negations, the tests also refuse NaN.
    if (nodes.size() < 2 || !(spacing > 0) || !(cellSize > 0))
        return samples;
    double total = 0;
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k)
        total += std::hypot(nodes[k + 1].x - nodes[k].x, nodes[k + 1].z - nodes[k].z);
    if (total == 0)
        return samples;
    const double step = spacing / cellSize;
    // Chainages count in whole steps so that long lines do not drift by summed rounding.
    long long count = 0;
    // t is the distance in cells from the start of the current segment to the next regular sample,
    // and segmentStart the length of the segments before it. With cell size 10, spacing 25 and
    // segments of 4 and 3 cells, the samples fall at 0, 25, 40 (node), 50 and 70 (end).
    double t = 0;
    double segmentStart = 0;
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
        const Vec3& a = nodes[k];
        const Vec3& b = nodes[k + 1];
        const double length = std::hypot(b.x - a.x, b.z - a.z);
        if (length > 0) {
            // The small tolerance keeps a sample that rounding puts just past the node on this
            // segment.
            while (t <= length + 1e-9 * length) {
                const double f = t / length;
                ProfileSample s;
                s.scene.x = a.x + (b.x - a.x) * f;
                s.scene.z = a.z + (b.z - a.z) * f;
                s.scene.y = terrain.terrainZ(s.scene.x, s.scene.z);
                s.chainage = count * spacing;
                s.suffix = ".1";
                samples.push_back(s);
                ++count;
                t = count * step - segmentStart;
            }
        }
        // Each segment adds its end node, even one of zero length. A regular sample falling on the
        // node is kept as well, so two samples can share a chainage.
        ProfileSample end;
        end.scene = {b.x, terrain.terrainZ(b.x, b.z), b.z};
        segmentStart += length;
        end.chainage = segmentStart * cellSize;
        end.suffix = k + 2 == nodes.size() ? ".9" : ".1";
        samples.push_back(end);
        // The spacing carries on round the corner: after two samples in the example above, t
        // becomes 2 x 2.5 - 4 = 1.
        t = count * step - segmentStart;
    }
    return samples;
}

} // namespace zov::viewer3d

namespace zov::viewer3d {

// Only words the message; profileSamples does not stop at maxDrawnPoints, so the count has to be
// compared before this is used.
std::string profileTooLongMessage(std::size_t samples) {
    return "Profilet har " + std::to_string(samples) + " punkter (max. " +
           std::to_string(maxDrawnPoints) + std::string("); vælg en større strokeafstand"_cp);
}

std::vector<std::string> profileRecords(const std::vector<ProfileSample>& samples,
                                        const SceneGeometry& geometry,
                                        const std::string& activeCode) {
    std::vector<std::string> lines;
    lines.reserve(samples.size());
    for (const ProfileSample& s : samples) {
        base::PointRecord record;
        // Each sample gives one record in the same order, and its chainage serves as the point
        // number.
        record.number = base::trimBlanks(base::formatCoordinate(s.chainage));
        record.code = activeCode + s.suffix;
        geometry.ScreenToWorld(s.scene, record.first, record.second, record.height);
        record.origin = "Profile";
        record.rotation = 0;
        record.group = 0;
        lines.push_back(base::formatPointRecord(record).line);
    }
    return lines;
}

std::string writeProfileFile(const std::string& path, const std::vector<std::string>& records) {
    platform::AtomicFileWriter writer(path);
    if (!writer.open())
        return writer.error();
    for (const std::string& line : records)
        if (!writer.append(line) || !writer.append("\r\n"))
            return writer.error();
    // Only a successful commit counts as written; the earlier failures return without reaching it.
    if (!writer.commit())
        return writer.error();
    return {};
}

} // namespace zov::viewer3d
