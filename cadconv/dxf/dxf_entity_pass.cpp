#include "cadconv/dxf/dxf_entity_pass.h"

#include "cadconv/dxf/dxf_catalogue_records.h"
#include "cadconv/dxf/dxf_entities.h"
#include "cadconv/dxf/dxf_texts.h"
#include "complib/angles.h"
#include "complib/code_keys.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/plane_geometry.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zov::cadconv::dxf {

using namespace zov::complib;

namespace {

constexpr int kTextDigit = 10;
constexpr int kSkippedDigit = 7;
// A part of a string takes at most this many steps after its first vertex.
constexpr int kPartSteps = 91;

struct Record {
    Vertex point;
    int digit = 0;
    std::string key = std::string(10, ' ');
    int slot = kSlotDefault;
    int number = 0; // place in the record count
    bool isText = false;
    std::string text;
    double rotation = 0;
};

std::string lineLabel(int number) {
    return "Linie " + formatCount(number, 5);
}

void listing(const std::string& text) {
    _wrres_(std::string_view(text), 0, listingState().pageLength);
}

void useSlot(ExportState& s, int slot) {
    if (s.noCodeTable) {
        // Without a code table there is no key to carry.
        static const Symbology untabled{.key = {}, .level = 1, .colour = 7, .style = 0};
        s.current = untabled;
        return;
    }
    s.current = s.slots[static_cast<std::size_t>(slot)];
}

int slotOfKey(const ExportState& s, const std::string& key) {
    for (int i = 1; i <= s.rowCount; ++i)
        if (textEquals(s.slots[static_cast<std::size_t>(i)].key, key))
            return i;
    return kSlotDefault;
}

class EntityPass {
public:
    EntityPass(ExportState& state, std::vector<PointLabel>* labels, const KeptRecords* kept)
        : m_state(state), m_labels(labels), m_kept(kept) {}
    void run();

private:
    bool next(Record& record);
    bool nextRecord(RecordView& read);
    bool readData(Record& record);
    bool string(Record& record);
    bool arc(Record& record);
    bool writeArc(const Vertex& p1, const Vertex& p2, const Vertex& p3, double height, int digit,
                  bool secondHalfOnly);
    void writeString(const std::vector<Vertex>& vertices, bool closed, int slot);
    void keepLabel(const RecordView& read);

