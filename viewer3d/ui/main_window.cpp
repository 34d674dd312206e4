#include "viewer3d/ui/main_window.h"

#include "viewer3d/ui/about_box.h"
#include "viewer3d/ui/target_point_window.h"

#include "viewer3d/ui/onscreen_icons.h"

#include "base/core/admin_lines.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/ui/open_proj.h"
#include "base/ui/splash_screen.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"
#include "viewer3d/core/picking.h"
#include "viewer3d/core/scene_startup.h"
#include "viewer3d/ui/scene_graph.h"
#include "viewer3d/ui/scene_view.h"
#include "viewer3d/ui/space_mouse.h"
#include "viewer3d/ui/start_dialog.h"
#include "viewer3d/ui/video_recorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <osg/LightSource>

#include <array>
#include <charconv>
#include <cmath>

using namespace zov::platform::literals;

namespace zov::viewer3d {

namespace {

QString q(std::string_view cp1252) {
    return zov::platform::toQString(cp1252);
}

osg::Vec4 colourOf(unsigned windowsColour) {
    const Colour c = colourOfWindows(windowsColour);
    return osg::Vec4(c.r, c.g, c.b, 1);
}

constexpr const char* settingsKey = "kuz3d";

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
    m_keyTimer.setInterval(50);
    connect(&m_keyTimer, &QTimer::timeout, this, &TfrmMain::HandleKeys);
    m_controlTimer.setInterval(20);
    connect(&m_controlTimer, &QTimer::timeout, this, &TfrmMain::AsyncTimer4Timer);
    m_twinkleTimer.setInterval(250);
    connect(&m_twinkleTimer, &QTimer::timeout, this, [this] {
        if (twinkleStars(m_skyNode.get(), m_sky, ++m_twinkles))
            m_view->update();
    });
    m_flightTimer.setInterval(200);
    connect(&m_flightTimer, &QTimer::timeout, this, &TfrmMain::flightTimerTick);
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
    auto* menu = menuBar()->addMenu(QStringLiteral("&Menu"));
    buildMenus(menu);
    menu->addAction(QStringLiteral("&Info"), this, &TfrmMain::showAbout);
    menu->addAction(QStringLiteral("I&ndstillinger"), this, &TfrmMain::Button28Click);
    menu->addAction(QStringLiteral("&Afslut"), this, &QWidget::close);

