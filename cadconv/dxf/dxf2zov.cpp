#include "cadconv/dxf/dxf2zov.h"

#include "cadconv/dxf/dxf_entity_reader.h"
#include "cadconv/dxf/dxf_texts.h"
#include "complib/code_keys.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/records.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>

namespace zov::cadconv::dxf {

using namespace zov::complib;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kDxfInput = 18;
constexpr int kCatalogueOutput = 17;

std::string named(std::string_view name, std::string_view text) {
    return std::string(trimRight(name)) + std::string(text);
}

DxfGroupReader::Source channelSource(int channel) {
    return [channel](char* buffer, std::size_t size) { return readBytes(channel, buffer, size); };
}

class Converter {
public:
    Converter(double scale, bool turn) : m_scale(scale), m_turn(turn) {}

    void convert(const DxfEntity& e);
    // Hands on an arc still waiting for a second half; call it after the last entity.
    void finish();
    std::int32_t count() const { return m_number; }
    const std::map<std::string, int>& skipped() const { return m_skipped; }

private:
    struct Plane {
        double x = kMissingReal, y = kMissingReal, height = kMissingReal;
    };
    Plane place(const DxfPoint& p) const;
    Plane place(const DxfPoint& p, bool hasHeight, double height) const;
    std::string code(int digit) const;
    void point(const Plane& p, int digit);
    void nextNumber() { ++m_number; }
    void arc(const DxfEntity& e);
    // An ARC's start and end and the counterclockwise sweep between them.
    struct ArcEnds {
        DxfPoint centre;
        double radius = 0, start = 0, sweep = 0;
        std::string name;
        DxfPoint at(double angle) const;
    };
    static ArcEnds endsOf(const DxfEntity& e);
    void arcPoints(const ArcEnds& a, const double (&angles)[3], int lastDigit);
    void arcPoint(const ArcEnds& a, double angle, int digit);
    static bool near(const DxfPoint& u, const DxfPoint& v, double radius);
    static bool sameHeight(const ArcEnds& p, const ArcEnds& a);
    // The last point of a run of joined arcs, not yet written: the next arc may start
    // there. `middle`: where the last arc's two halves met.
    struct OpenArcEnd {
        ArcEnds arc;
        double endAngle = 0;
        DxfPoint middle;
    };
    // Writes the start of a joined pair: the open end it goes on from, or its own.
    void startRun(const ArcEnds& a, double startAngle);
    // Writes the arc waiting for a second half that did not come.
    void resolvePending();
    void closeOpenEnd();

