/*
 * Hosts an OpenSceneGraph viewer in a Qt widget and converts between widget pixels, scene
 * coordinates and the kit's device pixels. The setters change the node tree or the main camera and
 * then ask Qt for a repaint; the drawing happens later in paintGL, or at once in renderPicture for
 * an offscreen picture. Scene, backdrop and overlay hang under the same main camera, the last two
 * made on first use. Focal length, depth of view and widget size meet in updateProjection. Until
 * initializeGL has found a working context, both drawing paths do nothing.
 */
#include "viewer3d/ui/scene_view.h"

#include <QOpenGLFramebufferObject>

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <osg/BlendFunc>
#include <osg/Camera>
#include <osg/ColorMask>
#include <osg/Depth>
#include <osg/DisplaySettings>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Program>
#include <osg/TexEnv>
#include <osg/Texture2D>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace zov::viewer3d {

namespace {

// Half the height of the view plane at unit distance for a focal length of 1: a focal
// length of 50 gives about 62 degrees of vertical view, the kit's usual opening.
constexpr double viewPlaneHalfHeight = 30.0;

} // namespace

SceneView::SceneView(QWidget* parent) : QOpenGLWidget(parent), m_root(new osg::Group) {
    m_viewer = new osgViewer::Viewer;
    // This size is provisional: resizeGL passes the real one, in device pixels.
    m_window =
        m_viewer->setUpViewerAsEmbeddedInWindow(0, 0, std::max(width(), 1), std::max(height(), 1));
    // The widget's context is current only in the thread that calls paintGL, so culling and
    // drawing must run inside frame() there.
    m_viewer->setThreadingModel(osgViewer::Viewer::SingleThreaded);
    // The viewer keeps this one root; setScene exchanges only what hangs under it, which leaves
    // the backdrop and overlay on the camera alone.
    m_viewer->setSceneData(m_root.get());
    // Our own camera rules place the camera; no kit navigation, no escape to quit.
    m_viewer->setKeyEventSetsDone(0);
    // The near and far planes stay as updateProjection sets them; otherwise the kit would refit
    // them to the scene's bounds and the depth of view would have no effect.
    m_viewer->getCamera()->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    // The widget's picture is composed with the window by its alpha: blended objects must
    // leave the cleared alpha of 1, or the window shows them in false colours.
    m_viewer->getCamera()->getOrCreateStateSet()->setAttribute(
        new osg::ColorMask(true, true, true, false),
        osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    setFocusPolicy(Qt::StrongFocus);
    // Move events arrive without a pressed button too.
    setMouseTracking(true);
}

SceneView::~SceneView() {
    // The kit releases its OpenGL objects in the widget's context.
    makeCurrent();
    m_spriteTextures.clear();
    m_viewer->setSceneData(nullptr);
    m_root = nullptr;
    m_viewer = nullptr;
    m_window = nullptr;
    doneCurrent();
}

// A null scene empties the view. The old scene is removed first, so a caller passing the scene
// already shown must hold a reference of its own.
void SceneView::setScene(osg::Node* scene) {
    m_root->removeChildren(0, m_root->getNumChildren());
    if (scene != nullptr)
        m_root->addChild(scene);
    update();
}

namespace {

// A picture as a texture image, its bottom row first as OpenGL reads textures.
osg::ref_ptr<osg::Image> textureImageOf(const QImage& picture) {
    // RGBA8888 has its bytes in the order red, green, blue, alpha on every platform, which matches
    // GL_RGBA with unsigned bytes below. mirrored() turns the rows upside down: of three rows, row
    // 2 becomes row 0.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888).mirrored();
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(rgba.width(), rgba.height(), 1, GL_RGBA, GL_UNSIGNED_BYTE);
    // Both images use 4 bytes per pixel, so a row 24 pixels wide copies 96 bytes.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(image->data(0, y), rgba.constScanLine(y), std::size_t(rgba.width()) * 4);
    return image;
}

} // namespace

// The overlay camera is set up once; each call then replaces its contents with one textured quad
// per sprite. An empty list clears the overlay.
void SceneView::setOverlay(const std::vector<Sprite>& sprites) {
    if (!m_hud) {
        m_hud = new osg::Camera;
        // An absolute frame ignores the main camera's view and projection, so the sprites keep
        // their pixel places while the eye moves.
        m_hud->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
        m_hud->setRenderOrder(osg::Camera::POST_RENDER);
        // Colour is not cleared, or the finished scene beneath would vanish.
        m_hud->setClearMask(GL_DEPTH_BUFFER_BIT);
        m_hud->setAllowEventFocus(false);
        m_hud->setViewMatrix(osg::Matrix::identity());
        osg::StateSet* state = m_hud->getOrCreateStateSet();
        state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
        state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
        state->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
        // The fixed pipeline with plain texture modulation, whatever the scene's texts
        // left bound.
        state->setAttributeAndModes(new osg::Program,
                                    osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
        // Modulation multiplies the texture by the quad's colour, which is how a sprite's opacity
        // reaches its alpha.
        state->setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::MODULATE));
        m_viewer->getCamera()->addChild(m_hud);
    }
    // One unit is one widget pixel, with the origin at the bottom left. The lower bound of 1 keeps
    // the projection valid for a widget without size.
    m_hud->setProjectionMatrixAsOrtho2D(0, std::max(width(), 1), 0, std::max(height(), 1));
    m_hud->removeChildren(0, m_hud->getNumChildren());
    auto* geode = new osg::Geode;
    // A picture shown before keeps its texture: the controls are laid over the view again
    // at every step of the camera, and loading them anew each frame cost a share of it.
    std::map<qint64, osg::ref_ptr<osg::Texture2D>> textures;
    for (const Sprite& sprite : sprites) {
        // The cache key stands for the image's contents, so sprites sharing one QImage also share
        // one texture, within this call and from the call before.
        osg::ref_ptr<osg::Texture2D>& texture = textures[sprite.image.cacheKey()];
        if (!texture) {
            const auto known = m_spriteTextures.find(sprite.image.cacheKey());
            texture = known != m_spriteTextures.end()
                          ? known->second
                          : osg::ref_ptr<osg::Texture2D>(
                                new osg::Texture2D(textureImageOf(sprite.image)));
        }
        auto* geometry = new osg::Geometry;
        auto* vertices = new osg::Vec3Array;
        // Turns the corners about the sprite's centre, counter-clockwise because y points up here.
        // For a 24 x 24 sprite at 90 degrees (c = 0, s = 1) the bottom right corner (12, -12)
        // moves to (12, 12), the top right.
        const double c = std::cos(sprite.rotation * M_PI / 180),
                     s = std::sin(sprite.rotation * M_PI / 180);
        // Sprite y counts from the top, the projection from the bottom: in a widget 600 high, y =
        // 50 gives cy = 550.
        const double cx = sprite.x, cy = height() - sprite.y;
        for (const auto& [u, v] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}) {
            const double dx = u * sprite.width, dy = v * sprite.height;
            vertices->push_back(
                osg::Vec3(float(cx + c * dx - s * dy), float(cy + s * dx + c * dy), 0));
        }
        // Same corner order as the vertices. Row t = 0 is the picture's bottom row after
        // textureImageOf, so the picture stands upright.
        auto* tex = new osg::Vec2Array;
        for (const auto& [u, v] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}})
            tex->push_back(osg::Vec2(u, v));
        auto* colours = new osg::Vec4Array;
        colours->push_back(osg::Vec4(1, 1, 1, float(sprite.opacity)));
        geometry->setVertexArray(vertices);
        geometry->setTexCoordArray(0, tex);
        geometry->setColorArray(colours, osg::Array::BIND_OVERALL);
        geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
        geometry->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture);
        geode->addDrawable(geometry);
    }
    // Keeps only the textures of this call, so pictures no longer shown do not pile up.
    m_spriteTextures = std::move(textures);
    m_hud->addChild(geode);
    update();
}

