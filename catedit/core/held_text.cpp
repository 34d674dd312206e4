#include "catedit/core/held_text.h"

#include "platform/cp1252.h"
#include "platform/utf16.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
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

// UTF-16 that is not whole (an odd byte, a lone surrogate) is not trusted.
std::optional<std::string> wholeUtf16ToUtf8(std::string_view bytes, bool bigEndian) {
    bool wellFormed = false;
    std::string text = platform::utf16ToUtf8(bytes, bigEndian, &wellFormed);
    if (!wellFormed)
        return std::nullopt;
    return text;
}

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LeMark = "\xFF\xFE";
constexpr std::string_view utf16BeMark = "\xFE\xFF";

struct Utf8OfByte {
    std::array<char, 3> bytes{};
    unsigned char length = 0;
};

constexpr std::array<Utf8OfByte, 256> makeUtf8Table() {
    std::array<Utf8OfByte, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = platform::cp1252ToUnicode(static_cast<unsigned char>(b));
        Utf8OfByte& e = table[static_cast<std::size_t>(b)];
        if (cp < 0x80) {
            e.bytes[0] = static_cast<char>(cp);
            e.length = 1;
        } else if (cp < 0x800) {
            e.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
            e.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
            e.length = 2;
        } else {
            e.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
            e.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            e.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
            e.length = 3;
        }
    }
    return table;
}

constexpr std::array<Utf8OfByte, 256> utf8OfByte = makeUtf8Table();

} // namespace

std::optional<std::string> readFileBytes(const std::string& path) {
    return platform::readWholeFile(path);
}

std::size_t asciiRun(const char* p, const char* end) {
    const char* q = p;
    while (end - q >= 8) {
        std::uint64_t word;
        std::memcpy(&word, q, 8);
        if (word & 0x8080808080808080ull)
            break;
        q += 8;
    }
    while (q < end && static_cast<unsigned char>(*q) < 0x80)
        ++q;
    return static_cast<std::size_t>(q - p);
}

namespace {

// The line ends of a text, counted piece by piece (no piece may split a CR LF pair).
struct LineEndCounts {
    std::size_t crlf = 0, lf = 0, cr = 0;

    void add(std::string_view text) {
        // memchr over the line ends instead of a test of every byte: lines are long.
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        std::size_t crs = 0, crlfs = 0;
        for (const char* p = begin; p < end;) {
            const auto* n =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!n)
                break;
            if (n > begin && n[-1] == '\r')
                ++crlfs;
            else
                ++lf;
            p = n + 1;
        }
        for (const char* p = begin; p < end;) {
            const auto* r =
                static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
            if (!r)
                break;
            ++crs;
            p = r + 1;
        }
        crlf += crlfs;
        cr += crs - crlfs; // every CR LF pair was counted as a CR too
    }

    std::string_view dominant() const {
        if (lf > crlf && lf >= cr)
            return "\n";
        if (cr > crlf && cr > lf)
            return "\r";
        return "\r\n";
    }
};

} // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
    // The exact length first, so the copy needs no checks; ASCII runs go by memcpy.
    const char* const end = bytes.data() + bytes.size();
    std::size_t length = 0;
    for (const char* p = bytes.data(); p < end;) {
        const std::size_t run = asciiRun(p, end);
        length += run;
        p += run;
        if (p < end)
            length += utf8OfByte[static_cast<unsigned char>(*p++)].length;
    }
    std::string out;
    out.resize(length);
    char* o = out.data();
    for (const char* p = bytes.data(); p < end;) {
        const std::size_t run = asciiRun(p, end);
        std::memcpy(o, p, run);
        o += run;
        p += run;
        if (p == end)
            break;
        const Utf8OfByte& e = utf8OfByte[static_cast<unsigned char>(*p++)];
        for (unsigned k = 0; k < e.length; ++k)
            *o++ = e.bytes[k];
    }
    return out;
}