    ExportState& m_state;
    std::optional<Record> m_pushed;
    // Where the halves of the last arc met, while the next arc starts at its end.
    std::optional<Vertex> m_arcMiddle;
    bool m_end = false;
    std::string m_line; // the catalogue line, one buffer for the whole pass
    std::vector<PointLabel>* m_labels = nullptr;
    const KeptRecords* m_kept = nullptr; // null: the catalogue is read again
    std::size_t m_nextKept = 0;
    CatalogueRecord m_read; // the catalogue's record, one set of buffers for the whole pass
    std::string m_slotKey;  // the key last looked up, and its slot
    int m_slot = kSlotDefault;
    struct {
        std::string code;      // the code last split, as read
        std::string justified; // as the split left it
        std::string key;
        std::int32_t digit = 0, error = 0;
    } m_split;
};

// The label of a point record as its first 80 columns give it.
void EntityPass::keepLabel(const RecordView& read) {
    LabelView label;
    if (m_labels && labelOf(read, m_state.turn, label))
        m_labels->push_back({std::string(label.number), label.x, label.y, label.height});
}

// The next record 6 or 10, from those kept or from the catalogue; false at its end.
bool EntityPass::nextRecord(RecordView& read) {
    if (m_kept) {
        if (m_nextKept == m_kept->size())
            return false;
        read = m_kept->at(m_nextKept++);
        return true;
    }
    for (;;) {
        int code = 0, status = 0;
        _rdrec_(kCatalogueChannel, m_line, code, status, 132);
        if (status == kLineEnd)
            return false;
        if (status != 0) {
            listing(std::string(texts::kLineError) + formatCount(m_state.recordCount, 5));
            return false;
        }
        if (code != 6 && code != 10)
            continue;
        readCatalogueRecord(m_line, code, m_labels != nullptr, m_state.turn, m_read);
        read = viewOf(m_read);
        return true;
    }
}

// One convertible record (`_readdata_`); false at the end of the catalogue.
bool EntityPass::readData(Record& record) {
    ExportState& s = m_state;
    for (;;) {
        RecordView read;
        if (!nextRecord(read))
            return false;
        // A copy of a fresh record, so that the strings keep their room from one record
        // to the next.
        static const Record fresh;
        record = fresh;
        if (read.point) {
            record.point.x = read.x;
            record.point.y = read.y;
            record.point.height = read.third;
            keepLabel(read);
            if (!read.passes)
                continue;
        } else {
            record.point.x = read.x;
            record.point.y = read.y;
            record.text.assign(read.text);
            record.isText = true;
            record.point.height = kMissingReal;
            record.rotation = read.third - 180.0;
            if (record.rotation < 0)
                record.rotation += 360.0;
        }
        record.point.x = finiteOrMissing(record.point.x);
        record.point.y = finiteOrMissing(record.point.y);
        record.point.height = finiteOrMissing(record.point.height);
        // A record without a plane coordinate has no place in the drawing: it is
        // counted and reported, never drawn at the missing value.
        if (_miss_real_(record.point.x) || _miss_real_(record.point.y)) {
            ++s.withoutCoordinate;
            continue;
        }
        if (s.turn)
            turnLeft(record.point.x, record.point.y);
        const int place = s.recordCount + 1;
        if (s.noCodeTable) {
            s.recordCount = place;
            record.number = place;
            record.digit = 0;
            return true;
        }
        std::string pointCode(read.code);
        const std::string_view filler = runState().filler();
        if (!filler.empty() && pointCode[0] == filler[0]) {
            listing(lineLabel(place) + std::string(texts::kNoCode));
            pointCode = fixedText("***", 10);
        }
        // Records in a row mostly share their code: it is split once.
        if (pointCode != m_split.code) {
            m_split.code = pointCode;
            m_split.key.assign(10, ' ');
            _findkod_(pointCode, m_split.key, m_split.digit, m_split.error);
            m_split.justified = pointCode;
        }
        pointCode = m_split.justified;
        std::int32_t digit = m_split.digit, error = m_split.error;
        std::string key = m_split.key;
        if (error != 0) {
            listing(lineLabel(place) + std::string(texts::kWrongCodeLength) +
                    fixedText(pointCode, 10));
            key = fixedText("***", 10);
            digit = 0;
        }
        if (record.isText)
            digit = kTextDigit;
        if (digit == kSkippedDigit)
            continue;
        s.recordCount = place;
        record.number = place;
        record.digit = digit;
        record.key = key;
        // Records in a row mostly share their key: its slot is looked up once.
        if (key != m_slotKey) {
            m_slotKey = key;
            m_slot = slotOfKey(s, key);
        }
        record.slot = m_slot;
        return true;
    }
}

bool EntityPass::next(Record& record) {
    if (m_pushed) {
        record = *m_pushed;
        m_pushed.reset();
        return true;
    }
    if (m_end)
        return false;
    if (!readData(record)) {
        m_end = true;
        return false;
    }
    return true;
}

void EntityPass::writeString(const std::vector<Vertex>& vertices, bool closed, int slot) {
    useSlot(m_state, slot);
    _wdxf_str_(m_state, vertices, closed);
}

// A string from its first record; true when `record` then holds a record that starts
// the next element (the first point of an arc).
bool EntityPass::string(Record& record) {
    const Vertex elementFirst = record.point;
    const std::string key = record.key;
    const int slot = record.slot;
    bool firstPart = true;
    std::vector<Vertex> part{record.point};
    int partDigit = record.digit;
    int steps = 0;
    for (;;) {
        Record follower;
        if (!next(follower)) {
            // The catalogue ends inside the string: it is written as an open string.
            writeString(part, false, slot);
            return false;
        }
        const bool joins = textEquals(follower.key, key) &&
                           (follower.digit == 1 || follower.digit == 2 || follower.digit == 3 ||
                            follower.digit == 8 || follower.digit == 9);
        if (!joins) {
            // Another key, or a record of the same key that belongs to no string: the
            // string ends before it, and the record is read again as an element start.
            m_pushed = follower;
            writeString(part, false, slot);
            return false;
        }
        part.push_back(follower.point);
        ++steps;
        const int digit = follower.digit;
        if (digit == partDigit && steps < kPartSteps)
            continue;
        if (digit == 8) {
            if (firstPart && partDigit == 1) {
                writeString(part, true, slot);
            } else {
                part.push_back(elementFirst);
                writeString(part, false, slot);
            }
            return false;
        }
        if (digit == 9 || digit == 3) {
            writeString(part, false, slot);
            if (digit == 3) {
                record = follower;
                return true;
            }
            return false;
        }
        // Digit 1 or 2: the digit changed or the part is full; the next part starts at
        // this point.
        writeString(part, false, slot);
        firstPart = false;
        part.assign(1, follower.point);
        partDigit = digit;
        steps = 0;
    }
}

// Writes the arc from P1 over P2 to P3 (centre and radius from the three), as its
// two halves meeting at P2, or only the half from P2 to P3 for an arc of two new
// points. An ARC has no room for its middle point and runs counterclockwise only, so
// one ARC lost the middle and turned a clockwise arc round; the reader joins the
// halves into P1, P2, P3 again. False when the points define no circle.
bool EntityPass::writeArc(const Vertex& p1, const Vertex& p2, const Vertex& p3, double height,
                          int digit, bool secondHalfOnly) {
    FourCoordinates xs{p1.x, p2.x, p3.x, 0};
    FourCoordinates ys{p1.y, p2.y, p3.y, 0};
    double cx = 0, cy = 0, radius = 0;
    std::int32_t status = 0;
    _circle_(xs, ys, cx, cy, radius, status);
    if (status != 0 || !std::isfinite(radius))
        return false;
    if (digit == 8) {
        _wdxf_cir_(m_state, cx, cy, height, radius);
        return true;
    }
    std::int32_t unused = 0;
    const double a1 = _alfa_(cx, cy, p1.x, p1.y, unused);
    const double a2 = _alfa_(cx, cy, p2.x, p2.y, unused);
    const double a3 = _alfa_(cx, cy, p3.x, p3.y, unused);
    auto sweep = [](double from, double to) {
        double d = to - from;
        while (d < 0)
            d += kTwoPi;
        return d;
    };
    // The counterclockwise arc from P1 to P3 passes P2, or the one from P3 to P1 does.
    if (sweep(a1, a2) <= sweep(a1, a3)) {
        if (!secondHalfOnly)
            _wdxf_arc_(m_state, cx, cy, height, radius, a1, a2);
        _wdxf_arc_(m_state, cx, cy, height, radius, a2, a3);
    } else {
        if (!secondHalfOnly)
            _wdxf_arc_(m_state, cx, cy, height, radius, a2, a1);
        _wdxf_arc_(m_state, cx, cy, height, radius, a3, a2);
    }
    return true;
}

// An arc from its first record; true when `first` then holds the record that starts
// the next element. Digits 3, any, 3 write the arc and start the next one at its third
// point, as the design-file export does; that one, when its second record's digit is
// not 3, is an arc of two new points on the circle through the middle of the arc
// before (3, 3, 3, 9).
bool EntityPass::arc(Record& first) {
    const std::optional<Vertex> middleBefore = std::exchange(m_arcMiddle, std::nullopt);
    Record second, third;
    if (!next(second)) {
        _wrerr_(lineLabel(first.number) + std::string(texts::kArcOpen));
        writeString({first.point}, false, first.slot);
        return false;
    }
    const bool twoNew = middleBefore && second.digit != 3;
    if (twoNew) {
        third = second;
        second = first;
    } else if (!next(third)) {
        _wrerr_(lineLabel(first.number) + std::string(texts::kArcOpen));
        writeString({first.point, second.point}, false, second.slot);
        return false;
    }
    const int digit = third.digit;
    const bool known = digit == 8 || digit == 9 || digit == 1 || digit == 2 || digit == 3;
    if (!known) {
        _wrerr_(lineLabel(first.number) + std::string(texts::kArcOpen));
        if (twoNew)
            writeString({first.point}, false, first.slot);
        else
            writeString({first.point, second.point}, false, second.slot);
        m_pushed = third;
        return false;
    }
    useSlot(m_state, third.slot);
    const Vertex& p1 = twoNew ? *middleBefore : first.point;
    if (!writeArc(p1, second.point, third.point, third.point.height, digit, twoNew)) {
        _wrerr_(lineLabel(first.number) + std::string(texts::kArcDegenerate));
        if (twoNew)
            writeString({second.point, third.point}, false, third.slot);
        else
            writeString({first.point, second.point, third.point}, false, third.slot);
    }
    if (digit == 3)
        m_arcMiddle = second.point;
    if (digit == 1 || digit == 2 || digit == 3) {
        first = third;
        return true;
    }
    return false;
}

void EntityPass::run() {
    ExportState& s = m_state;
    Record record;
    bool have = next(record);
    while (have) {
        if (s.noCodeTable || record.digit == 0) {
            useSlot(s, record.slot);
            _wdxf_symbol_(s, record.point.x, record.point.y, record.point.height);
            have = next(record);
        } else if (record.digit == kTextDigit) {
            useSlot(s, record.slot);
            s.text = record.text;
            s.textRotationDegrees = record.rotation;
            _wdxf_text_(s, record.point.x, record.point.y, record.point.height);
            have = next(record);
        } else if (record.digit == 1 || record.digit == 2) {
            have = string(record) || next(record);
        } else if (record.digit == 3) {
            have = arc(record) || next(record);
        } else {
            have = next(record);
        }
    }
}

} // namespace

void _readone_(ExportState& state, std::vector<PointLabel>* labels, const KeptRecords* kept) {
    EntityPass pass(state, labels, kept);
    pass.run();
}

} // namespace zov::cadconv::dxf
