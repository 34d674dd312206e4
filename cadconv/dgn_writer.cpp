// Design-file element writers (see dgn_writer.h).
#include "cadconv/dgn_writer.h"

#include "cadconv/dgn_element.h"
#include "cadconv/dgn_element_builder.h"
#include "cadconv/large_pages.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>

namespace zov::cadconv {

void DgnWordStream::reserve(std::size_t words) {
    m_words.reserve(words);
    adviseHugePages(m_words.data(), m_words.capacity() * sizeof(Word));
}

void DgnWordStream::endDesign() {
    m_words.push_back(kEndOfDesign);
    m_words.push_back(kEndOfDesign);
}

std::vector<std::uint8_t> DgnWordStream::bytes() const {
    std::vector<std::uint8_t> b(2 * m_words.size());
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        b[2 * i] = static_cast<std::uint8_t>(m_words[i] & 0xFF);
        b[2 * i + 1] = static_cast<std::uint8_t>(m_words[i] >> 8);
    }
    return b;
}

std::string_view DgnWordStream::fileBytes(std::vector<std::uint8_t>& scratch) const {
    if constexpr (std::endian::native == std::endian::little)
        return {reinterpret_cast<const char*>(m_words.data()), 2 * m_words.size()};
    scratch = bytes();
    return {reinterpret_cast<const char*>(scratch.data()), scratch.size()};
}

bool DgnWordStream::save(const std::string& path) const {
    platform::AtomicFileWriter file(path);
    if (!file.open())
        return false;
    std::vector<std::uint8_t> scratch;
    file.append(fileBytes(scratch));
    return file.commit();
}

namespace {

using Builder = DgnElementBuilder;
using Range = DgnRange;
using HeaderFields = DgnHeaderFields;

void writeHeader(Builder& b, const HeaderFields& h, const Range& r) {
    writeDgnHeader(b, h, r);
}

} // namespace

DgnElementWriter::DgnElementWriter(const DgnWriterSettings& settings, DgnWordStream& out,
                                   DgnElementCounts& counts)
    : m_settings(settings), m_out(&out), m_counts(&counts) {}

void DgnElementWriter::appendCell(std::span<const Word> header,
                                  const std::vector<std::vector<Word>>& members) {
    m_out->append(header);
    for (const auto& m : members)
        m_out->append(m);
    m_counts->add(dgntype::CellHeader);
}

std::size_t DgnElementWriter::maxVertices() const {
    return (kMaxElementWords - 19) / static_cast<std::size_t>(wordsPerVertex());
}

// The vertices' words and the range of an element whose vertices all round to whole
// units of the 32-bit range, in integers: the range's widening of whole units to whole
// units leaves them as they are. False, with words written that the general writing then
// writes again, for any other element.
static bool wholeVertices(Word* header, std::span<const Point3> vertices, bool is3d) {
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min(),
                           kMost = std::numeric_limits<std::int32_t>::max();
    std::int64_t low[3] = {kMost, kMost, 0}, high[3] = {kLeast, kLeast, 0};
    if (is3d) {
        low[2] = kMost;
        high[2] = kLeast;
    }
    Word* next = header + 19;
    auto put = [&](std::int64_t u) {
        const WordPair pair = encodeLong(static_cast<std::int32_t>(u));
        *next++ = pair.hi;
        *next++ = pair.lo;
    };
    for (const Point3& p : vertices) {
        std::int64_t x = 0, y = 0, z = 0;
        if (!roundedUnits(p.x, x) || !roundedUnits(p.y, y) || (is3d && !roundedUnits(p.z, z)))
            return false;
        if (x < kLeast || x > kMost || y < kLeast || y > kMost || z < kLeast || z > kMost)
            return false;
        low[0] = std::min(low[0], x);
        high[0] = std::max(high[0], x);
        low[1] = std::min(low[1], y);
        high[1] = std::max(high[1], y);
        put(x);
        put(y);
        if (is3d) {
            low[2] = std::min(low[2], z);
            high[2] = std::max(high[2], z);
            put(z);
        }
    }
    for (int i = 0; i < 3; ++i) {
        const WordPair lo = encodeRange(static_cast<std::int32_t>(low[i]));
        const WordPair hi = encodeRange(static_cast<std::int32_t>(high[i]));
        header[2 + 2 * i] = lo.hi;
        header[3 + 2 * i] = lo.lo;
        header[8 + 2 * i] = hi.hi;
        header[9 + 2 * i] = hi.lo;
    }
    return true;
}

