// The main window's frame: start-up, the scene it shows, the status bar, the menu, the
// tool panel with its tabs, and closing.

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
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QSurfaceFormat>
#include <QTabBar>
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

namespace {

// "Filen <fil> findes ikke !", or "Filerne <a> og <b> findes ikke !".
std::string missingFilesText(const std::vector<std::string>& paths) {
    std::string names;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0)
            names += i + 1 == paths.size() ? " og " : ", ";
        names += zov::base::messageName(paths[i]);
    }
    return (paths.size() == 1 ? "Filen " : "Filerne ") + names + " findes ikke !";
}

osg::Vec4 colourOf(unsigned windowsColour) {
    const Colour c = colourOfWindows(windowsColour);
    return osg::Vec4(c.r, c.g, c.b, 1);
}

} // namespace

TfrmMain::TfrmMain(std::vector<std::string> arguments, QWidget* parent)
    : QMainWindow(parent), m_arguments(std::move(arguments)) {
    setWindowTitle(QStringLiteral("KUZ 3D"));
    // The viewer's numbers use the decimal point, whatever the user's locale.
    QLocale point = QLocale::c();
    point.setNumberOptions(QLocale::OmitGroupSeparator);
    setLocale(point);
    m_view = new SceneView(this);
    m_view->installEventFilter(this);
    buildTools();
    m_keyClock.start();
    m_keyTimer.setInterval(50);
    connect(&m_keyTimer, &QTimer::timeout, this, &TfrmMain::HandleKeys);
    m_controlTimer.setInterval(20);
    connect(&m_controlTimer, &QTimer::timeout, this, &TfrmMain::AsyncTimer4Timer);
    m_twinkleTimer.setInterval(250);
    connect(&m_twinkleTimer, &QTimer::timeout, this, [this] {
        if (twinkleStars(m_skyNode.get(), m_generalTab->sky(), ++m_twinkles))
            m_view->update();
    });
    // The loading panel from FormShow until the first frame, and the hint of full screen.
    m_loading = new QLabel(QStringLiteral("KUZ 3D - Indlæser ...."), m_view);
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setAutoFillBackground(true);
    m_loading->hide();
    m_fullScreenHint =
        new QLabel(QStringLiteral("Tryk  <ESC>  for  at  forlade  fuldskærm.."), m_view);
    m_fullScreenHint->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    m_fullScreenHint->move(20, 20);
    m_fullScreenHint->adjustSize();
    m_fullScreenHint->hide();
    // The target's height beside its sprite while the pointer is on it.
    m_heightLabel = new QLabel(m_view);
    m_heightLabel->setToolTip(QStringLiteral("Kote"));
    m_heightLabel->setStyleSheet(
        QStringLiteral("color: white; background-color: rgba(0, 0, 0, 120); padding: 1px;"));
    m_heightLabel->hide();
    m_view->afterFrame = [this] {
        m_loading->hide();
        if (m_abort)
            QTimer::singleShot(0, this, &QWidget::close);
    };
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::buildTools() {
    // The tabs exist before any is laid out or the menu is made: they call each other.
    m_cameraTab = new CameraTab(*this);
    m_generalTab = new GeneralTab(*this);
    m_lightTab = new LightTab(*this);
    m_objectsTab = new ObjectsTab(*this);
    m_terrainTab = new TerrainTab(*this);
    auto* menu = menuBar()->addMenu(QStringLiteral("&Menu"));
    buildMenus(menu);
    menu->addAction(QStringLiteral("&Info"), this, &TfrmMain::showAbout);
    menu->addAction(QStringLiteral("I&ndstillinger"), this, &TfrmMain::Button28Click);
    menu->addAction(QStringLiteral("&Afslut"), this, &QWidget::close);

    auto* tabs = new QTabWidget;
    m_cameraTab->build();
    m_generalTab->build();
    m_lightTab->build();
    m_objectsTab->build();
    m_terrainTab->build();
    tabs->addTab(m_cameraTab, QStringLiteral("Kamera"));
    tabs->addTab(m_generalTab, QStringLiteral("Generel"));
    tabs->addTab(m_lightTab, QStringLiteral("Lys"));
    tabs->addTab(m_objectsTab, QStringLiteral("Objekter"));
    tabs->addTab(m_terrainTab, QStringLiteral("DHM"));
    tabs->setToolTip(QStringLiteral("Indstillinger\rKamera\rLys\rObjekter\rDHM"));
    // All five tabs side by side: scroll arrows hid "DHM" behind them.
    tabs->setUsesScrollButtons(false);
    tabs->tabBar()->setElideMode(Qt::ElideNone);

    auto* panel = m_toolPanel = new QWidget;
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(tabs);
    // The panel is as wide as the tab bar needs, 300 points at least.
    panel->setFixedWidth(std::max(300, tabs->tabBar()->sizeHint().width() + 8));
    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_view, 1);
    row->addWidget(panel);
    setCentralWidget(central);

    const int widths[5] = {140, 140, 100, 300, 300};
    for (int i = 0; i < 5; ++i) {
        m_status[i] = new QLabel;
        m_status[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(m_status[i], i >= 3 ? 1 : 0);
    }
}

bool TfrmMain::ReadParameters() {
    zov::platform::SystemPath& folder = zov::base::settings().projectFolder;
    folder = folder.withoutTrailingSeparator();
    m_projectFolder = folder;
    return zov::base::readProjectParameters() == 0 && zov::base::readProjectAdmin() == 0;
}

bool TfrmMain::FormCreate() {
    zov::base::openDebugLog("zov3d_debug.txt");
    zov::base::writeDebugLog("Create start");
    std::string commandLine;
    for (const std::string& argument : m_arguments)
        commandLine += (commandLine.empty() ? "" : " ") + zov::platform::pathToText(argument);
    zov::base::writeDebugLog(commandLine);
    m_args = parseCommandLine(m_arguments);
    zov::base::writeDebugLog(std::to_string(m_args.count));
    if (m_args.count == 7 || m_args.count == 9)
        for (const std::string& argument : m_arguments)
            zov::base::writeDebugLog(zov::platform::pathToText(argument));
    if (!m_args.error.empty()) {
        platform::ui().showError(m_args.error);
        return false;
    }
    if (m_args.projectFolder)
        zov::base::settings().projectFolder = *m_args.projectFolder;
    if (m_args.count == 0 && !zov::base::changeToDefaultProject()) {
        zov::base::changeToLastProject();
        zov::base::Topenproj dialog(this,
                                    zov::platform::toQString(zov::base::settings().projectFolder));
        dialog.setWindowTitle(QStringLiteral("ZOV 3D - Åbn Projektmappe"));
        dialog.setTag(0);
        dialog.setInitialiseVisible(true);
        if (dialog.exec() == QDialog::Accepted) {
            zov::base::settings().projectFolder = zov::platform::pathFromQString(dialog.folder());
        } else {
            platform::ui().showError("ZOV 3D afsluttes ...");
            m_abort = true;
        }
    }
    if (m_args.needsStartDialog() && !m_abort) {
        zov::base::writeDebugLog("readparameters 1");
        if (!ReadParameters())
            return false;
        Tkuz3dF start(this);
        const std::string entry237 =
            zov::base::trimBlanks(zov::base::projectParameters().value(237));
        start.setCodeTable(entry237.empty() ? QStringLiteral("-") : q(entry237));
        if (start.exec() == QDialog::Accepted) {
            // The fields hold names as typed: Windows-1252.
            m_args.gridFile = zov::platform::SystemPath::fromText(start.gridFile());
            m_args.drapeFile = zov::platform::SystemPath::fromText(start.pictureFile());
            m_args.catalogueFile = zov::platform::SystemPath::fromText(start.catalogueFile());
            m_codeTable.fileName = start.codeTableFile();
        } else {
            platform::ui().showError("ZOV 3D afsluttes ...");
            m_abort = true;
        }
    }
    {
        zov::base::TSplashScreen splash;
        splash.show();
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    zov::base::writeDebugLog("readparameters 2");
    if (!ReadParameters())
        return false;

    restoreSettings();
    readCodeTable();

    m_geometry.axisOrder = zov::base::axisOrderOf(zov::base::settings().coordinateSystemName);
    m_bounds = SceneBounds{};
    m_view->setBackground(colourOf(m_settings.BackgroundColor));

    const StartFiles files = findStartFiles();
    const std::string& catalogue = files.catalogue;
    const bool catalogueExists = !catalogue.empty() && zov::platform::fileExists(catalogue);
    if (catalogueExists)
        m_inputList = zov::base::readTextLines(catalogue).value_or(std::vector<std::string>{});

    loadTerrain(files.grid);
    {
        // The thinning field shows the surface's step; details only for a thinned surface.
        const QSignalBlocker quiet(m_generalTab->m_thinning);
        m_generalTab->m_thinning->setValue(m_terrainSampling);
        m_generalTab->m_detailBox->setEnabled(m_terrainSampling > 1);
        m_generalTab->m_detailUpdate->hide();
    }
    if (!m_gridLoaded) {
        zov::base::writeDebugLog("no gridfile");
        double cx = m_args.centreX, cy = m_args.centreY;
        if (!m_args.centreGiven && catalogueExists) {
            if (const auto centre = viewBoxCentre(m_inputList, m_geometry.axisOrder)) {
                cx = centre->first;
                cy = centre->second;
            }
        }
        placeWithoutTerrain(cx, cy, m_geometry);
    }

    if (m_gridLoaded && !files.drape.empty() && zov::platform::fileExists(files.drape))
        m_terrainTab->loadDrape(files.drape);
    m_objects.heightScale = m_geometry.dataHeightScale;
    zov::base::writeDebugLog("Loaddata start");
    if (!m_abort && catalogueExists) {
        GetPntFile();
    }
    zov::base::writeDebugLog("Loaddata end");
    firstView();
    showScene();
    {
        // The sun's position fields start at the target's easting and northing.
        double w1 = 0, w2 = 0, h = 0;
        m_geometry.ScreenToWorld(m_camera.target, w1, w2, h);
        const bool ne = m_geometry.axisOrder == "NE";
        m_lightTab->m_sunFields[0]->setText(QString::number(ne ? w2 : w1, 'f', 3));
        m_lightTab->m_sunFields[1]->setText(QString::number(ne ? w1 : w2, 'f', 3));
    }
    m_keyTimer.start();
    m_session.targetSpriteSize = m_gridLoaded ? 20 : 8;
    m_cameraTab->m_zSnap->setChecked(m_gridLoaded);
    restorePlacement();
    m_cameraTab->m_navigator->setChecked(m_settings.ch3DNavigator);
    m_newDataChanged = m_dtmChanged = false;
    const Colour background = colourOfWindows(m_settings.BackgroundColor);
    m_loading->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3); color: white; font-size: 20px;")
            .arg(int(background.r * 255 + 0.5))
            .arg(int(background.g * 255 + 0.5))
            .arg(int(background.b * 255 + 0.5)));
    zov::base::writeDebugLog("Create end");
    // A cancelled dialog still shows the window: it closes itself after its first frame.
    return true;
}

