#pragma once
// The Danish texts of the design-file converters, in one place. Every text is
// Windows-1252 (through the compile-time literal of the platform layer).

#include <cstddef>
#include <string>
#include <string_view>

namespace zov::cadconv::msg {

// A whole number right-aligned in `width` columns (wider when it needs more).
std::string rightAligned(long long value, std::size_t width);

// "Microstation element type: <t> kan ikke oversættes !"
std::string unsupportedElement(int type);
// An element whose words do not hold what its counts promise.
std::string corruptElement(int type, std::size_t wordPosition);
// An element longer than the 768-word element buffer.
std::string elementTooLong(int type, std::size_t wordPosition);
// The file ends inside an element.
std::string fileCutOff(std::size_t wordPosition);
// The design file `name` ends inside the element at `wordPosition`: nothing is converted.
std::string namedFileCutOff(std::string_view name, std::size_t wordPosition);
// A text longer than the 80 characters of a text record.
std::string textCutOff(std::size_t wordPosition);
// "<name> er ikke en Microstation design-fil !"
std::string notDesignFile(std::string_view name);
// "Filen <f> er tom - intet er ændret"
std::string emptyFile(std::string_view name);
// "Filen <f> er afkortet: den slutter midt i et element - intet er ændret"
std::string elementCutOff(std::string_view name);
// A version 8 design file, which the converter cannot read.
std::string version8File(std::string_view name);
// A design file without an element to convert: nothing is written.
std::string nothingToConvert(std::string_view name);
// The closing line of a file that ends inside an element.
std::string readBeforeCutOff();

} // namespace zov::cadconv::msg

namespace zov::cadconv::msg {
// A record whose element cannot be written (coordinates outside the design
// file's 32-bit range, or an element too long).
std::string cannotWrite(int line);
// A record without one of its plane coordinates.
std::string missingCoordinate(int line);
// An arc that does not define a circle, written as points or a polyline.
std::string arcWithoutCircle(int line);
// A cell of the code table missing from the cell library.
std::string cellMissing(std::string_view name);
} // namespace zov::cadconv::msg
