// Header decoding and bounded word access of one design-file element.
#include "cadconv/dgn_element.h"

namespace zov::cadconv {

std::int64_t DgnElement::longAt(std::size_t k) const {
    return has(k, 2) ? decodeLong(words[k - 1], words[k]) : 0;
}

std::int32_t DgnElement::coordinateAt(std::size_t k) const {
    if (!has(k, 2))
        return 0;
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(words[k - 1]) << 16) | words[k]);
}

double DgnElement::realAt(std::size_t k) const {
    return has(k, 4) ? fromVaxD(words[k - 1], words[k], words[k + 1], words[k + 2]) : 0.0;
}

void DgnElement::decodeHeader() {
    const Word w1 = word(1);
    level = w1 & 63;
    complex = (w1 & 0x80) != 0;
    type = (w1 >> 8) & 0x7F;
    deleted = (w1 & 0x8000) != 0;
    wordsToFollow = word(2);
    for (std::size_t i = 0; i < 6; ++i)
        range[i] = has(3 + 2 * i, 2) ? decodeRange(words[2 + 2 * i], words[3 + 2 * i]) : 0;
    graphicGroup = word(15);
    attributeIndex = word(16);
    properties = word(17);
    symbology = word(18);
    style = symbology & 7;
    weight = (symbology >> 3) & 31;
    colour = (symbology >> 8) & 255;
}

} // namespace zov::cadconv