void TfrmMain::restoreSettings() {
    const platform::Settings store;
    const SettingsStore adapter{
        [&](std::string_view name) { return store.text(settingsKey, name); }, {}};
    restoreKUZ3DKeys(m_settings, adapter);
    m_generalTab->m_skyBox->setChecked(m_settings.chHimmel);
    // The sliders take their stored positions: the camera light's brightness follows, the
    // sun keeps its attenuation of 0.5 until its slider is moved.
    if (auto* slider = findChild<QSlider*>(QStringLiteral("cameraLightStrength"))) {
        slider->setValue(m_settings.cameraLightPct);
        m_lightTab->setCameraLightStrength(m_settings.cameraLightPct);
    }
    if (auto* slider = findChild<QSlider*>(QStringLiteral("sunLightStrength"))) {
        const QSignalBlocker quiet(slider);
        slider->setValue(m_settings.sunLightPct);
    }
    if (m_settings.antiAlias) {
        // Two samples per pixel; read once, so a change waits for the next start.
        QSurfaceFormat format = m_view->format();
        format.setSamples(2);
        m_view->setFormat(format);
    }
    if (m_settings.ch3DNavigator) {
        m_spaceMouse = std::make_unique<SpaceMouse>();
        m_spaceMouse->OnDeviceChanged = [this] {
            m_cameraTab->m_spaceMouseLabel->setText(
                QString::fromLatin1(SpaceMouse::deviceName(m_spaceMouse->DeviceType())) +
                QStringLiteral(" - OK"));
        };
        m_spaceMouse->OnKeyPress = [this](int key, bool released) {
            if (key == 1 && !released) {
                m_camera.eye = {0, 2, 10};
                m_camera.target = {0, 0, 0};
                navigateUpdate();
            }
        };
        m_spaceMouse->OnInput = [this](const Vec3& t, const Vec3& axis, double angle) {
            input3Dx(m_camera, t, axis, angle);
            navigateUpdate();
        };
    }
}

