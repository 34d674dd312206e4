#pragma once
// Finding the end of a text line in a block of bytes, for the channel readers (files.cpp).

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zov::complib::detail {

// The first CR or LF in [p, end), or end. Text bytes are passed eight at a time while
// none of them is a control character below CR.
inline char* lineEnd(char* p, char* const end) {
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
        while (p < stop && *p != '\n' && *p != '\r')
            ++p;
        if (p < stop || p == end)
            return p;
    }
}

// The same for a line that mostly ends soon: LF and CR are each searched for by memchr,
// within a window of the usual line length first.
inline char* nearLineEnd(char* p, char* const end) {
    constexpr std::ptrdiff_t kWindow = 256;
    char* const limit = end - p > kWindow ? p + kWindow : end;
    char* const lf = static_cast<char*>(std::memchr(p, '\n', static_cast<std::size_t>(limit - p)));
    char* const before = lf ? lf : limit;
    if (char* const cr =
            static_cast<char*>(std::memchr(p, '\r', static_cast<std::size_t>(before - p))))
        return cr;
    return lf ? lf : lineEnd(limit, end);
}

} // namespace zov::complib::detail