    double m_scale;
    bool m_turn;
    std::int32_t m_number = 0;
    std::string m_name;
    std::map<std::string, int> m_skipped;
    std::optional<ArcEnds> m_pendingArc;
    std::optional<OpenArcEnd> m_openEnd;
};

Converter::Plane Converter::place(const DxfPoint& p) const {
    return place(p, p.hasZ, p.z);
}

Converter::Plane Converter::place(const DxfPoint& p, bool hasHeight, double height) const {
    Plane out;
    out.x = p.hasX ? p.x * m_scale : kMissingReal;
    out.y = p.hasY ? p.y * m_scale : kMissingReal;
    out.height = hasHeight ? height * m_scale : kMissingReal;
    if (m_turn && p.hasX && p.hasY) {
        const double x = out.x;
        out.x = out.y;
        out.y = -x;
    }
    return out;
}

std::string Converter::code(int digit) const {
    std::string result = runState().fillerField(10);
    std::int32_t status = 0;
    _dankod_(result, m_name, digit, status);
    return result;
}

void Converter::point(const Plane& p, int digit) {
    // The number left-aligned in its 12 characters.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, m_number);
    std::string number(digits, written.ptr);
    number.resize(12, ' ');
    std::string pointCode = code(digit);
    _wpkt_(kCatalogueOutput, number, pointCode, p.x, p.y, p.height, runState().originText);
}

void Converter::convert(const DxfEntity& e) {
    const std::string& type = e.type;
    if (type != "ARC")
        finish(); // an arc waiting for its second half is whole
    const bool known = type == "POINT" || type == "INSERT" || type == "VERTEX" || type == "LINE" ||
                       type == "3DFACE" || type == "TEXT" || type == "MTEXT" || type == "CIRCLE" ||
                       type == "ARC" || type == "LWPOLYLINE";
    if (type == "POLYLINE")
        return; // the head of the vertices that follow
    if (!known) {
        ++m_skipped[type];
        return;
    }
    const bool firstDefined =
        type == "LWPOLYLINE"
            ? !e.vertices.empty() && e.vertices.front().hasX && e.vertices.front().hasY
            : e.points[0].hasX && e.points[0].hasY;
    if (!firstDefined) {
        ++m_skipped[type + std::string(texts::kWithoutPoint)];
        return;
    }
    // An entity whose first point lies on an axis (X or Y below 0.00001 after the divisor
    // and the turn) is passed over and takes no number; it is counted and named.
    {
        const Plane first = place(type == "LWPOLYLINE" ? e.vertices.front() : e.points[0]);
        if (std::fabs(first.x) < 0.00001 || std::fabs(first.y) < 0.00001) {
            ++m_skipped[type + std::string(texts::kOnAnAxis)];
            return;
        }
    }
    {
        std::string layer = e.layer.substr(0, std::min<std::size_t>(e.layer.size(), 10));
        _stgbln_(layer);
        m_name = fixedText(layer, 10);
    }
    if (type == "ARC") {
        arc(e);
        return;
    }
    if (type == "CIRCLE") {
        ArcEnds circle;
        circle.centre = e.points[0];
        circle.radius = e.radius;
        circle.name = m_name;
        arcPoints(circle, {kPi, kPi / 2, 0}, 8);
        return;
    }
    nextNumber();
    if (type == "POINT" || type == "INSERT") {
        point(place(e.points[0]), 0);
    } else if (type == "VERTEX") {
        point(place(e.points[0]), e.sequenceEnd ? (e.closed ? 8 : 9) : 1);
    } else if (type == "LINE") {
        point(place(e.points[0]), 1);
        nextNumber();
        point(place(e.points[1]), 9);
    } else if (type == "3DFACE") {
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                nextNumber();
            point(place(e.points[static_cast<std::size_t>(k)]), k == 3 ? 8 : 1);
        }
    } else if (type == "TEXT" || type == "MTEXT") {
        // An MTEXT, the usual text since R2000, becomes a text record like a TEXT:
        // its plain text on one line, cut to the 80 characters of a TEXT.
        const Plane p = place(e.points[0]);
        std::string textCode = code(0);
        std::string text = type == "TEXT" ? plainText(e.text) : plainMtext(e.longText);
        _stgbln_(text);
        if (text.size() > 80)
            text.resize(80);
        _wtext_(kCatalogueOutput, textCode, p.x, p.y, 180.0, 1000.0, 2, text);
    } else if (type == "LWPOLYLINE") {
        const std::size_t n = e.vertices.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0)
                nextNumber();
            int digit = 1;
            if (n == 1)
                digit = 0;
            else if (i + 1 == n)
                digit = e.closed ? 8 : 9;
            point(place(e.vertices[i], e.hasElevation, e.elevation), digit);
        }
    }
}

// A circle or arc as the catalogue's three arc points, so that the export draws it
// again: a circle from its leftmost point over its top to its rightmost (digits
// 3, 3, 8), an arc from its start over its middle to its end (3, 3, 9). The
// points take the centre's height.
DxfPoint Converter::ArcEnds::at(double angle) const {
    DxfPoint p = centre;
    p.x = centre.x + radius * std::cos(angle);
    p.y = centre.y + radius * std::sin(angle);
    return p;
}

Converter::ArcEnds Converter::endsOf(const DxfEntity& e) {
    ArcEnds a;
    a.centre = e.points[0];
    a.radius = e.radius;
    a.start = e.startAngle * kPi / 180.0;
    double sweep = (e.endAngle - e.startAngle) * kPi / 180.0;
    sweep = std::fmod(sweep, 2 * kPi);
    if (sweep <= 0)
        sweep += 2 * kPi; // counterclockwise from the start to the end
    a.sweep = sweep;
    return a;
}

void Converter::arcPoints(const ArcEnds& a, const double (&angles)[3], int lastDigit) {
    m_name = a.name;
    for (int k = 0; k < 3; ++k) {
        nextNumber();
        point(place(a.at(angles[k])), k < 2 ? 3 : lastDigit);
    }
}

void Converter::arcPoint(const ArcEnds& a, double angle, int digit) {
    m_name = a.name;
    nextNumber();
    point(place(a.at(angle)), digit);
}

bool Converter::near(const DxfPoint& u, const DxfPoint& v, double radius) {
    return std::hypot(u.x - v.x, u.y - v.y) <= 1e-6 * std::max(1.0, radius);
}

