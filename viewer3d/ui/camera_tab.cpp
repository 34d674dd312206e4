#include "viewer3d/ui/camera_tab.h"

#include "viewer3d/ui/general_tab.h"
#include "viewer3d/ui/light_tab.h"
#include "viewer3d/ui/main_window.h"
#include "viewer3d/ui/objects_tab.h"
#include "viewer3d/ui/picture_file.h"
#include "viewer3d/ui/terrain_tab.h"
#include "viewer3d/ui/tool_widgets.h"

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
#include "viewer3d/ui/code_windows.h"
#include "viewer3d/ui/colour_scale_dialog.h"
#include "viewer3d/ui/onscreen_icons.h"
#include "viewer3d/ui/qt_conversions.h"
#include "viewer3d/ui/scene_graph.h"
#include "viewer3d/ui/scene_view.h"
#include "viewer3d/ui/space_mouse.h"
#include "viewer3d/ui/start_dialog.h"
#include "viewer3d/ui/target_point_window.h"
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

#include <osg/Fog>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Light>
#include <osg/LightSource>
#include <osg/LineWidth>
#include <osg/PolygonMode>
#include <osg/ShapeDrawable>
#include <osgDB/ReadFile>

#include <array>
#include <charconv>
#include <cmath>

using namespace zov::platform::literals;

