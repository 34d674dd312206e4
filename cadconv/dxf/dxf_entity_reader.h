#pragma once
// The entities of the ENTITIES section of an ASCII DXF file, one at a time. The type
// of an entity is the value of its 0 group and nothing else; a section ends at its
// ENDSEC, so the BLOCKS and OBJECTS sections never yield entities, while a second
// ENTITIES section (some writers and recovered files have one) is read as well. From release
// AC1021 on, the strings of a DXF are UTF-8 and are converted to Windows-1252.

#include "cadconv/dxf/dxf_group_reader.h"

#include <array>
#include <string>
#include <vector>

namespace zov::cadconv::dxf {

struct DxfPoint {
    bool hasX = false, hasY = false, hasZ = false;
    double x = 0, y = 0, z = 0;
};

struct DxfEntity {
    std::string type;               // the 0 group's value, e.g. "LINE"
    std::string layer;              // group 8, at most 20 characters
    std::string text;               // group 1, at most 80 characters
    std::string longText;           // MTEXT: groups 3 and 1 in file order, codes kept
    std::array<DxfPoint, 4> points; // groups 1k, 2k, 3k
    std::vector<DxfPoint> vertices; // LWPOLYLINE: every 10/20 pair
    bool hasElevation = false;      // LWPOLYLINE group 38
    double elevation = 0;
    double radius = 0;     // CIRCLE and ARC: group 40
    double startAngle = 0; // ARC: groups 50 and 51, degrees counterclockwise
    double endAngle = 360;
    bool closed = false;      // POLYLINE and LWPOLYLINE: bit 1 of group 70
    bool sequenceEnd = false; // VERTEX: the SEQEND of its POLYLINE follows
};

// The plain text of an MTEXT value: paragraph breaks and non-breaking spaces as
// blanks, formatting codes (fonts, heights, colours, underlining, groups) dropped,
// stacked fractions as a/b, \U+ escapes and the %% specials as their letters.
std::string plainMtext(std::string_view value);
// The plain text of a TEXT value (Windows-1252): %%d, %%p and %%c as the degree,
// plus-minus and diameter signs, %%% as a percent sign, the underline, overline and
// strike-through switches %%u, %%o and %%k dropped.
std::string plainText(std::string_view value);

class DxfEntityReader {
public:
    enum class Status {
        Entity,    // `entity()` holds the next entity
        Done,      // the ENTITIES section ended (or the file has none)
        NotDxf,    // a line that is no group code, or an over-long line
        Binary,    // a binary DXF
        Truncated, // the file ends inside the ENTITIES section
    };

    // `checkOnly`: the groups are read and the structure checked, but no entity is
    // built, for the pass that proves a drawing readable before anything is written.
    explicit DxfEntityReader(DxfGroupReader::Source source, bool checkOnly = false);

    Status next();
    const DxfEntity& entity() const { return m_entity; }
    long lineNumber() const { return m_groups.lineNumber(); }
    // What the group reader met where the reading ended (End for a complete file).
    DxfGroupReader::Status fault() const { return m_fault; }
    // True when the reading ended at a last line the end of the file cut inside a number.
    bool valueCut() const { return m_groups.valueCut(); }
    // True once an ENTITIES section has begun.
    bool sawEntities() const { return m_sawEntities; }

private:
    Status fail(DxfGroupReader::Status status);
    void apply(int code, std::string_view value);
    void decode(std::string& text, std::string_view value, std::size_t width) const;
    void resetPending(std::string_view type);

    DxfGroupReader m_groups;
    DxfGroupReader::Status m_fault = DxfGroupReader::Status::End;
    DxfEntity m_entity;
    DxfEntity m_pending;
    bool m_checkOnly = false;
    bool m_havePending = false;
    bool m_inSeqend = false;
    bool m_polylineClosed = false;
    bool m_inEntities = false;
    bool m_sawEntities = false;
    bool m_done = false;
    bool m_utf8 = false;
    bool m_afterSection = false;
    bool m_afterVersionName = false;
};

} // namespace zov::cadconv::dxf