std::string utf8ToWindows1252(std::string_view utf8, bool& lossy) {
    lossy = false;
    std::string out;
    out.resize(utf8.size());
    std::size_t o = 0;
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            const std::size_t run = asciiRun(utf8.data() + i, utf8.data() + n);
            std::memcpy(out.data() + o, utf8.data() + i, run);
            o += run;
            i += run;
            continue;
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
            out[o++] = '?';
            lossy = true;
            ++i;
            continue;
        }
        bool wellFormed = i + static_cast<std::size_t>(extra) < n;
        for (int k = 1; wellFormed && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                wellFormed = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (wellFormed && (cp < least[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            wellFormed = false;
        if (!wellFormed) {
            out[o++] = '?';
            lossy = true;
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        const int byte = platform::unicodeToCp1252(cp);
        if (byte < 0) {
            out[o++] = '?';
            lossy = true;
        } else {
            out[o++] = static_cast<char>(byte);
        }
    }
    out.resize(o);
    return out;
}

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
        if (auto text = wholeUtf16ToUtf8(bytes.substr(2), false))
            return {std::move(*text), TextEncoding::Utf16LeBom};
    } else if (bytes.starts_with(utf16BeMark)) {
        if (auto text = wholeUtf16ToUtf8(bytes.substr(2), true))
            return {std::move(*text), TextEncoding::Utf16BeBom};
    } else if (xmlKind && platform::isValidUtf8(bytes)) {
        return {std::string(bytes), TextEncoding::Utf8};
    }
    return {windows1252ToUtf8(bytes), TextEncoding::Ansi};
}

namespace {

// A piece of Windows-1252 bytes to the sink as UTF-8: a piece of ASCII alone is the same
// bytes and goes as it is, without a conversion and a copy.
void sinkWindows1252(std::string_view piece, const std::function<void(std::string_view)>& sink) {
    if (asciiRun(piece.data(), piece.data() + piece.size()) == piece.size())
        sink(piece);
    else
        sink(windows1252ToUtf8(piece));
}

} // namespace

PiecewiseText decodeFileBytesInPieces(std::string_view bytes, bool xmlKind,
                                      const std::function<void(std::size_t)>& reserve,
                                      const std::function<void(std::string_view)>& sink,
                                      std::size_t pieceBytes) {
    const bool marked = bytes.starts_with(utf8Mark) || bytes.starts_with(utf16LeMark) ||
                        bytes.starts_with(utf16BeMark);
    if (marked || xmlKind) {
        // Rare and checked as a whole: decoded in one go, then handed out.
        HeldText text = decodeFileBytes(bytes, xmlKind);
        if (text.encoding != TextEncoding::Ansi || !marked) {
            const std::string_view lineEnd = dominantLineEnd(text.utf8);
            reserve(text.utf8.size());
            if (!text.utf8.empty())
                sink(text.utf8);
            return {text.encoding, lineEnd};
        }
    }
    // Windows-1252: one byte is one character, and the line ends are the same bytes.
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    std::size_t length = 0;
    for (const char* p = begin; p < end;) {
        const std::size_t run = asciiRun(p, end);
        length += run;
        p += run;
        if (p < end)
            length += utf8OfByte[static_cast<unsigned char>(*p++)].length;
    }
    reserve(length);
    // The line ends are counted on each piece while it is in the cache.
    LineEndCounts lineEnds;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t stop = std::min(bytes.size(), at + std::max<std::size_t>(pieceBytes, 1));
        if (stop < bytes.size() && bytes[stop - 1] == '\r' && bytes[stop] == '\n')
            ++stop;
        const std::string_view raw = bytes.substr(at, stop - at);
        sinkWindows1252(raw, sink);
        lineEnds.add(raw);
        at = stop;
    }
    return {TextEncoding::Ansi, lineEnds.dominant()};
}

