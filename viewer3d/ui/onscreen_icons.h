#pragma once
// The pictures of the on-screen controls: the north arrow, the nine controls in their
// normal and "_glow" looks, and the translucent backdrop.

#include "viewer3d/core/onscreen_controls.h"

#include <QImage>

namespace zov::viewer3d {

QImage northArrowImage();
QImage controlImage(Control control, bool glow);

} // namespace zov::viewer3d