namespace zov::viewer3d {

CameraTab::CameraTab(TfrmMain& main) : m_main(main) {}

CameraTab::~CameraTab() = default;

void CameraTab::build() {
    auto* layout = new QVBoxLayout(this);
    auto* navigation = new QHBoxLayout;
    const QString modes[3] = {QStringLiteral("Flyv rundt om"), QStringLiteral("Panorér"),
                              QStringLiteral("Kig omkring")};
    for (int mode = 0; mode < 3; ++mode) {
        auto* button = new QToolButton;
        button->setText(modes[mode]);
        button->setToolTip(QStringLiteral("Navigering"));
        connect(button, &QToolButton::clicked, this, [this, mode] { m_navigationMode = mode; });
        navigation->addWidget(button);
    }
    layout->addLayout(navigation);
    auto* fields = new QGridLayout;
    auto spin = [&](const QString& label, double low, double high, int row) {
        auto* box = new QDoubleSpinBox;
        box->setRange(low, high);
        box->setDecimals(1);
        fields->addWidget(new QLabel(label), row, 0);
        fields->addWidget(box, row, 1);
        return box;
    };
    m_zoom = spin(QStringLiteral("Zoom-niveau"), 20, 2000, 0);
    m_cameraHeight = spin(QStringLiteral("Kamera højde"), -10000, 10000, 1);
    m_targetHeight = spin(QStringLiteral("Sigtepunkt højde"), -10000, 10000, 2);
    layout->addLayout(fields);
    buildTargetRows(layout);
    buildLists(layout);
    buildFlight(layout);
    m_spaceMouseLabel = new QLabel;
    layout->addWidget(m_spaceMouseLabel);
    layout->addStretch();
}

void CameraTab::buildTargetRows(QVBoxLayout* layout) {
    connect(m_zoom, &QDoubleSpinBox::editingFinished, this, [this] {
        m_main.m_camera.focalLength = m_zoom->value();
        addVideoFrame();
        m_main.navigateUpdate();
    });
    connect(m_cameraHeight, &QDoubleSpinBox::editingFinished, this, [this] {
        // With Z-lock the camera never goes below its clearance.
        if (m_zLock->isChecked() && m_cameraHeight->value() < m_zLockOffset)
            m_cameraHeight->setValue(m_zLockOffset);
        m_main.m_camera.eye.y = m_cameraHeight->value() * m_main.m_geometry.dataHeightScale;
        addVideoFrame();
        m_main.navigateUpdate();
    });
    connect(m_targetHeight, &QDoubleSpinBox::editingFinished, this, [this] {
        m_main.m_camera.target.y = m_targetHeight->value() * m_main.m_geometry.dataHeightScale;
        m_main.navigateUpdate();
    });

    auto* compass = new QHBoxLayout;
    const std::pair<QString, char> sides[] = {{QStringLiteral("N"), 'N'},
                                              {QStringLiteral("S"), 'S'},
                                              {QStringLiteral("Ø"), 'E'},
                                              {QStringLiteral("V"), 'W'}};
    for (const auto& [text, side] : sides) {
        auto* button = new QToolButton;
        button->setText(text);
        connect(button, &QToolButton::clicked, this, [this, s = side] {
            compassView(m_main.m_camera, s);
            m_main.navigateUpdate();
        });
        compass->addWidget(button);
    }
    auto* swap = new QToolButton;
    swap->setText(QStringLiteral("<+>"));
    swap->setToolTip(QStringLiteral("Ombyt øje- og sigte-punkt"));
    connect(swap, &QToolButton::clicked, this, [this] {
        swapEyeAndTarget(m_main.m_camera);
        m_main.navigateUpdate();
    });
    compass->addWidget(swap);
    auto* reset = new QPushButton(QStringLiteral("&Reset"));
    connect(reset, &QPushButton::clicked, this, [this] {
        m_main.m_camera = m_main.m_homeCamera;
        m_main.navigateUpdate();
    });
    compass->addWidget(reset);
    layout->addLayout(compass);
    auto* closer = new QHBoxLayout;
    for (bool towards : {true, false}) {
        auto* button = new QToolButton;
        button->setArrowType(towards ? Qt::UpArrow : Qt::DownArrow);
        button->setToolTip(QStringLiteral("Ryk øjepunkt mod/fra sigtepunkt"));
        connect(button, &QToolButton::clicked, this, [this, towards] {
            moveCloser(m_main.m_camera, towards);
            m_main.navigateUpdate();
        });
        closer->addWidget(button);
    }
    m_zSnap = new QCheckBox(QStringLiteral("Z-snap"));
    m_zSnap->setToolTip(QStringLiteral("Snap sigtepunkt til terræn"));
    m_zLock = new QCheckBox(QStringLiteral("Z-lås"));
    m_zLock->setToolTip(QStringLiteral("Lås øjepunkt min. Z"));
    connect(m_zSnap, &QCheckBox::clicked, this, [this] { m_main.navigateUpdate(); });
    connect(m_zLock, &QCheckBox::clicked, this, [this](bool on) {
        const auto ground = m_main.terrainHeightAt(m_main.m_camera.eye.x, m_main.m_camera.eye.z);
        if (on && ground) {
            m_zLockOffset = m_cameraHeight->value() * m_main.m_geometry.dataHeightScale - *ground;
            m_zLock->setToolTip(
                QStringLiteral("Lås øjepunkt min. Z (hd=%1)").arg(m_zLockOffset, 0, 'f', 2));
        } else {
            m_zLock->setChecked(false);
            m_zLockOffset = -999999;
            m_zLock->setToolTip(QStringLiteral("Lås øjepunkt min. Z"));
        }
        m_main.navigateUpdate();
    });
    auto* navigator = m_navigator = new QCheckBox(QStringLiteral("3D-Navigator"));
    navigator->setToolTip(QStringLiteral("Benyt 3D-navigator. Kræver genstart af KUZ 3D"));
    connect(navigator, &QCheckBox::clicked, this, [this](bool on) {
        m_main.m_settings.ch3DNavigator = on;
        platform::Settings store;
        store.setText(TfrmMain::settingsKey, "ch3DNavigator", on ? "1" : "0");
    });
    auto* sprite = new QCheckBox(QStringLiteral("Vis"));
    sprite->setToolTip(QStringLiteral("Vis sigtepunkt"));
    connect(sprite, &QCheckBox::clicked, this, &CameraTab::showTargetSprite);
    auto* terrainRow = new QHBoxLayout;
    terrainRow->addWidget(sprite);
    terrainRow->addWidget(m_zSnap);
    terrainRow->addWidget(m_zLock);
    terrainRow->addWidget(navigator);
    auto* targetButton = new QToolButton;
    targetButton->setText(QStringLiteral("XYZ"));
    targetButton->setToolTip(QStringLiteral("Sigtepunkt koordinater"));
    connect(targetButton, &QToolButton::clicked, &m_main, &TfrmMain::Button24Click);
    closer->addWidget(targetButton);
    closer->addStretch();
    layout->addLayout(closer);
    layout->addLayout(terrainRow);
}

void CameraTab::buildLists(QVBoxLayout* layout) {
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Øjepunkter (VPO)")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Sigtepunkter (TPO)")), 0, 1);
    m_eyeList = new QListWidget;
    m_eyeList->setToolTip(QStringLiteral("Øjepunkt"));
    m_targetList = new QListWidget;
    m_targetList->setToolTip(QStringLiteral("Sigtepunkt"));
    lists->addWidget(m_eyeList, 1, 0);
    lists->addWidget(m_targetList, 1, 1);
    connect(m_eyeList, &QListWidget::itemClicked, this,
            [this] { applyEyePoint(m_eyeList->currentRow()); });
    connect(m_targetList, &QListWidget::itemClicked, this,
            [this] { applyTargetPoint(m_targetList->currentRow()); });
    for (auto [list, eye] : {std::pair{m_eyeList, true}, std::pair{m_targetList, false}}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::customContextMenuRequested, this,
                [this, list = list, eye = eye](const QPoint& at) { listMenu(list, eye, at); });
        auto* show = new QCheckBox(QStringLiteral("Vis punkter"));
        show->setChecked(true);
        connect(show, &QCheckBox::clicked, this, [this, eye = eye](bool on) {
            for (const ListPoint& p : eye ? m_eyePoints : m_targetPoints)
                m_main.m_objects.table(ObjectKind::Cube)[std::size_t(p.cubeIndex)].visible = on;
            m_main.showScene();
        });
        lists->addWidget(show, 3, eye ? 0 : 1);
    }
    auto* addEye = new QPushButton(QStringLiteral("Tilføj øjepunkt (Num +)"));
    addEye->setObjectName(QStringLiteral("addEyePoint"));
    auto* addTarget = new QPushButton(QStringLiteral("Tilføj sigtepunkt (D)"));
    connect(addEye, &QPushButton::clicked, this, &CameraTab::addEyePoint);
    connect(addTarget, &QPushButton::clicked, this, &CameraTab::addTargetPoint);
    lists->addWidget(addEye, 2, 0);
    lists->addWidget(addTarget, 2, 1);
    layout->addLayout(lists);
}