void SceneView::setBackgroundPicture(const QImage& picture, bool shown) {
    if (!m_backdrop) {
        // Inside the scene's own drawing, in a bin before the scene's and after the sky's,
        // without depth, so that everything of the scene lies in front of it.
        m_backdrop = new osg::Camera;
        m_backdrop->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
        m_backdrop->setRenderOrder(osg::Camera::NESTED_RENDER);
        // Clears nothing, since the sky has already been drawn when the backdrop's turn comes.
        m_backdrop->setClearMask(0);
        m_backdrop->setAllowEventFocus(false);
        m_backdrop->setViewMatrix(osg::Matrix::identity());
        // The view is the unit square whatever the widget's size, so resizeGL need not touch the
        // backdrop.
        m_backdrop->setProjectionMatrixAsOrtho2D(0, 1, 0, 1);
        m_backdrop->setCullingActive(false);
        osg::StateSet* state = m_backdrop->getOrCreateStateSet();
        state->setRenderBinDetails(-5, "RenderBin");
        // PROTECTED keeps an overriding state further up from switching lighting or fog on for the
        // picture.
        state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
        state->setMode(GL_FOG, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
        state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
        // The last argument turns depth writing off, so the quad leaves no depth that could hide
        // the scene drawn after it.
        state->setAttributeAndModes(new osg::Depth(osg::Depth::LESS, 0, 1, false));
        state->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
        state->setAttributeAndModes(new osg::Program,
                                    osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
        state->setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::REPLACE));
        m_viewer->getCamera()->addChild(m_backdrop);
    }
    // The old quad goes in any case; a null or hidden picture therefore leaves the backdrop empty.
    m_backdrop->removeChildren(0, m_backdrop->getNumChildren());
    if (shown && !picture.isNull()) {
        osg::ref_ptr<osg::Geometry> quad = osg::createTexturedQuadGeometry(
            osg::Vec3(0, 0, 0), osg::Vec3(1, 0, 0), osg::Vec3(0, 1, 0));
        osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(textureImageOf(picture));
        // Keeps the kit from rescaling the picture to powers of two, such as 1000 pixels to 1024.
        texture->setResizeNonPowerOfTwoHint(false);
        // Clamping to the edge keeps filtering at the rim from mixing in colours from outside the
        // picture.
        texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
        texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
        quad->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture);
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(quad);
        m_backdrop->addChild(geode);
    }
    update();
}

