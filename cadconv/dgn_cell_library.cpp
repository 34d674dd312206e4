// Cell library index and cell placement (see dgn_cell_library.h).
#include "cadconv/dgn_cell_library.h"

#include "cadconv/dgn_code_table.h"
#include "cadconv/dgn_element_builder.h"
#include "cadconv/dgn_messages.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace zov::cadconv {

namespace {

// The insertion transformation: scale by the two sizes, turn, move.
struct Transform {
    double c, s, sx, sy;
    Point3 at;
    bool library3d;
    double x(double X, double Y) const { return c * X * sx - s * Y * sy + at.x; }
    double y(double X, double Y) const { return s * X * sx + c * Y * sy + at.y; }
    double z(double Z) const { return library3d ? Z * sx + at.z : at.z; }
};

void writeTurnQuaternion(DgnElementBuilder& b, double angle) {
    // Stored as w, x, y, z with a turn by `angle` about z (see quaternionTurn).
    const double w = std::cos(angle / 2), z = -std::sin(angle / 2);
    for (const double q : {w, 0.0, 0.0, z})
        b.longValue(std::clamp(q * 2147483648.0, -2147483648.0, 2147483647.0));
}

// The turn about z of the quaternion stored as four longs from word w.
double storedQuaternionTurn(const DgnElement& m, std::size_t w) {
    const double s = 1.0 / 2147483648.0;
    return quaternionTurn(
               {m.longAt(w) * s, m.longAt(w + 2) * s, m.longAt(w + 4) * s, m.longAt(w + 6) * s})
        .angle;
}

// One placement of a library cell: where it goes and the two layouts it joins.
struct Placing {
    const CellPlacement& placement;
    Transform t;
    bool library3d = false;
    bool file3d = false;
    std::size_t lv = 4; // library words per vertex
    int symbology = 0;  // the header word of the record's colour, weight and style
};

// A member's geometry as written and its range.
struct MemberGeometry {
    DgnElementBuilder words;
    DgnRange range;
    std::size_t end = 0; // words of the library member before its attribute data
};

enum class Encoded { Ok, Corrupt, Forbidden };

// Lines, line strings, shapes and curves: every vertex moved, scaled and turned.
Encoded encodeVertices(const DgnElement& m, const Placing& k, MemberGeometry& g) {
    const bool isLine = m.type == dgntype::Line;
    const std::size_t n = isLine ? 2 : m.word(19);
    const std::size_t first = isLine ? 19 : 20;
    std::vector<double> v;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t w = first + k.lv * i;
        if (!m.has(w, k.lv))
            return Encoded::Corrupt;
        const double X = static_cast<double>(m.coordinateAt(w)),
                     Y = static_cast<double>(m.coordinateAt(w + 2));
        const double Z = k.library3d ? static_cast<double>(m.coordinateAt(w + 4)) : 0.0;
        // To the nearest unit, as every written coordinate, range and vertex alike.
        v.insert(v.end(), {std::round(k.t.x(X, Y)), std::round(k.t.y(X, Y)), std::round(k.t.z(Z))});
    }
    // Without a vertex count nothing is encoded; the member's words all count as
    // attribute data.
    if (!isLine && !m.has(19))
        return Encoded::Ok;
    if (!isLine)
        g.words.word(static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
        g.range.add(v[3 * i], v[3 * i + 1], k.file3d ? v[3 * i + 2] : 0.0);
        g.words.coordinate(v[3 * i]);
        g.words.coordinate(v[3 * i + 1]);
        if (k.file3d)
            g.words.coordinate(v[3 * i + 2]);
    }
    g.end = first - 1 + k.lv * n;
    return Encoded::Ok;
}

// Complex chain and shape headers: their words stay; their range is that of the whole
// cell, set once every member is placed.
Encoded encodeComplexHeader(const DgnElement& m, MemberGeometry& g) {
    for (std::size_t w = 19; w <= m.size(); ++w)
        g.words.word(m.word(w));
    g.end = m.size();
    return Encoded::Ok;
}

