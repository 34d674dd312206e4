#pragma once
// The colour filters used when pictures are drawn (brightness, contrast, grey, alpha)
// and the rotation of a picture or bitmap.

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::render {

using ColourTable = std::array<std::uint8_t, 256>;

// Brightness level -255 ... 255 (levels beyond count as the limit): darker below 0.
ColourTable brightnessTable(int level);
// Contrast level: flatter below 0, steeper above.
ColourTable contrastTable(int level);

// Every pixel of `source` through the table, channel by channel, into `target` (made
// the source's size and format).
void applyTable(QImage& target, const QImage& source, const ColourTable& table);
void applyBrightness(QImage& target, const QImage& source, int level);
void applyContrast(QImage& target, const QImage& source, int level);

// A bitmap of the same size and format whose pixels are (red + green + blue) div 3.
QImage grayscaleBitmap(const QImage& source);

// Transparency percent t of a 32-bit bitmap: alpha 255 - round(t * 255 / 100), colour
// channels premultiplied by it. Other formats are left as they are.
void setBitmapAlpha(QImage& bitmap, int transparencyPercent);

// Turns a picture of the table by `degrees` with a smoothing 3x3 mean; its placement
// grows with the new pixel size about its centre. False for an empty slot.
bool rotatePicture(Model& model, int slot, double degrees);
// The rotation itself: white outside the source and on its outer pixel border.
QImage rotateSmoothed(const QImage& source, double degrees);

// Turns a bitmap by `degrees` about its centre on the background colour; with
// `enlarge` the result holds the whole turned bitmap.
QImage rotateBitmap(const QImage& source, bool enlarge, QColor background, double degrees);
// The same for a picture of the table, re-centring its placement.
bool rotatePictureBlt(Model& model, int slot, bool enlarge, QColor background, double degrees);

} // namespace zov::kuz::render
