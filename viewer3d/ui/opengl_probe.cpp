/*
 * Creates a context and an offscreen surface of the same format and makes them current, which
 * needs a running QGuiApplication; a failing step returns the Danish message, success an empty
 * text.
 */
#include "viewer3d/ui/opengl_probe.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace zov::viewer3d {

QString openGlProblem() {
    const QString text = QStringLiteral("OpenGL er ikke til rådighed på denne skærm. KUZ 3D kan "
                                        "ikke vise 3D-modellen og afsluttes.");
    QOpenGLContext context;
    if (!context.create())
        return text;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return text;
    context.doneCurrent();
    return {};
}

} // namespace zov::viewer3d
