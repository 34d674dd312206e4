#include "cadconv/dxf/dxf_group_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zov::cadconv::dxf {

namespace {

constexpr std::size_t kChunk = 1 << 16;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool parseGroupCode(std::string_view line, int& code) {
    line = trimmed(line);
    if (line.empty() || line.size() > 6)
        return false;
    // Every pair starts with one of these, so it is parsed by hand.
    std::size_t i = 0;
    const bool negative = line.front() == '-';
    if (line.front() == '+' || negative)
        ++i;
    if (i == line.size())
        return false;
    int value = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    code = negative ? -value : value;
    return true;
}

bool parseDxfReal(std::string_view text, double& value) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(value);
}

DxfGroupReader::DxfGroupReader(Source source) : m_source(std::move(source)), m_buffer(kChunk) {}

bool DxfGroupReader::fill() {
    if (m_exhausted)
        return false;
    m_position = 0;
    m_length = m_source(m_buffer.data(), m_buffer.size());
    if (m_length == 0)
        m_exhausted = true;
    return m_length > 0;
}

DxfGroupReader::LineStatus DxfGroupReader::readLine(std::string_view& line) {
    m_carry.clear();
    m_lineUnended = false;
    bool carrying = false;
    for (;;) {
        if (m_position == m_length && !fill()) {
            if (!carrying)
                return LineStatus::End;
            ++m_lineNumber;
            m_lineUnended = true;
            line = m_carry;
            return LineStatus::Read;
        }
        if (m_pendingCarriageReturn) {
            m_pendingCarriageReturn = false;
            if (m_buffer[m_position] == '\n') {
                ++m_position;
                continue;
            }
        }
        const char* start = m_buffer.data() + m_position;
        const char* stop = m_buffer.data() + m_length;
        const char* p = start;
        while (p != stop && *p != '\n' && *p != '\r')
            ++p;
        const std::size_t count = static_cast<std::size_t>(p - start);
        if (p == stop) {
            if (m_carry.size() + count > kMaxDxfLine)
                return LineStatus::TooLong;
            m_carry.append(start, count);
            carrying = true;
            m_position = m_length;
            continue;
        }
        m_position += count + 1;
        if (*p == '\r') {
            if (m_position < m_length) {
                if (m_buffer[m_position] == '\n')
                    ++m_position;
            } else {
                m_pendingCarriageReturn = true;
            }
        }
        ++m_lineNumber;
        if (!carrying) {
            if (count > kMaxDxfLine)
                return LineStatus::TooLong;
            line = std::string_view(start, count);
            return LineStatus::Read;
        }
        if (m_carry.size() + count > kMaxDxfLine)
            return LineStatus::TooLong;
        m_carry.append(start, count);
        line = m_carry;
        return LineStatus::Read;
    }
}

DxfGroupReader::Status DxfGroupReader::next() {
    if (!m_started) {
        m_started = true;
        // The sentinel is looked for in the first bytes, however the source hands them out.
        fill();
        while (!m_exhausted && m_length < kBinaryDxfSentinel.size()) {
            const std::size_t more =
                m_source(m_buffer.data() + m_length, m_buffer.size() - m_length);
            if (more == 0)
                m_exhausted = true;
            m_length += more;
        }
        if (m_length >= kBinaryDxfSentinel.size() &&
            std::memcmp(m_buffer.data(), kBinaryDxfSentinel.data(), kBinaryDxfSentinel.size()) ==
                0) {
            m_binary = true;
            return Status::BadCode;
        }
    }
    if (m_binary)
        return Status::BadCode;
    std::string_view line;
    LineStatus status = readLine(line);
    if (status == LineStatus::End)
        return Status::End;
    if (status == LineStatus::TooLong)
        return Status::LongLine;
    if (!parseGroupCode(line, m_code))
        return Status::BadCode;
    status = readLine(line);
    if (status == LineStatus::End)
        return Status::Truncated;
    if (status == LineStatus::TooLong)
        return Status::LongLine;
    m_valueCut = m_lineUnended && !line.empty() &&
                 ((line.back() >= '0' && line.back() <= '9') || line.back() == '.');
    line = trimmed(line);
    // The view may point into the carry buffer, which the next read reuses.
    if (line.data() >= m_carry.data() && line.data() < m_carry.data() + m_carry.size() + 1 &&
        !m_carry.empty()) {
        m_valueStore.assign(line);
        m_value = m_valueStore;
    } else {
        m_value = line;
    }
    return Status::Group;
}

} // namespace zov::cadconv::dxf
