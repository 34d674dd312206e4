#pragma once
// The switches of the web source lists that change what the map commands do: "Auto
// opdatering" (a changed view fetches the WMS maps anew) and "Slet før opdat." (a WFS
// update replaces the objects its code loaded earlier), and the placing rule of the web
// palette "WEB" when it is shown. The downloads themselves are the maps family's.

#include "base/core/web_service_lists.h"
#include "kuz/model/records.h"

#include <functional>

namespace zov::kuz::window {

class KuzEditor;

// The view the WMS maps were last asked for: its box and the map's size in pixels.
struct AskedView {
    view_type box;
    int width = 0, height = 0;
    friend bool operator==(const AskedView&, const AskedView&) = default;
};

// Off at program start and never stored.
struct WebUpdateState {
    bool wmsAutoUpdate = false;         // "Auto opdatering"
    bool wfsDeleteBeforeUpdate = false; // "Slet før opdat."
    AskedView asked;
    // A fetch is owed: the view changed while an update was running (fetched once that
    // update has ended), or the redraw command asked for one.
    bool pending = false;
};

WebUpdateState& webUpdateState(KuzEditor& editor);

// Runs work on the main thread once the redraw under way has ended (the window's event
// loop); without one installed the work runs at once.
class WebUpdatePort {
public:
    virtual ~WebUpdatePort() = default;
    virtual void soon(std::function<void()> work) = 0;
};

// With "Auto opdatering" on, every redraw of another view than the one last fetched
// (a zoom, a pan, a new window size) and the redraw command are followed by the WMS update of the
// view
// ("&Opdatér"); a view changed while an update runs is fetched when it has ended.
void registerWebPaletteFamily(KuzEditor& editor);
// The redraw command ("&Opdatér" of the zoom menu): its redraw fetches as well, the view
// changed or not.
void askWebRefresh(KuzEditor& editor);

// Step before a WFS source's answer is read: with "Slet før opdat." on and a code on the
// source, the undeleted points of that code (its code-table key, as "Valg ved kode"
// compares it) that came from a WFS, and the texts of that code, are deleted without a
// question. The selection made before stays as it was and is not deleted. The number of
// records deleted.
int deleteEarlierWfsObjects(KuzEditor& editor, const base::WFS_Type& source);

// The placing rule of the palette when it is shown: a left edge beyond the desktop's
// right edge puts the palette 2 pixels inside that edge, a top edge beyond the bottom
// the same way; an edge before the desktop's left or top edge moves onto it, so that a
// palette kept from a screen no longer there can be reached.
struct PaletteRect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const PaletteRect&, const PaletteRect&) = default;
};
PaletteRect paletteOnScreen(PaletteRect palette, PaletteRect desktop);

} // namespace zov::kuz::window