void TfrmMain::readCodeTable() {
    const auto& parameters = zov::base::projectParameters();
    if (zov::base::trimBlanks(m_codeTable.fileName).empty() ||
        zov::base::trimBlanks(m_codeTable.fileName) == "-") {
        const std::string named = zov::base::trimBlanks(parameters.value(237));
        m_codeTable.fileName =
            !named.empty() && zov::platform::fileExists(zov::platform::existingSpelling(named))
                ? named
                : "-";
    }
    const std::string library = zov::base::trimBlanks(parameters.value(238));
    if (!library.empty() && zov::platform::folderExists(library))
        m_codeTable.libraryFolder = library;
    zov::base::writeDebugLog("read_mat_map");
    m_codeTable.read_mat_map();
    zov::base::writeDebugLog("after read_mat_map");
    m_codeTable.changed = false;
}

// The files named for the start-up: a relative name is the project folder's file, and one
// that is nowhere is named in a message instead of leaving an empty scene unsaid.
TfrmMain::StartFiles TfrmMain::findStartFiles() {
    const std::string& projectFolder = zov::base::settings().projectFolder.native();
    std::vector<std::string> missing;
    auto named = [&](zov::platform::SystemPath& name) {
        std::string path = startFilePath(name, projectFolder);
        if (path.empty())
            return path;
        name = zov::platform::SystemPath(path); // the Info window shows where it is
        if (!zov::platform::fileExists(path))
            missing.push_back(path);
        return path;
    };
    StartFiles files;
    files.grid = named(m_args.gridFile);
    files.drape = named(m_args.drapeFile);
    files.catalogue = named(m_args.catalogueFile);
    if (!missing.empty())
        platform::ui().showError(missingFilesText(missing));
    return files;
}