// The same for every element: each coordinate rounded once, for its words and the range,
// the range widened as every header widens it. False when a value cannot be encoded.
static bool generalVertices(Word* header, std::span<const Point3> vertices, bool is3d) {
    Word* next = header + 19;
    Range r;
    bool fits = true;
    auto put = [&](double x) {
        fits &= fitsLong(x);
        const WordPair pair = encodeLong(fitsLong(x) ? truncateToLong(x) : 0);
        *next++ = pair.hi;
        *next++ = pair.lo;
    };
    for (const Point3& p : vertices) {
        const double x = roundHalfAway(p.x), y = roundHalfAway(p.y),
                     z = is3d ? roundHalfAway(p.z) : 0.0;
        r.add(x, y, z);
        put(x);
        put(y);
        if (is3d)
            put(z);
    }
    return putDgnRange(header, r) && fits;
}

static bool writeVertexElement(DgnElementWriter& w, DgnWordStream& out, DgnElementCounts& counts,
                               int type, std::span<const Point3> vertices) {
    const bool is3d = w.settings().is3d;
    const int v = w.wordsPerVertex();
    const int n = static_cast<int>(vertices.size());
    if (vertices.empty() || vertices.size() > w.maxVertices())
        return false;
    // The header and the vertex count, then the vertices' words and the range they give,
    // in whole units where they all fit, in the general way otherwise.
    Builder b;
    Word* const header = b.extend(static_cast<std::size_t>(19 + n * v));
    if (header == nullptr)
        return false;
    HeaderFields h;
    h.type = type;
    h.wordsToFollow = 17 + n * v;
    h.attributeIndex = n * v + 3;
    h.symbologyWord = dgnSymbologyWord(w.symbology);
    h.complexMember = w.complexMember;
    h.level = w.symbology.level;
    putDgnHeaderFields(header, h);
    header[18] = static_cast<Word>(n & 0xFFFF);
    if (!wholeVertices(header, vertices, is3d) && !generalVertices(header, vertices, is3d))
        return false;
    if (!b.ok())
        return false;
    out.append(b.words());
    if (type == dgntype::Shape || !w.complexMember)
        counts.add(type);
    return true;
}

bool DgnElementWriter::line(const Point3& a, const Point3& c) {
    const bool is3d = m_settings.is3d;
    Range r;
    r.add(roundHalfAway(a.x), roundHalfAway(a.y), is3d ? roundHalfAway(a.z) : 0.0);
    r.add(roundHalfAway(c.x), roundHalfAway(c.y), is3d ? roundHalfAway(c.z) : 0.0);
    HeaderFields h;
    h.type = dgntype::Line;
    h.wordsToFollow = is3d ? 28 : 24;
    h.attributeIndex = is3d ? 15 : 11;
    h.symbologyWord = dgnSymbologyWord(symbology);
    h.complexMember = complexMember;
    h.level = symbology.level;
    Builder b;
    writeHeader(b, h, r);
    for (const Point3* p : {&a, &c}) {
        b.coordinate(p->x);
        b.coordinate(p->y);
        if (is3d)
            b.coordinate(p->z);
    }
    if (!b.ok())
        return false;
    m_out->append(b.words());
    if (!complexMember)
        m_counts->add(dgntype::Line);
    return true;
}

bool DgnElementWriter::lineString(std::span<const Point3> vertices) {
    return writeVertexElement(*this, *m_out, *m_counts, dgntype::LineString, vertices);
}

bool DgnElementWriter::shape(std::span<const Point3> vertices) {
    if (vertices.empty())
        return false;
    std::vector<Point3> closed(vertices.begin(), vertices.end());
    closed.push_back(vertices.front());
    return writeVertexElement(*this, *m_out, *m_counts, dgntype::Shape, closed);
}

