// The OpenSceneGraph view draws into the QOpenGLWidget's framebuffer under a real X
// server with Mesa's software renderer: a cube in the middle of the view covers the
// centre pixel with its unlit colour, and the corners keep the scene's background colour
// exactly (the viewer's default background 11834220 is red 108, green 146, blue 180).

#include "viewer3d/ui/opengl_probe.h"
#include "viewer3d/ui/scene_view.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <osg/Geode>
#include <osg/Material>
#include <osg/ShapeDrawable>

using namespace zov::viewer3d;

namespace {

osg::ref_ptr<osg::Node> unlitCube(const osg::Vec4& colour) {
    auto drawable =
        osg::ref_ptr<osg::ShapeDrawable>(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 1.0f)));
    drawable->setColor(colour);
    auto geode = osg::ref_ptr<osg::Geode>(new osg::Geode);
    geode->addDrawable(drawable);
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    return geode;
}

QImage renderedFrame(SceneView& view) {
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return {};
    QElapsedTimer timer;
    timer.start();
    QImage frame;
    // The first frames may come before the widget has its final size.
    while (timer.elapsed() < 5000) {
        frame = view.grabFramebuffer();
        if (frame.width() == view.width() && frame.height() == view.height())
            break;
        QTest::qWait(20);
    }
    return frame;
}

} // namespace

class TestSceneView : public QObject {
    Q_OBJECT
private slots:
    void openGlIsThere() {
        if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == QLatin1String("none"))
            QSKIP("run without OpenGL");
        QVERIFY2(openGlProblem().isEmpty(), qPrintable(openGlProblem()));
    }

    // Run alone on a display without OpenGL: the viewer is told so before any window.
    void withoutOpenGlTheProbeSaysSo() {
        if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") != QLatin1String("none"))
            QSKIP("run with OpenGL");
        QVERIFY(openGlProblem().startsWith(QStringLiteral("OpenGL er ikke til rådighed")));
    }

    void cubeOnBackground() {
        SceneView view;
        view.resize(200, 150);
        view.setBackground(osg::Vec4(108 / 255.0f, 146 / 255.0f, 180 / 255.0f, 1));
        view.setScene(unlitCube(osg::Vec4(1, 0, 0, 1)));
        view.lookAt(osg::Vec3d(0, 0, 5), osg::Vec3d(0, 0, 0));
        const QImage frame = renderedFrame(view);
        QVERIFY(view.openGlReady());
        QCOMPARE(frame.size(), QSize(200, 150));
        QCOMPARE(QColor(frame.pixel(100, 75)), QColor(255, 0, 0));
        for (const QPoint corner : {QPoint(2, 2), QPoint(197, 2), QPoint(2, 147), QPoint(197, 147)})
            QCOMPARE(QColor(frame.pixel(corner)), QColor(108, 146, 180));
    }

    // Moving the eye to the side moves the cube off the centre: the camera is ours.
    void cameraMovesTheView() {
        SceneView view;
        view.resize(200, 150);
        view.setBackground(osg::Vec4(0, 0, 0, 1));
        view.setScene(unlitCube(osg::Vec4(0, 1, 0, 1)));
        view.lookAt(osg::Vec3d(3, 0, 5), osg::Vec3d(3, 0, 0));
        const QImage frame = renderedFrame(view);
        QCOMPARE(QColor(frame.pixel(100, 75)), QColor(0, 0, 0));
        // The cube now lies left of the centre.
        QCOMPARE(QColor(frame.pixel(30, 75)), QColor(0, 255, 0));
    }
};

QTEST_MAIN(TestSceneView)
#include "test_scene_view.moc"
