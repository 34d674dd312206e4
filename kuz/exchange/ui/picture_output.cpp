#include "kuz/exchange/ui/picture_output.h"

#include "base/core/text_file.h"
#include "kuz/exchange/picture_size.h"
#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/render/bitmap_files.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace zov::kuz::ui {

using namespace zov::platform::literals;

void showPrintArea(render::RedrawSettings& s, const PrintArea& area) {
    if (!area.areaDefined)
        return;
    s.plotFrameSet = true;
    s.plotFrame = frameRecordCorners(area);
    render::PlotFrame& f = s.furniture;
    f.centreX = area.centre.x;
    f.centreY = area.centre.y;
    f.halfWidth = area.halfWidth;
    f.halfHeight = area.halfHeight;
    f.northArrow = area.northArrowPos;
    f.northArrowShown = area.northArrowOn;
    f.scaleBar = area.scaleBarPos;
    f.scaleBarShown = area.scaleBarOn;
    f.layoutScale = area.scaleDenominator;
    // The map length of one paper unit divides by the paper width: never by 0.
    f.paperWidth = area.paperWidthMm > 0 ? area.paperWidthMm : 1;
    s.hideFurniture = area.pictureWindowOpen;
}

std::optional<std::string> printAreaToPicture(Model& model, const PrintArea& area,
                                              const render::RedrawSettings& settings,
                                              const render::PictureExport& job) {
    std::string error;
    if (!area.areaDefined || area.halfWidth == 0 || area.halfHeight == 0) {
        platform::ui().showError(std::string("Billedet har ingen størrelse"_cp));
        return std::nullopt;
    }
    if (!pictureSizeAllowed(job.width, job.height, &error)) {
        platform::ui().showError(error);
        return std::nullopt;
    }
    render::RedrawSettings s = settings;
    s.plotFrameSet = true;
    s.plotFrame = frameRecordCorners(area);
    s.hideFurniture = true;
    return render::plotToPicture(model, s, job);
}

bool saveWindowAsPicture(const Model& model, const QImage& window, const std::string& file) {
    if (!render::saveBitmapFile(file, window)) {
        // A wrong extension has had its own message; a failed write says so here.
        if (render::isBitmapFileName(file))
            platform::ui().showError(base::cannotSaveText(file));
        return false;
    }
    // The window's corners in the model; the world file follows the same rule as the
    // redraw's picture export (the map's rightward axis is -xp in every axis order).
    const WorldPoint first = model.view.screenToWorld(0, 0);
    const WorldPoint last = model.view.screenToWorld(window.width(), window.height());
    view_type box;
    box.xmin = std::min(first.x, last.x);
    box.xmax = std::max(first.x, last.x);
    box.ymin = std::min(first.y, last.y);
    box.ymax = std::max(first.y, last.y);
    if (!writeWorldFileOfBox(file, window.width(), window.height(), box,
                             model.settings.axisOrder)) {
        platform::ui().showError(base::cannotSaveText(worldFileName(file)));
        return false;
    }
    platform::ui().setStatus(2, file + " gemt...");
    return true;
}

} // namespace zov::kuz::ui