void TfrmMain::loadTerrain(const std::string& path) {
    if (path.empty() || !zov::platform::fileExists(path))
        return;
    zov::base::writeDebugLog("grdFile");
    m_grid = std::make_unique<zov::base::TGrd>();
    m_grid->geoTiffNull = zov::base::viewerGeoTiffNull;
    zov::base::GridResult loaded;
    if (m_args.boxGiven) {
        m_grid->box = true;
        m_grid->outXMin = m_args.centreX - m_args.boxWidth / 2;
        m_grid->outXMax = m_args.centreX + m_args.boxWidth / 2;
        m_grid->outYMin = m_args.centreY - m_args.boxHeight / 2;
        m_grid->outYMax = m_args.centreY + m_args.boxHeight / 2;
        loaded = m_grid->LoadfromfileBox(path);
    } else {
        loaded = m_grid->Loadfromfile(path);
    }
    zov::base::writeDebugLog("grdFile end");
    if (!loaded.ok) {
        platform::ui().showError(loaded.message.empty() ? zov::base::cannotOpenText(path)
                                                        : loaded.message);
        m_grid.reset();
        return;
    }
    m_terrainSampling = terrainSamplingOf(m_grid->height, m_grid->width);
    // The per-cell grids of the tools: edit marks with their backup, analysis colours.
    m_cellColours.assign(m_grid->height + 1, m_grid->width + 1);
    m_terrainTab->m_scale.minValue = m_grid->minz;
    m_terrainTab->m_scale.maxValue = m_grid->maxz;
    zov::base::writeDebugLog("TerrainSampling " + std::to_string(m_terrainSampling));
    placeTerrain(*m_grid, zov::base::settings().coordinateSystemName, m_geometry, m_bounds);
    m_editor = std::make_unique<TerrainEditor>(m_grid.get(), m_geometry.axisOrder == "NE",
                                               m_geometry.geoFactor);
    {
        const CellPlacement placement = cellPlacement(m_geometry, *m_grid);
        m_editor->cellRule = [placement](double x, double z, double& row, double& column) {
            placement.cellOf(x, z, row, column);
        };
    }
    m_args.centreZ = 0;
    m_gridLoaded = true;
}

void TfrmMain::GetPntFile() {
    SceneBuilder builder(m_codeTable, m_materials, m_objects, m_geometry);
    builder.settings = m_buildSettings;
    builder.gridLoaded = m_gridLoaded;
    if (m_grid) {
        builder.terrainHeight = [this](double x, double z) {
            return terrainHeightAt(x, z).value_or(0.0);
        };
    }
    std::array<std::size_t, objectKindCount> before{};
    for (int k = 0; k < objectKindCount; ++k)
        before[std::size_t(k)] = m_objects.table(static_cast<ObjectKind>(k)).size();
    BuildResult result = builder.GetPntFile(m_inputList);
    // Objects built now carry the "Data" height scale the others were given.
    if (m_generalTab->m_dataScale != 1)
        for (int k = 0; k < objectKindCount; ++k) {
            auto& table = m_objects.table(static_cast<ObjectKind>(k));
            for (std::size_t i = before[std::size_t(k)]; i < table.size(); ++i)
                viewer3d::setDataHeightScale(table[i], m_generalTab->m_dataScale);
        }
    // Every used code starts switched on; a code drawn later joins the list.
    m_usedCodes = builder.usedCodes();
    for (const std::string& message : result.messages)
        platform::ui().showError(message);
    if (result.circleSkipped)
        platform::ui().showError(
            "Advarsel: Cirkel/bue vises ikke i 3D. Benyt KUZ stroke-funktion.");
    if (!m_gridLoaded)
        m_bounds = result.bounds;
    m_cameraTab->m_eyePoints = result.eyePoints;
    m_cameraTab->m_targetPoints = result.targetPoints;
    m_cameraTab->m_eyeList->clear();
    m_cameraTab->m_targetList->clear();
    for (const ListPoint& p : m_cameraTab->m_eyePoints)
        m_cameraTab->m_eyeList->addItem(q(p.number));
    for (const ListPoint& p : m_cameraTab->m_targetPoints)
        m_cameraTab->m_targetList->addItem(q(p.number));
}

