// Design-file elements to catalogue vertices and texts (see dgn_element_decoder.h).
#include "cadconv/dgn_element_decoder.h"

#include "cadconv/dgn_messages.h"

#include <cmath>
#include <numbers>

namespace zov::cadconv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadiansPerAngleUnit = kPi / 180.0 / 360000.0;

bool orientationTurnsTexts(int axisOrientation) {
    return axisOrientation == 1 || axisOrientation == 3;
}

} // namespace

double cellRotation(double t11, double t12) {
    return normalizeAngle(std::atan2(t12, t11));
}

DgnElementDecoder::DgnElementDecoder(const DgnDecoderSettings& settings, DgnElementSink& sink,
                                     std::function<bool(int, char)> isSymbol)
    : m_settings(settings), m_sink(sink), m_isSymbol(std::move(isSymbol)) {}

bool DgnElementDecoder::vertexAt(const DgnElement& e, std::size_t word, double& x, double& y,
                                 double& z) const {
    if (!e.has(word, static_cast<std::size_t>(m_settings.is3d ? 6 : 4)))
        return false;
    x = static_cast<double>(e.coordinateAt(word));
    y = static_cast<double>(e.coordinateAt(word + 2));
    z = m_settings.is3d ? static_cast<double>(e.coordinateAt(word + 4)) : 0.0;
    return true;
}

void DgnElementDecoder::hand(const DgnElement& e, double x, double y, double z, int kind,
                             const std::string& cellName, int font) {
    DgnPointOut p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.kind = kind;
    p.cellName = cellName;
    p.font = font;
    m_sink.point(e, p);
}

bool DgnElementDecoder::finalVertexOfMember(const DgnElement& e) {
    if (!e.complex || m_remainingMembers <= 0)
        return true;
    --m_remainingMembers;
    return m_remainingMembers < 1;
}

void DgnElementDecoder::corrupt(const DgnElement& e) {
    m_sink.listing(msg::corruptElement(e.type, e.position));
}

void DgnElementDecoder::decode(const DgnElement& e) {
    if (e.type != dgntype::Arc || e.complex)
        finish(); // an arc waiting for its second half is whole
    if (!e.complex)
        m_mainType = e.type;
    else if (m_mainType == dgntype::CellHeader && m_settings.cellsAsOrigins)
        return; // the cell stands as its origin
    if (e.type != dgntype::DesignFileHeader && e.type != dgntype::DigitizerSetup &&
        e.type != dgntype::LevelSymbology && e.type != dgntype::ApplicationElement &&
        e.type != dgntype::GroupData && e.size() < 18) {
        corrupt(e);
        return;
    }
    switch (e.type) {
    case dgntype::CellHeader:
        if (m_settings.cellsAsOrigins)
            cell(e);
        break;
    case dgntype::Line:
        line(e);
        break;
    case dgntype::LineString:
        m_closed = false;
        string(e);
        break;
    case dgntype::Shape:
        m_closed = true;
        string(e);
        break;
    case dgntype::GroupData:
    case dgntype::DigitizerSetup:
    case dgntype::DesignFileHeader:
    case dgntype::LevelSymbology:
    case dgntype::ApplicationElement:
        break;
    case dgntype::Curve:
        curve(e);
        break;
    case dgntype::ComplexChain:
    case dgntype::ComplexShape:
        if (!e.has(20)) {
            corrupt(e);
            break;
        }
        m_closed = e.type == dgntype::ComplexShape;
        m_remainingMembers = e.word(20);
        break;
    case dgntype::Ellipse:
        ellipse(e);
        break;
    case dgntype::Arc:
        arc(e);
        break;
    case dgntype::Text:
        text(e);
        break;
    default:
        m_sink.listing(msg::unsupportedElement(e.type));
    }
}

