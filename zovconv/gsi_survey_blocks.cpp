// Handlers of the GSI import for stations, observations, points, the free station
// and the special blocks 13 to 19.
#include "zovconv/gsi_import.h"

#include "complib/angles.h"
#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/run_state.h"
#include "zovconv/converter_texts.h"

#include <cmath>

namespace zov::zovconv::gsi {

using namespace complib;

namespace {

// 0.001 as a single-precision constant: shorter slope distances are no distances.
constexpr double kShortestDistance = static_cast<double>(0.001F);

} // namespace

void GsiImport::stationBlock() {
    StationBlock block;
    block.east = m_state.east;
    block.north = m_state.north;
    block.height = m_state.height;
    // A station without an instrument height has none, not the previous station's.
    block.instrumentHeight = kMissingReal;
    _rdstaw_(*m_block, m_state.missing, block, m_faults);
    m_state.pointNumber = block.pointNumber;
    m_state.east = block.east;
    m_state.north = block.north;
    m_state.height = block.height;
    m_state.instrumentHeight = block.instrumentHeight;
    station(m_state.instrumentHeight);
    ++m_state.counter;
}

void GsiImport::observationBlock() {
    ImportState& s = m_state;
    DetailBlock block;
    // Direction, zenith angle and distance absent from the block are absent from its
    // records (never the previous block's values reduced once more); the target height
    // stays from block to block.
    block.direction = block.zenith = block.distance = kMissingReal;
    block.targetHeight = s.targetHeight;
    block.prism = s.prism;
    block.ppm = s.ppm;
    block.instrumentHeight = kMissingReal;
    _rddetw_(*m_block, s.missing, block, m_faults);
    if (defined(block.instrumentHeight))
        instrumentHeightOfSight(block.instrumentHeight);
    s.pointNumber = block.pointNumber;
    s.targetHeight = block.targetHeight;
    s.prism = block.prism;
    s.ppm = block.ppm;
    if (s.present(block.code))
        s.mainCodes[0] = block.code;

    s.direction = defined(block.direction) ? reducedDirection(block.direction) : kMissingReal;
    s.zenith = block.zenith;
    s.eccentricity1 = s.eccentricity2 = kMissingReal;
    s.distance = block.distance >= kShortestDistance ? block.distance * s.scale : kMissingReal;

    bool tookExtra = false;
    if (defined(s.pendingExtra)) {
        s.extras.reals[1] = s.pendingExtra;
        s.pendingExtra = kMissingReal;
        tookExtra = true;
    }
    if (defined(s.prism)) {
        s.extras.reals[0] = s.prism * 0.001;
        s.prism = kMissingReal;
        tookExtra = true;
    }

    bool anyAttribute = false;
    for (const std::string& a : block.attributes)
        anyAttribute = anyAttribute || s.present(a);
    if (!anyAttribute) {
        for (std::size_t i = 0; i < activeCount(); ++i)
            observation(activeCode(i));
        if (activeCount() == 0) {
            observation(s.missingText(10));
            note(texts::kEmptyCodeList);
        }
    }
    for (const std::string& a : block.attributes)
        if (s.present(a))
            observation(a);

    if (tookExtra)
        s.extras.reals[0] = s.extras.reals[1] = kMissingReal;
    ++s.counter;
}

double GsiImport::reducedDirection(double direction) {
    ImportState& s = m_state;
    // Without an offset the direction is written as the instrument gave it.
    if (!s.pendingReference && s.offset == 0)
        return direction;
    double radians = _torad_(direction);
    if (s.pendingReference) {
        s.offset = radians - _torad_(s.referenceDirection);
        if (s.offset < 0)
            s.offset += kTwoPi;
        s.pendingReference = false;
    }
    radians -= s.offset;
    if (radians < 0)
        radians += kTwoPi;
    return _frrad_(radians);
}

void GsiImport::instrumentHeightOfSight(double height) {
    ImportState& s = m_state;
    if (s.stationWritten && defined(s.instrumentHeight) &&
        std::fabs(height - s.instrumentHeight) < 0.00005)
        return;
    const std::string number = s.pointNumber;
    const std::string code = s.stationCode;
    // A station written just before, with no sight since, is written again with the
    // height; otherwise the height starts a station record of its own (the station's
    // number as last known, the missing-value marker before any station).
    if (s.stationWritten && m_sink.lastRecordCode() == 2)
        m_sink.giveBack();
    s.pointNumber = s.stationWritten ? s.stationNumber : s.missingText(12);
    s.stationCode = s.stationWritten ? s.stationCodeWritten : s.missingText(10);
    s.instrumentHeight = height;
    station(height);
    s.pointNumber = number;
    s.stationCode = code;
}

void GsiImport::pointBlock() {
    ImportState& s = m_state;
    PointBlock block;
    // A point without a height word has no height (never the previous point's).
    block.east = block.north = block.height = kMissingReal;
    _rdpktw_(*m_block, s.missing, block, m_faults);
    s.pointNumber = block.pointNumber;
    s.east = block.east;
    s.north = block.north;
    s.height = block.height;
    s.extras.reals[0] = defined(block.word37) ? block.word37 : kMissingReal;

    bool anyAttribute = false;
    for (const std::string& a : block.attributes)
        anyAttribute = anyAttribute || s.present(a);
    if (!anyAttribute) {
        if (s.present(block.code))
            s.mainCodes[0] = block.code;
        for (std::size_t i = 0; i < activeCount(); ++i)
            point(s.pointNumber, activeCode(i), s.east, s.north, s.height);
        if (activeCount() == 0) {
            point(s.pointNumber, s.missingText(10), s.east, s.north, s.height);
            note(texts::kEmptyCodeList);
        }
    }
    for (const std::string& a : block.attributes)
        if (s.present(a))
            point(s.pointNumber, a, s.east, s.north, s.height);
    ++s.counter;
}

void GsiImport::freeStation() {
    ImportState& s = m_state;
    const double v = value(2);
    if (index(2) == "25") {
        if (defined(v))
            s.offset = _torad_(v);
    } else if (defined(s.direction)) {
        s.pendingReference = true;
        s.referenceDirection = s.direction;
    }
    comment(texts::kFreeStation);
    ++s.counter;
}

void GsiImport::specialBlock(int type) {
    ImportState& s = m_state;
    auto truncated = [](double v) { return defined(v) ? std::trunc(v * 1000.0) : v; };
    auto asInteger = [](double v) -> std::int32_t {
        return defined(v) && std::fabs(v) < 2.0e9 ? static_cast<std::int32_t>(v) : kMissingInteger;
    };
    switch (type) {
    case 13:
        if (!canRewrite())
            return;
        valueOf("34", s.extras.reals[0]);
        valueOf("35", s.extras.reals[1]);
        valueOf("83", s.extras.reals[2]);
        rewrite();
        ++s.counter;
        break;
    case 14: {
        if (!canRewrite())
            return;
        double a = kMissingReal;
        double b = kMissingReal;
        valueOf("44", a, ReadMode::Plain);
        valueOf("47", b, ReadMode::Plain);
        if (defined(a))
            s.extras.integers[0] = asInteger(truncated(a));
        if (defined(b))
            s.extras.integers[1] = asInteger(truncated(b));
        rewrite();
        s.extras = RecordExtras{};
        break;
    }
    case 15:
        if (!canRewrite())
            return;
        valueOf("34", s.extras.reals[0]);
        valueOf("35", s.extras.reals[1]);
        valueOf("81", s.blockEast);
        valueOf("82", s.blockNorth);
        rewrite();
        ++s.counter;
        s.extras.reals = {kMissingReal, kMissingReal, kMissingReal};
        point(s.pointNumber, s.mainCodes[0], s.blockEast, s.blockNorth, kMissingReal);
        break;
    case 16: {
        double a = kMissingReal;
        double b = kMissingReal;
        valueOf("42", a, ReadMode::Plain);
        valueOf("43", b, ReadMode::Plain);
        if (defined(a))
            s.blockEast = truncated(a);
        if (defined(b))
            s.blockNorth = truncated(b);
        point(s.pointNumber, s.mainCodes[0], s.blockEast, s.blockNorth, kMissingReal);
        ++s.counter;
        break;
    }
    case 17:
        valueOf("81", s.east);
        valueOf("82", s.north);
        valueOf("83", s.height);
        valueOf("87", s.extras.reals[0]);
        break;
    case 18: {
        valueOf("34", s.extras.reals[2]);
        double v = kMissingReal;
        valueOf("35", v);
        if (defined(v))
            s.extras.integers[0] = asInteger(std::round(v * 1000.0));
        break;
    }
    case 19:
        valueOf("44", s.extras.reals[1], ReadMode::Plain);
        s.pointNumber = formatI(s.counter, 10) + "  ";
        point(s.pointNumber, s.mainCodes[0], s.east, s.north, s.height);
        ++s.counter;
        break;
    default:
        break;
    }
}

} // namespace zov::zovconv::gsi
