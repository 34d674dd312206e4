#pragma once
// The picture window's two dialogs: "Billedeparametre" (transparency, contrast, light,
// black and white, transparent, on top; "&Vis" shows the values at once) and
// "Billedstørrelse" (the placement's width and height, locked to the bitmap's aspect).

#include "kuz/maps/picture_table.h"

#include <functional>
#include <optional>

class QWidget;

namespace zov::kuz::maps {

// The look on "&OK"; nothing on "&Afbryd" (the caller restores what "&Vis" showed).
// `show` is called with the dialog's values by "&Vis".
std::optional<PictureLook> editPictureLook(QWidget* parent, const PictureLook& start,
                                           const std::function<void(const PictureLook&)>& show);

struct PlacementSize {
    double width = 0, height = 0;
};
// "Billedstørrelse" of a bitmap of `pixels` placed `start` wide and high.
std::optional<PlacementSize> editPictureSize(QWidget* parent, PixelSize pixels,
                                             const PlacementSize& start);

} // namespace zov::kuz::maps
