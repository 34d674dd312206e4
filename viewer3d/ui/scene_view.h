#pragma once
// The viewer's 3D view: an OpenSceneGraph viewer drawn into a QOpenGLWidget.
//
// OpenSceneGraph renders through an embedded graphics window that shares the widget's
// context; before each frame it is told the widget's framebuffer object, since
// QOpenGLWidget never draws into framebuffer 0. The camera is set from outside (the
// viewer's own camera rules), so no OpenSceneGraph manipulator is installed.

#include <QOpenGLWidget>

#include <osg/Group>
#include <osg/Texture2D>
#include <osg/Vec3d>
#include <osg/Vec4>
#include <osg/ref_ptr>
#include <osgViewer/GraphicsWindow>
#include <osgViewer/Viewer>

#include <QImage>

#include <functional>
#include <map>
#include <vector>

namespace zov::viewer3d {

class SceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    // The scene under the view's root (replaces the previous one).
    void setScene(osg::Node* scene);
    osg::Group* root() const { return m_root.get(); }
    osgViewer::Viewer* viewer() const { return m_viewer.get(); }

    // Red, green, blue, alpha in 0..1.
    void setBackground(const osg::Vec4& colour);
    // Eye and target in scene coordinates (y up); the up direction is the scene's.
    void lookAt(const osg::Vec3d& eye, const osg::Vec3d& target);
    // The zoom of the viewer: a larger focal length narrows the view.
    void setFocalLength(double focalLength);
    double focalLength() const { return m_focalLength; }
    void setDepthOfView(double depth);

    // A picture drawn over the scene: centre and size in widget pixels (y from the top),
    // turned by `rotation` degrees counter-clockwise, with its opacity.
    struct Sprite {
        double x = 0, y = 0, width = 24, height = 24;
        double rotation = 0;
        double opacity = 1;
        QImage image;
    };
    // Replaces the pictures drawn over the scene (the on-screen controls).
    void setOverlay(const std::vector<Sprite>& sprites);

    // The background picture, stretched over the whole view behind the scene (and in front
    // of the sky dome); none while the picture is null or `shown` is false.
    void setBackgroundPicture(const QImage& picture, bool shown);

    // Where a scene point lies in the widget (pixels, y from the top); false when it lies
    // behind the eye.
    bool widgetPointOf(const osg::Vec3d& scene, QPointF& at) const;

    // The ray from the eye through a point of the widget (pixels, y from the top), and
    // the widening of two pixels per unit of distance along it.
    bool rayThrough(const QPoint& point, osg::Vec3d& origin, osg::Vec3d& direction,
                    double& slope) const;

    // The scene (without the pictures over it) rendered into a picture of width x height
    // pixels with the view's camera; a null picture when OpenGL cannot make one that large.
    QImage renderPicture(int width, int height);

    // False once the widget found no usable OpenGL context.
    bool openGlReady() const { return m_openGlReady; }
    QString openGlProblem() const { return m_openGlProblem; }

    // Called after every drawn frame (the main window's after-render handling).
    std::function<void()> afterFrame;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void updateProjection();

    osg::ref_ptr<osgViewer::Viewer> m_viewer;
    osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> m_window;
    osg::ref_ptr<osg::Group> m_root;
    osg::ref_ptr<osg::Camera> m_hud;
    std::map<qint64, osg::ref_ptr<osg::Texture2D>> m_spriteTextures; // by picture
    osg::ref_ptr<osg::Camera> m_backdrop;
    double m_focalLength = 50;
    double m_depthOfView = 60000;
    bool m_openGlReady = false;
    QString m_openGlProblem;
};

} // namespace zov::viewer3d
