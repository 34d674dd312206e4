// Danish texts of the design-file converters (see dgn_messages.h).
#include "cadconv/dgn_messages.h"

#include "platform/cp1252.h"

#include <charconv>

namespace zov::cadconv::msg {

using namespace zov::platform::literals;

std::string rightAligned(long long value, std::size_t width) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string digits(buffer, r.ptr);
    return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

namespace {
std::string number(long long value) {
    return rightAligned(value, 0);
}
} // namespace

std::string unsupportedElement(int type) {
    return "Microstation element type: " + rightAligned(type, 3) +
           std::string(" kan ikke oversættes !"_cp);
}

std::string corruptElement(int type, std::size_t wordPosition) {
    return "Microstation element type: " + rightAligned(type, 3) + " ved ord " +
           number(static_cast<long long>(wordPosition)) +
           std::string(" er ødelagt og springes over !"_cp);
}

std::string elementTooLong(int type, std::size_t wordPosition) {
    return "Microstation element type: " + rightAligned(type, 3) + " ved ord " +
           number(static_cast<long long>(wordPosition)) +
           std::string(" er for langt og springes over !"_cp);
}

std::string fileCutOff(std::size_t wordPosition) {
    return "Design-filen slutter midt i elementet ved ord " +
           number(static_cast<long long>(wordPosition)) + " !";
}

std::string namedFileCutOff(std::string_view name, std::size_t wordPosition) {
    return "Filen " + std::string(name) + " er afkortet: den slutter midt i elementet ved ord " +
           number(static_cast<long long>(wordPosition)) + std::string(" - intet er ændret"_cp);
}

std::string textCutOff(std::size_t wordPosition) {
    return "Tekst ved ord " + number(static_cast<long long>(wordPosition)) +
           " er afkortet til 80 tegn !";
}

std::string emptyFile(std::string_view name) {
    return "Filen " + std::string(name) + std::string(" er tom - intet er ændret"_cp);
}

std::string elementCutOff(std::string_view name) {
    return "Filen " + std::string(name) +
           std::string(" er afkortet: den slutter midt i et element - intet er ændret"_cp);
}

std::string notDesignFile(std::string_view name) {
    return std::string(name) + " er ikke en Microstation design-fil !";
}

std::string version8File(std::string_view name) {
    return std::string(name) + " er en Microstation V8 design-fil - gem den som V7 !";
}

std::string nothingToConvert(std::string_view name) {
    return std::string(name) + " har ingen elementer at konvertere - intet er skrevet !";
}

std::string readBeforeCutOff() {
    return std::string("Elementerne før det afbrudte element er konverteret"_cp);
}

} // namespace zov::cadconv::msg

namespace zov::cadconv::msg {

std::string cannotWrite(int line) {
    return "Linie " + rightAligned(line, 6) +
           std::string(": Koordinater uden for design-filens område !"_cp);
}

std::string missingCoordinate(int line) {
    return "Linie " + rightAligned(line, 6) + ": Koordinat mangler - punktet skrives ikke !";
}

std::string arcWithoutCircle(int line) {
    return "Linie " + rightAligned(line, 6) +
           ": Buepunkterne bestemmer ingen cirkel - skrevet som linie !";
}

std::string cellMissing(std::string_view name) {
    return "Cellen " + std::string(name) +
           " findes ikke i celle-biblioteket - punktet skrives som punkt !";
}

} // namespace zov::cadconv::msg