void CameraTab::buildFlight(QVBoxLayout* layout) {
    m_flightTimer.setInterval(200);
    connect(&m_flightTimer, &QTimer::timeout, this, &CameraTab::flightTimerTick);

    auto* flight = new QGridLayout;
    m_followEye = new QCheckBox(QStringLiteral("Øjepunkter"));
    m_followEye->setToolTip(QStringLiteral("Flyt øjepunkt jf. liste"));
    m_synchronise = new QCheckBox(QStringLiteral("Synkronisér"));
    m_synchronise->setToolTip(QStringLiteral("Flyt øje- og sigte-punkt jf. lister"));
    m_repeat = new QCheckBox(QStringLiteral("Gentag"));
    m_repeat->setToolTip(QStringLiteral("Gentag gennemløb af liste(r)"));
    m_interval = new QSpinBox;
    m_interval->setRange(20, 1000);
    m_interval->setSingleStep(10);
    m_interval->setValue(200);
    m_interval->setToolTip(QStringLiteral("Tid mellem billeder"));
    connect(m_interval, &QSpinBox::valueChanged, this,
            [this](int ms) { m_flightTimer.setInterval(ms); });
    connect(m_synchronise, &QCheckBox::clicked, this, [this] {
        m_eyeList->setCurrentRow(m_eyeList->count() > 0 ? 0 : -1);
        m_targetList->setCurrentRow(m_targetList->count() > 0 ? 0 : -1);
    });
    auto* start = new QPushButton(QStringLiteral("start"));
    start->setToolTip(QStringLiteral("Start flyvning"));
    auto* stop = new QPushButton(QStringLiteral("stop"));
    stop->setToolTip(QStringLiteral("Stop flyvning"));
    m_recordButton = new QPushButton(QStringLiteral("rec"));
    m_recordButton->setToolTip(QStringLiteral("Start Video-optagelse"));
    connect(start, &QPushButton::clicked, this, [this] {
        m_flight.followEyePoints = m_followEye->isChecked();
        m_flight.synchronise = m_synchronise->isChecked();
        m_flight.repeat = m_repeat->isChecked();
        m_flight.eyeCount = m_eyeList->count();
        m_flight.targetCount = m_targetList->count();
        m_flight.eyeSelected = m_eyeList->currentRow();
        m_flight.targetSelected = m_targetList->currentRow();
        const std::string problem = startFlight(m_flight);
        if (!problem.empty()) {
            platform::ui().showError(problem);
            return;
        }
        m_eyeList->setCurrentRow(m_flight.eyeSelected);
        m_targetList->setCurrentRow(m_flight.targetSelected);
        m_flightTimer.start();
    });
    connect(stop, &QPushButton::clicked, &m_flightTimer, &QTimer::stop);
    connect(m_recordButton, &QPushButton::clicked, this, [this] {
        if (m_recordButton->text() == QLatin1String("rec")) {
            const QString file = QFileDialog::getSaveFileName(
                &m_main, QStringLiteral("Gem film"), QString(), QStringLiteral("AVI-film (*.avi)"),
                nullptr, QFileDialog::DontUseNativeDialog);
            m_recordButton->setText(QStringLiteral("stop"));
            m_recordButton->setToolTip(QStringLiteral("Stop optagelse"));
            if (!file.isEmpty() && !startRecording(file))
                platform::ui().showError(platform::fromQString(m_recorder->error()));
        } else {
            stopRecording();
            m_recordButton->setText(QStringLiteral("rec"));
            m_recordButton->setToolTip(QStringLiteral("Start optagelse"));
        }
    });
    flight->addWidget(m_followEye, 0, 0);
    flight->addWidget(m_synchronise, 0, 1);
    flight->addWidget(m_repeat, 0, 2);
    flight->addWidget(new QLabel(QStringLiteral("Opdat (ms)")), 1, 0);
    flight->addWidget(m_interval, 1, 1);
    flight->addWidget(start, 2, 0);
    flight->addWidget(stop, 2, 1);
    flight->addWidget(m_recordButton, 2, 2);
    layout->addLayout(flight);
}