void TfrmMain::showScene() {
    osg::ref_ptr<osg::Group> scene = new osg::Group;
    SceneGraphResult graph = buildSceneGraph(m_objects, m_materials);
    for (const std::string& message : graph.messages)
        platform::ui().showError(message);
    m_skyNode = m_settings.chHimmel
                    ? buildSkyNode(m_generalTab->m_sky, m_generalTab->m_depthOfView * 0.45)
                    : nullptr;
    if (m_skyNode)
        scene->addChild(m_skyNode);
    // The stars twinkle while the night sky is shown.
    if (m_skyNode && !m_generalTab->m_sky.stars.empty())
        m_twinkleTimer.start();
    else
        m_twinkleTimer.stop();
    scene->addChild(graph.root);
    if (m_grid) {
        const TerrainLook look = m_terrainTab->terrainLook();
        const CellRange* detail = m_generalTab->m_detailShown && !m_generalTab->m_detailArea.empty()
                                      ? &m_generalTab->m_detailArea
                                      : nullptr;
        scene->addChild(buildTerrainNode(*m_grid, m_geometry.dataHeightScale, m_terrainSampling,
                                         look, nullptr, detail));
        if (detail != nullptr)
            scene->addChild(buildTerrainNode(*m_grid, m_geometry.dataHeightScale, 1, look, detail));
    }
    m_toolLines = new osg::Group;
    scene->addChild(m_toolLines);
    m_lightTab->addLights(scene.get());
    m_generalTab->applyWireFrame(scene.get());
    m_view->setScene(scene);
    m_view->setDepthOfView(m_generalTab->m_depthOfView);
    // A new scene is no navigation step: the sun, a light or a colour leaves the camera
    // where it stood.
    updateView();
}

void TfrmMain::firstView() {
    if (m_bounds.empty()) {
        SceneBounds around;
        around.include(-5, 0, -5);
        around.include(5, 0, 5);
        m_camera = viewer3d::firstView(around);
    } else {
        m_camera = viewer3d::firstView(m_bounds);
    }
    SetCameraTurnAngle(m_camera, zov::base::settings().angleUnitName);
    m_homeCamera = m_camera;
    m_cameraTab->m_zoom->setSingleStep(m_settings.zoomStep);
    m_cameraTab->m_cameraHeight->setSingleStep(m_settings.viewMoveStep);
}

std::optional<double> TfrmMain::terrainHeightAt(double x, double z) const {
    if (!m_grid)
        return std::nullopt;
    double w1 = 0, w2 = 0, h = 0;
    m_geometry.ScreenToWorld(Vec3{x, 0, z}, w1, w2, h);
    // The grid's own axes: easting and northing.
    const bool ne = m_geometry.axisOrder == "NE";
    const double height = m_grid->getTerrainZ(ne ? w2 : w1, ne ? w1 : w2);
    if (zov::base::isUndefinedReal(height))
        return std::nullopt;
    return height * m_geometry.dataHeightScale;
}

void TfrmMain::followTerrain() {
    if (m_cameraTab->m_zSnap->isChecked())
        if (const auto ground = terrainHeightAt(m_camera.target.x, m_camera.target.z))
            m_camera.target.y = *ground;
    if (m_cameraTab->m_zLock->isChecked())
        if (const auto ground = terrainHeightAt(m_camera.eye.x, m_camera.eye.z))
            m_camera.eye.y = *ground + m_cameraTab->m_zLockOffset;
}

void TfrmMain::navigateUpdate() {
    followTerrain();
    updateView();
}

