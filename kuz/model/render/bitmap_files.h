#pragma once
// Loading and saving bitmap files by their extension (BMP, GIF, PNG, TIF, JPG).

#include <QImage>

#include <optional>
#include <string>

namespace zov::kuz::render {

// True for the extensions a bitmap file may have (".BMP", ".GIF", ".PNG", ".TIF",
// ".JPG", in any case).
bool isBitmapFileName(const std::string& file);

// The decoded picture as 32-bit RGB with a defined alpha channel. Nothing, without a
// message, for a missing file; "Vælg et gyldigt bitmap format.." for another
// extension; "Fejl i fil:" with the file name when it cannot be decoded.
std::optional<QImage> loadBitmapFile(const std::string& file);

// Encodes the bitmap by the file's extension, keeping its transparency. The extension
// check and message as for loading; false when the file could not be written. The
// file is written atomically.
bool saveBitmapFile(const std::string& file, const QImage& bitmap);

} // namespace zov::kuz::render
