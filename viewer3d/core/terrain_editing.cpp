/*
 * Changes the height grid in place, by brush strokes or by merging a second model, and can take
 * strokes back. Strokes and undo share two arrays laid out like the grid: editMarks tells which
 * cells were touched, heightBackup holds their heights from the last accept. setTerrainZ writes
 * marks, undoDHM restores the marked cells, and resetDHM clears the marks and renews the backup,
 * so after it earlier strokes can't be undone. A merge leaves no marks, so undoDHM doesn't bring
 * back a cell that only a merge changed.
 */
#include "viewer3d/core/terrain_editing.h"

#include <cmath>

namespace zov::viewer3d {

// Operator numbers and action codes differ, so an operator must pass through here before it
// reaches setTerrainZ: operator 1 becomes action 0, for example. Operators 0 and 4 fall to the
// default and set the height.
int actionOfOperator(int editOperator) {
    switch (editOperator) {
    case 1:
        return ActionAdd;
    case 2:
        return ActionLowerTo;
    case 3:
        return ActionRaiseTo;
    case 5:
        return ActionValueMinus;
    default:
        return ActionSet;
    }
}

const char* operatorHint(int editOperator) {
    // The Danish letters are single-byte hex escapes. Such an escape swallows every hex digit
    // after it, so a letter from a to f straight after one would need a split literal.
    static const char* hints[6] = {"S\xe6t h\xf8jde til v\xe6rdi",
                                   "Add\xe9r v\xe6rdi til h\xf8jde",
                                   "S\xe6t h\xf8jde til min(v\xe6rdi,h\xf8jde)",
                                   "S\xe6t h\xf8jde til max(v\xe6rdi,h\xf8jde)",
                                   "S\xe6t h\xf8jde fra objekt",
                                   "Subtraher sekund\xe6r h\xf8jdemodel"};
    return editOperator >= 0 && editOperator < 6 ? hints[editOperator] : "";
}

namespace {
// Round with halves to the even neighbour, as the brush's cell rule asks.
int roundEven(double v) {
    // nearbyint follows the current rounding mode; under the default mode 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

TerrainEditor::TerrainEditor(base::TGrd* grid, bool northEast, double geoFactor)
    : m_grid(grid), m_northEast(northEast), m_geoFactor(geoFactor) {
    if (m_grid && !m_grid->pts.empty()) {
        // Sized by the stored rows and columns, which may exceed height and width, so that marks
        // and heights share their indices.
        editMarks.assign(m_grid->pts.rows(), m_grid->pts.columns());
        heightBackup = m_grid->pts;
    }
}

Volumes TerrainEditor::setTerrainZ(double ix, double iz, float height, int isize, int action,
                                   double headingDegrees) {
    Volumes volumes;
    if (!m_grid || m_grid->pts.empty() || isize < 1)
        return volumes;
    base::TGrd& g = *m_grid;
    const double a = std::acos(-1.0) * headingDegrees / 180;
    const double ca = std::cos(a), sa = std::sin(a);
    const int r0 = roundEven(ix), c0 = roundEven(iz);
    // With height 10 and r0 = 2 the row is 2 + 1 + 5 = 8 in north-east order, else 10 - (2 + 5) =
    // 3: the two orders count in opposite directions.
    int row0 = m_northEast ? r0 + 1 + g.height / 2 : g.height - (r0 + g.height / 2);
    int col0 = m_northEast ? c0 + 1 + g.width / 2 : g.width - (c0 + g.width / 2);
    if (cellRule) {
        double r = 0, c = 0;
        cellRule(ix, iz, r, c);
        row0 = roundEven(r);
        col0 = roundEven(c);
    }
    const int rows = std::min(g.height, g.pts.rows());
    const int columns = std::min(g.width, g.pts.columns());
    const float v = static_cast<float>(height / m_geoFactor);
    // An even size reaches one cell further on the high side. Size 3 gives s = 1 and offsets -1 to
    // 1; size 4 gives offsets -1 to 2.
    const int s = (isize - 1) / 2;
    // "Dif" is not idempotent: the half-cell sampling visits a cell up to four times, and a
    // second subtraction would give the old height back. It is applied once per call.
    std::vector<std::size_t> subtracted;
    for (int i = -2 * s; i <= 2 * (isize - 1 - s); ++i) {
        for (int j = -2 * s; j <= 2 * (isize - 1 - s); ++j) {
            // Half-cell steps keep a turned square free of holes. At 90 degrees i runs along the
            // columns and j backwards along the rows.
            const int row = roundEven(row0 + 0.5 * i * ca - 0.5 * j * sa);
            const int col = roundEven(col0 + 0.5 * i * sa + 0.5 * j * ca);
            if (row < 0 || row > rows - 1 || col < 0 || col > columns - 1)
                continue;
            float& p = g.pts[row][col];
            const float old = p;
            // Cells without a height are left alone and get no mark.
            if (std::fabs(old - g.null) <= 0.01f)
                continue;
            std::uint32_t& mark = editMarks.at(row, col);
            switch (action) {
            case ActionAdd:
                // The mark outlives the call: adding 2 to a cell at 10 gives 12, and further
                // strokes leave it at 12 until the marks are cleared.
                if (mark == 0)
                    p += v;
                break;
            case ActionLowerTo:
                if (v < p)
                    p = v;
                break;
            case ActionRaiseTo:
                if (v > p)
                    p = v;
                break;
            case ActionValueMinus: {
                const std::size_t index = std::size_t(row) * columns + col;
                bool done = false;
                for (std::size_t k : subtracted)
                    done = done || k == index;
                if (!done) {
                    p = v - p;
                    subtracted.push_back(index);
                }
                break;
            }
            default:
                p = v;
                break;
            }
            // The mark still shows the state before this sample, so a cell counts in the volumes
            // only at its first touch. Setting the mark earlier would leave both sums at zero.
            if (mark == 0) {
                const double before = double(old) * m_geoFactor;
                const double area = double(g.cellsize) * g.cellsize;
                if (before > p)
                    volumes.plus += (before - p) * area;
                else
                    volumes.minus += (p - before) * area;
            }
            mark = editMarkValue;
        }
    }
    dtmChanged = true;
    return volumes;
}

void TerrainEditor::resetDHM() {
    if (!m_grid || m_grid->pts.empty())
        return;
    for (int r = 0; r < m_grid->height && r < editMarks.rows; ++r)
        for (int c = 0; c < m_grid->width && c < editMarks.columns; ++c) {
            editMarks.at(r, c) = 0;
            heightBackup[r][c] = m_grid->pts[r][c];
        }
}

void TerrainEditor::undoDHM() {
    if (!m_grid || m_grid->pts.empty())
        return;
    for (int r = 0; r < m_grid->height && r < editMarks.rows; ++r)
        for (int c = 0; c < m_grid->width && c < editMarks.columns; ++c)
            if (editMarks.at(r, c) != 0) {
                m_grid->pts[r][c] = heightBackup[r][c];
                editMarks.at(r, c) = 0;
            }
}

// Cells are paired one to one after a whole-cell shift, so both models must have the same cell
// size.
void TerrainEditor::mergeSecondModel(const base::TGrd& second, int editOperator, double m3OriginX,
                                     double m3OriginY) {
    // Written as a negation so that a NaN cell size is refused too.
    if (!m_grid || m_grid->pts.empty() || second.pts.empty() || !(second.cellsize > 0))
        return;
    base::TGrd& g = *m_grid;
    const double cs2 = second.cellsize;
    const double originX = m_northEast ? second.OriginY - cs2 / 2 : second.originX;
    const double originY =
        m_northEast ? -second.originX - second.width * cs2 + cs2 / 2 : second.OriginY;
    // An origin 30 m beyond the main one with 10 m cells shifts the rows by 3. Columns count from
    // the far side: widths 100 and 20 with an offset of 5 cells give 100 - 20 - 5 = 75.
    const int rowShift = static_cast<int>(std::lround((originX - m3OriginX) / cs2));
    const int colShift =
        g.width - second.width - static_cast<int>(std::lround((originY - m3OriginY) / cs2));
    for (int i = 0; i < second.height && i < second.pts.rows(); ++i)
        for (int j = 0; j < second.width && j < second.pts.columns(); ++j) {
            const int row = rowShift + i, col = colShift + j;
            // The spare row and column count as inside, as the lookups have them.
            if (row < 0 || row > g.height || col < 0 || col > g.width || row >= g.pts.rows() ||
                col >= g.pts.columns())
                continue;
            float& m = g.pts[row][col];
            const float s = second.pts[i][j];
            switch (editOperator) {
            case 1:
                m += s;
                break;
            case 2:
                if (s < m)
                    m = s;
                break;
            case 3:
                if (s > m)
                    m = s;
                break;
            case 5:
                m -= s;
                break;
            default:
                m = s;
                break;
            }
        }
    dtmChanged = true;
}

bool pointInPolygon(const std::vector<double>& x, const std::vector<double>& z, double px,
                    double pz) {
    const std::size_t n = std::min(x.size(), z.size());
    bool inside = false;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t prev = k == 0 ? n - 1 : k - 1;
        // Each edge is half open in Z, so a ray through a shared vertex isn't counted twice. Level
        // edges and the repeated closing vertex never match, which also keeps the division below
        // from dividing by zero.
        if ((z[k] <= pz && pz < z[prev]) || (z[prev] <= pz && pz < z[k])) {
            // Counts crossings at larger X only. For a square from 0 to 4 and the point (1, 2),
            // the side at X = 4 counts and the one at X = 0 doesn't: one crossing, inside.
            if (px < x[k] + (x[prev] - x[k]) * (pz - z[k]) / (z[prev] - z[k]))
                inside = !inside;
        }
    }
    return inside;
}

} // namespace zov::viewer3d
