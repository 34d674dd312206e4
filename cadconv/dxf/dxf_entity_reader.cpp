#include "cadconv/dxf/dxf_entity_reader.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <cctype>

namespace zov::cadconv::dxf {

namespace {

constexpr std::size_t kLayerWidth = 20;
constexpr std::size_t kTextWidth = 80;
// An MTEXT is kept to this many characters before its codes are stripped; the
// catalogue keeps 80 of what is left.
constexpr std::size_t kMaxMtext = 8192;

void appendCodePoint(std::string& out, unsigned long cp) {
    std::string utf8;
    if (cp < 0x80) {
        utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
        utf8 += static_cast<char>(0xC0 | (cp >> 6));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (cp >> 12));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += '?';
        return;
    }
    out += platform::utf8ToCp1252(utf8);
}

} // namespace

std::string plainText(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '%' || i + 2 >= v.size() || v[i + 1] != '%') {
            out += v[i];
            continue;
        }
        const char k = static_cast<char>(v[i + 2] | 0x20);
        if (k == 'd' || k == 'p' || k == 'c' || v[i + 2] == '%')
            out += k == 'd' ? '\xB0' : k == 'p' ? '\xB1' : k == 'c' ? '\xD8' : '%';
        else if (k != 'u' && k != 'o' && k != 'k') {
            out += v[i]; // no code of ours: kept as written
            continue;
        }
        i += 2;
    }
    return out;
}

std::string plainMtext(std::string_view v) {
    std::string out;
    std::size_t i = 0;
    auto skipTo = [&](char end) {
        const auto at = v.find(end, i);
        i = at == std::string_view::npos ? v.size() : at + 1;
    };
    while (i < v.size()) {
        const char c = v[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c == '%' && i + 2 < v.size() && v[i + 1] == '%') {
            const char k = static_cast<char>(v[i + 2] | 0x20);
            if (k == 'd' || k == 'p' || k == 'c' || v[i + 2] == '%') {
                out += k == 'd' ? '\xB0' : k == 'p' ? '\xB1' : k == 'c' ? '\xD8' : '%';
                i += 3;
                continue;
            }
        }
        if (c == '^' && i + 1 < v.size()) {
            out += v[i + 1] == ' ' ? '^' : ' '; // ^I a tab, ^J a line break
            i += 2;
            continue;
        }
        if (c != '\\' || i + 1 == v.size()) {
            out += c;
            ++i;
            continue;
        }
        const char k = v[i + 1];
        i += 2;
        switch (k) {
        case 'P':
        case 'X':
        case '~':
            out += ' ';
            break;
        case '\\':
        case '{':
        case '}':
            out += k;
            break;
        case 'U':
        case 'u':
            if (i + 5 <= v.size() && v[i] == '+') {
                unsigned long cp = 0;
                std::size_t n = 0;
                for (; n < 4; ++n) {
                    const char h = v[i + 1 + n];
                    const int d = std::isdigit(static_cast<unsigned char>(h)) ? h - '0'
                                  : (h | 0x20) >= 'a' && (h | 0x20) <= 'f' ? (h | 0x20) - 'a' + 10
                                                                           : -1;
                    if (d < 0)
                        break;
                    cp = cp * 16 + static_cast<unsigned long>(d);
                }
                if (n == 4) {
                    appendCodePoint(out, cp);
                    i += 5;
                    break;
                }
            }
            out += '\\';
            out += k;
            break;
        case 'M':
        case 'm':
            i = std::min(v.size(), i + 6); // +nXXXX: a character of an Asian code page
            out += '?';
            break;
        case 'S': {
            // Stacked: numerator, one of ^ / #, denominator, up to the ';'.
            const auto end = v.find(';', i);
            std::string_view stack = v.substr(i, end == std::string_view::npos ? v.npos : end - i);
            for (const char s : stack)
                out += (s == '^' || s == '#') ? '/' : s;
            i = end == std::string_view::npos ? v.size() : end + 1;
            break;
        }
        case 'A':
        case 'C':
        case 'c':
        case 'H':
        case 'h':
        case 'W':
        case 'w':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'F':
        case 'f':
        case 'p':
            skipTo(';');
            break;
        default:
            break; // \L \l \O \o \K \k \N: on and off switches without a value
        }
    }
    return out;
}

DxfEntityReader::DxfEntityReader(DxfGroupReader::Source source, bool checkOnly)
    : m_groups(std::move(source)), m_checkOnly(checkOnly) {}

DxfEntityReader::Status DxfEntityReader::fail(DxfGroupReader::Status status) {
    m_done = true;
    m_fault = status;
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
    } else if ((code == 1 || code == 3) && e.type == "MTEXT") {
        if (e.longText.size() < kMaxMtext) {
            std::string part;
            decode(part, value, kMaxMtext);
            e.longText += part;
        }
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
                    m_inEntities = m_sawEntities = true;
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
        const bool atEof = value == "EOF";
        const bool ended = value == "ENDSEC" || atEof;
        const bool emit = m_havePending;
        if (!m_checkOnly) {
            if (emit)
                std::swap(m_entity, m_pending);
            resetPending(value.substr(0, std::min<std::size_t>(value.size(), 40)));
        }
        m_havePending = !ended;
        if (ended) {
            // The sections after this one are looked through for another ENTITIES.
            m_inEntities = false;
            m_afterSection = false;
            m_done = atEof;
        }
        if (emit)
            return Status::Entity;
        if (atEof)
            return Status::Done;
    }
}

} // namespace zov::cadconv::dxf