void TfrmMain::updateView() {
    m_view->lookAt(osg::Vec3d(m_camera.eye.x, m_camera.eye.y, m_camera.eye.z),
                   osg::Vec3d(m_camera.target.x, m_camera.target.y, m_camera.target.z));
    m_view->setFocalLength(m_camera.focalLength);
    const QSignalBlocker a(m_cameraTab->m_zoom), b(m_cameraTab->m_cameraHeight),
        c(m_cameraTab->m_targetHeight);
    m_cameraTab->m_zoom->setValue(m_camera.focalLength);
    m_cameraTab->m_cameraHeight->setValue(m_camera.eye.y / m_geometry.dataHeightScale);
    m_cameraTab->m_targetHeight->setValue(m_camera.target.y / m_geometry.dataHeightScale);
    UpdateStatusBarPos();
    shownordpil();
    m_terrainTab->UpdateMeas();
    refreshToolLines();
}

void TfrmMain::UpdateStatusBarPos() {
    double w1 = 0, w2 = 0, h = 0;
    m_geometry.ScreenToWorld(m_camera.eye, w1, w2, h);
    const auto& parameters = zov::base::projectParameters();
    auto label = [&](int entry, const char* fallback) {
        const std::string text = zov::base::trimBlanks(parameters.value(entry));
        return m_geometry.axisOrder == "NE" || text.empty() ? QString::fromLatin1(fallback)
                                                            : q(text);
    };
    m_status[0]->setText(label(39, "N") + QStringLiteral(" = %1").arg(w1, 0, 'f', 6));
    m_status[1]->setText(label(40, "E") + QStringLiteral(" = %1").arg(w2, 0, 'f', 6));
    m_status[2]->setText(label(41, "H") + QStringLiteral(" = %1").arg(h, 0, 'f', 6));
}

QString TfrmMain::statusPanel(int panel) const {
    return m_status[panel - 1]->text();
}

void TfrmMain::wr_Info(const QString& text) {
    m_status[4]->setText(text);
}

void TfrmMain::Button28Click() {
    m_session.terrainNull = m_grid ? std::optional<float>(m_grid->null) : std::nullopt;
    TparF dialog(m_settings, m_session, this);
    if (dialog.exec() == QDialog::Accepted) {
        dialog.apply(m_settings, m_session);
        if (m_grid && m_session.terrainNull)
            m_grid->null = *m_session.terrainNull;
        m_cameraTab->m_zoom->setSingleStep(m_settings.zoomStep);
        m_cameraTab->m_cameraHeight->setSingleStep(m_settings.viewMoveStep);
        m_cameraTab->m_targetHeight->setSingleStep(m_settings.viewMoveStep);
    }
    // The terrain surface is built again whether OK or cancel was chosen.
    showScene();
}

TAboutBox* TfrmMain::showAbout() {
    AboutFacts facts;
    facts.projectFolder = m_projectFolder.text();
    facts.codeTable = m_codeTable.fileName;
    facts.gridFile = m_args.gridFile.text();
    facts.drapeFile = m_args.drapeFile.text();
    facts.catalogueFile = m_args.catalogueFile.text();
    facts.referenceSystem = zov::base::settings().coordinateSystemName;
    facts.catalogueLines = int(m_inputList.size());
    for (int i = 0; i < 3; ++i)
        facts.axisLabels[i] = zov::base::trimBlanks(zov::base::projectParameters().value(39 + i));
    facts.bounds = m_bounds;
    facts.cellSize = m_geometry.cellSize;
    delete m_about;
    m_about = new TAboutBox(facts, m_objects, this);
    m_about->show();
    return m_about;
}

TgetCoordF* TfrmMain::Button24Click() {
    if (m_targetWindow == nullptr) {
        m_targetWindow = new TgetCoordF(this);
        m_targetWindow->onApply = [this](const std::array<double, 3>& world,
                                         const std::array<double, 3>& shifts) {
            if (m_pickedIndex >= 0) {
                // A picked object moves by the shifts: first on X, second on Z, third on the
                // height.
                SceneObject& object = m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)];
                const Vec3 d{shifts[0], shifts[2], shifts[1]};
                object.position = {object.position.x + d.x, object.position.y + d.y,
                                   object.position.z + d.z};
                for (Vec3& node : object.nodes)
                    node = {node.x + d.x, node.y + d.y, node.z + d.z};
                showScene();
            } else {
                m_camera.target = m_geometry.WorldToScreen(
                    world[0] + shifts[0], world[1] + shifts[1], world[2] + shifts[2]);
            }
            double w1 = 0, w2 = 0, h = 0;
            m_geometry.ScreenToWorld(m_camera.target, w1, w2, h);
            m_targetWindow->showWorld(w1, w2, h);
            if (!eyeAndTargetApart(m_camera))
                platform::ui().showError(std::string("Øje- og sigte-punkt må ikke være ens!"_cp));
            navigateUpdate();
            m_view->setFocus();
        };
    }
    double w1 = 0, w2 = 0, h = 0;
    m_geometry.ScreenToWorld(m_camera.target, w1, w2, h);
    m_targetWindow->showWorld(w1, w2, h);
    m_targetWindow->move(mapToGlobal(QPoint(width() / 2 + 100, height() / 2 - 100)));
    m_targetWindow->show();
    return m_targetWindow;
}

