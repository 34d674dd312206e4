#pragma once
// The look of the map as the editor's display settings give it (kuz.par and the display
// menu): the same for the screen, the printer and the picture export, which add only
// what is their own.

#include "kuz/model/render/map_redraw.h"

namespace zov::kuz::window {

class KuzEditor;

// The settings of every output; the background is kuz.par entry 8 ("Baggrund" of
// "Farver & Cursor"), the rubber bands and the selection in the highlight colour.
render::RedrawSettings mapLook(const KuzEditor& editor);

} // namespace zov::kuz::window
