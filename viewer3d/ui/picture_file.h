#pragma once
// Writing the viewer's pictures ("Gem Billede", the cell picture of "Lys").

#include <QImage>

#include <string>

namespace zov::viewer3d {

// Writes a picture by its extension (bmp, gif, png, tif, jpg) through a temporary file, so
// that a failed write leaves an older file whole. The Danish message, or "" when written.
std::string writePicture(const QImage& picture, const std::string& file);

} // namespace zov::viewer3d