void TfrmMain::saveSettings() {
    platform::Settings store;
    saveKUZ3DKeys(m_settings,
                  SettingsStore{{}, [&](std::string_view name, const std::string& text) {
                                    store.setText(settingsKey, name, text);
                                }});
    // The window's placement, as the window-state component kept it.
    const QByteArray geometry = saveGeometry();
    store.setBytes("winstate/kuz3d", "Geometry",
                   std::string_view(geometry.constData(), std::size_t(geometry.size())));
    store.sync();
}

void TfrmMain::restorePlacement() {
    const platform::Settings store;
    if (const auto bytes = store.bytes("winstate/kuz3d", "Geometry")) {
        restoreGeometry(QByteArray(bytes->data(), qsizetype(bytes->size())));
        return;
    }
    // The first start: three quarters of the screen, centred, so that the view has room
    // beside the tool panel and the status panels lie side by side (unless the window was
    // given its size already).
    if (const QScreen* screen = this->screen(); screen && !testAttribute(Qt::WA_Resized)) {
        const QRect free = screen->availableGeometry();
        const QSize size(std::max(free.width() * 3 / 4, std::min(1024, free.width())),
                         std::max(free.height() * 3 / 4, std::min(700, free.height())));
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, free));
    }
}

void TfrmMain::saveNewPoints() {
    // The points made in the viewer go after those saved before, in newpnt.pkt of the
    // project folder.
    const std::string path = zov::platform::existingSpelling(
        zov::platform::joinPath(zov::base::settings().projectFolder.native(), "newpnt.pkt"));
    std::vector<std::string> lines;
    if (zov::platform::fileExists(path)) {
        const auto existing = zov::base::readTextLines(path);
        if (!existing) {
            zov::base::showCannotOpen(path);
            return;
        }
        lines = *existing;
    }
    lines.insert(lines.end(), m_newPntList.begin(), m_newPntList.end());
    if (!zov::base::writeTextLines(path, lines)) {
        zov::base::showCannotSave(path);
        return;
    }
    m_newDataChanged = false;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    bool keepOpen = false;
    if (m_objectsTab->m_drawing.drawing)
        m_objectsTab->finishDrawing(false, false);
    if (m_newDataChanged) {
        const auto answer = platform::ui().confirm(std::string("Gem ændringer?"_cp));
        if (answer == platform::ConfirmAnswer::Yes)
            saveNewPoints();
        else if (answer == platform::ConfirmAnswer::Cancel)
            keepOpen = true;
    }
    if (m_dtmChanged || (m_editor && m_editor->dtmChanged)) {
        const auto answer = platform::ui().confirm("Gem rettet DHM?");
        if (answer == platform::ConfirmAnswer::Yes)
            m_terrainTab->saveTerrain();
        else if (answer == platform::ConfirmAnswer::Cancel)
            keepOpen = true;
    }
    if (m_codeTable.changed) {
        const auto answer = platform::ui().confirm("Gem kodetabel?");
        if (answer == platform::ConfirmAnswer::Yes)
            m_codeTable.save3DCodeTable();
        else if (answer == platform::ConfirmAnswer::Cancel)
            keepOpen = true;
    }
    if (keepOpen) {
        event->ignore();
        return;
    }
    zov::base::writeDebugLog("FormClose start");
    saveSettings();
    m_cameraTab->stopRecording();
    m_cameraTab->m_flightTimer.stop();
    m_keyTimer.stop();
    m_objects.freeAll();
    m_spaceMouse.reset();
    zov::base::writeDebugLog("Close End");
    zov::base::closeDebugLog();
    event->accept();
}

