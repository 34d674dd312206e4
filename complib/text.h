#pragma once
// Fixed-width texts of the computation side: Windows-1252 bytes, blank-padded, the
// width being the string's size. Assigning copies the shorter length and pads with
// blanks; comparing treats the shorter text as blank-padded.
//
// The routines with underscores keep their historical names; the console routines of
// the same family are no-ops, since the libraries have no console.

#include <cstddef>
#include <string>
#include <string_view>

namespace zov::complib {

// `text` cut or blank-padded to `width` bytes.
std::string fixedText(std::string_view text, std::size_t width);
// The same into `out`, reusing its capacity (`text` may view `out` itself).
void setFixedText(std::string& out, std::string_view text, std::size_t width);
// Overwrites `field` with `text`, keeping the field's width.
void assignText(std::string& field, std::string_view text);
// `text` without trailing blanks.
std::string_view trimRight(std::string_view text);
// `text` without leading and trailing blanks.
std::string_view trimBlanks(std::string_view text);
// True for an empty text or one of blanks only.
bool isBlank(std::string_view text);
// Equal when the shorter text, blank-padded, equals the longer.
bool textEquals(std::string_view a, std::string_view b);
// Windows-1252 upper case of a-z and the Danish letters (å æ ø); other bytes unchanged.
// Inline: the token readers call it for every byte of a text field.
inline char upperDanish(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || b == 0xE5 || b == 0xE6 || b == 0xF8) // å æ ø
        return static_cast<char>(b - 32);
    return c;
}

// First and last non-blank positions (1-based); both 1 for a blank or empty text.
void _chrnbl_(std::string_view text, int& first, int& last);
// Every position of `text` becomes the first character of `character` (blank when empty).
void _fill_(std::string& text, std::string_view character);
// Left-justifies in place.
void _stgbln_(std::string& text);
// Right-justifies in place; only the first 80 characters take part.
void _hjuster_(std::string& text);
// Upper-cases a-z and å, æ, ø in place; é and the like stay.
void _low2up_(std::string& text);

// Console routines: the libraries have no console, so these do nothing.
inline void _clr_err_() {}
inline void _clr_inp_() {}
inline void _clr_res_() {}
inline void _wrblan_(int) {}
inline void _wait_(int) {}
inline void _uwait_() {}

} // namespace zov::complib
