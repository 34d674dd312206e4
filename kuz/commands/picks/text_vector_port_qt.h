#pragma once
// The outlines of texts and symbols for "S&plit" and "Spl&it" of the texts: read from the
// fonts, the stroke font and the vector symbols as the map draws them, in pixels of the
// editor's current view (kuz/model/render textPath, symbolPath).

#include <functional>

namespace zov::kuz {
struct StartupFiles;
}

namespace zov::kuz::window {

class KuzEditor;

// Installs the port in `editor` (owned by the editor's port registry for its life);
// `files` gives the symbol file and stroke font once they are loaded (null before).
void installTextVectorPort(KuzEditor& editor, std::function<const StartupFiles*()> files);

} // namespace zov::kuz::window