void DgnElementDecoder::line(const DgnElement& e) {
    const auto v = static_cast<std::size_t>(wordsPerVertex());
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    if (!vertexAt(e, 19, x1, y1, z1) || !vertexAt(e, 19 + v, x2, y2, z2)) {
        corrupt(e);
        return;
    }
    if (std::fabs(x1 - x2) < 1.0 && std::fabs(y1 - y2) < 1.0 && std::fabs(z1 - z2) < 1.0) {
        // A line of zero length stands for a single point. As a complex member
        // it still counts.
        if (e.complex && m_remainingMembers > 0)
            --m_remainingMembers;
        hand(e, x1, y1, z1, vertexkind::Single);
        return;
    }
    hand(e, x1, y1, z1, vertexkind::LineVertex);
    if (finalVertexOfMember(e))
        hand(e, x2, y2, z2, vertexkind::OpenEnd);
}

void DgnElementDecoder::string(const DgnElement& e) {
    const auto v = static_cast<std::size_t>(wordsPerVertex());
    const std::size_t n = e.word(19);
    if (!e.has(19) || !e.has(20, n * v)) {
        corrupt(e);
        return;
    }
    if (n < 2) {
        if (e.complex && m_remainingMembers > 0)
            --m_remainingMembers;
        return;
    }
    double x = 0, y = 0, z = 0;
    for (std::size_t k = 1; k + 2 <= n; ++k) {
        vertexAt(e, 20 + (k - 1) * v, x, y, z);
        hand(e, x, y, z, vertexkind::LineVertex);
    }
    if (!m_closed) {
        vertexAt(e, 20 + (n - 2) * v, x, y, z);
        hand(e, x, y, z, vertexkind::LineVertex);
        if (finalVertexOfMember(e)) {
            vertexAt(e, 20 + (n - 1) * v, x, y, z);
            hand(e, x, y, z, vertexkind::OpenEnd);
        }
        return;
    }
    // Closed: the repeated first vertex is not written; the one before it ends
    // the figure.
    if (finalVertexOfMember(e)) {
        vertexAt(e, 20 + (n - 2) * v, x, y, z);
        hand(e, x, y, z, vertexkind::ClosedEnd);
    }
}

void DgnElementDecoder::curve(const DgnElement& e) {
    const auto v = static_cast<std::size_t>(wordsPerVertex());
    const std::size_t n = e.word(19);
    if (!e.has(19) || !e.has(20, n * v)) {
        corrupt(e);
        return;
    }
    auto at = [&](std::size_t k, double& x, double& y, double& z) {
        vertexAt(e, 20 + (k - 1) * v, x, y, z);
    };
    double x = 0, y = 0, z = 0;
    if (n <= 5) {
        if (e.complex && n >= 3) {
            if (finalVertexOfMember(e)) {
                at(3, x, y, z);
                hand(e, x, y, z, vertexkind::OpenEnd);
            }
        } else if (e.complex && m_remainingMembers > 0) {
            --m_remainingMembers;
        }
        return;
    }
    if (n == 6) {
        // Two curve points: two more points at a tenth of the chord along the
        // end tangents keep the curve's shape.
        double x2 = 0, y2 = 0, z2 = 0, x3 = 0, y3 = 0, z3 = 0, x4 = 0, y4 = 0, z4 = 0, x5 = 0,
               y5 = 0, z5 = 0;
        at(2, x2, y2, z2);
        at(3, x3, y3, z3);
        at(4, x4, y4, z4);
        at(5, x5, y5, z5);
        const double d = std::hypot(x4 - x3, y4 - y3);
        const double a1 = std::atan2(y3 - y2, x3 - x2);
        const double a2 = std::atan2(y4 - y5, x4 - x5);
        hand(e, x3, y3, z3, vertexkind::CurvePoint);
        hand(e, x3 + 0.1 * d * std::cos(a1), y3 + 0.1 * d * std::sin(a1), z3 + 0.1 * (z4 - z3),
             vertexkind::CurvePoint);
        hand(e, x4 + 0.1 * d * std::cos(a2), y4 + 0.1 * d * std::sin(a2), z4 + 0.1 * (z3 - z4),
             vertexkind::CurvePoint);
    } else {
        for (std::size_t k = 3; k + 3 <= n; ++k) {
            at(k, x, y, z);
            hand(e, x, y, z, vertexkind::CurvePoint);
        }
    }
    if (finalVertexOfMember(e)) {
        at(n - 2, x, y, z);
        hand(e, x, y, z, vertexkind::OpenEnd);
    }
}

