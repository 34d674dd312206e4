#include "catedit/core/held_text.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zov::catedit {

namespace {

std::string upperExtension(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string ext(name.substr(dot));
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= bytes.size())
                return std::nullopt;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::nullopt;
        }
        appendUtf8(out, u);
    }
    return out;
}

// Decodes well-formed UTF-8 (decodeFileBytes has checked it) into code points, one at a time.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = b0;
    if (b0 >= 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

void appendUtf16(std::string& out, char32_t cp, bool bigEndian) {
    auto put = [&](char32_t u) {
        const char hi = static_cast<char>((u >> 8) & 0xFF);
        const char lo = static_cast<char>(u & 0xFF);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    };
    if (cp >= 0x10000) {
        cp -= 0x10000;
        put(0xD800 + (cp >> 10));
        put(0xDC00 + (cp & 0x3FF));
    } else {
        put(cp);
    }
}

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LeMark = "\xFF\xFE";
constexpr std::string_view utf16BeMark = "\xFE\xFF";

} // namespace

bool isXmlKind(std::string_view path) {
    const std::string ext = upperExtension(path);
    return ext == ".XML" || ext == ".GML" || ext == ".XSD";
}

TextEncoding encodingForNewFile(std::string_view path) {
    return isXmlKind(path) ? TextEncoding::Utf8 : TextEncoding::Ansi;
}

HeldText decodeFileBytes(std::string_view bytes, bool xmlKind) {
    if (bytes.starts_with(utf8Mark)) {
        const auto body = bytes.substr(utf8Mark.size());
        if (platform::isValidUtf8(body))
            return {std::string(body), TextEncoding::Utf8Bom};
    } else if (bytes.starts_with(utf16LeMark)) {
        if (auto text = utf16ToUtf8(bytes.substr(2), false))
            return {std::move(*text), TextEncoding::Utf16LeBom};
    } else if (bytes.starts_with(utf16BeMark)) {
        if (auto text = utf16ToUtf8(bytes.substr(2), true))
            return {std::move(*text), TextEncoding::Utf16BeBom};
    } else if (xmlKind && platform::isValidUtf8(bytes)) {
        return {std::string(bytes), TextEncoding::Utf8};
    }
    return {platform::cp1252ToUtf8(bytes), TextEncoding::Ansi};
}

EncodedText encodeForSave(std::string_view utf8, TextEncoding encoding) {
    EncodedText out;
    switch (encoding) {
    case TextEncoding::Ansi:
        out.bytes = platform::utf8ToCp1252(utf8, &out.lossy);
        break;
    case TextEncoding::Utf8:
        out.bytes = std::string(utf8);
        break;
    case TextEncoding::Utf8Bom:
        out.bytes.reserve(utf8.size() + 3);
        out.bytes = utf8Mark;
        out.bytes += utf8;
        break;
    case TextEncoding::Utf16LeBom:
    case TextEncoding::Utf16BeBom: {
        const bool big = encoding == TextEncoding::Utf16BeBom;
        out.bytes.reserve(2 * utf8.size() + 2);
        out.bytes = big ? utf16BeMark : utf16LeMark;
        for (std::size_t i = 0; i < utf8.size();)
            appendUtf16(out.bytes, nextCodePoint(utf8, i), big);
        break;
    }
    }
    return out;
}

std::string_view dominantLineEnd(std::string_view text) {
    std::size_t crlf = 0, lf = 0, cr = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (text[i] == '\n') {
            ++lf;
        }
    }
    if (lf > crlf && lf >= cr)
        return "\n";
    if (cr > crlf && cr > lf)
        return "\r";
    return "\r\n";
}

} // namespace zov::catedit
