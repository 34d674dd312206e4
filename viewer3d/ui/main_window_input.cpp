// The main window's input: the keys (polled every 50 ms), the mouse over the view, the
// on-screen controls with their repeat, picking and the view's pop-up menu.

#include "viewer3d/ui/main_window.h"

#include "base/core/admin_lines.h"
#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/core/transform_binding.h"
#include "base/ui/material_editor.h"
#include "base/ui/open_proj.h"
#include "base/ui/splash_screen.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"
#include "viewer3d/core/code_windows.h"
#include "viewer3d/core/object_commands.h"
#include "viewer3d/core/object_constructors.h"
#include "viewer3d/core/picking.h"
#include "viewer3d/core/scene_startup.h"
#include "viewer3d/core/sun_position.h"
#include "viewer3d/ui/about_box.h"
#include "viewer3d/ui/camera_tab.h"
#include "viewer3d/ui/code_windows.h"
#include "viewer3d/ui/colour_scale_dialog.h"
#include "viewer3d/ui/general_tab.h"
#include "viewer3d/ui/light_tab.h"
#include "viewer3d/ui/objects_tab.h"
#include "viewer3d/ui/onscreen_icons.h"
#include "viewer3d/ui/picture_file.h"
#include "viewer3d/ui/qt_conversions.h"
#include "viewer3d/ui/scene_graph.h"
#include "viewer3d/ui/scene_view.h"
#include "viewer3d/ui/space_mouse.h"
#include "viewer3d/ui/start_dialog.h"
#include "viewer3d/ui/target_point_window.h"
#include "viewer3d/ui/terrain_tab.h"
#include "viewer3d/ui/tool_windows.h"
#include "viewer3d/ui/video_recorder.h"
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <QTabWidget>
#include <QTimeZone>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <array>
#include <charconv>
#include <cmath>
#include <osg/Fog>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Light>
#include <osg/LightSource>
#include <osg/LineWidth>
#include <osg/PolygonMode>
#include <osg/ShapeDrawable>
#include <osgDB/ReadFile>

using namespace zov::platform::literals;

