#pragma once
// Windows-1252 text: project files and every model and computation string hold
// one Windows-1252 byte per character, so fixed columns count bytes. UTF-8 is used
// only at the boundary to the user interface and the terminal.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zov::platform {

namespace detail {
// Code points of the bytes 0x80-0x9F. The five bytes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as
// Windows itself converts them, so every byte survives a round trip.
inline constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace detail

// The Unicode code point of one Windows-1252 byte (total: every byte has one).
constexpr char32_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return detail::kHighTable[byte - 0x80];
    return byte;
}

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
constexpr int unicodeToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < detail::kHighTable.size(); ++i)
        if (detail::kHighTable[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t cp);

// Windows-1252 bytes to UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 (no overlong, surrogate or out-of-range code).
bool isValidUtf8(std::string_view bytes);
// UTF-8 to Windows-1252 bytes. A character the code page lacks, and a malformed
// UTF-8 sequence, become '?'; `lossy` (when given) tells whether that happened.
std::string utf8ToCp1252(std::string_view utf8, bool* lossy = nullptr);

namespace detail {

// Decodes one UTF-8 sequence at s[i] in a constant expression; advances i.
// Returns 0xFFFFFFFF for a malformed sequence.
constexpr char32_t decodeUtf8(const char* s, std::size_t n, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFFFFFF;
    }
    if (i + extra >= n) {
        i = n;
        return 0xFFFFFFFF;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            i += k;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

template <std::size_t N> struct Utf8Literal {
    char text[N]{};
    std::size_t length = 0; // Windows-1252 length
    char bytes[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t k = 0; k < N; ++k)
            text[k] = s[k];
        std::size_t i = 0;
        while (i < N - 1) {
            const char32_t cp = decodeUtf8(s, N - 1, i);
            const int b = unicodeToCp1252(cp);
            if (b < 0)
                throw "literal holds a character that Windows-1252 lacks";
            bytes[length++] = static_cast<char>(static_cast<unsigned char>(b));
        }
    }
};

template <Utf8Literal L> struct Cp1252Storage {
    static constexpr Utf8Literal<sizeof(L.text)> value = L;
};

} // namespace detail

namespace literals {
// "Kodetabel ændret"_cp is the literal as Windows-1252 bytes, converted at compile
// time; a character outside the code page is a compile error.
template <detail::Utf8Literal L> constexpr std::string_view operator""_cp() {
    return {detail::Cp1252Storage<L>::value.bytes, detail::Cp1252Storage<L>::value.length};
}
} // namespace literals

} // namespace zov::platform