void DgnElementDecoder::ellipse(const DgnElement& e) {
    const std::size_t centre = m_settings.is3d ? 35 : 29;
    if (!e.has(19, 4) || !e.has(centre, m_settings.is3d ? 12 : 8)) {
        corrupt(e);
        return;
    }
    const double a = e.realAt(19);
    const double xc = e.realAt(centre), yc = e.realAt(centre + 4);
    const double zc = m_settings.is3d ? e.realAt(centre + 8) : 0.0;
    if (e.complex && m_remainingMembers > 0)
        --m_remainingMembers;
    hand(e, xc - a, yc, zc, vertexkind::ArcPoint);
    hand(e, xc, yc + a, zc, vertexkind::ArcPoint);
    hand(e, xc + a, yc, zc, vertexkind::ClosedEnd);
}

void DgnElementDecoder::arc(const DgnElement& e) {
    const bool is3d = m_settings.is3d;
    const std::size_t centre = is3d ? 39 : 33;
    if (!e.has(19, 12) || !e.has(centre, is3d ? 12 : 8) || !e.has(31, is3d ? 8 : 2)) {
        finish();
        corrupt(e);
        return;
    }
    double start = static_cast<double>(e.longAt(19)) * kRadiansPerAngleUnit;
    const Word s1 = e.word(21), s2 = e.word(22);
    double sweep =
        (s1 >= 32768 ? -((s1 - 32768) * 65536.0 + s2) : (s1 * 65536.0 + s2)) * kRadiansPerAngleUnit;
    const double r = e.realAt(23);
    const double xc = e.realAt(centre), yc = e.realAt(centre + 4);
    const double zc = is3d ? e.realAt(centre + 8) : 0.0;
    if (e.complex && m_remainingMembers > 0)
        --m_remainingMembers;
    if (sweep == 0) {
        finish();
        // A sweep of 0 is a full turn: the arc is a circle.
        hand(e, xc - r, yc, zc, vertexkind::ArcPoint);
        hand(e, xc, yc + r, zc, vertexkind::ArcPoint);
        hand(e, xc + r, yc, zc, vertexkind::ClosedEnd);
        return;
    }
    double rot = 0;
    bool mirrored = false;
    if (is3d) {
        const double s = 1.0 / 2147483648.0;
        const QuaternionTurn turn = quaternionTurn(
            {e.longAt(31) * s, e.longAt(33) * s, e.longAt(35) * s, e.longAt(37) * s});
        rot = turn.angle;
        mirrored = turn.zAxisZ < 0;
    } else {
        rot = static_cast<double>(e.longAt(31)) * kRadiansPerAngleUnit;
    }
    // Seen from below, angles in the element's plane run clockwise in the plan.
    const double dir = mirrored ? -1.0 : 1.0;
    auto pointAt = [&](double angle, double& x, double& y) {
        x = xc + r * std::cos(rot + dir * angle);
        y = yc + r * std::sin(rot + dir * angle);
    };
    PendingArc a;
    a.element = e;
    a.xc = xc;
    a.yc = yc;
    a.zc = zc;
    a.r = r;
    pointAt(start, a.x1, a.y1);
    pointAt(start + sweep / 2, a.xm, a.ym);
    pointAt(start + sweep, a.x2, a.y2);
    if (e.complex) {
        handArc(a);
        return;
    }
    // A standalone arc waits for the next element: when that is the arc's second
    // half on the same circle (our export writes an arc of three points so, as one
    // arc element has no room for its middle point), the two come back as the
    // arc's start, the point where they meet and its end. The end waits too: an
    // arc that starts there goes on from it (3, 3, 3 in the catalogue), so the
    // point they share comes back once.
    if (m_pending && continues(*m_pending, a)) {
        startRun(*m_pending);
        hand(m_pending->element, m_pending->x2, m_pending->y2, m_pending->zc, vertexkind::ArcPoint);
        m_open = OpenArcEnd{e, a.x2, a.y2, a.zc, m_pending->x2, m_pending->y2};
        m_pending.reset();
        return;
    }
    resolvePending();
    m_pending = std::move(a);
}