// Ellipses and arcs: the axes scaled, the origin placed, the cell's turn added to
// the member's own.
Encoded encodeEllipseOrArc(const DgnElement& m, const Placing& k, MemberGeometry& g) {
    const bool isArc = m.type == dgntype::Arc;
    const std::size_t axes = isArc ? 23 : 19;
    const std::size_t rotationWord = axes + 8;
    const std::size_t origin = k.library3d ? axes + 16 : axes + 10;
    if (!m.has(axes, 8) || !m.has(origin, k.library3d ? 12 : 8) ||
        !m.has(rotationWord, k.library3d ? 8 : 2))
        return Encoded::Corrupt;
    const double a = m.realAt(axes) * k.t.sx, bAxis = m.realAt(axes + 4) * k.t.sy;
    const double ox = m.realAt(origin), oy = m.realAt(origin + 4);
    const double oz = k.library3d ? m.realAt(origin + 8) : 0.0;
    const double X = k.t.x(ox, oy), Y = k.t.y(ox, oy), Z = k.t.z(oz);
    const double ownTurn =
        k.library3d ? storedQuaternionTurn(m, rotationWord)
                    : static_cast<double>(m.longAt(rotationWord)) / kDgnAngleUnitsPerRadian;
    if (isArc) {
        g.words.longValue(static_cast<double>(m.longAt(19)));
        g.words.word(m.word(21));
        g.words.word(m.word(22));
    }
    g.words.real(a);
    g.words.real(bAxis);
    const double turn = normalizeAngle(ownTurn + k.placement.rotation);
    if (k.file3d)
        writeTurnQuaternion(g.words, turn);
    else
        g.words.longValue(turn * kDgnAngleUnitsPerRadian);
    g.words.real(X);
    g.words.real(Y);
    if (k.file3d)
        g.words.real(Z);
    const double reach = std::max(std::fabs(a), std::fabs(bAxis));
    g.range.add(X - reach, Y - reach, k.file3d ? Z - reach : 0.0);
    g.range.add(X + reach, Y + reach, k.file3d ? Z + reach : 0.0);
    g.end = origin - 1 + (k.library3d ? 12 : 8);
    return Encoded::Ok;
}

// Texts: origin placed, multipliers scaled, the cell's turn added. A text changes its
// layout with the dimension, so it may only join a file of the library's own.
Encoded encodeText(const DgnElement& m, const Placing& k, MemberGeometry& g) {
    if (k.library3d != k.file3d)
        return Encoded::Forbidden;
    const bool file3d = k.file3d;
    const std::size_t origin = file3d ? 32 : 26;
    const std::size_t countWord = file3d ? 38 : 30;
    if (!m.has(19, countWord - 18) || !m.has(countWord + 1, ((m.word(countWord) & 0xFF) + 1) / 2))
        return Encoded::Corrupt;
    const double X0 = static_cast<double>(m.coordinateAt(origin)),
                 Y0 = static_cast<double>(m.coordinateAt(origin + 2));
    const double X = k.t.x(X0, Y0), Y = k.t.y(X0, Y0);
    const double Z =
        file3d ? static_cast<double>(m.coordinateAt(origin + 4)) + k.placement.at.z : 0.0;
    const double lengthMultiplier = static_cast<double>(m.longAt(20)) * k.t.sx;
    const double heightMultiplier = static_cast<double>(m.longAt(22)) * k.t.sy;
    g.words.word(m.word(19));
    g.words.longValue(lengthMultiplier);
    g.words.longValue(heightMultiplier);
    if (file3d) {
        const Quaternion q =
            rotationQuaternion(normalizeAngle(storedQuaternionTurn(m, 24) + k.placement.rotation) +
                               std::numbers::pi / 2);
        for (const double c : {q.w, q.x, q.y, q.z})
            g.words.longValue(std::clamp(c * -2147483648.0, -2147483648.0, 2147483647.0));
    } else {
        const double units =
            static_cast<double>(m.longAt(24)) + k.placement.rotation * kDgnAngleUnitsPerRadian;
        g.words.longValue(std::fmod(units, 360.0 * 360000.0));
    }
    g.words.coordinate(X);
    g.words.coordinate(Y);
    if (file3d)
        g.words.coordinate(Z);
    for (std::size_t w = countWord; w <= m.size(); ++w)
        g.words.word(m.word(w));
    // The text box reaches at most its character count times the character size plus
    // one height from its origin.
    const double chars = m.word(countWord) & 0xFF;
    const double reach =
        (chars * std::fabs(lengthMultiplier) + std::fabs(heightMultiplier)) * 6.0 / 1000.0;
    g.range.add(X - reach, Y - reach, Z - 1000);
    g.range.add(X + reach, Y + reach, Z + 1000);
    g.end = m.size();
    return Encoded::Ok;
}