bool DgnElementWriter::curve(std::span<const Point3> all, std::size_t i, std::size_t k) {
    const std::size_t n = all.size();
    if (i < 1 || k > n || k <= i)
        return false;
    auto P = [&](std::size_t j) { return all[j - 1]; };
    auto combine = [](const Point3& p, double a, const Point3& q, double c) {
        return Point3{a * p.x + c * q.x, a * p.y + c * q.y, a * p.z + c * q.z};
    };
    std::vector<Point3> v;
    v.reserve(curveVertexCount(i, k));
    if (i == 1 || i < 3) {
        v.push_back(combine(P(i), 3, P(i + 1), -2));
        v.push_back(combine(P(i), 2, P(i + 1), -1));
    } else {
        v.push_back(P(i - 2));
        v.push_back(combine(P(i - 2), 0.5, P(i), 0.5));
    }
    for (std::size_t j = i; j <= k; ++j)
        v.push_back(P(j));
    if (k == n || k + 2 > n) {
        v.push_back(combine(P(k), 2, P(k - 1), -1));
        v.push_back(combine(P(k), 3, P(k - 1), -2));
    } else {
        v.push_back(combine(P(k + 2), 0.5, P(k), 0.5));
        v.push_back(P(k + 2));
    }
    return writeVertexElement(*this, *m_out, *m_counts, dgntype::Curve, v);
}

bool DgnElementWriter::complexHeader(int type, int totalLength, int members,
                                     std::span<const Point3> vertices) {
    const bool is3d = m_settings.is3d;
    Range r;
    for (const Point3& p : vertices)
        r.add(roundHalfAway(p.x), roundHalfAway(p.y), is3d ? roundHalfAway(p.z) : 0.0);
    HeaderFields h;
    h.type = type;
    h.wordsToFollow = 22;
    h.attributeIndex = 4;
    h.properties = kPropertyAttributes;
    h.symbologyWord = 0;
    h.level = symbology.level;
    Builder b;
    writeHeader(b, h, r);
    b.word(totalLength);
    b.word(members);
    for (int j = 0; j < 4; ++j)
        b.word(0);
    if (!b.ok() || totalLength < 0 || totalLength > 65535 || members < 0 || members > 65535)
        return false;
    m_out->append(b.words());
    m_counts->add(type);
    return true;
}

namespace {

void writeIdentityQuaternion(Builder& b) {
    b.longValue(-2147483648.0);
    b.longValue(0);
    b.longValue(0);
    b.longValue(0);
}

} // namespace

bool DgnElementWriter::circle(const Point3& c, double radius) {
    return ellipseOrArc(false, c, radius, 0, 0);
}

bool DgnElementWriter::arc(const Point3& c, double radius, double start, double sweep) {
    if (!std::isfinite(sweep))
        return false;
    return ellipseOrArc(true, c, radius, start, sweep);
}

bool DgnElementWriter::ellipseOrArc(bool isArc, const Point3& c, double radius, double start,
                                    double sweep) {
    const bool is3d = m_settings.is3d;
    // Axes and centre are stored with their fractions of a UOR (VAX D holds them):
    // rounded to whole units, the points of an arc came back up to a unit off.
    const double r = radius;
    const double cx = c.x, cy = c.y, cz = is3d ? c.z : 0.0;
    Range range;
    // The height range of a radius above and below the centre is cut at the design
    // cube: a circle near its floor or top is drawable all the same.
    const double floorZ = -2147483648.0, topZ = 2147483647.0;
    range.add(std::floor(cx - r), std::floor(cy - r), std::max(std::floor(cz - r), floorZ));
    range.add(std::ceil(cx + r), std::ceil(cy + r), std::min(std::ceil(cz + r), topZ));
    HeaderFields h;
    h.type = isArc ? dgntype::Arc : dgntype::Ellipse;
    h.wordsToFollow = isArc ? (is3d ? 48 : 38) : (is3d ? 44 : 34);
    h.attributeIndex = 30;
    h.symbologyWord = dgnSymbologyWord(symbology);
    h.complexMember = complexMember;
    h.level = symbology.level;
    Builder b;
    writeHeader(b, h, range);
    if (isArc) {
        b.longValue(start * kDgnAngleUnitsPerRadian);
        // The sweep is sign and magnitude, not two's complement.
        const double magnitude = std::trunc(std::fabs(sweep) * kDgnAngleUnitsPerRadian);
        if (!(magnitude <= 2147483647.0))
            return false;
        const auto m = static_cast<std::uint32_t>(magnitude);
        b.word(static_cast<int>((m >> 16) | (sweep < 0 ? 0x8000u : 0u)));
        b.word(static_cast<int>(m & 0xFFFF));
    }
    b.exactReal(r);
    b.exactReal(r);
    if (is3d)
        writeIdentityQuaternion(b);
    else
        b.longValue(0);
    b.exactReal(cx);
    b.exactReal(cy);
    if (is3d)
        b.exactReal(cz);
    if (!b.ok())
        return false;
    m_out->append(b.words());
    if (!complexMember)
        m_counts->add(h.type);
    return true;
}

