// Cell library index and cell placement (see dgn_cell_library.h).
#include "cadconv/dgn_cell_library.h"

#include "cadconv/dgn_code_table.h"
#include "cadconv/dgn_element_builder.h"
#include "cadconv/dgn_messages.h"

#include <cmath>
#include <numbers>

namespace zov::cadconv {

namespace {

constexpr double kAngleUnitsPerRadian = 180.0 / std::numbers::pi * 360000.0;

int symbologyWord(const DgnSymbology& s) {
    return (s.colour & 255) * 256 + (s.weight & 31) * 8 + (s.style & 7);
}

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
    const bool file3d = writer.settings().is3d;
    const std::size_t lv = m_is3d ? 6 : 4; // library words per vertex
    const Transform t{std::cos(p.rotation),
                      std::sin(p.rotation),
                      p.scaleX / 100.0,
                      p.scaleY / 100.0,
                      p.at,
                      m_is3d};
    const int S = symbologyWord(p.symbology);
    const double rotationUnits = p.rotation * kAngleUnitsPerRadian;

    std::vector<std::vector<Word>> members;
    DgnRange cellRange;
    for (const DgnElement& m : cell.members) {
        DgnElementBuilder b;
        DgnHeaderFields h;
        h.type = m.type;
        h.complexMember = m.complex;
        h.level = p.level;
        h.properties = m.properties;
        h.symbologyWord = S;
        DgnRange r;
        std::vector<Word> body;
        auto vertex = [&](std::size_t w, std::vector<double>& out) -> bool {
            if (!m.has(w, lv))
                return false;
            const double X = static_cast<double>(m.longAt(w)),
                         Y = static_cast<double>(m.longAt(w + 2));
            const double Z = m_is3d ? static_cast<double>(m.longAt(w + 4)) : 0.0;
            out.insert(out.end(), {t.x(X, Y), t.y(X, Y), t.z(Z)});
            return true;
        };
        bool bad = false;
        std::size_t geometryEnd = 0; // words of the member before its attribute data
        DgnElementBuilder geometry;
        switch (m.type) {
        case dgntype::Line:
        case dgntype::LineString:
        case dgntype::Shape:
        case dgntype::Curve: {
            const bool isLine = m.type == dgntype::Line;
            const std::size_t n = isLine ? 2 : m.word(19);
            const std::size_t first = isLine ? 19 : 20;
            std::vector<double> v;
            for (std::size_t i = 0; i < n && !bad; ++i)
                bad = !vertex(first + lv * i, v);
            if (bad || (!isLine && !m.has(19)))
                break;
            if (!isLine)
                geometry.word(static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                r.add(v[3 * i], v[3 * i + 1], file3d ? v[3 * i + 2] : 0.0);
                geometry.longValue(v[3 * i]);
                geometry.longValue(v[3 * i + 1]);
                if (file3d)
                    geometry.longValue(v[3 * i + 2]);
            }
            geometryEnd = first - 1 + lv * n;
            break;
        }
        case dgntype::ComplexChain:
        case dgntype::ComplexShape:
            // Its range is that of the whole cell (set below); its words stay.
            for (std::size_t w = 19; w <= m.size(); ++w)
                geometry.word(m.word(w));
            geometryEnd = m.size();
            break;
        case dgntype::Ellipse:
        case dgntype::Arc: {
            const bool isArc = m.type == dgntype::Arc;
            const std::size_t axes = isArc ? 23 : 19;
            const std::size_t rotationWord = axes + 8;
            const std::size_t origin = m_is3d ? axes + 16 : axes + 10;
            if (!m.has(axes, 8) || !m.has(origin, m_is3d ? 12 : 8) ||
                !m.has(rotationWord, m_is3d ? 8 : 2)) {
                bad = true;
                break;
            }
            const double a = m.realAt(axes) * t.sx, bAxis = m.realAt(axes + 4) * t.sy;
            const double ox = m.realAt(origin), oy = m.realAt(origin + 4);
            const double oz = m_is3d ? m.realAt(origin + 8) : 0.0;
            const double X = t.x(ox, oy), Y = t.y(ox, oy), Z = t.z(oz);
            double ownTurn = 0;
            if (m_is3d) {
                const double s = 1.0 / 2147483648.0;
                ownTurn =
                    quaternionTurn({m.longAt(rotationWord) * s, m.longAt(rotationWord + 2) * s,
                                    m.longAt(rotationWord + 4) * s, m.longAt(rotationWord + 6) * s})
                        .angle;
            } else {
                ownTurn = static_cast<double>(m.longAt(rotationWord)) / kAngleUnitsPerRadian;
            }
            if (isArc) {
                geometry.longValue(static_cast<double>(m.longAt(19)));
                geometry.word(m.word(21));
                geometry.word(m.word(22));
            }
            geometry.real(a);
            geometry.real(bAxis);
            const double turn = normalizeAngle(ownTurn + p.rotation);
            if (file3d)
                writeTurnQuaternion(geometry, turn);
            else
                geometry.longValue(turn * kAngleUnitsPerRadian);
            geometry.real(X);
            geometry.real(Y);
            if (file3d)
                geometry.real(Z);
            const double reach = std::max(std::fabs(a), std::fabs(bAxis));
            r.add(X - reach, Y - reach, file3d ? Z - reach : 0.0);
            r.add(X + reach, Y + reach, file3d ? Z + reach : 0.0);
            geometryEnd = origin - 1 + (m_is3d ? 12 : 8);
            break;
        }
        case dgntype::Text: {
            if (m_is3d != file3d) {
                problem = "Cellen " + fixedName(index) +
                          " indeholder ulovligt element type: " + msg::rightAligned(m.type, 3);
                bad = true;
                break;
            }
            const std::size_t origin = file3d ? 32 : 26;
            const std::size_t countWord = file3d ? 38 : 30;
            if (!m.has(19, countWord - 18) ||
                !m.has(countWord + 1, ((m.word(countWord) & 0xFF) + 1) / 2)) {
                bad = true;
                break;
            }
            const double X0 = static_cast<double>(m.longAt(origin)),
                         Y0 = static_cast<double>(m.longAt(origin + 2));
            const double X = t.x(X0, Y0), Y = t.y(X0, Y0);
            const double Z = file3d ? static_cast<double>(m.longAt(origin + 4)) + p.at.z : 0.0;
            const double lengthMultiplier = static_cast<double>(m.longAt(20)) * t.sx;
            const double heightMultiplier = static_cast<double>(m.longAt(22)) * t.sy;
            geometry.word(m.word(19));
            geometry.longValue(lengthMultiplier);
            geometry.longValue(heightMultiplier);
            if (file3d) {
                const double s = 1.0 / 2147483648.0;
                const double own = quaternionTurn({m.longAt(24) * s, m.longAt(26) * s,
                                                   m.longAt(28) * s, m.longAt(30) * s})
                                       .angle;
                const Quaternion q =
                    rotationQuaternion(normalizeAngle(own + p.rotation) + std::numbers::pi / 2);
                for (const double c : {q.w, q.x, q.y, q.z})
                    geometry.longValue(std::clamp(c * -2147483648.0, -2147483648.0, 2147483647.0));
            } else {
                const double units = static_cast<double>(m.longAt(24)) + rotationUnits;
                geometry.longValue(std::fmod(units, 360.0 * 360000.0));
            }
            geometry.longValue(X);
            geometry.longValue(Y);
            if (file3d)
                geometry.longValue(Z);
            for (std::size_t w = countWord; w <= m.size(); ++w)
                geometry.word(m.word(w));
            // The text box reaches at most its character count times the
            // character size plus one height from its origin.
            const double chars = m.word(countWord) & 0xFF;
            const double reach =
                (chars * std::fabs(lengthMultiplier) + std::fabs(heightMultiplier)) * 6.0 / 1000.0;
            r.add(X - reach, Y - reach, Z - 1000);
            r.add(X + reach, Y + reach, Z + 1000);
            geometryEnd = m.size();
            break;
        }
        default:
            problem = "Cellen " + fixedName(index) +
                      " indeholder ulovligt element type: " + msg::rightAligned(m.type, 3);
            bad = true;
        }
        if (bad) {
            if (problem.empty())
                problem = msg::corruptElement(m.type, m.position);
            break;
        }
        // Attribute data after the geometry stays when the layouts agree.
        const bool sameLayout = m_is3d == file3d;
        if (sameLayout)
            for (std::size_t w = geometryEnd + 1; w <= m.size(); ++w)
                geometry.word(m.word(w));
        if (!geometry.ok()) {
            problem = msg::corruptElement(m.type, m.position);
            break;
        }
        const auto length = 18 + geometry.words().size();
        h.wordsToFollow = static_cast<int>(length) - 2;
        h.attributeIndex = sameLayout ? m.attributeIndex : static_cast<int>(length) - 16;
        if (m.type == dgntype::Line)
            h.attributeIndex = file3d ? 15 : 11;
        members.push_back({});
        cellRange.add(r);
        DgnElementBuilder whole;
        writeDgnHeader(whole, h, r);
        whole.words().insert(whole.words().end(), geometry.words().begin(), geometry.words().end());
        members.back() = std::move(whole.words());
    }
    if (cellRange.empty())
        cellRange.add(p.at.x, p.at.y, file3d ? p.at.z : 0.0);
    // Complex headers inside the cell get the cell's range.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const int type = (members[i][0] >> 8) & 0x7F;
        if (type == dgntype::ComplexChain || type == dgntype::ComplexShape) {
            DgnElementBuilder rb;
            DgnHeaderFields dummy;
            writeDgnHeader(rb, dummy, cellRange);
            std::copy(rb.words().begin() + 2, rb.words().begin() + 14, members[i].begin() + 2);
        }
    }

