#pragma once
// The pictures of the picture table as the drawing layer holds them: the decoded
// bitmap of a slot, loading a picture with its world file into a free slot, and the
// hooks that let the model's file commands load picture lists and save the mini view.

#include "kuz/model/catalogue_writer.h"
#include "kuz/model/picture_list.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zov::kuz {
class Model;
struct Picture_type;
} // namespace zov::kuz

namespace zov::kuz::render {

// The bitmap of a slot; null when the slot holds none.
QImage* pictureBitmap(const Picture_type& picture);
void setPictureBitmap(Picture_type& picture, QImage bitmap);
// The terrain picture of a loaded grid: `grey` (width x height bytes, top row first) as an
// opaque 24-bit bitmap, each value in all three channels.
void setGreyPictureBitmap(Picture_type& picture, const std::vector<std::uint8_t>& grey, int width,
                          int height);

// Loads a picture into the first free slot: its bitmap, and its placement from its
// world file when there is one (the slot is then `located`). The slot, which becomes
// model.currentPicture, or -1 (the file cannot be loaded, or every slot is in use).
int openPicture(Model& model, const std::string& file);

// Hooks for picture lists: pictures through openPicture; terrain grids by `loadGrid`.
PictureListHooks pictureListHooks(std::function<bool(Model&, const std::string&)> loadGrid = {});

// The last screen images of views 1 to 4 (index 0 unused).
struct MiniViews {
    std::array<QImage, 5> bitmaps;
    bool shown = false;
};

// Lets Save_win save mini view 1 beside the catalogue while the mini views are shown.
void attachMiniViews(SaveSession& session, const MiniViews& views);

} // namespace zov::kuz::render
