#pragma once
// Danish letters between catalogue texts and design-file texts. The catalogue is
// Windows-1252 in every mode; the letter mode (kelu.par entry 115) says how the
// design file holds the six letters æ ø å Æ Ø Å:
//   mode 1: as Latin-1, the same bytes as the catalogue's, so nothing is exchanged;
//   modes 2 and 3: as the 7-bit Danish ISO 646 variant ({ | } [ \ ]).
// The two 7-bit modes once differed in the catalogue's code page (DOS 850 or
// Latin-1); with a Windows-1252 catalogue they are one convention. Other modes
// exchange nothing. A design-file text that is UTF-8 (as other programs write
// them, GDAL among them) is read as UTF-8 in every mode.

#include <string>
#include <string_view>

namespace zov::cadconv {

// Letters of a design-file text to the catalogue's letters.
std::string designLettersToCatalogue(std::string_view text, int mode);
// Letters of a catalogue text to the design file's letters.
std::string catalogueLettersToDesign(std::string_view text, int mode);

} // namespace zov::cadconv