bool DgnElementDecoder::startsAtEnd(const OpenArcEnd& end, const PendingArc& arc) {
    return std::hypot(end.x - arc.x1, end.y - arc.y1) <= 1.0 && std::fabs(end.z - arc.zc) <= 1.0 &&
           end.element.level == arc.element.level && end.element.symbology == arc.element.symbology;
}

void DgnElementDecoder::startRun(const PendingArc& a) {
    if (m_open && startsAtEnd(*m_open, a)) {
        hand(m_open->element, m_open->x, m_open->y, m_open->z, vertexkind::ArcPoint);
        m_open.reset();
        return;
    }
    closeOpenEnd();
    hand(a.element, a.x1, a.y1, a.zc, vertexkind::ArcPoint);
}

void DgnElementDecoder::resolvePending() {
    if (!m_pending)
        return;
    const PendingArc a = std::move(*m_pending);
    m_pending.reset();
    // One arc alone from the end of the arc before, on the circle through the point
    // where that one's halves met: the arc of two new points that continues it
    // (3, 3, 3, 9), written as its second half only. It adds its end.
    if (m_open && startsAtEnd(*m_open, a) &&
        std::fabs(std::hypot(m_open->xm - a.xc, m_open->ym - a.yc) - a.r) <= 1.0) {
        hand(m_open->element, m_open->x, m_open->y, m_open->z, vertexkind::ArcPoint);
        m_open.reset();
        hand(a.element, a.x2, a.y2, a.zc, vertexkind::OpenEnd);
        return;
    }
    closeOpenEnd();
    handArc(a);
}

void DgnElementDecoder::closeOpenEnd() {
    if (!m_open)
        return;
    const OpenArcEnd end = std::move(*m_open);
    m_open.reset();
    hand(end.element, end.x, end.y, end.z, vertexkind::OpenEnd);
}

bool DgnElementDecoder::continues(const PendingArc& first, const PendingArc& second) {
    // Within a unit: the circle is stored with its fractions, so both halves carry
    // the same centre and radius.
    return std::fabs(first.xc - second.xc) <= 1.0 && std::fabs(first.yc - second.yc) <= 1.0 &&
           std::fabs(first.zc - second.zc) <= 1.0 && std::fabs(first.r - second.r) <= 1.0 &&
           std::hypot(first.x2 - second.x1, first.y2 - second.y1) <= 1.0 &&
           first.element.level == second.element.level &&
           first.element.symbology == second.element.symbology;
}

void DgnElementDecoder::handArc(const PendingArc& a) {
    // The arc comes back from its start to its end, as it was written.
    hand(a.element, a.x1, a.y1, a.zc, vertexkind::ArcPoint);
    hand(a.element, a.xm, a.ym, a.zc, vertexkind::ArcPoint);
    hand(a.element, a.x2, a.y2, a.zc, vertexkind::OpenEnd);
}

void DgnElementDecoder::finish() {
    resolvePending();
    closeOpenEnd();
}

void DgnElementDecoder::cell(const DgnElement& e) {
    const bool is3d = m_settings.is3d;
    const std::size_t origin = is3d ? 57 : 43;
    const std::size_t matrix = is3d ? 39 : 35;
    if (!e.has(20, 2) || !e.has(origin, is3d ? 6 : 4) || !e.has(matrix, 4)) {
        corrupt(e);
        return;
    }
    const std::string name = rad50Decode(e.word(20)) + rad50Decode(e.word(21));
    const double x = static_cast<double>(e.coordinateAt(origin));
    const double y = static_cast<double>(e.coordinateAt(origin + 2));
    const double z = is3d ? static_cast<double>(e.coordinateAt(origin + 4)) : 0.0;
    hand(e, x, y, z, vertexkind::CellOrigin, name);
    if (!m_settings.directionPoints)
        return;
    const double t11 = static_cast<double>(e.longAt(matrix));
    const double t12 = static_cast<double>(e.longAt(matrix + 2));
    if (t11 == 0 && t12 == 0)
        return;
    // The export turns a cell to 3 pi/2 - b for a direction point at bearing b
    // (pi - b when the axes are turned); a cell at its unturned rotation had
    // no direction point.
    const double base = orientationTurnsTexts(m_settings.axisOrientation) ? kPi : 3 * kPi / 2;
    const double unturned = orientationTurnsTexts(m_settings.axisOrientation) ? 0.0 : 3 * kPi / 2;
    const double alpha = cellRotation(t11, t12);
    if (std::fabs(std::remainder(alpha - unturned, 2 * kPi)) <= 0.01)
        return;
    const double bearing = base - alpha;
    const double f = m_settings.uorPerMetre;
    hand(e, x + f * std::sin(bearing), y + f * std::cos(bearing), z, vertexkind::CellDirection,
         name);
}

