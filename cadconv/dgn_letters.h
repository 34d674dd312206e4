#pragma once
// Danish letters between catalogue texts and design-file texts. Design files
// made by older programs hold the Danish letters in one of three conventions,
// chosen by the project's letter mode: mode 1 Latin-1 in the design file and
// code page 850 letters in the catalogue, mode 2 the 7-bit Danish ISO 646
// variant in the design file and code page 850 in the catalogue, mode 3 ISO
// 646 in the design file and Latin-1 in the catalogue. Other modes convert
// nothing. Only the six letters æ ø å Æ Ø Å are exchanged.

#include <string>
#include <string_view>

namespace zov::cadconv {

// Letters of a design-file text to the catalogue's letters.
std::string designLettersToCatalogue(std::string_view text, int mode);
// Letters of a catalogue text to the design file's letters.
std::string catalogueLettersToDesign(std::string_view text, int mode);

} // namespace zov::cadconv