namespace zov::viewer3d {

void TfrmMain::shownordpil() {
    m_controls = viewer3d::shownordpil(m_view->height());
    if (!m_session.northArrowShown) {
        m_view->setOverlay({});
        return;
    }
    std::vector<SceneView::Sprite> sprites;
    SceneView::Sprite backdrop;
    backdrop.width = m_controls.backdropWidth;
    backdrop.height = m_controls.backdropHeight;
    backdrop.x = backdrop.width / 2;
    backdrop.y = m_view->height() - backdrop.height / 2;
    backdrop.opacity = m_backdropOpacity;
    // One picture for every call, so that the view keeps its texture.
    static const QImage white = [] {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(QColor(255, 255, 255));
        return image;
    }();
    backdrop.image = white;
    sprites.push_back(backdrop);
    SceneView::Sprite arrow;
    arrow.x = m_controls.northArrow.x;
    arrow.y = m_controls.northArrow.y;
    arrow.width = arrow.height = 128;
    arrow.rotation = northArrowAngle(m_camera);
    arrow.image = northArrowImage();
    sprites.push_back(arrow);
    for (int i = 0; i < controlCount; ++i) {
        const auto control = static_cast<Control>(i);
        SceneView::Sprite sprite;
        sprite.x = m_controls.at(control).x;
        sprite.y = m_controls.at(control).y;
        const bool glow = std::find(m_armed.begin(), m_armed.end(), control) != m_armed.end();
        sprite.image = controlImage(control, glow);
        sprites.push_back(sprite);
    }
    m_view->setOverlay(sprites);
}

void TfrmMain::controlsPress(const QPoint& p) {
    m_controlArea = false;
    if (!m_session.northArrowShown)
        return;
    if (onNorthArrow(m_controls, p.x(), p.y())) {
        switchFullScreen();
        return;
    }
    if (inControlArea(m_controls, p.x(), p.y())) {
        m_controlArea = true;
        controlsMove(p);
    }
}

void TfrmMain::controlsMove(const QPoint& p) {
    if (!m_session.northArrowShown)
        return;
    const double opacity =
        p.x() < m_controls.backdropWidth && p.y() > m_view->height() - m_controls.backdropHeight
            ? 0.6
            : 0.05;
    const std::vector<Control> before = m_armed;
    if (m_controlArea) {
        m_armed = controlsUnder(m_controls, p.x(), p.y());
        for (Control control : m_armed) {
            m_status[3]->setText(q(controlText(control)));
            if (control == Control::Circle &&
                std::find(before.begin(), before.end(), Control::Circle) == before.end())
                m_orbit = startOrbit(m_camera);
        }
        if (m_armed.empty())
            m_controlTimer.stop();
        else if (!m_controlTimer.isActive())
            m_controlTimer.start();
    }
    if (opacity != m_backdropOpacity || before != m_armed) {
        m_backdropOpacity = opacity;
        shownordpil();
    }
}

void TfrmMain::AsyncTimer4Timer() {
    if (m_controlBusy)
        return;
    m_controlBusy = true;
    if (QApplication::mouseButtons() != Qt::NoButton && !m_armed.empty()) {
        const Qt::KeyboardModifiers modifiers = QApplication::queryKeyboardModifiers();
        const bool ctrl = modifiers & Qt::ControlModifier;
        const bool shift = modifiers & Qt::ShiftModifier;
        const double s = m_settings.stepSize * stepFactor(ctrl, shift);
        const double k = ctrl ? 0.2 : (shift ? -1.0 : 1.0);
        for (Control control : m_armed)
            controlTick(m_camera, control, s, k, m_settings.zoomStep, m_orbit,
                        zov::base::settings().angleUnitName);
        navigateUpdate();
    }
    m_controlBusy = false;
}

void TfrmMain::HandleKeys() {
    if (m_keysBusy || !isActiveWindow())
        return;
    m_keysBusy = true;
    const double now = double(m_keyClock.elapsed());
    const Qt::KeyboardModifiers modifiers = QApplication::queryKeyboardModifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const double factor = stepFactor(ctrl, shift);
    const double step = m_settings.stepSize * factor;
    const double turn = m_settings.rotAngle * factor;
    const std::string& unit = zov::base::settings().angleUnitName;
    // The steps due by the clock: held keys step 20 times a second however late this tick
    // comes, and a tap between two ticks still counts once.
    auto steps = [&](int key) { return m_keySteps.due(key, now); };
    // A key that acts once per press.
    auto once = [&](int key) {
        const bool pressed = steps(key) > 0;
        if (pressed)
            m_keySteps.forget(key);
        return pressed;
    };
    if (steps(Qt::Key_F) > 0)
        m_cameraTab->m_navigationMode = 0;
    if (steps(Qt::Key_P) > 0)
        m_cameraTab->m_navigationMode = 1;
    if (steps(Qt::Key_K) > 0)
        m_cameraTab->m_navigationMode = 2;
    if (!ctrl && once(Qt::Key_D))
        m_cameraTab->addTargetPoint();
    if (once(Qt::Key_T))
        m_objectsTab->drawButton(false);
    if (once(Qt::Key_X) && m_objectsTab->m_drawing.drawing)
        m_objectsTab->placePoint();
    bool moved = false;
    for (int n = steps(Qt::Key_Up); n > 0; --n, moved = true)
        alt ? lift(m_camera, step) : moveForward(m_camera, step);
    for (int n = steps(Qt::Key_Down); n > 0; --n, moved = true)
        alt ? lift(m_camera, -step) : moveForward(m_camera, -step);
    for (int n = steps(Qt::Key_Left); n > 0; --n, moved = true)
        alt ? turnTarget(m_camera, -turn, unit) : slide(m_camera, -step);
    for (int n = steps(Qt::Key_Right); n > 0; --n, moved = true)
        alt ? turnTarget(m_camera, turn, unit) : slide(m_camera, step);
    const double zoom = (ctrl ? 0.1 : 1.0) * m_settings.zoomStep;
    for (int n = steps(Qt::Key_PageDown); n > 0; --n, moved = true)
        m_camera.focalLength += zoom;
    for (int n = steps(Qt::Key_PageUp); n > 0; --n, moved = true)
        m_camera.focalLength -= zoom;
    if (moved) {
        navigateUpdate();
        m_cameraTab->addVideoFrame();
    }
    m_keysBusy = false;
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // Ctrl+D deletes the picked object once, however long the keys are held.
    if (event->key() == Qt::Key_D && (event->modifiers() & Qt::ControlModifier)) {
        if (!event->isAutoRepeat())
            m_objectsTab->deletePicked();
        return;
    }
    if (!event->isAutoRepeat())
        m_keySteps.press(event->key(), double(m_keyClock.elapsed()));
    if (event->key() == Qt::Key_Plus && (event->modifiers() & Qt::KeypadModifier)) {
        m_cameraTab->addEyePoint();
        m_cameraTab->addTargetPoint();
    }
    if (event->key() == Qt::Key_Escape)
        switchFullScreen();
    QMainWindow::keyPressEvent(event);
}

void TfrmMain::switchFullScreen() {
    // Only from a maximised window: full screen hides the tool panel and the status bar.
    if (isFullScreen()) {
        showMaximized();
        m_toolPanel->show();
        statusBar()->show();
        m_fullScreenHint->hide();
    } else if (isMaximized()) {
        showFullScreen();
        m_toolPanel->hide();
        statusBar()->hide();
        m_loading->hide();
        m_fullScreenHint->show();
    }
}

void TfrmMain::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat())
        m_keySteps.release(event->key(), double(m_keyClock.elapsed()));
    QMainWindow::keyReleaseEvent(event);
}