namespace {

// Offsets of the justification point from the text's lower-left corner, along
// (u) and across (v) the text, for a text box of length L and height H.
void justificationOffsets(int j, double L, double H, double& u, double& v) {
    const int column = j / 6; // 0 left, 1 centre, 2 right
    const int row = j % 6;    // 0 top, 1 centre, 2 bottom
    if (j < 0 || j > 14 || row > 2) {
        u = v = 0; // margin justifications: the origin at the given point
        return;
    }
    u = column == 0 ? 0 : column == 1 ? L / 2 : L;
    v = row == 0 ? H : row == 1 ? H / 2 : 0;
}

} // namespace

namespace {

// Writes x truncated into two words at `w` as longValue does; false when it does not fit.
[[gnu::always_inline]] inline bool putLong(Word*& w, double x) {
    const bool fits = fitsLong(x);
    const WordPair p = encodeLong(fits ? truncateToLong(x) : 0);
    *w++ = p.hi;
    *w++ = p.lo;
    return fits;
}

// The whole offset w such that, for every whole p of the 32-bit range, the range's
// floor(p + a + 1e-6) (low) or ceil(p + a - 1e-6) (high), summed in doubles as the
// header sums them, is p + w. The sums' rounding stays under 5e-7 there, so that holds
// when a lies within 1e-7 of a whole number (the nudge then keeps the sum on it: the
// noise of a turned corner, as from cos(pi/2)) or when the nudged a lies at least 1e-5
// from one. False otherwise.
bool wholeRangeOffset(double a, bool low, std::int64_t& offset) {
    if (!(std::fabs(a) < 1e9))
        return false;
    const double whole = std::round(a);
    if (std::fabs(a - whole) <= 1e-7) {
        offset = static_cast<std::int64_t>(whole);
        return true;
    }
    const double nudged = low ? a + 1e-6 : a - 1e-6;
    if (std::fabs(nudged - std::round(nudged)) < 1e-5)
        return false;
    offset = static_cast<std::int64_t>(low ? std::floor(nudged) : std::ceil(nudged));
    return true;
}

// The range value p + offset into two words at `w`; false when it does not fit 32 bits.
[[gnu::always_inline]] inline bool putWholeRange(Word* w, std::int64_t p, std::int64_t offset) {
    const std::int64_t v = p + offset;
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    const WordPair pair = encodeRange(static_cast<std::int32_t>(v));
    w[0] = pair.hi;
    w[1] = pair.lo;
    return true;
}

} // namespace

const DgnElementWriter::TextShape& DgnElementWriter::textShape(const DgnTextLabel& label,
                                                               std::size_t n) {
    TextShape& s = m_textShapes[n % m_textShapes.size()];
    const double t = label.rotation;
    if (s.n == n && s.font == label.font && s.justification == label.justification &&
        s.heightSize == label.heightSize && s.widthSize == label.widthSize && s.rotation == t)
        return s;
    s.n = n;
    s.font = label.font;
    s.justification = label.justification;
    s.heightSize = label.heightSize;
    s.widthSize = label.widthSize;
    s.rotation = t;
    const double f = m_settings.uorPerMetre * 0.001;
    const double H = 10.0 * label.heightSize;
    const double L =
        (static_cast<double>(0.992f) * static_cast<double>(n - 1) + static_cast<double>(0.661f)) *
        10.0 * label.widthSize;
    double u = 0, v = 0;
    justificationOffsets(label.justification, L, H, u, v);
    const double ct = std::cos(t), st = std::sin(t);
    s.originX = f * (u * ct - v * st);
    s.originY = f * (u * st + v * ct);
    // The four corners of the text box from the origin; adding the origin keeps their
    // order, so their least and greatest are the range's.
    s.low[0] = s.low[1] = std::numeric_limits<double>::infinity();
    s.high[0] = s.high[1] = -std::numeric_limits<double>::infinity();
    for (const double a : {0.0, L})
        for (const double c : {0.0, H}) {
            const double x = f * (a * ct - c * st), y = f * (a * st + c * ct);
            s.low[0] = std::min(s.low[0], x);
            s.high[0] = std::max(s.high[0], x);
            s.low[1] = std::min(s.low[1], y);
            s.high[1] = std::max(s.high[1], y);
        }
    s.wholeRange = true;
    for (int i = 0; i < 2; ++i)
        s.wholeRange = s.wholeRange && wholeRangeOffset(s.low[i], true, s.lowOffset[i]) &&
                       wholeRangeOffset(s.high[i], false, s.highOffset[i]);
    Word* w = s.words.data();
    s.fits = true;
    *w++ = static_cast<Word>((label.font & 255) + 256 * (label.justification & 255));
    s.fits &= putLong(w, label.widthSize * m_settings.uorPerMetre * 10.0 / 6.0);
    s.fits &= putLong(w, label.heightSize * m_settings.uorPerMetre * 10.0 / 6.0);
    if (m_settings.is3d) {
        const Quaternion q = rotationQuaternion(t + std::numbers::pi / 2);
        for (const double c : {q.w, q.x, q.y, q.z})
            s.fits &= putLong(w, std::clamp(c * -2147483648.0, -2147483648.0, 2147483647.0));
    } else {
        s.fits &= putLong(w, normalizeAngle(t) * kDgnAngleUnitsPerRadian);
    }
    s.wordCount = static_cast<std::size_t>(w - s.words.data());
    return s;
}