    auto* tabs = new QTabWidget;
    auto* cameraPage = new QWidget;
    auto* layout = new QVBoxLayout(cameraPage);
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
    connect(m_zoom, &QDoubleSpinBox::editingFinished, this, [this] {
        m_camera.focalLength = m_zoom->value();
        addVideoFrame();
        navigateUpdate();
    });
    connect(m_cameraHeight, &QDoubleSpinBox::editingFinished, this, [this] {
        // With Z-lock the camera never goes below its clearance.
        if (m_zLock->isChecked() && m_cameraHeight->value() < m_zLockOffset)
            m_cameraHeight->setValue(m_zLockOffset);
        m_camera.eye.y = m_cameraHeight->value() * m_geometry.dataHeightScale;
        addVideoFrame();
        navigateUpdate();
    });
    connect(m_targetHeight, &QDoubleSpinBox::editingFinished, this, [this] {
        m_camera.target.y = m_targetHeight->value() * m_geometry.dataHeightScale;
        navigateUpdate();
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
            compassView(m_camera, s);
            navigateUpdate();
        });
        compass->addWidget(button);
    }
    auto* swap = new QToolButton;
    swap->setText(QStringLiteral("<+>"));
    swap->setToolTip(QStringLiteral("Ombyt øje- og sigte-punkt"));
    connect(swap, &QToolButton::clicked, this, [this] {
        swapEyeAndTarget(m_camera);
        navigateUpdate();
    });
    compass->addWidget(swap);
    auto* reset = new QPushButton(QStringLiteral("&Reset"));
    connect(reset, &QPushButton::clicked, this, [this] {
        m_camera = m_homeCamera;
        navigateUpdate();
    });
    compass->addWidget(reset);
    layout->addLayout(compass);
    auto* closer = new QHBoxLayout;
    for (bool towards : {true, false}) {
        auto* button = new QToolButton;
        button->setArrowType(towards ? Qt::UpArrow : Qt::DownArrow);
        button->setToolTip(QStringLiteral("Ryk øjepunkt mod/fra sigtepunkt"));
        connect(button, &QToolButton::clicked, this, [this, towards] {
            moveCloser(m_camera, towards);
            navigateUpdate();
        });
        closer->addWidget(button);
    }
    m_zSnap = new QCheckBox(QStringLiteral("Z-snap"));
    m_zSnap->setToolTip(QStringLiteral("Snap sigtepunkt til terræn"));
    m_zLock = new QCheckBox(QStringLiteral("Z-lås"));
    m_zLock->setToolTip(QStringLiteral("Lås øjepunkt min. Z"));
    connect(m_zSnap, &QCheckBox::clicked, this, [this] { navigateUpdate(); });
    connect(m_zLock, &QCheckBox::clicked, this, [this](bool on) {
        const auto ground = terrainHeightAt(m_camera.eye.x, m_camera.eye.z);
        if (on && ground) {
            m_zLockOffset = m_cameraHeight->value() * m_geometry.dataHeightScale - *ground;
            m_zLock->setToolTip(
                QStringLiteral("Lås øjepunkt min. Z (hd=%1)").arg(m_zLockOffset, 0, 'f', 2));
        } else {
            m_zLock->setChecked(false);
            m_zLockOffset = -999999;
            m_zLock->setToolTip(QStringLiteral("Lås øjepunkt min. Z"));
        }
        navigateUpdate();
    });
    auto* navigator = m_navigator = new QCheckBox(QStringLiteral("3D-Navigator"));
    navigator->setToolTip(QStringLiteral("Benyt 3D-navigator. Kræver genstart af KUZ 3D"));
    connect(navigator, &QCheckBox::clicked, this, [this](bool on) {
        m_settings.ch3DNavigator = on;
        platform::Settings store;
        store.setText(settingsKey, "ch3DNavigator", on ? "1" : "0");
    });
    auto* sprite = new QCheckBox(QStringLiteral("Vis"));
    sprite->setToolTip(QStringLiteral("Vis sigtepunkt"));
    connect(sprite, &QCheckBox::clicked, this, &TfrmMain::showTargetSprite);
    auto* terrainRow = new QHBoxLayout;
    terrainRow->addWidget(sprite);
    terrainRow->addWidget(m_zSnap);
    terrainRow->addWidget(m_zLock);
    terrainRow->addWidget(navigator);
    auto* targetButton = new QToolButton;
    targetButton->setText(QStringLiteral("XYZ"));
    targetButton->setToolTip(QStringLiteral("Sigtepunkt koordinater"));
    connect(targetButton, &QToolButton::clicked, this, &TfrmMain::Button24Click);
    closer->addWidget(targetButton);
    closer->addStretch();
    layout->addLayout(closer);
    layout->addLayout(terrainRow);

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
                m_objects.table(ObjectKind::Cube)[std::size_t(p.cubeIndex)].visible = on;
            showScene();
        });
        lists->addWidget(show, 3, eye ? 0 : 1);
    }
    auto* addEye = new QPushButton(QStringLiteral("Tilføj øjepunkt (Num +)"));
    addEye->setObjectName(QStringLiteral("addEyePoint"));
    auto* addTarget = new QPushButton(QStringLiteral("Tilføj sigtepunkt (D)"));
    connect(addEye, &QPushButton::clicked, this, &TfrmMain::addEyePoint);
    connect(addTarget, &QPushButton::clicked, this, &TfrmMain::addTargetPoint);
    lists->addWidget(addEye, 2, 0);
    lists->addWidget(addTarget, 2, 1);
    layout->addLayout(lists);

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
                this, QStringLiteral("Gem film"), QString(), QStringLiteral("AVI-film (*.avi)"),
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
    m_spaceMouseLabel = new QLabel;
    layout->addWidget(m_spaceMouseLabel);
    layout->addStretch();
    tabs->addTab(cameraPage, QStringLiteral("Kamera"));
    tabs->addTab(buildGeneralTab(), QStringLiteral("Generel"));
    tabs->addTab(buildLightTab(), QStringLiteral("Lys"));
    tabs->addTab(buildObjectsTab(), QStringLiteral("Objekter"));
    tabs->addTab(buildTerrainTab(), QStringLiteral("DHM"));
    tabs->setToolTip(QStringLiteral("Indstillinger\rKamera\rLys\rObjekter\rDHM"));

    auto* panel = m_toolPanel = new QWidget;
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(tabs);
    panel->setFixedWidth(300);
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
    std::string& folder = zov::base::settings().projectFolder;
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    m_projectFolder = folder;
    return zov::base::readProjectParameters() == 0 && zov::base::readProjectAdmin() == 0;
}

