#include "platform/utf16.h"

#include "platform/cp1252.h"

namespace zov::platform {

namespace {

char32_t unitAt(std::string_view bytes, std::size_t i, bool bigEndian) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (char32_t{b0} << 8 | b1) : (char32_t{b1} << 8 | b0);
}

bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u < 0xDC00;
}

bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u < 0xE000;
}

void appendUnit(std::string& out, char32_t u, bool bigEndian) {
    const char high = static_cast<char>((u >> 8) & 0xFF);
    const char low = static_cast<char>(u & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

} // namespace

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian, bool* wellFormed) {
    std::string out;
    out.reserve(bytes.size() / 2);
    bool whole = bytes.size() % 2 == 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unitAt(bytes, i, bigEndian);
        if (isHighSurrogate(cp) && i + 3 < bytes.size() &&
            isLowSurrogate(unitAt(bytes, i + 2, bigEndian))) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unitAt(bytes, i + 2, bigEndian) - 0xDC00);
            i += 2;
        } else if (isHighSurrogate(cp) || isLowSurrogate(cp)) {
            whole = false;
        }
        appendUtf8(out, cp);
    }
    if (wellFormed)
        *wellFormed = whole;
    return out;
}

void appendUtf8AsUtf16(std::string& out, std::string_view utf8, bool bigEndian) {
    out.reserve(out.size() + 2 * utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = detail::decodeUtf8(utf8.data(), utf8.size(), i);
        if (cp == 0xFFFFFFFF || cp > 0x10FFFF)
            cp = 0xFFFD;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            appendUnit(out, 0xD800 + (cp >> 10), bigEndian);
            appendUnit(out, 0xDC00 + (cp & 0x3FF), bigEndian);
        } else {
            appendUnit(out, cp, bigEndian);
        }
    }
}

} // namespace zov::platform