DgnHeaderFields DgnElementWriter::textHeader(std::size_t n) const {
    const int charWords = static_cast<int>((n + 1) / 2);
    HeaderFields h;
    h.type = dgntype::Text;
    h.wordsToFollow = charWords + (m_settings.is3d ? 36 : 28);
    h.attributeIndex = charWords + 22;
    h.properties = m_settings.viewIndependentTexts ? kPropertyViewIndependent : 0;
    h.symbologyWord = dgnSymbologyWord(symbology);
    h.complexMember = complexMember;
    h.level = symbology.level;
    return h;
}

bool DgnElementWriter::text(const Point3& at, const DgnTextLabel& label) {
    const bool is3d = m_settings.is3d;
    const std::size_t n = label.characters.size();
    if (n == 0 || n > 255)
        return false;
    // Texts in a row mostly share their label and length: what follows from them alone
    // is kept from the text before.
    const TextShape& s = textShape(label, n);
    const double x0 = roundHalfAway(at.x - s.originX);
    const double y0 = roundHalfAway(at.y - s.originY);
    const double z = is3d ? roundHalfAway(at.z) : 0.0;
    const HeaderFields h = textHeader(n);
    Builder b;
    // A whole origin of the 32-bit range and whole offsets give the range in integers;
    // the range's own rounding of the sums serves any other text.
    const double kMost = 2147483648.0;
    if (s.wholeRange && std::fabs(x0) <= kMost && std::fabs(y0) <= kMost && std::fabs(z) <= kMost) {
        Word* header = b.extend(18);
        putDgnHeaderFields(header, h);
        const auto p = static_cast<std::int64_t>(x0), q = static_cast<std::int64_t>(y0),
                   o = static_cast<std::int64_t>(z);
        if (!putWholeRange(header + 2, p, s.lowOffset[0]) ||
            !putWholeRange(header + 4, q, s.lowOffset[1]) || !putWholeRange(header + 6, o, -1000) ||
            !putWholeRange(header + 8, p, s.highOffset[0]) ||
            !putWholeRange(header + 10, q, s.highOffset[1]) || !putWholeRange(header + 12, o, 1000))
            return false;
    } else {
        Range r;
        r.low[0] = x0 + s.low[0];
        r.high[0] = x0 + s.high[0];
        r.low[1] = y0 + s.low[1];
        r.high[1] = y0 + s.high[1];
        r.low[2] = z - 1000;
        r.high[2] = z + 1000;
        writeHeader(b, h, r);
    }
    // The words behind the header are written in place, as longValue writes them.
    Word* w = b.extend(static_cast<std::size_t>(h.wordsToFollow + 2 - 18));
    if (w == nullptr)
        return false;
    w = std::copy_n(s.words.data(), s.wordCount, w);
    bool fits = s.fits;
    fits &= putLong(w, x0);
    fits &= putLong(w, y0);
    if (is3d)
        fits &= putLong(w, z);
    *w++ = static_cast<Word>(n);
    for (std::size_t i = 0; i < n; i += 2) {
        const auto lo = static_cast<unsigned char>(label.characters[i]);
        const auto hi =
            static_cast<unsigned char>(i + 1 < n ? label.characters[i + 1] : label.nextCharacter);
        *w++ = static_cast<Word>(lo | (hi << 8));
    }
    if (!fits || !b.ok())
        return false;
    m_out->append(b.words());
    m_counts->add(dgntype::Text);
    return true;
}

