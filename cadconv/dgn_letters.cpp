// Danish-letter tables of design-file texts (see dgn_letters.h).
#include "cadconv/dgn_letters.h"

#include <array>

namespace zov::cadconv {

namespace {

struct LetterPair {
    unsigned char design;
    unsigned char catalogue;
};

// æ ø å Æ Ø Å for modes 1, 2 and 3.
constexpr std::array<std::array<LetterPair, 6>, 3> kModes = {{
    {{{0xE6, 0x91}, {0xF8, 0x9B}, {0xE5, 0x86}, {0xC6, 0x92}, {0xD8, 0x9D}, {0xC5, 0x8F}}},
    {{{0x7B, 0x91}, {0x7C, 0x9B}, {0x7D, 0x86}, {0x5B, 0x92}, {0x5C, 0x9D}, {0x5D, 0x8F}}},
    {{{0x7B, 0xE6}, {0x7C, 0xF8}, {0x7D, 0xE5}, {0x5B, 0xC6}, {0x5C, 0xD8}, {0x5D, 0xC5}}},
}};

std::string convert(std::string_view text, int mode, bool toCatalogue) {
    std::string out(text);
    if (mode < 1 || mode > 3)
        return out;
    const auto& table = kModes[static_cast<std::size_t>(mode - 1)];
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        for (const LetterPair& p : table) {
            if ((toCatalogue ? p.design : p.catalogue) == b) {
                c = static_cast<char>(toCatalogue ? p.catalogue : p.design);
                break;
            }
        }
    }
    return out;
}

} // namespace

std::string designLettersToCatalogue(std::string_view text, int mode) {
    return convert(text, mode, true);
}

std::string catalogueLettersToDesign(std::string_view text, int mode) {
    return convert(text, mode, false);
}

} // namespace zov::cadconv