bool Converter::sameHeight(const ArcEnds& p, const ArcEnds& a) {
    return std::fabs((p.centre.hasZ ? p.centre.z : 0) - (a.centre.hasZ ? a.centre.z : 0)) <=
           1e-6 * std::max(1.0, a.radius);
}

// An ARC waits for the next entity: when that is its other half on the same circle
// and layer (our export writes an arc of three points as two ARCs meeting at the
// middle point, turned round for a clockwise arc), the two come back as the
// arc's start, the point where they meet and its end, in the arc's own sense. The
// end waits too: an arc that starts there goes on from it (3, 3, 3 in the
// catalogue), so the point they share comes back once.
void Converter::arc(const DxfEntity& e) {
    ArcEnds a = endsOf(e);
    a.name = m_name;
    if (m_pendingArc) {
        const ArcEnds& p = *m_pendingArc;
        const bool sameCircle = p.name == a.name && near(p.centre, a.centre, a.radius) &&
                                std::fabs(p.radius - a.radius) <= 1e-6 * std::max(1.0, a.radius) &&
                                sameHeight(p, a);
        const DxfPoint pStart = p.at(p.start), pEnd = p.at(p.start + p.sweep);
        const DxfPoint aStart = a.at(a.start), aEnd = a.at(a.start + a.sweep);
        // Counterclockwise: the halves in the arc's order; clockwise, each turned round.
        const bool forward = sameCircle && near(pEnd, aStart, a.radius);
        if (forward || (sameCircle && near(pStart, aEnd, a.radius))) {
            const double start = forward ? p.start : p.start + p.sweep;
            const double meet = forward ? p.start + p.sweep : p.start;
            startRun(p, start);
            arcPoint(p, meet, 3);
            m_openEnd = OpenArcEnd{a, forward ? a.start + a.sweep : a.start, p.at(meet)};
            m_pendingArc.reset();
            return;
        }
        resolvePending();
    }
    m_pendingArc = std::move(a);
}

void Converter::startRun(const ArcEnds& a, double startAngle) {
    if (m_openEnd && m_openEnd->arc.name == a.name && sameHeight(m_openEnd->arc, a) &&
        near(m_openEnd->arc.at(m_openEnd->endAngle), a.at(startAngle), a.radius)) {
        arcPoint(m_openEnd->arc, m_openEnd->endAngle, 3);
        m_openEnd.reset();
        return;
    }
    closeOpenEnd();
    arcPoint(a, startAngle, 3);
}

void Converter::resolvePending() {
    if (!m_pendingArc)
        return;
    const ArcEnds a = std::move(*m_pendingArc);
    m_pendingArc.reset();
    // One ARC alone from the end of the arc before, on the circle through the point
    // where that one's halves met: the arc of two new points that continues it
    // (3, 3, 3, 9), written as its second half only. It adds its other end.
    if (m_openEnd && m_openEnd->arc.name == a.name && sameHeight(m_openEnd->arc, a) &&
        std::fabs(std::hypot(m_openEnd->middle.x - a.centre.x, m_openEnd->middle.y - a.centre.y) -
                  a.radius) <= 1e-6 * std::max(1.0, a.radius)) {
        const DxfPoint end = m_openEnd->arc.at(m_openEnd->endAngle);
        const bool fromStart = near(end, a.at(a.start), a.radius);
        if (fromStart || near(end, a.at(a.start + a.sweep), a.radius)) {
            arcPoint(m_openEnd->arc, m_openEnd->endAngle, 3);
            m_openEnd.reset();
            arcPoint(a, fromStart ? a.start + a.sweep : a.start, 9);
            return;
        }
    }
    closeOpenEnd();
    arcPoints(a, {a.start, a.start + a.sweep / 2, a.start + a.sweep}, 9);
}

void Converter::closeOpenEnd() {
    if (!m_openEnd)
        return;
    const OpenArcEnd end = std::move(*m_openEnd);
    m_openEnd.reset();
    arcPoint(end.arc, end.endAngle, 9);
}

void Converter::finish() {
    resolvePending();
    closeOpenEnd();
}

} // namespace