void CameraTab::applyEyePoint(int index) {
    if (index < 0 || index >= int(m_eyePoints.size()))
        return;
    const SceneObject& cube = m_main.m_objects.table(
        ObjectKind::Cube)[std::size_t(m_eyePoints[std::size_t(index)].cubeIndex)];
    m_main.m_camera.eye = cube.position;
    int pos = 1, status = 0;
    zov::base::nextToken(cube.Hint, pos, status);
    zov::base::nextToken(cube.Hint, pos, status);
    const std::string third = zov::base::trimBlanks(zov::base::nextToken(cube.Hint, pos, status));
    int zoom = 0;
    const auto [ptr, ec] = std::from_chars(third.data(), third.data() + third.size(), zoom);
    if (!third.empty() && ec == std::errc() && ptr == third.data() + third.size())
        m_main.m_camera.focalLength = zoom;
    if (!eyeAndTargetApart(m_main.m_camera))
        platform::ui().showError(std::string("Øje- og sigte-punkt må ikke være ens!"_cp));
    m_main.navigateUpdate();
}

void CameraTab::applyTargetPoint(int index) {
    if (index < 0 || index >= int(m_targetPoints.size()))
        return;
    m_main.m_camera.target =
        m_main.m_objects
            .table(ObjectKind::Cube)[std::size_t(m_targetPoints[std::size_t(index)].cubeIndex)]
            .position;
    if (!eyeAndTargetApart(m_main.m_camera))
        platform::ui().showError(std::string("Øje- og sigte-punkt må ikke være ens!"_cp));
    m_main.navigateUpdate();
}

void CameraTab::addEyePoint() {
    SceneBuilder builder(m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                         m_main.m_geometry);
    builder.settings = m_main.m_buildSettings;
    const std::string number = addedPointNumber("VPO", int(m_eyePoints.size()));
    const std::string origin = std::to_string(std::lround(m_main.m_camera.focalLength));
    double w1 = 0, w2 = 0, h = 0;
    m_main.m_geometry.ScreenToWorld(m_main.m_camera.eye, w1, w2, h);
    zov::base::PointRecord record;
    record.number = number;
    record.code = "VPO.0";
    record.first = w1;
    record.second = w2;
    record.height = h;
    record.origin = origin;
    record.rotation = 0;
    record.group = 0;
    const std::string line = zov::base::formatPointRecord(record).line;
    m_main.m_inputList.push_back(line);
    m_main.m_newPntList.push_back(line);
    BuildResult lists;
    if (builder.addPoint(number, "VPO.0", m_main.m_camera.eye, origin, &lists) >= 0 &&
        !lists.eyePoints.empty()) {
        m_eyePoints.push_back(lists.eyePoints.front());
        m_eyeList->addItem(q(number));
    }
    m_main.m_newDataChanged = true;
    m_main.showScene();
}

void CameraTab::addTargetPoint() {
    SceneBuilder builder(m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                         m_main.m_geometry);
    builder.settings = m_main.m_buildSettings;
    const std::string number = addedPointNumber("TPO", int(m_targetPoints.size()));
    double w1 = 0, w2 = 0, h = 0;
    m_main.m_geometry.ScreenToWorld(m_main.m_camera.target, w1, w2, h);
    zov::base::PointRecord record;
    record.number = number;
    record.code = "TPO.0";
    record.first = w1;
    record.second = w2;
    record.height = h;
    record.origin = "Supp";
    record.rotation = 0;
    record.group = 0;
    const std::string line = zov::base::formatPointRecord(record).line;
    m_main.m_inputList.push_back(line);
    m_main.m_newPntList.push_back(line);
    BuildResult lists;
    if (builder.addPoint(number, "TPO.0", m_main.m_camera.target, "Supp", &lists) >= 0 &&
        !lists.targetPoints.empty()) {
        m_targetPoints.push_back(lists.targetPoints.front());
        m_targetList->addItem(q(number));
    }
    m_main.m_newDataChanged = true;
    m_main.showScene();
}