// Leaves `at` unchanged when it returns false. True does not mean visible: a point in front of the
// eye but beside the view gives coordinates outside the widget.
bool SceneView::widgetPointOf(const osg::Vec3d& scene, QPointF& at) const {
    const osg::Camera* camera = m_viewer->getCamera();
    if (camera->getViewport() == nullptr)
        return false;
    // The eye looks along negative z in view space. The test comes before the projection, whose
    // division would mirror a point behind the eye into the view.
    if ((scene * camera->getViewMatrix()).z() >= 0)
        return false;
    const osg::Vec3d window = scene * camera->getViewMatrix() * camera->getProjectionMatrix() *
                              camera->getViewport()->computeWindowMatrix();
    const double ratio = devicePixelRatioF();
    // The viewport counts device pixels from the bottom. With a ratio of 2 and a viewport 1200
    // high, window y = 900 becomes (1200 - 900) / 2 = 150.
    at = QPointF(window.x() / ratio, (camera->getViewport()->height() - window.y()) / ratio);
    return true;
}

void SceneView::setBackground(const osg::Vec4& colour) {
    m_viewer->getCamera()->setClearColor(colour);
    update();
}

void SceneView::lookAt(const osg::Vec3d& eye, const osg::Vec3d& target) {
    // Between two vectors `*` is the dot product. Above 0.9999 the line of sight is within about
    // 0.8 degrees of vertical, too close to parallel with y to build a view matrix from. The
    // length test avoids a division by zero when eye and target coincide.
    osg::Vec3d direction = target - eye;
    osg::Vec3d up(0, 1, 0);
    // Looking straight down or up: any horizontal up direction will do.
    if (direction.length() > 0 && std::abs((direction / direction.length()) * up) > 0.9999)
        up = osg::Vec3d(1, 0, 0);
    m_viewer->getCamera()->setViewMatrixAsLookAt(eye, target, up);
    update();
}

void SceneView::setFocalLength(double focalLength) {
    // The lower bound keeps zero and negative values out of the division in updateProjection.
    m_focalLength = std::max(focalLength, 1e-3);
    updateProjection();
    update();
}

void SceneView::setDepthOfView(double depth) {
    // At least 1, so the far plane stays beyond the near plane at 0.05.
    m_depthOfView = std::max(depth, 1.0);
    updateProjection();
    update();
}

void SceneView::updateProjection() {
    const double w = std::max(width(), 1);
    const double h = std::max(height(), 1);
    // A focal length of 100 gives atan(30 / 100) = 16.7 degrees to each side of the axis, 33.4 in
    // all.
    const double fovY = 2.0 * std::atan(viewPlaneHalfHeight / m_focalLength) * 180.0 / M_PI;
    m_viewer->getCamera()->setProjectionMatrixAsPerspective(fovY, w / h, 0.05, m_depthOfView);
}

// The reverse of widgetPointOf: the pixel is carried back into the scene at two depths, and the
// line between them gives the direction, of length 1. The outputs are untouched when it returns
// false.
bool SceneView::rayThrough(const QPoint& point, osg::Vec3d& origin, osg::Vec3d& direction,
                           double& slope) const {
    const osg::Camera* camera = m_viewer->getCamera();
    if (camera->getViewport() == nullptr)
        return false;
    const double ratio = devicePixelRatioF();
    const double x = point.x() * ratio;
    const double y = camera->getViewport()->height() - point.y() * ratio;
    const osg::Matrixd vpw = camera->getViewMatrix() * camera->getProjectionMatrix() *
                             camera->getViewport()->computeWindowMatrix();
    osg::Matrixd inverse;
    if (!inverse.invert(vpw))
        return false;
    // Window depth 0 lies on the near plane and 1 on the far plane.
    const osg::Vec3d nearPoint = osg::Vec3d(x, y, 0) * inverse;
    const osg::Vec3d farPoint = osg::Vec3d(x, y, 1) * inverse;
    osg::Vec3d eye, centre, up;
    camera->getViewMatrixAsLookAt(eye, centre, up);
    origin = eye;
    direction = farPoint - nearPoint;
    direction.normalize();
    const double fovY = 2.0 * std::atan(viewPlaneHalfHeight / m_focalLength);
    // The view is 2 tan(fovY / 2) high at distance 1; divided by the viewport height this is one
    // device pixel, and the other factor 2 makes it two. Focal length 50 and 1200 pixels give 4 *
    // 0.6 / 1200 = 0.002, or 0.2 units at distance 100.
    slope = 2.0 * 2.0 * std::tan(fovY / 2) / std::max(1.0, camera->getViewport()->height());
    return true;
}

