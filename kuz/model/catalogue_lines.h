#pragma once
// The lines of a catalogue's text, as the loader, the read-ahead and the encoding check
// walk them: CRLF, LF and CR all end a line, and a line is looked at 16 bytes a step where
// SSE2 is there. Inline: a million-point catalogue is a million calls.

#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zov::kuz {

// A line that holds nothing but blanks, tabs and commas: no record, and nothing lost.
inline bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t,\f\v\x1a") == std::string_view::npos;
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    bool next(std::string_view& line) {
        if (m_pos >= m_text.size())
            return false;
        const char* const begin = m_text.data() + m_pos;
        // A lone CR also ends a line.
        m_nul = false;
        const std::size_t length = lineLength(begin, m_text.size() - m_pos, m_nul);
        line = std::string_view(begin, length);
        const std::size_t end = m_pos + length;
        if (end < m_text.size() && m_text[end] == '\r' && end + 1 < m_text.size() &&
            m_text[end + 1] == '\n')
            m_pos = end + 2;
        else
            m_pos = end + 1;
        ++m_lineIndex;
        return true;
    }
    std::size_t lineIndex() const { return m_lineIndex; }
    // Whether the line last given holds a NUL byte.
    bool lineHasNul() const { return m_nul; }
    // Where the line that follows begins.
    std::size_t offset() const { return m_pos; }

private:
    // Bytes before the first CR or LF of the `n` from `p` (n when there is none), and in
    // `nul` whether a NUL byte is among them: one pass for all three, 16 bytes a step where
    // SSE2 is there.
    static std::size_t lineLength(const char* p, std::size_t n, bool& nul) {
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i zero = _mm_setzero_si128();
        unsigned nuls = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const unsigned ends = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
            const unsigned zeros =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            if (ends != 0) {
                const unsigned at = static_cast<unsigned>(std::countr_zero(ends));
                nul = nuls != 0 || (zeros & ((1u << at) - 1)) != 0;
                return i + at;
            }
            nuls |= zeros;
        }
        nul = nuls != 0;
#endif
        for (; i < n; ++i) {
            if (p[i] == '\n' || p[i] == '\r')
                return i;
            nul = nul || p[i] == '\0';
        }
        return n;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_lineIndex = 0;
    bool m_nul = false;
};

} // namespace zov::kuz
