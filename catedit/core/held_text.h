#pragma once
// What the editor holds of a file: its text as UTF-8 (the text control's own form) and
// how the file spelt it, so that saving an unchanged text writes the same bytes.
//
// Every byte of a Windows-1252 file maps to one character and back (the platform codec
// keeps the five bytes Windows leaves undefined), so a file of any bytes - a binary file,
// a DOS file, invalid UTF-8 - survives open and save. Line ends stay in the text as they
// were (CRLF, LF, CR, mixed); the text control never rewrites them.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zov::catedit {

enum class TextEncoding {
    Ansi,       // Windows-1252, no mark
    Utf8,       // UTF-8 without a mark (the XML kinds)
    Utf8Bom,    // UTF-8 after the mark EF BB BF
    Utf16LeBom, // UTF-16 little-endian after FF FE
    Utf16BeBom, // UTF-16 big-endian after FE FF
};

// ".XML", ".GML", ".XSD" (any letter case): the kinds that are read and written as UTF-8.
bool isXmlKind(std::string_view path);

struct HeldText {
    std::string utf8;
    TextEncoding encoding = TextEncoding::Ansi;
};

// The whole file's bytes; nothing when it cannot be read (a folder, a pipe, no
// permission, an error while reading): platform's readWholeFile.
std::optional<std::string> readFileBytes(const std::string& path);

// The length of the ASCII run at the start of [p, end), eight bytes at a time: a catalogue
// is almost all ASCII, and most of its reading is a copy or a skip.
std::size_t asciiRun(const char* p, const char* end);

// Windows-1252 bytes as UTF-8 and back, as fast as a copy where the text is ASCII. Every
// byte has its character (the five Windows leaves undefined map to C1 controls); a
// character Windows-1252 lacks, or malformed UTF-8, becomes '?' and sets `lossy`.
std::string windows1252ToUtf8(std::string_view bytes);
std::string utf8ToWindows1252(std::string_view utf8, bool& lossy);

// A file's bytes as the editor holds them. A byte-order mark chooses the encoding; without
// one the bytes are Windows-1252, except for the XML kinds, which are UTF-8 when their
// bytes are well-formed UTF-8. A mark whose text does not decode (UTF-8 with malformed
// sequences, UTF-16 of odd length or with a lone surrogate) is not trusted: the file is
// then held as Windows-1252, mark included, so no byte is lost.
HeldText decodeFileBytes(std::string_view bytes, bool xmlKind);

// As decodeFileBytes, with the text handed to `sink` in pieces instead of one string, so
// that a large Windows-1252 file is decoded without a second whole copy in memory.
// `reserve` learns the text's whole UTF-8 length first. No piece splits a character or a
// CR LF pair; the pieces put together are exactly decodeFileBytes' text.
struct PiecewiseText {
    TextEncoding encoding = TextEncoding::Ansi;
    std::string_view lineEnd; // dominantLineEnd of the text
};
PiecewiseText decodeFileBytesInPieces(std::string_view bytes, bool xmlKind,
                                      const std::function<void(std::size_t)>& reserve,
                                      const std::function<void(std::string_view)>& sink,
                                      std::size_t pieceBytes = std::size_t{1} << 20);

// A file read and decoded piece by piece, as decodeFileBytesInPieces(readFileBytes(path))
// but without holding the file's bytes whole: a Windows-1252 file never is in memory but
// as the sink's text. `reserve` is then told an estimate of the text's length (the file's
// size and a margin for letters beyond ASCII); the marked and XML kinds, which are checked
// as a whole, are read whole. Nothing when the file cannot be read; the sink may then have
// had part of it.
std::optional<PiecewiseText> readFileInPieces(const std::string& path, bool xmlKind,
                                              const std::function<void(std::size_t)>& reserve,
                                              const std::function<void(std::string_view)>& sink,
                                              std::size_t pieceBytes = std::size_t{1} << 20);

// The lines of a file as the window counts them (a final line end starts no further line;
// CR LF, LF and CR each end one), read in pieces of `pieceBytes` without holding the file:
// what the window shows in its status bar before the whole text of a large file is in.
// Nothing when the file cannot be read.
std::optional<std::size_t> countFileLines(const std::string& path,
                                          std::size_t pieceBytes = std::size_t{1} << 20);

// The start of a file that has no byte-order mark, as the window shows it while the rest
// is still read: its first `bytes` bytes as Windows-1252 text, up to the last line end
// among them (all of them when they hold none), never ending in a CR whose LF may follow.
// Nothing for a marked file or one that cannot be read.
std::optional<std::string> unmarkedFileStart(const std::string& path, std::size_t bytes);

struct EncodedText {
    std::string bytes;
    // Characters the encoding cannot hold were written as '?' (Windows-1252 only).
    bool lossy = false;
};

// The bytes to write for the held text; the inverse of decodeFileBytes.
EncodedText encodeForSave(std::string_view utf8, TextEncoding encoding);

// encodeForSave handed to `sink` in pieces of about `pieceBytes`, so that a large text is
// never held a second time: UTF-8 and the ASCII parts of a Windows-1252 text go as they
// are, in place. The pieces put together are encodeForSave's bytes, and `lossy` is its
// flag. Stops at the first piece the sink refuses, and is then false.
bool encodeForSaveInPieces(std::string_view utf8, TextEncoding encoding, bool& lossy,
                           const std::function<bool(std::string_view)>& sink,
                           std::size_t pieceBytes = std::size_t{1} << 20);

// The encoding of a text saved under a new name that has none yet: UTF-8 for the XML
// kinds, else Windows-1252.
TextEncoding encodingForNewFile(std::string_view path);

// The line end most used in the text ("\r\n", "\n" or "\r"); CRLF when it has none, as
// the suite writes its files.
std::string_view dominantLineEnd(std::string_view text);

} // namespace zov::catedit