void CameraTab::flightTimerTick() {
    if (m_flightBusy)
        return;
    m_flightBusy = true;
    m_flight.eyeCount = m_eyeList->count();
    m_flight.targetCount = m_targetList->count();
    m_flight.eyeSelected = m_eyeList->currentRow();
    m_flight.targetSelected = m_targetList->currentRow();
    const FlightTick tick = flightTick(m_flight);
    m_eyeList->setCurrentRow(m_flight.eyeSelected);
    m_targetList->setCurrentRow(m_flight.targetSelected);
    if (tick.stop) {
        m_flightTimer.stop();
    } else {
        if (tick.applyEye)
            applyEyePoint(m_flight.eyeSelected);
        if (tick.applyTarget)
            applyTargetPoint(m_flight.targetSelected);
        addVideoFrame();
    }
    m_flightBusy = false;
}

bool CameraTab::startRecording(const QString& fileName) {
    if (!m_recorder)
        m_recorder = std::make_unique<VideoRecorder>();
    const int fps = std::max(1, int(std::lround(1000.0 / m_flightTimer.interval())));
    return m_recorder->open(fileName, m_main.m_view->width(), m_main.m_view->height(), fps);
}

void CameraTab::stopRecording() {
    if (m_recorder && m_recorder->isOpen() && !m_recorder->close())
        platform::ui().showError("Filmen kan ikke afsluttes.");
}

bool CameraTab::recording() const {
    return m_recorder && m_recorder->isOpen();
}

void CameraTab::addVideoFrame() {
    if (recording())
        m_recorder->addFrame(m_main.m_view->grabFramebuffer());
}

void CameraTab::listMenu(QListWidget* list, bool eyePoints, const QPoint& at) {
    QMenu menu(&m_main);
    menu.addAction(QStringLiteral("&Fjern"), this, [this, list, eyePoints] {
        // The entry goes; its point object is hidden, the object and its catalogue line stay.
        const int row = list->currentRow();
        auto& points = eyePoints ? m_eyePoints : m_targetPoints;
        if (row < 0 || row >= int(points.size()))
            return;
        m_main.m_objects.table(ObjectKind::Cube)[std::size_t(points[std::size_t(row)].cubeIndex)]
            .visible = false;
        points.erase(points.begin() + row);
        delete list->takeItem(row);
        m_main.showScene();
    });
    menu.exec(list->mapToGlobal(at));
}

void CameraTab::showTargetSprite(bool on) {
    m_targetSprite = on;
    if (!on) {
        m_spriteRed = false;
        m_main.m_heightLabel->hide();
    }
    m_main.refreshToolLines();
}

void CameraTab::hoverTargetSprite(const QPoint& pointer) {
    if (!m_targetSprite)
        return;
    QPointF at;
    const bool on =
        m_main.m_view->widgetPointOf(osg::Vec3d(m_main.m_camera.target.x, m_main.m_camera.target.y,
                                                m_main.m_camera.target.z),
                                     at) &&
        std::abs(pointer.x() - at.x()) < 20 && std::abs(pointer.y() - at.y()) < 20;
    if (on) {
        m_main.m_heightLabel->setText(
            q(base::trimBlanks(base::formatHeight(m_targetHeight->value()))));
        m_main.m_heightLabel->adjustSize();
        m_main.m_heightLabel->move(int(at.x()) + 12,
                                   int(at.y()) - m_main.m_heightLabel->height() - 4);
        m_main.m_heightLabel->show();
    } else {
        m_main.m_heightLabel->hide();
    }
    if (on != m_spriteRed) {
        m_spriteRed = on;
        m_main.refreshToolLines();
    }
}

// The tab's helper lines in the view.
void CameraTab::addToolLines(osg::Group* scene) {
    if (m_targetSprite) {
        // The flare at the target, target sprite size x 250 / focal length wide.
        scene->addChild(buildTargetSprite(m_main.m_camera.target,
                                          m_main.m_session.targetSpriteSize * 250.0 /
                                              std::max(m_main.m_camera.focalLength, 1.0),
                                          m_spriteRed));
    }
}

} // namespace zov::viewer3d
