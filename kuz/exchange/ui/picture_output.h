#pragma once
// The map as a raster picture: "Print til Billede" (the print area at a chosen pixel
// size, with a world file) and "Gem som Billede" (the map window as it stands, with a
// world file). Sizes past the memory cap are refused before anything is allocated.

#include "kuz/exchange/print_area.h"
#include "kuz/model/render/map_redraw.h"

#include <QImage>

#include <optional>
#include <string>

namespace zov::kuz {
class Model;
}

namespace zov::kuz::ui {

// The print area onto the map's redraw: the frame through its corners, and the north
// arrow and scale bar placed with it. Nothing while no area is defined.
void showPrintArea(render::RedrawSettings& settings, const PrintArea& area);

// "&Print" of the picture window: the area rendered into width x height pixels and saved
// where the user chooses (the redraw's picture export). A size of 0 or one past the cap
// shows its message and renders nothing. The saved file, nothing when refused or
// cancelled.
std::optional<std::string> printAreaToPicture(Model& model, const PrintArea& area,
                                              const render::RedrawSettings& settings,
                                              const render::PictureExport& job);

// "Gem som Billede": the map window's picture into `file` with its world file, from the
// world positions of its pixel (0, 0) and (width, height). "Filen <navn> kan ikke gemmes !"
// when either cannot be written.
bool saveWindowAsPicture(const Model& model, const QImage& window, const std::string& file);

} // namespace zov::kuz::ui