std::optional<PiecewiseText> readFileInPieces(const std::string& path, bool xmlKind,
                                              const std::function<void(std::size_t)>& reserve,
                                              const std::function<void(std::string_view)>& sink,
                                              std::size_t pieceBytes) {
    const platform::ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    pieceBytes = std::max<std::size_t>(pieceBytes, 4);

    // Fills `buffer` from `kept` bytes on up to `want` bytes; false on a read error.
    bool atEnd = false;
    std::string buffer;
    const auto fill = [&](std::size_t kept, std::size_t want) {
        buffer.resize(want);
        std::size_t done = kept;
        while (done < want) {
            const ssize_t n = file.readSome(buffer.data() + done, want - done);
            if (n < 0)
                return false;
            if (n == 0) {
                atEnd = true;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        buffer.resize(done);
        return true;
    };
    if (!fill(0, pieceBytes))
        return std::nullopt;
    const std::string_view first = buffer;
    if (xmlKind || first.starts_with(utf8Mark) || first.starts_with(utf16LeMark) ||
        first.starts_with(utf16BeMark)) {
        // Checked as a whole: the rest is read, then decoded in one go.
        while (!atEnd)
            if (!fill(buffer.size(), buffer.size() + std::max<std::size_t>(buffer.size(), 65536)))
                return std::nullopt;
        return decodeFileBytesInPieces(buffer, xmlKind, reserve, sink, pieceBytes);
    }

    const std::size_t size = file.size();
    reserve(size + size / 32 + 16);
    LineEndCounts lineEnds;
    for (;;) {
        // A CR at a piece's end waits for the next piece, which may begin with its LF.
        const bool holdCr = !atEnd && !buffer.empty() && buffer.back() == '\r';
        const std::string_view piece(buffer.data(), buffer.size() - (holdCr ? 1 : 0));
        if (!piece.empty()) {
            sinkWindows1252(piece, sink);
            lineEnds.add(piece);
        }
        if (atEnd)
            break;
        if (holdCr)
            buffer[0] = '\r';
        if (!fill(holdCr ? 1 : 0, pieceBytes))
            return std::nullopt;
    }
    return PiecewiseText{TextEncoding::Ansi, lineEnds.dominant()};
}

std::optional<std::size_t> countFileLines(const std::string& path, std::size_t pieceBytes) {
    const platform::ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    std::string buffer(std::max<std::size_t>(pieceBytes, 2), '\0');
    LineEndCounts lineEnds;
    std::size_t kept = 0; // a CR held back from the last piece: its LF may begin this one
    char last = '\n';     // an empty file has no line
    bool any = false;
    for (;;) {
        const ssize_t n = file.readSome(buffer.data() + kept, buffer.size() - kept);
        if (n < 0)
            return std::nullopt;
        const std::size_t filled = kept + static_cast<std::size_t>(n);
        if (n > 0) {
            any = true;
            last = buffer[filled - 1];
        }
        const bool atEnd = n == 0;
        kept = !atEnd && buffer[filled - 1] == '\r' ? 1 : 0;
        lineEnds.add(std::string_view(buffer.data(), filled - kept));
        if (atEnd)
            break;
        buffer[0] = '\r';
    }
    const std::size_t ends = lineEnds.crlf + lineEnds.lf + lineEnds.cr;
    return any && last != '\n' && last != '\r' ? ends + 1 : ends;
}

std::optional<std::string> unmarkedFileStart(const std::string& path, std::size_t bytes) {
    const platform::ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    std::string start(bytes, '\0');
    std::size_t filled = 0;
    while (filled < start.size()) {
        const ssize_t n = file.readSome(start.data() + filled, start.size() - filled);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    start.resize(filled);
    if (start.starts_with(utf8Mark) || start.starts_with(utf16LeMark) ||
        start.starts_with(utf16BeMark))
        return std::nullopt;
    std::size_t cut = start.size();
    if (cut == bytes && cut > 0 && start[cut - 1] == '\r')
        --cut;
    const std::size_t end = std::string_view(start).substr(0, cut).find_last_of("\r\n");
    if (end != std::string_view::npos)
        cut = end + 1;
    return windows1252ToUtf8(std::string_view(start).substr(0, cut));
}

EncodedText encodeForSave(std::string_view utf8, TextEncoding encoding) {
    EncodedText out;
    switch (encoding) {
    case TextEncoding::Ansi:
        out.bytes = utf8ToWindows1252(utf8, out.lossy);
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
        platform::appendUtf8AsUtf16(out.bytes, utf8, big);
        break;
    }
    }
    return out;
}

bool encodeForSaveInPieces(std::string_view utf8, TextEncoding encoding, bool& lossy,
                           const std::function<bool(std::string_view)>& sink,
                           std::size_t pieceBytes) {
    lossy = false;
    switch (encoding) {
    case TextEncoding::Ansi:
        break;
    case TextEncoding::Utf8:
        return utf8.empty() || sink(utf8);
    case TextEncoding::Utf8Bom:
        return sink(utf8Mark) && (utf8.empty() || sink(utf8));
    case TextEncoding::Utf16LeBom:
    case TextEncoding::Utf16BeBom: {
        const EncodedText whole = encodeForSave(utf8, encoding);
        return sink(whole.bytes);
    }
    }
    const std::size_t step = std::max<std::size_t>(pieceBytes, 1);
    for (std::size_t from = 0; from < utf8.size();) {
        // A piece never ends before a continuation byte: a character, or the bytes of a
        // malformed one, are converted as in one piece.
        std::size_t to = std::min(utf8.size(), from + step);
        while (to < utf8.size() && (static_cast<unsigned char>(utf8[to]) & 0xC0) == 0x80)
            ++to;
        const std::string_view piece = utf8.substr(from, to - from);
        if (asciiRun(piece.data(), piece.data() + piece.size()) == piece.size()) {
            if (!sink(piece))
                return false;
        } else {
            bool pieceLossy = false;
            const std::string bytes = utf8ToWindows1252(piece, pieceLossy);
            lossy = lossy || pieceLossy;
            if (!sink(bytes))
                return false;
        }
        from = to;
    }
    return true;
}

std::string_view dominantLineEnd(std::string_view text) {
    LineEndCounts counts;
    counts.add(text);
    return counts.dominant();
}

} // namespace zov::catedit