void SceneView::initializeGL() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr || !context->isValid()) {
        // m_openGlReady stays false on both early returns, and the text tells the user why nothing
        // is drawn.
        m_openGlProblem = QStringLiteral("Ingen OpenGL-kontekst");
        return;
    }
    const auto* version =
        reinterpret_cast<const char*>(context->functions()->glGetString(GL_VERSION));
    if (version == nullptr) {
        m_openGlProblem = QStringLiteral("OpenGL svarer ikke");
        return;
    }
    m_openGlReady = true;
    // Colours are drawn as given: dithering would scatter the background's values.
    context->functions()->glDisable(GL_DITHER);
    // Set in the camera's state as well, so the kit's own state handling keeps it off.
    m_viewer->getCamera()->getOrCreateStateSet()->setMode(GL_DITHER, osg::StateAttribute::OFF);
    m_viewer->realize();
}

void SceneView::resizeGL(int width, int height) {
    const qreal ratio = devicePixelRatioF();
    // Qt passes widget pixels, the kit needs device pixels: 800 x 600 at a ratio of 1.5 becomes
    // 1200 x 900. The overlay below stays in widget pixels, like its sprites.
    const int w = std::max(1, int(std::lround(width * ratio)));
    const int h = std::max(1, int(std::lround(height * ratio)));
    m_window->resized(0, 0, w, h);
    m_window->getEventQueue()->windowResize(0, 0, w, h);
    m_viewer->getCamera()->setViewport(0, 0, w, h);
    if (m_hud)
        m_hud->setProjectionMatrixAsOrtho2D(0, width, 0, height);
    updateProjection();
}

QImage SceneView::renderPicture(int width, int height) {
    if (!m_openGlReady || width < 1 || height < 1)
        return {};
    // This runs outside paintGL, where Qt has not made the context current.
    makeCurrent();
    GLint largest = 0;
    context()->functions()->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (width > largest || height > largest) {
        doneCurrent();
        return {};
    }
    // The scene needs a depth buffer, which Qt's framebuffer object lacks unless asked for.
    QOpenGLFramebufferObject target(width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
    if (!target.isValid()) {
        doneCurrent();
        return {};
    }
    osg::Camera* camera = m_viewer->getCamera();
    const osg::Viewport* old = camera->getViewport();
    // The numbers are copied because setViewport below may change the same viewport object.
    const double vx = old ? old->x() : 0, vy = old ? old->y() : 0;
    const double vw = old ? old->width() : width, vh = old ? old->height() : height;
    const osg::Matrixd projection = camera->getProjectionMatrix();
    const osg::Node::NodeMask hudMask = m_hud ? m_hud->getNodeMask() : 0;
    // A node mask of 0 hides the overlay from this frame; the backdrop stays in the picture.
    if (m_hud)
        m_hud->setNodeMask(0);
    const double fovY = 2.0 * std::atan(viewPlaneHalfHeight / m_focalLength) * 180.0 / M_PI;
    camera->setViewport(0, 0, width, height);
    // Same vertical opening as on screen but the picture's own proportions, so a wider picture
    // shows more at the sides.
    camera->setProjectionMatrixAsPerspective(fovY, double(width) / height, 0.05, m_depthOfView);
    target.bind();
    // The kit binds its default framebuffer itself during frame(), so binding the target is not
    // enough. paintGL sets the widget's framebuffer again before its next frame.
    m_window->setDefaultFboId(target.handle());
    m_viewer->frame();
    // Flipped from the bottom-up rows of OpenGL to the top-down rows of a picture.
    const QImage picture = target.toImage(true);
    target.release();
    if (m_hud)
        m_hud->setNodeMask(hudMask);
    camera->setViewport(vx, vy, vw, vh);
    camera->setProjectionMatrix(projection);
    doneCurrent();
    update();
    return picture;
}

void SceneView::paintGL() {
    if (!m_openGlReady)
        return;
    // Asked for each frame: Qt may make a new framebuffer on a resize, and renderPicture leaves
    // its own one set.
    m_window->setDefaultFboId(defaultFramebufferObject());
    m_viewer->frame();
    if (afterFrame)
        afterFrame();
}

} // namespace zov::viewer3d
