// Danish-letter conventions of design-file texts (see dgn_letters.h).
#include "cadconv/dgn_letters.h"

#include "platform/cp1252.h"

#include <array>

namespace zov::cadconv {

namespace {

struct LetterPair {
    unsigned char design;
    unsigned char catalogue;
};

// æ ø å Æ Ø Å in ISO 646 DK and in Windows-1252.
constexpr std::array<LetterPair, 6> kSevenBit = {
    {{0x7B, 0xE6}, {0x7C, 0xF8}, {0x7D, 0xE5}, {0x5B, 0xC6}, {0x5C, 0xD8}, {0x5D, 0xC5}}};

bool sevenBit(int mode) {
    return mode == 2 || mode == 3;
}

std::string exchange(std::string out, bool toCatalogue) {
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        for (const LetterPair& p : kSevenBit) {
            if ((toCatalogue ? p.design : p.catalogue) == b) {
                c = static_cast<char>(toCatalogue ? p.catalogue : p.design);
                break;
            }
        }
    }
    return out;
}

// True for well-formed UTF-8 with at least one multi-byte character. A Latin-1
// text with a Danish letter is never that: its letter bytes are not followed by
// continuation bytes.
bool isUtf8(std::string_view s) {
    bool multi = false;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        if (b < 0x80)
            n = 0;
        else if (b >= 0xC2 && b <= 0xDF)
            n = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            n = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            n = 3;
        else
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        multi = multi || n > 0;
        i += n + 1;
    }
    return multi;
}

} // namespace

std::string designLettersToCatalogue(std::string_view text, int mode) {
    std::string out = isUtf8(text) ? platform::utf8ToCp1252(text) : std::string(text);
    return sevenBit(mode) ? exchange(std::move(out), true) : out;
}

std::string catalogueLettersToDesign(std::string_view text, int mode) {
    return sevenBit(mode) ? exchange(std::string(text), false) : std::string(text);
}

} // namespace zov::cadconv