void TfrmMain::buildMenus(QMenu* menu) {
    menu->addAction(QStringLiteral("&Gem"), m_objectsTab, &ObjectsTab::saveData);
    menu->addAction(QStringLiteral("Gem &nye"), m_objectsTab, &ObjectsTab::saveNew);
    menu->addAction(QStringLiteral("3D &Kodetabel"), m_objectsTab, &ObjectsTab::openCodeWindow);
    menu->addAction(QStringLiteral("&Sluk/Tænd"), m_objectsTab, &ObjectsTab::openUsedCodes);
    menu->addAction(QStringLiteral("S&ymbologi"), m_objectsTab, &ObjectsTab::symbology);
    menu->addAction(QStringLiteral("&Tegn"), m_objectsTab, &ObjectsTab::openDrawing);
    menu->addAction(QStringLiteral("Redigér D&HM"), m_terrainTab, &TerrainTab::openTerrainEditor);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Gem &Billede"), this, &TfrmMain::saveViewPicture);
    menu->addAction(QStringLiteral("Gem &DHM"), m_terrainTab, &TerrainTab::saveTerrain);
    menu->addSeparator();
}

void TfrmMain::selectObject(ObjectKind kind, int index) {
    unpick();
    if (index >= 0 && index < m_objects.count(kind))
        highlight(kind, index);
    showScene();
}

void TfrmMain::selectLine(int index) {
    unpick();
    if (index < 0 || index >= m_objects.count(ObjectKind::Line))
        return;
    SceneObject& line = m_objects.table(ObjectKind::Line)[std::size_t(index)];
    m_pickedLine = index;
    m_savedLineColour = line.lineColour;
    line.lineColour = colourOfWindows(m_settings.HiLiteColor);
    line.nodesDrawn = true;
    showScene();
}

void TfrmMain::rebuild() {
    unpick();
    m_objects.freeObjects();
    GetPntFile();
    showScene();
}

std::string TfrmMain::askSaveFile(const std::string& caption, const std::string& name,
                                  const std::string& filter, const std::string& extension) {
    platform::FileRequest request;
    request.caption = caption;
    request.folder = base::settings().projectFolder.native();
    request.fileName = name;
    request.filter = filter;
    request.defaultExtension = extension;
    request.save = true;
    return platform::ui().selectFile(request).value_or(std::string());
}

SceneTerrain TfrmMain::sceneTerrain() const {
    SceneTerrain terrain;
    terrain.grid = m_grid.get();
    terrain.northEast = m_geometry.axisOrder == "NE";
    terrain.dataHeightScale = m_geometry.dataHeightScale;
    terrain.dtmZeroLevel = m_dtmZeroLevel;
    if (m_grid) {
        const CellPlacement placement = cellPlacement(m_geometry, *m_grid);
        terrain.cellRule = [placement](double x, double z, double& row, double& column) {
            placement.cellOf(x, z, row, column);
        };
    }
    return terrain;
}

void TfrmMain::refreshToolLines() {
    if (!m_toolLines)
        return;
    m_toolLines->removeChildren(0, m_toolLines->getNumChildren());
    addToolLines(m_toolLines.get());
    m_view->update();
}

void TfrmMain::saveViewPicture() {
    const PictureSize size = scaledPictureSize(m_view->width(), m_view->height());
    if (!size.message.empty()) {
        platform::ui().showError(size.message);
        return;
    }
    // The on-screen controls are left out of the picture.
    const bool controls = m_session.northArrowShown;
    m_session.northArrowShown = false;
    shownordpil();
    const QImage picture = m_view->renderPicture(size.width, size.height);
    m_session.northArrowShown = controls;
    shownordpil();
    if (picture.isNull()) {
        platform::ui().showError("Billedet kan ikke dannes.");
        return;
    }
    QImage saved = picture.convertToFormat(QImage::Format_RGB888);
    saved.setDotsPerMeterX(int(std::lround(size.dotsPerInch / 0.0254)));
    saved.setDotsPerMeterY(int(std::lround(size.dotsPerInch / 0.0254)));
    const std::string file = askSaveFile(
        "Gem billede", "",
        "Bitmaps (*.bmp)|*.bmp|Gif (*.gif)|*.gif|Png (*.png)|*.png|Jpg (*.jpg)|*.jpg", "bmp");
    if (file.empty())
        return;
    const std::string problem = writePicture(saved, file);
    if (!problem.empty()) {
        platform::ui().showError(problem);
        return;
    }
    platform::ui().showInfo(platform::fromQString(QString::fromStdString(file)) + " gemt !");
}

void TfrmMain::addToolLines(osg::Group* scene) {
    m_terrainTab->addToolLines(scene);
    m_objectsTab->addToolLines(scene);
    m_generalTab->addToolLines(scene);
    m_lightTab->addToolLines(scene);
    m_cameraTab->addToolLines(scene);
}

} // namespace zov::viewer3d