void DgnElementDecoder::text(const DgnElement& e) {
    const bool is3d = m_settings.is3d;
    const std::size_t originWord = is3d ? 32 : 26;
    const std::size_t countWord = is3d ? 38 : 30;
    if (!e.has(19, countWord - 18)) {
        corrupt(e);
        return;
    }
    const int font = e.word(19) & 0xFF;
    const int justification = e.word(19) >> 8;
    const double lengthMultiplier = static_cast<double>(e.longAt(20));
    const double heightMultiplier = static_cast<double>(e.longAt(22));
    double angle = 0;
    if (is3d) {
        const double s = 1.0 / 2147483648.0;
        angle =
            quaternionTurn({e.longAt(24) * s, e.longAt(26) * s, e.longAt(28) * s, e.longAt(30) * s})
                .angle;
    } else {
        angle = normalizeAngle(static_cast<double>(e.longAt(24)) * kRadiansPerAngleUnit);
    }
    double x = static_cast<double>(e.coordinateAt(originWord));
    double y = static_cast<double>(e.coordinateAt(originWord + 2));
    const double z = is3d ? static_cast<double>(e.coordinateAt(originWord + 4)) : 0.0;
    std::size_t count = e.word(countWord) & 0xFF;
    if (!e.has(countWord + 1, (count + 1) / 2)) {
        corrupt(e);
        return;
    }
    std::string chars;
    for (std::size_t i = 0; i < count; ++i) {
        const Word w = e.word(countWord + 1 + i / 2);
        chars.push_back(static_cast<char>(i % 2 == 0 ? (w & 0xFF) : (w >> 8)));
    }
    if (chars.size() > 80) {
        m_sink.listing(msg::textCutOff(e.position));
        chars.resize(80);
    }
    const double f = m_settings.uorPerMetre;
    const int width = static_cast<int>(std::lround(lengthMultiplier * 6.0 / f * 0.1));
    const int height = static_cast<int>(std::lround(heightMultiplier * 6.0 / f * 0.1));
    const bool turned = orientationTurnsTexts(m_settings.axisOrientation);

    if (chars.size() == 1 && m_isSymbol && m_isSymbol(font, chars[0])) {
        if (m_settings.symbolAtCentre) {
            // Half the character box (centimetres) in UOR.
            const double half = 0.005 * f;
            x += std::trunc(half * (width * std::cos(angle) - height * std::sin(angle)));
            y += std::trunc(half * (width * std::sin(angle) + height * std::cos(angle)));
        }
        hand(e, x, y, z, vertexkind::Single, chars, font);
        // The export turns a symbol to pi/2 - b for a direction point at
        // bearing b (pi - b with turned axes); unturned symbols had none.
        const double unturned = turned ? 0.0 : 3 * kPi / 2;
        if (m_settings.directionPoints &&
            std::fabs(std::remainder(angle - unturned, 2 * kPi)) > 0.001) {
            const double bearing = (turned ? kPi : kPi / 2) - angle;
            hand(e, x + f * std::sin(bearing), y + f * std::cos(bearing), z, vertexkind::Direction,
                 chars, font);
        }
        return;
    }
    if (!m_settings.convertTexts)
        return;
    DgnTextOut t;
    t.x = x;
    t.y = y;
    t.z = z;
    t.text = chars;
    t.rotation = normalizeAngle(angle - (turned ? kPi : kPi / 2));
    t.widthCm = width;
    t.heightCm = height;
    t.justification = justification;
    t.font = font;
    m_sink.text(e, t);
    if (e.linkage[0] != 0)
        hand(e, x, y, z, vertexkind::Single);
}

} // namespace zov::cadconv
