#include "catedit/core/block_edits.h"

#include "base/core/record_lines.h"
#include "catedit/core/held_text.h"
#include "platform/cp1252.h"

#include <array>

namespace zov::catedit {

using namespace zov::platform::literals;

void fillColumnBlock(TextLines& lines, std::size_t firstLine, std::size_t lastLine, int beginColumn,
                     int endColumn, std::string_view fill) {
    if (beginColumn < 1 || endColumn <= beginColumn || firstLine < 1)
        return;
    const std::string with = fill.empty() ? std::string() : std::string(1, fill.front());
    for (std::size_t n = firstLine; n <= lastLine && n <= lines.size(); ++n) {
        std::string& text = lines[n - 1].text;
        const auto begin = static_cast<std::size_t>(beginColumn - 1);
        const auto width = static_cast<std::size_t>(endColumn - beginColumn);
        if (begin >= text.size()) {
            for (std::size_t k = 0; k < width; ++k)
                text += with;
            continue;
        }
        const std::size_t inside = std::min(width, text.size() - begin);
        std::string replacement;
        for (std::size_t k = 0; k < width; ++k)
            replacement += with;
        // Columns past the line's end take the fill at its end, after the replaced ones.
        text.replace(begin, inside, replacement);
    }
}

void toggleComment(std::string& line) {
    if (base::catalogueRecordType(line) == base::recordComment) {
        const auto eight = line.find('8');
        line.erase(eight, 2);
    } else {
        line.insert(0, "8 ");
    }
}

void toggleComments(TextLines& lines, std::size_t firstLine, std::size_t lastLine) {
    for (std::size_t n = firstLine; n >= 1 && n <= lastLine && n <= lines.size(); ++n)
        toggleComment(lines[n - 1].text);
}

namespace {

struct LetterPair {
    unsigned char dos;
    unsigned char windows;
};
constexpr std::array<LetterPair, 6> danishLetters{{
    {0x8F, 0xC5}, // Å
    {0x9D, 0xD8}, // Ø
    {0x91, 0xE6}, // æ
    {0x92, 0xC6}, // Æ
    {0x86, 0xE5}, // å
    {0x9B, 0xF8}, // ø
}};

std::string mapLetters(std::string_view text, bool toWindows) {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b);
    for (const auto& pair : danishLetters) {
        if (toWindows)
            table[pair.dos] = pair.windows;
        else
            table[pair.windows] = pair.dos;
    }
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string dosToWindows(std::string_view cp1252) {
    return mapLetters(cp1252, true);
}

std::string windowsToDos(std::string_view cp1252) {
    return mapLetters(cp1252, false);
}

Conversion utf8ToWindows(std::string_view heldUtf8, bool keepsAnsi) {
    bool lossy = false;
    std::string bytes = platform::utf8ToCp1252(heldUtf8, &lossy);
    if (lossy)
        return {{}, ConversionFailure::NotWindows1252};
    if (!platform::isValidUtf8(bytes))
        return {{}, ConversionFailure::NotUtf8};
    if (keepsAnsi) {
        (void)platform::utf8ToCp1252(bytes, &lossy);
        if (lossy)
            return {{}, ConversionFailure::NotInEncoding};
    }
    return {std::move(bytes), ConversionFailure::None};
}

namespace {

// The number of bytes after a UTF-8 lead byte; -1 when it cannot lead a sequence.
int followingBytes(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0)
        return 1;
    if ((lead & 0xF0) == 0xE0)
        return 2;
    if ((lead & 0xF8) == 0xF0)
        return 3;
    return -1;
}

// One complete sequence of the Windows-1252 bytes: well-formed, and kept by the code page
// when the file is saved in it.
bool sequenceMends(const std::string& sequence, bool keepsAnsi) {
    if (!platform::isValidUtf8(sequence))
        return false;
    std::size_t at = 0;
    const char32_t cp = platform::detail::decodeUtf8(sequence.data(), sequence.size(), at);
    return !keepsAnsi || platform::unicodeToCp1252(cp) >= 0;
}

} // namespace

bool utf8ToWindowsWouldMend(std::string_view heldUtf8, bool keepsAnsi) {
    std::string sequence;
    int missing = 0;
    bool beyondAscii = false;
    for (std::size_t i = 0; i < heldUtf8.size();) {
        if (static_cast<unsigned char>(heldUtf8[i]) < 0x80) {
            if (missing > 0)
                return false;
            // Run by run: the check runs on every open of a catalogue, which is ASCII.
            i += asciiRun(heldUtf8.data() + i, heldUtf8.data() + heldUtf8.size());
            continue;
        }
        const int byte = platform::unicodeToCp1252(
            platform::detail::decodeUtf8(heldUtf8.data(), heldUtf8.size(), i));
        if (byte < 0)
            return false;
        const auto b = static_cast<unsigned char>(byte);
        if (missing == 0) {
            missing = followingBytes(b);
            if (missing < 0)
                return false;
            sequence.assign(1, static_cast<char>(b));
            continue;
        }
        if ((b & 0xC0) != 0x80)
            return false;
        sequence.push_back(static_cast<char>(b));
        if (--missing == 0) {
            if (!sequenceMends(sequence, keepsAnsi))
                return false;
            beyondAscii = true;
        }
    }
    return missing == 0 && beyondAscii;
}

std::string windowsToUtf8(std::string_view heldUtf8) {
    return platform::cp1252ToUtf8(heldUtf8);
}

std::string urlEncode(std::string_view utf8) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() * 3 / 2);
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += digits[b >> 4];
            out += digits[b & 0x0F];
        }
    }
    return out;
}

Conversion urlDecode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '%' && i + 2 < utf8.size() && hexValue(utf8[i + 1]) >= 0 &&
            hexValue(utf8[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(utf8[i + 1]) * 16 + hexValue(utf8[i + 2]));
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    if (!platform::isValidUtf8(out))
        return {{}, ConversionFailure::NotUtf8};
    return {std::move(out), ConversionFailure::None};
}

std::string conversionFailureText(ConversionFailure failure) {
    switch (failure) {
    case ConversionFailure::NotWindows1252:
        return std::string(
            "Konverteringen kan ikke udføres: teksten har tegn, som Windows-tegnsættet ikke har. Teksten er uændret."_cp);
    case ConversionFailure::NotUtf8:
        return std::string(
            "Konverteringen kan ikke udføres: teksten er ikke gyldig UTF-8. Teksten er uændret."_cp);
    case ConversionFailure::NotInEncoding:
        return std::string(
            "Konverteringen kan ikke udføres: resultatet har tegn, som filens Windows-tegnsæt ikke kan gemme. Teksten er uændret."_cp);
    case ConversionFailure::None:
        break;
    }
    return {};
}

} // namespace zov::catedit
