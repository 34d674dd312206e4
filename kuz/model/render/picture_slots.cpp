/*
 * Fills the model's picture slots and keeps each decoded bitmap in its slot as a shared QImage. A
 * file goes through openPicture, which also serves the picture-list hook; a grey terrain grid is
 * turned into pixels first. Both end in setPictureBitmap. The mini view hook only reads images
 * held elsewhere.
 */
#include "kuz/model/render/picture_slots.h"

#include "kuz/model/model.h"
#include "kuz/model/render/bitmap_files.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace zov::kuz::render {

QImage* pictureBitmap(const Picture_type& picture) {
    return static_cast<QImage*>(picture.Bitmap.get());
}

void setPictureBitmap(Picture_type& picture, QImage bitmap) {
    picture.Bitmap = std::make_shared<QImage>(std::move(bitmap));
}

void setGreyPictureBitmap(Picture_type& picture, const std::vector<std::uint8_t>& grey, int width,
                          int height) {
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // Rows lie one after another in `grey`; when it is shorter than width x height, the
            // remaining pixels become black.
            const int g = at < grey.size() ? grey[at] : 0;
            row[x] = qRgb(g, g, g);
        }
    }
    picture.PixFormat = 24;
    setPictureBitmap(picture, std::move(image));
}

int openPicture(Model& model, const std::string& file) {
    int slot = -1;
    // Slot 0 is never handed out: the search runs from 1 to pictureCount, or to the array's last
    // index if that is smaller.
    const int last = std::min<int>(model.pictureCount, static_cast<int>(model.pictures.size()) - 1);
    for (int i = 1; i <= last && slot < 0; ++i)
        if (!model.pictures[static_cast<std::size_t>(i)].Used)
            slot = i;
    if (slot < 0)
        return -1;
    // Decoding comes before the slot is touched, so a failed load leaves the table unchanged.
    auto bitmap = loadBitmapFile(file);
    if (!bitmap)
        return -1;
    Picture_type& p = model.pictures[static_cast<std::size_t>(slot)];
    p = Picture_type{};
    p.FileName = file;
    p.PictName = std::filesystem::path(file).stem().string();
    p.Used = true;
    p.Vis = true;
    p.PixFormat = bitmap->depth();
    if (const auto world = readWorldFile(file))
        p.located = placementFromWorldFile(*world, bitmap->width(), bitmap->height(), p.Rect.xmin,
                                           p.Rect.ymin, p.Rect.xmax, p.Rect.ymax);
    setPictureBitmap(p, std::move(*bitmap));
    model.currentPicture = slot;
    return slot;
}

PictureListHooks pictureListHooks(std::function<bool(Model&, const std::string&)> loadGrid) {
    PictureListHooks hooks;
    hooks.openPicture = [](Model& model, const std::string& file) {
        return openPicture(model, file);
    };
    hooks.loadTerrainGrid = std::move(loadGrid);
    return hooks;
}

void attachMiniViews(SaveSession& session, const MiniViews& views) {
    // `views` is captured by reference and read at each save, so it must outlive the hook. Nothing
    // to save counts as success.
    session.writeMiniView = [&views](const std::string& file) {
        if (!views.shown || views.bitmaps[1].isNull())
            return true;
        return saveBitmapFile(file, views.bitmaps[1]);
    };
}

} // namespace zov::kuz::render
