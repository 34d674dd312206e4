#include "cadconv/dxf/dxf_entity_reader.h"

#include "platform/cp1252.h"

#include <algorithm>

namespace zov::cadconv::dxf {

namespace {

constexpr std::size_t kLayerWidth = 20;
constexpr std::size_t kTextWidth = 80;

} // namespace

DxfEntityReader::DxfEntityReader(DxfGroupReader::Source source, bool checkOnly)
    : m_groups(std::move(source)), m_checkOnly(checkOnly) {}

DxfEntityReader::Status DxfEntityReader::fail(DxfGroupReader::Status status) {
    m_done = true;
    if (m_groups.binary())
        return Status::Binary;
    if (status == DxfGroupReader::Status::End && !m_inEntities)
        return Status::Done;
    if (status == DxfGroupReader::Status::End || status == DxfGroupReader::Status::Truncated)
        return m_inEntities ? Status::Truncated : Status::NotDxf;
    return Status::NotDxf;
}

void DxfEntityReader::decode(std::string& text, std::string_view value, std::size_t width) const {
    if (m_utf8)
        text = platform::utf8ToCp1252(value);
    else
        text.assign(value);
    if (text.size() > width)
        text.resize(width);
}

void DxfEntityReader::apply(int code, std::string_view value) {
    DxfEntity& e = m_pending;
    if (code == 8) {
        decode(e.layer, value, kLayerWidth);
    } else if (code == 1) {
        decode(e.text, value, kTextWidth);
    } else if (code == 70) {
        int flags = 0;
        if ((e.type == "POLYLINE" || e.type == "LWPOLYLINE") && parseGroupCode(value, flags)) {
            e.closed = (flags & 1) != 0;
            if (e.type == "POLYLINE")
                m_polylineClosed = e.closed;
        }
    } else if (code == 38 && e.type == "LWPOLYLINE") {
        double v = 0;
        if (parseDxfReal(value, v)) {
            e.hasElevation = true;
            e.elevation = v;
        }
    } else if ((code == 40 || code == 50 || code == 51) &&
               (e.type == "CIRCLE" || e.type == "ARC")) {
        double v = 0;
        if (parseDxfReal(value, v))
            (code == 40 ? e.radius : code == 50 ? e.startAngle : e.endAngle) = v;
    } else if (code >= 10 && code <= 33 && code % 10 <= 3) {
        double v = 0;
        if (!parseDxfReal(value, v))
            return;
        if (e.type == "LWPOLYLINE") {
            if (code == 10) {
                e.vertices.push_back({});
                e.vertices.back().hasX = true;
                e.vertices.back().x = v;
            } else if (code == 20 && !e.vertices.empty()) {
                e.vertices.back().hasY = true;
                e.vertices.back().y = v;
            }
            return;
        }
        DxfPoint& p = e.points[static_cast<std::size_t>(code % 10)];
        switch (code / 10) {
        case 1:
            p.hasX = true;
            p.x = v;
            break;
        case 2:
            p.hasY = true;
            p.y = v;
            break;
        default:
            p.hasZ = true;
            p.z = v;
            break;
        }
    }
}

// The pending entity becomes a copy of a fresh one, so that its strings and vertex list
// keep their room from one entity to the next.
void DxfEntityReader::resetPending(std::string_view type) {
    static const DxfEntity fresh;
    m_pending = fresh;
    m_pending.type.assign(type);
}

DxfEntityReader::Status DxfEntityReader::next() {
    if (m_done)
        return Status::Done;
    for (;;) {
        const DxfGroupReader::Status status = m_groups.next();
        if (status != DxfGroupReader::Status::Group)
            return fail(status);
        const int code = m_groups.code();
        const std::string_view value = m_groups.value();
        if (!m_inEntities) {
            // Only the section names and the release are looked at before the entities.
            if (code == 0) {
                m_afterSection = value == "SECTION";
                if (value == "EOF") {
                    m_done = true;
                    return Status::Done;
                }
            } else if (code == 2 && m_afterSection) {
                m_afterSection = false;
                if (value == "ENTITIES")
                    m_inEntities = true;
            } else if (code == 9) {
                m_afterVersionName = value == "$ACADVER";
            } else if (code == 1 && m_afterVersionName) {
                m_afterVersionName = false;
                m_utf8 =
                    value.size() >= 6 && value.substr(0, 2) == "AC" && value.substr(2, 4) >= "1021";
            }
            continue;
        }
        if (code != 0) {
            if (m_havePending && !m_inSeqend && !m_checkOnly)
                apply(code, value);
            continue;
        }
        if (value == "SEQEND") {
            // The last VERTEX of the polyline is written as its closing or last point;
            // the SEQEND's own groups belong to no point.
            if (m_havePending && m_pending.type == "VERTEX") {
                m_pending.sequenceEnd = true;
                m_pending.closed = m_polylineClosed;
            }
            m_inSeqend = true;
            continue;
        }
        m_inSeqend = false;
        // A drawing that ends its entities with EOF and no ENDSEC is still complete.
        const bool ended = value == "ENDSEC" || value == "EOF";
        const bool emit = m_havePending;
        if (!m_checkOnly) {
            if (emit)
                std::swap(m_entity, m_pending);
            resetPending(value.substr(0, std::min<std::size_t>(value.size(), 40)));
        }
        m_havePending = !ended;
        if (ended) {
            m_inEntities = false;
            m_done = true;
        }
        if (emit)
            return Status::Entity;
        if (ended)
            return Status::Done;
    }
}

} // namespace zov::cadconv::dxf