Encoded encodeGeometry(const DgnElement& m, const Placing& k, MemberGeometry& g) {
    switch (m.type) {
    case dgntype::Line:
    case dgntype::LineString:
    case dgntype::Shape:
    case dgntype::Curve:
        return encodeVertices(m, k, g);
    case dgntype::ComplexChain:
    case dgntype::ComplexShape:
        return encodeComplexHeader(m, g);
    case dgntype::Ellipse:
    case dgntype::Arc:
        return encodeEllipseOrArc(m, k, g);
    case dgntype::Text:
        return encodeText(m, k, g);
    default:
        return Encoded::Forbidden;
    }
}

// The placed member's words: its header on the placement's level and symbology, the
// geometry, and the attribute data after it when the layouts agree. Nothing when a
// value does not fit its words.
std::optional<std::vector<Word>> memberWords(const DgnElement& m, const Placing& k,
                                             MemberGeometry& g) {
    const bool sameLayout = k.library3d == k.file3d;
    if (sameLayout)
        for (std::size_t w = g.end + 1; w <= m.size(); ++w)
            g.words.word(m.word(w));
    if (!g.words.ok())
        return std::nullopt;
    DgnHeaderFields h;
    h.type = m.type;
    h.complexMember = m.complex;
    h.level = k.placement.level;
    h.properties = m.properties;
    h.symbologyWord = k.symbology;
    const auto length = 18 + g.words.words().size();
    h.wordsToFollow = static_cast<int>(length) - 2;
    h.attributeIndex = sameLayout ? m.attributeIndex : static_cast<int>(length) - 16;
    if (m.type == dgntype::Line)
        h.attributeIndex = k.file3d ? 15 : 11;
    DgnElementBuilder whole;
    writeDgnHeader(whole, h, g.range);
    Word* body = whole.extend(g.words.size());
    // A member the header makes too long for every reader's element buffer is refused.
    if (body == nullptr || !whole.ok())
        return std::nullopt;
    std::copy(g.words.words().begin(), g.words.words().end(), body);
    return whole.toVector();
}

// Complex headers inside the cell get the cell's range.
void giveComplexHeadersTheCellRange(std::vector<std::vector<Word>>& members,
                                    const DgnRange& cellRange) {
    for (std::vector<Word>& member : members) {
        const int type = (member[0] >> 8) & 0x7F;
        if (type == dgntype::ComplexChain || type == dgntype::ComplexShape) {
            DgnElementBuilder rb;
            DgnHeaderFields unused;
            writeDgnHeader(rb, unused, cellRange);
            std::copy(rb.words().begin() + 2, rb.words().begin() + 14, member.begin() + 2);
        }
    }
}

// The placed cell's header: the library header's name, class and range, the level
// mask of the placement's level, the matrix of the two sizes and the turn, the origin.
DgnElementBuilder cellHeader(const DgnElement& lib, const Placing& k, const DgnRange& cellRange,
                             std::size_t memberWords) {
    const bool file3d = k.file3d;
    DgnElementBuilder b;
    DgnHeaderFields h;
    h.type = dgntype::CellHeader;
    h.level = lib.level;
    h.wordsToFollow = file3d ? 60 : 44;
    h.attributeIndex = file3d ? 63 : 46;
    h.properties = lib.word(20);
    h.symbologyWord = k.symbology;
    writeDgnHeader(b, h, cellRange);
    b.word(static_cast<int>(std::min<std::size_t>(h.wordsToFollow + 2 - 19 + memberWords, 65535)));
    b.word(lib.word(17));
    b.word(lib.word(18));
    b.word(1);
    const int level = k.placement.level;
    for (int q = 0; q < 4; ++q)
        b.word(level >= 1 + 16 * q && level <= 16 + 16 * q ? 1 << (level - 1 - 16 * q) : 0);
    const auto& lr = lib.range;
    if (file3d) {
        for (const double v : {double(lr[0]), double(lr[1]), double(lr[2]), double(lr[3]),
                               double(lr[4]), double(lr[5])})
            b.longValue(v);
    } else {
        for (const double v : {double(lr[0]), double(lr[1]), double(lr[3]), double(lr[4])})
            b.longValue(v);
    }
    const Transform& t = k.t;
    const double K = kCellMatrixScale;
    const double t11 = t.c * K * t.sx, t12 = t.s * K * t.sx, t21 = -t.s * K * t.sy,
                 t22 = t.c * K * t.sy;
    if (file3d) {
        for (const double v : {t11, t12, 0.0, t21, t22, 0.0, 0.0, 0.0, K})
            b.longValue(v);
    } else {
        for (const double v : {t11, t12, t21, t22})
            b.longValue(v);
    }
    const Point3& at = k.placement.at;
    b.coordinate(at.x);
    b.coordinate(at.y);
    if (file3d)
        b.coordinate(at.z);
    return b;
}

} // namespace