void TfrmMain::showEvent(QShowEvent* event) {
    zov::base::writeDebugLog("FormShow");
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_loading->setGeometry(m_view->rect());
        m_loading->show();
        m_loading->raise();
    }
    m_view->setFocus();
    QMainWindow::showEvent(event);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::KeyPress:
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::KeyRelease:
            keyReleaseEvent(static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::MouseButtonPress:
            m_lastMouse = m_pressMouse = static_cast<QMouseEvent*>(event)->position().toPoint();
            controlsPress(m_pressMouse);
            return true;
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            controlsMove(mouse->position().toPoint());
            // While a control acts or the press was on the controls, the view stays.
            if (m_controlTimer.isActive() || m_controlArea) {
                m_lastMouse = mouse->position().toPoint();
                return true;
            }
            m_cameraTab->hoverTargetSprite(mouse->position().toPoint());
            mouseDrag(mouse);
            return true;
        }
        case QEvent::Resize:
            shownordpil();
            return false;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint p = mouse->position().toPoint();
            const bool click =
                std::abs(p.x() - m_pressMouse.x()) <= 4 && std::abs(p.y() - m_pressMouse.y()) <= 4;
            if (mouse->button() == Qt::LeftButton && click && !m_controlArea)
                pickAt(p);
            else if (mouse->button() == Qt::RightButton && click)
                showPopup(mouse->globalPosition().toPoint());
            SetCameraTurnAngle(m_camera, zov::base::settings().angleUnitName);
            return true;
        }
        case QEvent::Wheel: {
            auto* wheelEvent = static_cast<QWheelEvent*>(event);
            wheel(m_camera, wheelEvent->angleDelta().y() < 0);
            navigateUpdate();
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::mouseDrag(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_status[3]->clear();
    if (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier) {
        m_lastMouse = p;
        return;
    }
    const double f = m_settings.PanSensitivity / 100.0;
    const double dx = m_lastMouse.x() - p.x();
    const double dy = m_lastMouse.y() - p.y();
    const EyeAxes axes = eyeAxes(m_camera);
    auto move = [](Vec3& v, const Vec3& d, double s) {
        v.x += d.x * s;
        v.y += d.y * s;
        v.z += d.z * s;
    };
    if (m_cameraTab->m_navigationMode == 0) {
        // Around the target: a turn of dx f and a pitch of dy f degrees.
        const Vec3 offset{m_camera.eye.x - m_camera.target.x, m_camera.eye.y - m_camera.target.y,
                          m_camera.eye.z - m_camera.target.z};
        const double r = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        double azimuth = std::atan2(offset.z, offset.x) + dx * f * M_PI / 180;
        double elevation =
            std::asin(std::clamp(offset.y / std::max(r, 1e-9), -1.0, 1.0)) + dy * f * M_PI / 180;
        elevation = std::clamp(elevation, -M_PI / 2 + 0.01, M_PI / 2 - 0.01);
        m_camera.eye = {m_camera.target.x + r * std::cos(elevation) * std::cos(azimuth),
                        m_camera.target.y + r * std::sin(elevation),
                        m_camera.target.z + r * std::cos(elevation) * std::sin(azimuth)};
    } else if (m_cameraTab->m_navigationMode == 1) {
        move(m_camera.target, axes.right, dx * f);
        move(m_camera.eye, axes.right, dx * f);
        Vec3 v{axes.forward.x, 0, axes.forward.z};
        const double l = std::hypot(v.x, v.z);
        if (l > 0) {
            v = {v.x / l * f, 0, v.z / l * f};
            move(m_camera.target, v, p.y() - m_lastMouse.y());
            move(m_camera.eye, v, p.y() - m_lastMouse.y());
        }
    } else {
        move(m_camera.target, axes.right, (p.x() - m_lastMouse.x()) * f);
        move(m_camera.target, axes.up, dy * f);
    }
    m_lastMouse = p;
    navigateUpdate();
    if (m_targetWindow != nullptr && m_targetWindow->isVisible()) {
        double w1 = 0, w2 = 0, h = 0;
        m_geometry.ScreenToWorld(m_camera.target, w1, w2, h);
        m_targetWindow->showWorld(w1, w2, h);
    }
}

void TfrmMain::unpick() {
    if (m_pickedLine >= 0) {
        m_objects.table(ObjectKind::Line)[std::size_t(m_pickedLine)].lineColour = m_savedLineColour;
        m_objects.table(ObjectKind::Line)[std::size_t(m_pickedLine)].nodesDrawn = false;
    }
    if (m_pickedIndex >= 0)
        m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)].look = m_savedLook;
    m_pickedIndex = -1;
    m_pickedLine = -1;
}