bool TfrmMain::FormCreate() {
    zov::base::openDebugLog("zov3d_debug.txt");
    zov::base::writeDebugLog("Create start");
    std::string commandLine;
    for (const std::string& argument : m_arguments)
        commandLine += (commandLine.empty() ? "" : " ") + argument;
    zov::base::writeDebugLog(commandLine);
    m_args = parseCommandLine(m_arguments);
    zov::base::writeDebugLog(std::to_string(m_args.count));
    if (m_args.count == 7 || m_args.count == 9)
        for (const std::string& argument : m_arguments)
            zov::base::writeDebugLog(argument);
    if (!m_args.error.empty()) {
        platform::ui().showError(m_args.error);
        return false;
    }
    if (m_args.projectFolder)
        zov::base::settings().projectFolder = zov::platform::pathFromText(*m_args.projectFolder);
    if (m_args.count == 0 && !zov::base::changeToDefaultProject()) {
        zov::base::changeToLastProject();
        zov::base::Topenproj dialog(this, q(zov::base::settings().projectFolder));
        dialog.setWindowTitle(QStringLiteral("ZOV 3D - Åbn Projektmappe"));
        dialog.setTag(0);
        dialog.setInitialiseVisible(true);
        if (dialog.exec() == QDialog::Accepted) {
            zov::base::settings().projectFolder = dialog.folder().toStdString();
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
            m_args.gridFile = start.gridFile();
            m_args.drapeFile = start.pictureFile();
            m_args.catalogueFile = start.catalogueFile();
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

    const platform::Settings store;
    const SettingsStore adapter{
        [&](std::string_view name) { return store.text(settingsKey, name); }, {}};
    restoreKUZ3DKeys(m_settings, adapter);
    m_skyBox->setChecked(m_settings.chHimmel);
    // The sliders take their stored positions: the camera light's brightness follows, the
    // sun keeps its attenuation of 0.5 until its slider is moved.
    if (auto* slider = findChild<QSlider*>(QStringLiteral("cameraLightStrength"))) {
        slider->setValue(m_settings.cameraLightPct);
        setCameraLightStrength(m_settings.cameraLightPct);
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
            m_spaceMouseLabel->setText(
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

    m_geometry.axisOrder = zov::base::axisOrderOf(zov::base::settings().coordinateSystemName);
    m_bounds = SceneBounds{};
    m_view->setBackground(colourOf(m_settings.BackgroundColor));

    const std::string catalogue =
        zov::platform::existingSpelling(zov::platform::pathFromText(m_args.catalogueFile));
    const bool catalogueExists =
        zov::base::trimBlanks(m_args.catalogueFile) != "-" && zov::platform::fileExists(catalogue);
    if (catalogueExists)
        m_inputList = zov::base::readTextLines(catalogue).value_or(std::vector<std::string>{});

    loadTerrain();
    {
        // The thinning field shows the surface's step; details only for a thinned surface.
        const QSignalBlocker quiet(m_thinning);
        m_thinning->setValue(m_terrainSampling);
        m_detailBox->setEnabled(m_terrainSampling > 1);
        m_detailUpdate->hide();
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

    if (m_gridLoaded && zov::base::trimBlanks(m_args.drapeFile) != "-" &&
        !zov::base::trimBlanks(m_args.drapeFile).empty()) {
        const std::string drape =
            zov::platform::existingSpelling(zov::platform::pathFromText(m_args.drapeFile));
        if (zov::platform::fileExists(drape))
            loadDrape(drape);
    }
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
        m_sunFields[0]->setText(QString::number(ne ? w2 : w1, 'f', 3));
        m_sunFields[1]->setText(QString::number(ne ? w1 : w2, 'f', 3));
    }
    m_keyTimer.start();
    m_session.targetSpriteSize = m_gridLoaded ? 20 : 8;
    m_zSnap->setChecked(m_gridLoaded);
    restorePlacement();
    m_navigator->setChecked(m_settings.ch3DNavigator);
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

void TfrmMain::loadTerrain() {
    const std::string name = zov::base::trimBlanks(m_args.gridFile);
    const std::string path = zov::platform::existingSpelling(zov::platform::pathFromText(name));
    if (name == "-" || !zov::platform::fileExists(path))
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
        platform::ui().showError(loaded.message.empty() ? zov::base::cannotOpenText(name)
                                                        : loaded.message);
        m_grid.reset();
        return;
    }
    m_terrainSampling = terrainSamplingOf(m_grid->height, m_grid->width);
    // The per-cell grids of the tools: edit marks with their backup, analysis colours.
    m_cellColours.assign(m_grid->height + 1, m_grid->width + 1);
    m_scale.minValue = m_grid->minz;
    m_scale.maxValue = m_grid->maxz;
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
    if (m_dataScale != 1)
        for (int k = 0; k < objectKindCount; ++k) {
            auto& table = m_objects.table(static_cast<ObjectKind>(k));
            for (std::size_t i = before[std::size_t(k)]; i < table.size(); ++i)
                viewer3d::setDataHeightScale(table[i], m_dataScale);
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
    m_eyePoints = result.eyePoints;
    m_targetPoints = result.targetPoints;
    m_eyeList->clear();
    m_targetList->clear();
    for (const ListPoint& p : m_eyePoints)
        m_eyeList->addItem(q(p.number));
    for (const ListPoint& p : m_targetPoints)
        m_targetList->addItem(q(p.number));
}

void TfrmMain::showScene() {
    osg::ref_ptr<osg::Group> scene = new osg::Group;
    SceneGraphResult graph = buildSceneGraph(m_objects, m_materials);
    for (const std::string& message : graph.messages)
        platform::ui().showError(message);
    m_skyNode = m_settings.chHimmel ? buildSkyNode(m_sky, m_depthOfView * 0.45) : nullptr;
    if (m_skyNode)
        scene->addChild(m_skyNode);
    // The stars twinkle while the night sky is shown.
    if (m_skyNode && !m_sky.stars.empty())
        m_twinkleTimer.start();
    else
        m_twinkleTimer.stop();
    scene->addChild(graph.root);
    if (m_grid) {
        const TerrainLook look = terrainLook();
        const CellRange* detail = m_detailShown && !m_detailArea.empty() ? &m_detailArea : nullptr;
        scene->addChild(buildTerrainNode(*m_grid, m_geometry.dataHeightScale, m_terrainSampling,
                                         look, nullptr, detail));
        if (detail != nullptr)
            scene->addChild(buildTerrainNode(*m_grid, m_geometry.dataHeightScale, 1, look, detail));
    }
    m_toolLines = new osg::Group;
    scene->addChild(m_toolLines);
    addLights(scene.get());
    m_view->setScene(scene);
    m_view->setDepthOfView(m_depthOfView);
    navigateUpdate();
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
    m_zoom->setSingleStep(m_settings.zoomStep);
    m_cameraHeight->setSingleStep(m_settings.viewMoveStep);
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
    if (m_zSnap->isChecked())
        if (const auto ground = terrainHeightAt(m_camera.target.x, m_camera.target.z))
            m_camera.target.y = *ground;
    if (m_zLock->isChecked())
        if (const auto ground = terrainHeightAt(m_camera.eye.x, m_camera.eye.z))
            m_camera.eye.y = *ground + m_zLockOffset;
}

void TfrmMain::navigateUpdate() {
    followTerrain();
    m_view->lookAt(osg::Vec3d(m_camera.eye.x, m_camera.eye.y, m_camera.eye.z),
                   osg::Vec3d(m_camera.target.x, m_camera.target.y, m_camera.target.z));
    m_view->setFocalLength(m_camera.focalLength);
    const QSignalBlocker a(m_zoom), b(m_cameraHeight), c(m_targetHeight);
    m_zoom->setValue(m_camera.focalLength);
    m_cameraHeight->setValue(m_camera.eye.y / m_geometry.dataHeightScale);
    m_targetHeight->setValue(m_camera.target.y / m_geometry.dataHeightScale);
    UpdateStatusBarPos();
    shownordpil();
    UpdateMeas();
    refreshToolLines();
}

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
    backdrop.image = QImage(4, 4, QImage::Format_ARGB32);
    backdrop.image.fill(QColor(255, 255, 255));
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

void TfrmMain::HandleKeys() {
    if (m_keysBusy || !isActiveWindow())
        return;
    m_keysBusy = true;
    const Qt::KeyboardModifiers modifiers = QApplication::queryKeyboardModifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const double factor = stepFactor(ctrl, shift);
    const double step = m_settings.stepSize * factor;
    const double turn = m_settings.rotAngle * factor;
    const std::string& unit = zov::base::settings().angleUnitName;
    auto down = [&](int key) { return m_keysDown.contains(key); };
    if (down(Qt::Key_F))
        m_navigationMode = 0;
    if (down(Qt::Key_P))
        m_navigationMode = 1;
    if (down(Qt::Key_K))
        m_navigationMode = 2;
    if (down(Qt::Key_D) && !ctrl) {
        m_keysDown.remove(Qt::Key_D);
        addTargetPoint();
    }
    if (down(Qt::Key_T)) {
        m_keysDown.remove(Qt::Key_T);
        drawButton(false);
    }
    if (down(Qt::Key_X)) {
        m_keysDown.remove(Qt::Key_X);
        if (m_drawing.drawing)
            placePoint();
    }
    bool moved = false;
    if (down(Qt::Key_Up)) {
        alt ? lift(m_camera, step) : moveForward(m_camera, step);
        moved = true;
    }
    if (down(Qt::Key_Down)) {
        alt ? lift(m_camera, -step) : moveForward(m_camera, -step);
        moved = true;
    }
    if (down(Qt::Key_Left)) {
        alt ? turnTarget(m_camera, -turn, unit) : slide(m_camera, -step);
        moved = true;
    }
    if (down(Qt::Key_Right)) {
        alt ? turnTarget(m_camera, turn, unit) : slide(m_camera, step);
        moved = true;
    }
    const bool pageDown = down(Qt::Key_PageDown);
    const bool pageUp = down(Qt::Key_PageUp);
    if (pageDown || pageUp) {
        const double zoom = (ctrl ? 0.1 : 1.0) * m_settings.zoomStep;
        m_camera.focalLength += pageDown ? zoom : -zoom;
        moved = true;
    }
    if (moved) {
        navigateUpdate();
        addVideoFrame();
    }
    m_keysBusy = false;
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // Ctrl+D deletes the picked object once, however long the keys are held.
    if (event->key() == Qt::Key_D && (event->modifiers() & Qt::ControlModifier)) {
        if (!event->isAutoRepeat())
            deletePicked();
        return;
    }
    if (!event->isAutoRepeat())
        m_keysDown.insert(event->key());
    if (event->key() == Qt::Key_Plus && (event->modifiers() & Qt::KeypadModifier)) {
        addEyePoint();
        addTargetPoint();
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
        m_keysDown.remove(event->key());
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
            hoverTargetSprite(mouse->position().toPoint());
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
    if (m_navigationMode == 0) {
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
    } else if (m_navigationMode == 1) {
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

void TfrmMain::Button28Click() {
    m_session.terrainNull = m_grid ? std::optional<float>(m_grid->null) : std::nullopt;
    TparF dialog(m_settings, m_session, this);
    if (dialog.exec() == QDialog::Accepted) {
        dialog.apply(m_settings, m_session);
        if (m_grid && m_session.terrainNull)
            m_grid->null = *m_session.terrainNull;
        m_zoom->setSingleStep(m_settings.zoomStep);
        m_cameraHeight->setSingleStep(m_settings.viewMoveStep);
        m_targetHeight->setSingleStep(m_settings.viewMoveStep);
    }
    // The terrain surface is built again whether OK or cancel was chosen.
    showScene();
}

TAboutBox* TfrmMain::showAbout() {
    AboutFacts facts;
    facts.projectFolder = m_projectFolder;
    facts.codeTable = m_codeTable.fileName;
    facts.gridFile = m_args.gridFile;
    facts.drapeFile = m_args.drapeFile;
    facts.catalogueFile = m_args.catalogueFile;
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
        menu->addAction(QStringLiteral("&Symbologi"), this, &TfrmMain::symbology);
        menu->addAction(QStringLiteral("&Afbryd Tegn"), this, &TfrmMain::cancelDrawing)
            ->setEnabled(m_drawing.drawing);
        menu->addAction(QStringLiteral("&Afbryd"), this, [this] { m_view->setFocus(); });
    } else {
        menu->addAction(QStringLiteral("&Flyv rundt om"), this, [this] { m_navigationMode = 0; });
        menu->addAction(QStringLiteral("&Panorér"), this, [this] { m_navigationMode = 1; });
        menu->addAction(QStringLiteral("&Kig omkring"), this, [this] { m_navigationMode = 2; });
        menu->addAction(QStringLiteral("&Markér"), this, &TfrmMain::markTarget);
        menu->addAction(QStringLiteral("Afbryd"), this, [this] { m_view->setFocus(); });
    }
    return menu;
}

void TfrmMain::showPopup(const QPoint& at) {
    popupMenu()->exec(at);
}

void TfrmMain::applyEyePoint(int index) {
    if (index < 0 || index >= int(m_eyePoints.size()))
        return;
    const SceneObject& cube =
        m_objects.table(ObjectKind::Cube)[std::size_t(m_eyePoints[std::size_t(index)].cubeIndex)];
    m_camera.eye = cube.position;
    int pos = 1, status = 0;
    zov::base::nextToken(cube.Hint, pos, status);
    zov::base::nextToken(cube.Hint, pos, status);
    const std::string third = zov::base::trimBlanks(zov::base::nextToken(cube.Hint, pos, status));
    int zoom = 0;
    const auto [ptr, ec] = std::from_chars(third.data(), third.data() + third.size(), zoom);
    if (!third.empty() && ec == std::errc() && ptr == third.data() + third.size())
        m_camera.focalLength = zoom;
    if (!eyeAndTargetApart(m_camera))
        platform::ui().showError(std::string("Øje- og sigte-punkt må ikke være ens!"_cp));
    navigateUpdate();
}

void TfrmMain::applyTargetPoint(int index) {
    if (index < 0 || index >= int(m_targetPoints.size()))
        return;
    m_camera.target =
        m_objects.table(ObjectKind::Cube)[std::size_t(m_targetPoints[std::size_t(index)].cubeIndex)]
            .position;
    if (!eyeAndTargetApart(m_camera))
        platform::ui().showError(std::string("Øje- og sigte-punkt må ikke være ens!"_cp));
    navigateUpdate();
}

void TfrmMain::addEyePoint() {
    SceneBuilder builder(m_codeTable, m_materials, m_objects, m_geometry);
    builder.settings = m_buildSettings;
    const std::string number = addedPointNumber("VPO", int(m_eyePoints.size()));
    const std::string origin = std::to_string(std::lround(m_camera.focalLength));
    double w1 = 0, w2 = 0, h = 0;
    m_geometry.ScreenToWorld(m_camera.eye, w1, w2, h);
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
    m_inputList.push_back(line);
    m_newPntList.push_back(line);
    BuildResult lists;
    if (builder.addPoint(number, "VPO.0", m_camera.eye, origin, &lists) >= 0 &&
        !lists.eyePoints.empty()) {
        m_eyePoints.push_back(lists.eyePoints.front());
        m_eyeList->addItem(q(number));
    }
    m_newDataChanged = true;
    showScene();
}

void TfrmMain::addTargetPoint() {
    SceneBuilder builder(m_codeTable, m_materials, m_objects, m_geometry);
    builder.settings = m_buildSettings;
    const std::string number = addedPointNumber("TPO", int(m_targetPoints.size()));
    double w1 = 0, w2 = 0, h = 0;
    m_geometry.ScreenToWorld(m_camera.target, w1, w2, h);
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
    m_inputList.push_back(line);
    m_newPntList.push_back(line);
    BuildResult lists;
    if (builder.addPoint(number, "TPO.0", m_camera.target, "Supp", &lists) >= 0 &&
        !lists.targetPoints.empty()) {
        m_targetPoints.push_back(lists.targetPoints.front());
        m_targetList->addItem(q(number));
    }
    m_newDataChanged = true;
    showScene();
}

void TfrmMain::flightTimerTick() {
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

bool TfrmMain::startRecording(const QString& fileName) {
    if (!m_recorder)
        m_recorder = std::make_unique<VideoRecorder>();
    const int fps = std::max(1, int(std::lround(1000.0 / m_flightTimer.interval())));
    return m_recorder->open(fileName, m_view->width(), m_view->height(), fps);
}

void TfrmMain::stopRecording() {
    if (m_recorder && m_recorder->isOpen() && !m_recorder->close())
        platform::ui().showError("Filmen kan ikke afsluttes.");
}

bool TfrmMain::recording() const {
    return m_recorder && m_recorder->isOpen();
}

void TfrmMain::addVideoFrame() {
    if (recording())
        m_recorder->addFrame(m_view->grabFramebuffer());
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
    if (const auto bytes = store.bytes("winstate/kuz3d", "Geometry"))
        restoreGeometry(QByteArray(bytes->data(), qsizetype(bytes->size())));
}

void TfrmMain::listMenu(QListWidget* list, bool eyePoints, const QPoint& at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Fjern"), this, [this, list, eyePoints] {
        // The entry goes; its point object is hidden, the object and its catalogue line stay.
        const int row = list->currentRow();
        auto& points = eyePoints ? m_eyePoints : m_targetPoints;
        if (row < 0 || row >= int(points.size()))
            return;
        m_objects.table(ObjectKind::Cube)[std::size_t(points[std::size_t(row)].cubeIndex)].visible =
            false;
        points.erase(points.begin() + row);
        delete list->takeItem(row);
        showScene();
    });
    menu.exec(list->mapToGlobal(at));
}

void TfrmMain::saveNewPoints() {
    // The points made in the viewer go after those saved before, in newpnt.pkt of the
    // project folder.
    const std::string path = zov::platform::existingSpelling(
        zov::platform::joinPath(zov::base::settings().projectFolder, "newpnt.pkt"));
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
    if (m_drawing.drawing)
        finishDrawing(false, false);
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
            saveTerrain();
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
    stopRecording();
    m_flightTimer.stop();
    m_keyTimer.stop();
    m_objects.freeAll();
    m_spaceMouse.reset();
    zov::base::writeDebugLog("Close End");
    zov::base::closeDebugLog();
    event->accept();
}

} // namespace zov::viewer3d