void DgnElementWriter::makeTextTemplate(const DgnTextLabel& label, std::size_t n,
                                        DgnTextTemplate& t) {
    t = DgnTextTemplate{};
    t.n = n;
    t.label = label;
    t.label.characters = {};
    t.symbology = symbology;
    t.complexMember = complexMember;
    if (n == 0 || n > 255)
        return; // text() refuses it
    const TextShape& s = textShape(label, n);
    // The fast writer checks only the box's corners against the 32-bit range.
    t.direct = s.wholeRange && s.fits && s.lowOffset[0] <= s.highOffset[0] &&
               s.lowOffset[1] <= s.highOffset[1];
    t.originX = s.originX;
    t.originY = s.originY;
    for (int i = 0; i < 2; ++i) {
        t.lowOffset[i] = s.lowOffset[i];
        t.highOffset[i] = s.highOffset[i];
    }
    putDgnHeaderFields(t.words.data(), textHeader(n));
    Word* w = std::copy_n(s.words.data(), s.wordCount, t.words.data() + 18);
    t.originAt = static_cast<std::size_t>(w - t.words.data());
    w += m_settings.is3d ? 6 : 4;
    *w++ = static_cast<Word>(n);
    t.charactersAt = static_cast<std::size_t>(w - t.words.data());
}

bool DgnElementWriter::generalText(const DgnTextTemplate& t, const Point3& at,
                                   std::string_view characters) {
    DgnTextLabel label = t.label;
    label.characters = characters;
    const DgnSymbology current = symbology;
    const bool member = complexMember;
    symbology = t.symbology;
    complexMember = t.complexMember;
    const bool written = text(at, label);
    symbology = current;
    complexMember = member;
    return written;
}

bool DgnElementWriter::text(const DgnTextTemplate& t, const Point3& at,
                            std::string_view characters) {
    const bool is3d = m_settings.is3d;
    const std::size_t n = characters.size();
    // As text(at, label) computes them: the origin of 32-bit whole units and the range as
    // whole offsets from it, or the general writer for every other text.
    const double x0 = roundHalfAway(at.x - t.originX);
    const double y0 = roundHalfAway(at.y - t.originY);
    const double z = is3d ? roundHalfAway(at.z) : 0.0;
    if (!t.direct || n != t.n || !fitsLong(x0) || !fitsLong(y0) || !fitsLong(z))
        return generalText(t, at, characters);
    const auto p = static_cast<std::int64_t>(x0), q = static_cast<std::int64_t>(y0),
               o = static_cast<std::int64_t>(z);
    // The template's low corner lies below its high one, so the box fits the 32-bit
    // range when its two corners do.
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min(),
                           kMost = std::numeric_limits<std::int32_t>::max();
    if (p + t.lowOffset[0] < kLeast || q + t.lowOffset[1] < kLeast || o - 1000 < kLeast ||
        p + t.highOffset[0] > kMost || q + t.highOffset[1] > kMost || o + 1000 > kMost)
        return generalText(t, at, characters);
    Word* e = m_out->appendToPatch(t.words.data(), t.charactersAt + (n + 1) / 2);
    putWholeRange(e + 2, p, t.lowOffset[0]);
    putWholeRange(e + 4, q, t.lowOffset[1]);
    putWholeRange(e + 6, o, -1000);
    putWholeRange(e + 8, p, t.highOffset[0]);
    putWholeRange(e + 10, q, t.highOffset[1]);
    putWholeRange(e + 12, o, 1000);
    Word* w = e + t.originAt;
    putLong(w, x0);
    putLong(w, y0);
    if (is3d)
        putLong(w, z);
    w = e + t.charactersAt;
    if constexpr (std::endian::native == std::endian::little) {
        // Two characters a word, the first in the low byte: the words' own bytes, copied
        // as two words or halves that may overlap (a point text is short).
        copyShortText(reinterpret_cast<char*>(w), characters.data(), n);
        if (n % 2 != 0)
            reinterpret_cast<unsigned char*>(w)[n] = t.label.nextCharacter;
    } else {
        for (std::size_t i = 0; i < n; i += 2) {
            const auto lo = static_cast<unsigned char>(characters[i]);
            const auto hi =
                static_cast<unsigned char>(i + 1 < n ? characters[i + 1] : t.label.nextCharacter);
            *w++ = static_cast<Word>(lo | (hi << 8));
        }
    }
    m_counts->add(dgntype::Text);
    return true;
}

} // namespace zov::cadconv