    // The cell header.
    const DgnElement& lib = cell.header;
    DgnElementBuilder b;
    DgnHeaderFields h;
    h.type = dgntype::CellHeader;
    h.level = lib.level;
    h.wordsToFollow = file3d ? 60 : 44;
    h.attributeIndex = file3d ? 63 : 46;
    h.properties = lib.word(20);
    h.symbologyWord = S;
    writeDgnHeader(b, h, cellRange);
    std::size_t memberWords = 0;
    for (const auto& m : members)
        memberWords += m.size();
    b.word(static_cast<int>(std::min<std::size_t>(h.wordsToFollow + 2 - 19 + memberWords, 65535)));
    b.word(lib.word(17));
    b.word(lib.word(18));
    b.word(1);
    for (int k = 0; k < 4; ++k) {
        const int level = p.level;
        b.word(level >= 1 + 16 * k && level <= 16 + 16 * k ? 1 << (level - 1 - 16 * k) : 0);
    }
    const auto& lr = lib.range;
    if (file3d) {
        for (const double v : {double(lr[0]), double(lr[1]), double(lr[2]), double(lr[3]),
                               double(lr[4]), double(lr[5])})
            b.longValue(v);
    } else {
        for (const double v : {double(lr[0]), double(lr[1]), double(lr[3]), double(lr[4])})
            b.longValue(v);
    }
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
    b.longValue(p.at.x);
    b.longValue(p.at.y);
    if (file3d)
        b.longValue(p.at.z);
    if (!b.ok()) {
        problem = msg::corruptElement(dgntype::CellHeader, lib.position);
        return false;
    }
    writer.appendCell(b.words(), members);
    return true;
}

std::string DgnCellLibrary::fixedName(int index) const {
    std::string n = m_names[static_cast<std::size_t>(index)];
    n.resize(6, ' ');
    return n;
}

} // namespace zov::cadconv