void runDxf2zov(const Dxf2ZovArguments& a) {
    setProgramTitle(texts::kImportTitle);
    _dattid_();
    _getpar_(a.projectFolder);
    _inikat_();
    if (a.divisor == 0) {
        failRun(texts::kDivisorZero);
        return;
    }
    const double scale = 1.0 / static_cast<double>(a.divisor);
    const bool turn = a.turn != 0;
    runState().parameters.setText(219, turn ? kYesWord : kNoWord);

    int status = kKindRawData;
    _opfile_(kDxfInput, a.dxfFile, kModeExisting, status);
    if (status != kOpened || !isChannelOpen(kDxfInput)) {
        failRun(cannotOpenText(a.dxfFile));
        return;
    }

    // First the whole drawing is checked. A file that fails before its first entity
    // is refused and leaves the catalogue as it was; one that fails later keeps the
    // entities read whole before the fault (below).
    {
        DxfEntityReader check(channelSource(kDxfInput), true);
        DxfEntityReader::Status s;
        long entities = 0;
        while ((s = check.next()) == DxfEntityReader::Status::Entity)
            ++entities;
        // A number the end of the file cut would give a shorter one: nothing is written.
        if (s == DxfEntityReader::Status::Truncated && check.valueCut()) {
            failCutOff(kDxfInput, check.lineNumber());
            return;
        }
        if (s == DxfEntityReader::Status::Binary ||
            (s != DxfEntityReader::Status::Done && entities == 0)) {
            // Nothing read: the file is refused in the words of a file that is no DXF.
            std::string message;
            if (s == DxfEntityReader::Status::Binary)
                message = named(a.dxfFile, texts::kBinaryDxf);
            else if (s == DxfEntityReader::Status::Truncated)
                message = named(a.dxfFile, texts::kTruncated);
            else
                message = named(a.dxfFile, texts::kNotDxf) + " (linie " +
                          std::to_string(check.lineNumber()) + ")";
            failRun(message);
            return;
        }
        // A drawing without entities to read would only empty the catalogue.
        if (!check.sawEntities()) {
            failRun(
                named(a.dxfFile, check.lineNumber() == 0 ? texts::kEmptyFile : texts::kNoEntities));
            return;
        }
    }
    rewindChannel(kDxfInput);

    status = kKindPoints;
    _opfile_(kCatalogueOutput, a.catalogue, kModeOpenOrCreate, status);
    if (status != kOpened || !isChannelOpen(kCatalogueOutput)) {
        failRun(cannotOpenText(a.catalogue));
        return;
    }
    _wfilhead_(kCatalogueOutput);

    Converter converter(scale, turn);
    DxfEntityReader reader(channelSource(kDxfInput));
    DxfEntityReader::Status s;
    while ((s = reader.next()) == DxfEntityReader::Status::Entity)
        converter.convert(reader.entity());
    converter.finish();
    if (s != DxfEntityReader::Status::Done) {
        // What was met, then where the reading stopped: two lines, so that the line
        // number shows whatever the length of the name.
        const std::string line = std::to_string(reader.lineNumber());
        if (s == DxfEntityReader::Status::Truncated)
            _wrerr_(named(a.dxfFile, texts::kTruncated) + " (linie " + line + ")");
        else if (reader.fault() == DxfGroupReader::Status::BadCode)
            _wrerr_(named(a.dxfFile, texts::kBadGroup) + line);
        else if (reader.fault() == DxfGroupReader::Status::LongLine)
            _wrerr_(named(a.dxfFile, texts::kLongLine) + line);
        else
            _wrerr_(named(a.dxfFile, texts::kNotDxf) + " (linie " + line + ")");
        // A drawing that merely ends before its section does (after a whole group) gives
        // what it holds, as its end says; one with a fault inside, or cut between a group
        // code and its value, was not read whole: nothing is changed.
        if (s != DxfEntityReader::Status::Truncated ||
            reader.fault() != DxfGroupReader::Status::End)
            failRun(std::string(texts::kStoppedAt) + line + std::string(texts::kNothingChanged));
        _wrerr_(std::string(texts::kStoppedAt) + line + std::string(texts::kReadBefore));
    }

    for (const auto& [type, count] : converter.skipped())
        _wrerr_(formatCount(count, 6) + std::string(texts::kSkippedEntities) + type.substr(0, 40));
    // A drawing of which nothing could be converted leaves the earlier catalogue.
    if (converter.count() == 0)
        failRun(named(a.dxfFile, texts::kNothingConverted));
    _wrmsg_(formatCount(converter.count(), 6) + std::string(texts::kConverted));
    endFile(kCatalogueOutput);
    closeChannel(kDxfInput);
    closeChannel(kCatalogueOutput);
}

} // namespace zov::cadconv::dxf
