#pragma once
// The picture table as the picture commands work on it, without Qt: which place a
// loaded picture takes, removing a place, the hit test of the map's picture modes, and
// the placement arithmetic of aspect, move, scale, zoom and the picture window's list.
// The bitmaps themselves belong to the drawing layer; here only their pixel sizes count.

#include "kuz/model/model.h"
#include "kuz/model/records.h"

#include <optional>
#include <string>
#include <vector>

namespace zov::kuz {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// "For mange billeder indlæst. Max: 1024" (Windows-1252).
std::string tooManyPicturesMessage();
// "Fejl i fil:" + LF + CR + the file name.
std::string pictureFileErrorMessage(const std::string& file);

// The place a picture of `file` is loaded into: with `replace` the first place that holds
// exactly this file name, else (or when there is none) the first free place of 1 to
// pictureCount; -1 when every place is in use.
int pictureSlotFor(const Model& model, const std::string& file, bool replace);

// A freshly loaded place: used and visible, no effects, not on top, not placed;
// `PictName` the file name without folder.
void fillLoadedPicture(Picture_type& place, const std::string& file, bool transparent);

// Removes a place from the table: the places after it move down by one (bitmaps
// included) and the last one becomes free; currentPicture becomes -1.
void removePicture(Model& model, int slot);
// Closes a place where it is (the place stays free in its position).
void closePictureInPlace(Model& model, int slot);

// The used places whose screen rectangle (clamped transform of the current view) holds
// the pixel strictly inside, in place order.
std::vector<int> picturesAt(const Model& model, PixelPoint pixel);

// The aspect of the bitmap ("Justér billede"): the height follows the width when the
// bitmap is relatively wider than its placement, else the width follows the height.
void adjustAspect(view_type& rect, PixelSize bitmap);

// The first point of a move or scale on the current picture: a corner within `radius`
// pixels (min/min, max/max, min/max, max/min, in that order) gives the corner itself; a
// click inside the picture gives `click`; nothing otherwise.
std::optional<WorldPoint> pictureGrip(const Model& model, const view_type& rect, PixelPoint pixel,
                                      WorldPoint click, int radius, bool insideCounts = true);

// Moves the placement so that `from` lands on `to`.
void movePlacement(view_type& rect, WorldPoint from, WorldPoint to);
// Scales the placement about the first point `fixed` so that the scale point `grip` lands
// on `to`; an axis on which the two points lie within 1e-6 is only shifted.
void scalePlacement(view_type& rect, WorldPoint fixed, WorldPoint grip, WorldPoint to);

// The view of "&Zoom" on a placement for a map of mapWidth x mapHeight pixels.
view_type zoomOnPlacement(const view_type& rect, int mapWidth, int mapHeight);

// The picture window's list: the used places in place order.
std::vector<int> pictureListPlaces(const Model& model);
// Trades the current picture with the previous (up) or next used place; false when it
// is the first (up) or last (down) or there is none. currentPicture follows it.
bool moveCurrentPicture(Model& model, bool up);

// The settings dialog's ranges: transparency 0..100, contrast -100..100, light -200..200.
struct PictureLook {
    int alphaPct = 0, contrast = 0, light = 0;
    bool mono = false, transparent = false, onTop = false;
};
PictureLook lookForDialog(const Picture_type& place);
void applyLook(Picture_type& place, const PictureLook& look);

} // namespace zov::kuz
