#pragma once
// Whether this display gives the viewer an OpenGL context at all, asked before any
// window is made, so that a machine without OpenGL gets a message instead of a black
// or crashing view.

#include <QString>

namespace zov::viewer3d {

// Empty when an OpenGL context can be created and made current; otherwise the
// message the viewer shows before it ends.
QString openGlProblem();

} // namespace zov::viewer3d
