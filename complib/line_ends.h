#pragma once
// Finding the end of a text line in a block of bytes, for the channel readers (files.cpp).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zov::complib::detail {

// The first CR or LF in [p, end) - and NUL too when `StopAtNul` - or end. Text bytes are
// passed eight at a time while none of them is a control character below CR.
template <bool StopAtNul> inline char* lineEndBy(char* p, char* const end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (;;) {
        while (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            if (((word - kOnes * ('\r' + 1)) & ~word & kHighBits) != 0)
                break;
            p += 8;
        }
        char* const stop = end - p >= 8 ? p + 8 : end;
        while (p < stop && *p != '\n' && *p != '\r' && !(StopAtNul && *p == '\0'))
            ++p;
        if (p < stop || p == end)
            return p;
    }
}

// The first CR or LF in [p, end), or end.
inline char* lineEnd(char* p, char* const end) {
    return lineEndBy<false>(p, end);
}

// The first CR, LF or NUL in [p, end), or end: the line's end and whether a NUL (no
// text) comes before it, found in one pass.
inline char* lineEndOrNul(char* p, char* const end) {
#if defined(__SSE2__)
    // Sixteen bytes at a time, each compared with the three.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), nul = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)),
                         _mm_cmpeq_epi8(bytes, nul));
        if (const int mask = _mm_movemask_epi8(hits); mask != 0)
            return p + std::countr_zero(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    return lineEndBy<true>(p, end);
}

} // namespace zov::complib::detail