void TfrmMain::highlight(ObjectKind kind, int index) {
    SceneObject& object = m_objects.table(kind)[std::size_t(index)];
    m_savedLook = object.look;
    object.look.textureOn = false;
    object.look.kind = Look::Kind::Colour;
    object.look.diffuse = object.look.ambient = colourOfWindows(m_settings.HiLiteColor);
    m_pickedKind = kind;
    m_pickedIndex = index;
}

void TfrmMain::pickAt(const QPoint& point) {
    wr_Info(QString());
    unpick();
    osg::Vec3d origin, direction;
    double slope = 0;
    if (!m_view->rayThrough(point, origin, direction, slope)) {
        showScene();
        return;
    }
    const Vec3 o{origin.x(), origin.y(), origin.z()};
    const Vec3 d{direction.x(), direction.y(), direction.z()};
    const std::vector<PickHit> hits = pickObjects(m_objects, o, d, slope);
    zov::base::writeDebugLog("GetPickedObjects " + std::to_string(hits.size()));
    if (hits.size() == 1) {
        highlight(hits[0].kind, hits[0].index);
    } else {
        for (const PickHit& hit : hits) {
            highlight(hit.kind, hit.index);
            showScene();
            const std::string& hint = m_objects.table(hit.kind)[std::size_t(hit.index)].Hint;
            if (platform::ui().accept("Udpeg " + hint))
                break;
            unpick();
        }
    }
    if (m_pickedIndex < 0) {
        if (const auto line = pickLine(m_objects, o, d, slope)) {
            SceneObject& picked = m_objects.table(ObjectKind::Line)[std::size_t(*line)];
            zov::base::writeDebugLog("linePicked 1");
            m_pickedLine = *line;
            m_savedLineColour = picked.lineColour;
            if (!picked.Hint.empty()) {
                picked.lineColour = colourOfWindows(m_settings.HiLiteColor);
                picked.nodesDrawn = true;
                wr_Info(QStringLiteral("Kode: ") + q(picked.Hint));
            }
        } else {
            wr_Info(QStringLiteral("Ingen oplysninger"));
        }
    } else {
        const SceneObject& picked = m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)];
        zov::base::writeDebugLog(std::string("Pick: ") + objectClassName(m_pickedKind));
        if (!picked.Hint.empty())
            wr_Info(QStringLiteral("Kode: ") + q(picked.Hint));
    }
    showScene();
}

std::unique_ptr<QMenu> TfrmMain::popupMenu() {
    auto menu = std::make_unique<QMenu>(this);
    if (m_pickedIndex >= 0 || m_pickedLine >= 0) {
        menu->addAction(QStringLiteral("Sigte&Punkt"), this, [this] {
            if (m_pickedIndex < 0)
                return;
            const SceneObject& object = m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)];
            const bool hasNodes =
                !object.nodes.empty() &&
                (m_pickedKind == ObjectKind::Polygon || m_pickedKind == ObjectKind::MultiPolygon ||
                 m_pickedKind == ObjectKind::Pipe || m_pickedKind == ObjectKind::Mesh);
            m_camera.target = hasNodes ? object.nodes.front() : object.position;
            if (!eyeAndTargetApart(m_camera))
                platform::ui().showError(std::string("Øje- og sigte-punkt må ikke være ens!"_cp));
            navigateUpdate();
        });
        menu->addAction(QStringLiteral("&Symbologi"), m_objectsTab, &ObjectsTab::symbology);
        menu->addAction(QStringLiteral("&Afbryd Tegn"), m_objectsTab, &ObjectsTab::cancelDrawing)
            ->setEnabled(m_objectsTab->m_drawing.drawing);
        menu->addAction(QStringLiteral("&Afbryd"), this, [this] { m_view->setFocus(); });
    } else {
        menu->addAction(QStringLiteral("&Flyv rundt om"), this,
                        [this] { m_cameraTab->m_navigationMode = 0; });
        menu->addAction(QStringLiteral("&Panorér"), this,
                        [this] { m_cameraTab->m_navigationMode = 1; });
        menu->addAction(QStringLiteral("&Kig omkring"), this,
                        [this] { m_cameraTab->m_navigationMode = 2; });
        menu->addAction(QStringLiteral("&Markér"), m_terrainTab, &TerrainTab::markTarget);
        menu->addAction(QStringLiteral("Afbryd"), this, [this] { m_view->setFocus(); });
    }
    return menu;
}

void TfrmMain::showPopup(const QPoint& at) {
    popupMenu()->exec(at);
}

} // namespace zov::viewer3d