DgnCellLibrary::DgnCellLibrary(std::vector<std::uint8_t> bytes) {
    DgnReader reader(std::move(bytes), true);
    DgnElement e;
    bool lineSeen = false;
    for (;;) {
        const ReadStatus s = reader.next(e);
        if (s == ReadStatus::TooLong)
            continue;
        if (s != ReadStatus::Element)
            break;
        if (e.type == dgntype::CellLibraryHeader) {
            if (m_cells.size() >= kMaxCells)
                break;
            Cell cell;
            cell.position = e.position;
            cell.header = e;
            m_cells.push_back(std::move(cell));
            m_names.push_back(
                std::string(trimmed(rad50Decode(e.word(17)) + rad50Decode(e.word(18)))));
            continue;
        }
        if (e.type == dgntype::Line && !lineSeen) {
            lineSeen = true;
            m_is3d = e.wordsToFollow == 28;
        }
        if (!m_cells.empty() && e.type != 0)
            m_cells.back().members.push_back(e);
    }
}

int DgnCellLibrary::find(const std::string& name) const {
    const std::string_view key = trimmed(name);
    if (key.empty())
        return -1;
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == key)
            return static_cast<int>(i);
    return -1;
}

bool DgnCellLibrary::place(int index, const CellPlacement& p, DgnElementWriter& writer,
                           std::string& problem) const {
    problem.clear();
    if (index < 0 || static_cast<std::size_t>(index) >= m_cells.size())
        return false;
    const Cell& cell = m_cells[static_cast<std::size_t>(index)];
    const Placing k{p,
                    {std::cos(p.rotation), std::sin(p.rotation), p.scaleX / 100.0, p.scaleY / 100.0,
                     p.at, m_is3d},
                    m_is3d,
                    writer.settings().is3d,
                    m_is3d ? std::size_t{6} : std::size_t{4},
                    dgnSymbologyWord(p.symbology)};

    // A member that cannot be placed ends the cell there: the members before it are
    // written, and the problem is reported.
    std::vector<std::vector<Word>> members;
    DgnRange cellRange;
    for (const DgnElement& m : cell.members) {
        MemberGeometry g;
        const Encoded encoded = encodeGeometry(m, k, g);
        if (encoded == Encoded::Forbidden) {
            problem = "Cellen " + fixedName(index) +
                      " indeholder ulovligt element type: " + msg::rightAligned(m.type, 3);
            break;
        }
        std::optional<std::vector<Word>> words;
        if (encoded == Encoded::Ok)
            words = memberWords(m, k, g);
        if (!words) {
            problem = msg::corruptElement(m.type, m.position);
            break;
        }
        cellRange.add(g.range);
        members.push_back(std::move(*words));
    }
    if (cellRange.empty())
        cellRange.add(p.at.x, p.at.y, k.file3d ? p.at.z : 0.0);
    giveComplexHeadersTheCellRange(members, cellRange);

    std::size_t memberWordCount = 0;
    for (const auto& m : members)
        memberWordCount += m.size();
    DgnElementBuilder header = cellHeader(cell.header, k, cellRange, memberWordCount);
    if (!header.ok()) {
        problem = msg::corruptElement(dgntype::CellHeader, cell.header.position);
        return false;
    }
    writer.appendCell(header.words(), members);
    return true;
}

std::string DgnCellLibrary::fixedName(int index) const {
    std::string n = m_names[static_cast<std::size_t>(index)];
    n.resize(6, ' ');
    return n;
}

} // namespace zov::cadconv
