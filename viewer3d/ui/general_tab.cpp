#include "viewer3d/ui/general_tab.h"

#include "viewer3d/ui/camera_tab.h"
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

GeneralTab::GeneralTab(TfrmMain& main) : m_main(main) {}

void GeneralTab::build() {
    auto* layout = new QGridLayout(this);
    m_gridBox = new QCheckBox(QStringLiteral("Grid-net"));
    m_gridBox->setToolTip(QStringLiteral("Vis koordinat-net"));
    auto* step = numberField(1, 1000, 100, 0, 5);
    step->setToolTip(QStringLiteral("Grid step"));
    auto* height = numberField(-100, 1000, 0, 0, 5);
    height->setToolTip(QStringLiteral("Grid niveau"));
    connect(m_gridBox, &QCheckBox::clicked, this,
            [this, step](bool on) { gridNet(on, step->value()); });
    connect(step, &QDoubleSpinBox::valueChanged, this,
            [this](double s) { gridNet(m_gridBox->isChecked(), s); });
    connect(height, &QDoubleSpinBox::valueChanged, this, [this](double h) {
        m_gridHeight = h;
        m_main.showScene();
    });
    auto* fromTarget =
        toolButton(QStringLiteral("Grid i Z"), QStringLiteral("Sæt Grid-Z fra Sigte-punkt"));
    connect(fromTarget, &QPushButton::clicked, this, [this, height] {
        if (!m_gridBox->isChecked()) {
            platform::ui().showError("Grid er slukket ...");
            return;
        }
        height->setValue(m_main.m_camera.target.y / m_main.m_geometry.dataHeightScale);
    });
    layout->addWidget(m_gridBox, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Grid-step")), 1, 0);
    layout->addWidget(step, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Grid-Z")), 2, 0);
    layout->addWidget(height, 2, 1);
    layout->addWidget(fromTarget, 3, 0);
    auto* raise = numberField(-99, 99, 0, 2, 1);
    raise->setToolTip(QStringLiteral("Værdi af flytning"));
    auto* update = toolButton(applyMark(), QStringLiteral("Flyt data i højde"));
    connect(update, &QPushButton::clicked, this, [this, raise] {
        raiseAllData(m_main.m_objects, raise->value());
        m_main.showScene();
    });
    auto* raiseLabel = new QLabel(QStringLiteral("Flyt data i højde"));
    raiseLabel->setWordWrap(true); // the panel is narrow
    layout->addWidget(raiseLabel, 4, 0);
    layout->addWidget(raise, 4, 1);
    layout->addWidget(update, 4, 2);

    layout->addWidget(buildScales(), 5, 0, 1, 3);

    auto* wire = new QCheckBox(QStringLiteral("Tråd-model"));
    wire->setToolTip(QStringLiteral("Vis som tråd-model"));
    connect(wire, &QCheckBox::clicked, this, &GeneralTab::setWireFrame);
    auto* axes = new QCheckBox(QStringLiteral("Vis akser"));
    connect(axes, &QCheckBox::clicked, this, &GeneralTab::setAxesShown);
    auto* background = toolButton(QStringLiteral("Baggrund"), QStringLiteral("Baggrundsfarve"));
    connect(background, &QPushButton::clicked, this, [this] {
        const Colour c = colourOfWindows(m_main.m_settings.BackgroundColor);
        const QColor chosen = QColorDialog::getColor(QColor::fromRgbF(c.r, c.g, c.b), this,
                                                     QStringLiteral("Baggrundsfarve"),
                                                     QColorDialog::DontUseNativeDialog);
        if (chosen.isValid())
            setBackgroundColour(std::uint32_t(chosen.red()) | (std::uint32_t(chosen.green()) << 8) |
                                (std::uint32_t(chosen.blue()) << 16));
    });
    auto* edges = new QCheckBox(QStringLiteral("Flade-kanter"));
    edges->setToolTip(QStringLiteral("Vis flade-kanter"));
    connect(edges, &QCheckBox::clicked, this, [this](bool on) {
        m_main.m_buildSettings.showEdges = on;
        for (SceneObject& o : m_main.m_objects.table(ObjectKind::EdgeLine))
            o.visible = on && codeVisible(m_main.m_usedCodes, o.Tag);
        m_main.showScene();
    });
    auto* depth = numberField(100, 100000, 60000, 0, 1000);
    depth->setToolTip(QStringLiteral("Afskæring i dybde"));
    connect(depth, &QDoubleSpinBox::editingFinished, this, [this, depth] {
        m_depthOfView = depth->value();
        m_main.showScene(); // the sky dome lies within the new depth
    });
    auto* plane =
        toolButton(QStringLiteral("Plan i Z"), QStringLiteral("Dan plan (flade) i grid-z"));
    connect(plane, &QPushButton::clicked, this, &GeneralTab::planeAtGridHeight);
    // Three switches do not fit one row of the narrow panel.
    auto* switches = new QGridLayout;
    switches->addWidget(wire, 0, 0);
    switches->addWidget(axes, 0, 1);
    switches->addWidget(edges, 1, 0);
    layout->addLayout(switches, 6, 0, 1, 3);
    layout->addWidget(background, 7, 0);
    layout->addWidget(plane, 7, 1);
    layout->addWidget(new QLabel(QStringLiteral("Afskæring")), 8, 0);
    layout->addWidget(depth, 8, 1);
    {
        auto* button = toolButton(applyMark(), QString());
        button->setFixedWidth(28);
        connect(button, &QPushButton::clicked, this, [this] { m_main.m_view->setFocus(); });
        layout->addWidget(button, 8, 2, Qt::AlignLeft);
    }
    m_skyBox = new QCheckBox(QStringLiteral("Himmel"));
    m_skyBox->setToolTip(QStringLiteral("Vis himmel"));
    connect(m_skyBox, &QCheckBox::clicked, this, &GeneralTab::setSkyShown);
    auto* night = new QCheckBox(QStringLiteral("Nat"));
    night->setToolTip(QStringLiteral("Vis natte-himmel"));
    connect(night, &QCheckBox::clicked, this, &GeneralTab::setNightSky);
    m_backgroundBox = new QCheckBox(QStringLiteral("Billede"));
    m_backgroundBox->setToolTip(QStringLiteral("Vis baggrunds-billede"));
    connect(m_backgroundBox, &QCheckBox::clicked, this, &GeneralTab::showBackgroundPicture);
    auto* choose = toolButton(QStringLiteral("Vælg"), QStringLiteral("Vælg nyt baggrunds-billede"));
    connect(choose, &QPushButton::clicked, this, &GeneralTab::chooseBackgroundPicture);
    layout->addWidget(m_skyBox, 9, 0);
    layout->addWidget(night, 9, 1);
    layout->addWidget(m_backgroundBox, 10, 0);
    layout->addWidget(choose, 10, 1);
    layout->setRowStretch(11, 1);
}

QGroupBox* GeneralTab::buildScales() {
    auto* scales = new QGroupBox(QStringLiteral("Højde-skalering"));
    auto* scalesLayout = new QGridLayout(scales);
    auto* terrainScale = numberField(0.1, 10, 1, 1, 0.1);
    terrainScale->setToolTip(QStringLiteral("Terræn"));
    connect(terrainScale, &QDoubleSpinBox::editingFinished, this,
            [this, terrainScale] { setTerrainHeightScale(terrainScale->value()); });
    auto* zero = numberField(-100000, 100000, 0, 1, 10);
    zero->setToolTip(QStringLiteral("Terræn 0-niveau"));
    connect(zero, &QDoubleSpinBox::editingFinished, this,
            [this, zero] { setZeroLevel(zero->value()); });
    auto* thinning = new QSpinBox;
    thinning->setRange(1, 10);
    thinning->setToolTip(QStringLiteral("DHM udtyndningsfaktor"));
    connect(thinning, &QSpinBox::editingFinished, this,
            [this, thinning] { setTerrainSampling(thinning->value()); });
    m_thinning = thinning;
    auto* dataScale = numberField(0.1, 10, 1, 1, 0.1);
    dataScale->setToolTip(QStringLiteral("Data"));
    connect(dataScale, &QDoubleSpinBox::editingFinished, this,
            [this, dataScale] { setDataHeightScale(dataScale->value()); });
    m_detailBox = new QCheckBox(QStringLiteral("Vis detaljer"));
    m_detailBox->setToolTip(QStringLiteral("Vis DHM i fuld nøjagtighed"));
    m_detailBox->setEnabled(false);
    connect(m_detailBox, &QCheckBox::clicked, this, &GeneralTab::showDetail);
    m_detailUpdate =
        toolButton(QStringLiteral("Opdatér"), QStringLiteral("Opdatér detalje-område"));
    m_detailUpdate->hide();
    connect(m_detailUpdate, &QPushButton::clicked, this, &GeneralTab::updateDetailArea);
    // The check-mark buttons give the view the focus, so that the field is left and takes
    // effect.
    auto leave = [this] {
        auto* button = toolButton(applyMark(), QString());
        button->setFixedWidth(28);
        connect(button, &QPushButton::clicked, this, [this] { m_main.m_view->setFocus(); });
        return button;
    };
    scalesLayout->addWidget(new QLabel(QStringLiteral("Terræn")), 0, 0);
    scalesLayout->addWidget(terrainScale, 0, 1);
    scalesLayout->addWidget(leave(), 0, 2);
    scalesLayout->addWidget(new QLabel(QStringLiteral("Data")), 1, 0);
    scalesLayout->addWidget(dataScale, 1, 1);
    scalesLayout->addWidget(leave(), 1, 2);
    scalesLayout->addWidget(new QLabel(QStringLiteral("Terræn 0-niveau")), 2, 0);
    scalesLayout->addWidget(zero, 2, 1);
    scalesLayout->addWidget(leave(), 2, 2);
    scalesLayout->addWidget(new QLabel(QStringLiteral("Udtynding")), 3, 0);
    scalesLayout->addWidget(thinning, 3, 1);
    scalesLayout->addWidget(leave(), 3, 2);
    scalesLayout->addWidget(m_detailBox, 4, 0);
    scalesLayout->addWidget(m_detailUpdate, 4, 1, 1, 2);
    return scales;
}

bool GeneralTab::setTerrainHeightScale(double value) {
    if (!(value > 0))
        return false;
    m_main.m_geometry.terrainHeightScale = value;
    if (m_main.m_grid)
        m_main.m_geometry.updateDataHeightScale();
    else
        m_main.m_geometry.dataHeightScale = value;
    // Objects made from now on lie in the new scale.
    m_main.m_objects.heightScale = m_main.m_geometry.dataHeightScale;
    m_main.showScene();
    m_main.m_view->setFocus();
    return true;
}

void GeneralTab::setTerrainSampling(int step) {
    m_main.m_terrainSampling = std::clamp(step, 1, 10);
    m_detailBox->setEnabled(m_main.m_terrainSampling > 1);
    if (m_main.m_terrainSampling == 1) {
        // Every cell is drawn already: the detail surface goes with its button.
        m_detailBox->setChecked(false);
        m_detailShown = false;
        m_detailUpdate->hide();
    } else if (m_detailShown) {
        // The block follows the new sample lines.
        updateDetailArea();
        return;
    }
    m_main.showScene();
}

void GeneralTab::setZeroLevel(double level) {
    m_main.m_dtmZeroLevel = level;
    m_main.showScene();
}

bool GeneralTab::planeAtGridHeight() {
    if (!m_gridNet.on)
        return false;
    std::vector<std::string> items;
    for (int slot = 1; slot <= m_main.m_codeTable.count(); ++slot)
        if (m_main.m_codeTable.entry(slot).mat_type == "POLYGON")
            items.push_back(m_main.m_codeTable.entry(slot).mat_code + " | POLYGON");
    if (items.empty())
        return false;
    const auto chosen = platform::ui().choose("V\xe6lg kode", items, 0);
    if (!chosen || *chosen < 0 || *chosen >= int(items.size()))
        return false;
    std::string code, type;
    splitCodeChoice(items[std::size_t(*chosen)], code, type);
    const double y = m_gridHeight * m_main.m_geometry.dataHeightScale;
    SceneBuilder builder(m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                         m_main.m_geometry);
    builder.settings = m_main.m_buildSettings;
    ObjectConstructors make(builder, m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                            m_main.m_geometry);
    const double x0 = m_gridNet.minX, x1 = m_gridNet.maxX, z0 = m_gridNet.minZ, z1 = m_gridNet.maxZ;
    make.drawnPoints.points = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    int polygon = 0;
    const bool made = make.addPolygon3D("pnr", code, "opr", polygon);
    m_main.showScene();
    return made;
}

void GeneralTab::setWireFrame(bool on) {
    m_wireFrame = on;
    m_main.showScene();
}

void GeneralTab::setAxesShown(bool on) {
    m_axesShown = on;
    m_main.refreshToolLines();
}

void GeneralTab::setBackgroundColour(unsigned windowsColour) {
    m_main.m_settings.BackgroundColor = windowsColour;
    m_main.m_view->setBackground(osg::Vec4(colourOfWindows(windowsColour).r,
                                           colourOfWindows(windowsColour).g,
                                           colourOfWindows(windowsColour).b, 1));
    m_main.showScene(); // the fog takes the colour too
}

void GeneralTab::setSkyShown(bool on) {
    m_main.m_settings.chHimmel = on;
    if (m_skyBox != nullptr)
        m_skyBox->setChecked(on);
    m_main.showScene();
}

void GeneralTab::setNightSky(bool on) {
    m_night = on;
    m_sky = on ? nightSky() : daySky();
    m_main.showScene();
}

void GeneralTab::chooseBackgroundPicture() {
    platform::FileRequest request;
    request.caption = "Fil med baggrundsbillede";
    request.filter = "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Alle filer (*.*)|*.*";
    const auto file = platform::ui().selectFile(request);
    if (!file || base::trimBlanks(*file) == "-" || !platform::fileExists(*file))
        return;
    loadBackgroundPicture(*file);
}

bool GeneralTab::loadBackgroundPicture(const std::string& file) {
    base::writeDebugLog("pictFile");
    QImage picture;
    if (!picture.load(QString::fromStdString(file))) {
        // The old picture stays; the user hears why nothing changed.
        base::writeDebugLog("Fejl i fil: " + file);
        platform::ui().showError("Billedet " + platform::fromQString(QString::fromStdString(file)) +
                                 " kan ikke l\xe6ses !");
        return false;
    }
    m_backgroundPicture = picture;
    m_main.m_view->setBackgroundPicture(m_backgroundPicture, m_backgroundShown);
    return true;
}

void GeneralTab::showBackgroundPicture(bool on) {
    m_backgroundShown = on;
    if (m_backgroundBox != nullptr)
        m_backgroundBox->setChecked(on);
    m_main.m_view->setBackgroundPicture(m_backgroundPicture, on);
}

bool GeneralTab::setDataHeightScale(double value) {
    if (!viewer3d::setDataHeightScale(m_main.m_objects, value))
        return false;
    m_dataScale = value;
    m_main.showScene();
    m_main.m_view->setFocus();
    return true;
}

void GeneralTab::showDetail(bool on) {
    if (std::lround(m_main.m_terrainSampling) == 1 || !m_main.m_grid) {
        m_detailBox->setChecked(false);
        return;
    }
    m_detailShown = on;
    m_detailUpdate->setVisible(on);
    if (on)
        updateDetailArea();
    else
        m_main.showScene();
}

void GeneralTab::updateDetailArea() {
    if (!m_main.m_grid || m_main.m_terrainSampling <= 1)
        return;
    double row = 0, column = 0;
    cellPlacement(m_main.m_geometry, *m_main.m_grid)
        .cellOf(m_main.m_camera.target.x, m_main.m_camera.target.z, row, column);
    m_detailArea = viewer3d::detailArea(int(std::lround(row)), int(std::lround(column)),
                                        m_main.m_settings.detailDTMSize, m_main.m_grid->height,
                                        m_main.m_grid->width, m_main.m_terrainSampling);
    m_main.showScene();
}

bool GeneralTab::gridNet(bool on, double step) {
    const double cx =
        m_main.m_geometry.m3_OriginX + m_main.m_geometry.rows * m_main.m_geometry.cellSize / 2.0;
    const double cy =
        m_main.m_geometry.m3_OriginY + m_main.m_geometry.columns * m_main.m_geometry.cellSize / 2.0;
    const double r =
        std::hypot(m_main.m_geometry.rows, m_main.m_geometry.columns) * m_main.m_geometry.cellSize;
    m_gridNet = viewer3d::gridNet(m_main.m_geometry, cx, cy, r, step, m_main.m_bounds.maxY);
    const bool ok = m_gridNet.message.empty();
    if (!ok) {
        m_gridBox->setChecked(false);
        platform::ui().showError(m_gridNet.message);
    }
    m_gridNet.on = on && ok;
    m_main.showScene();
    return ok;
}

// The tab's helper lines in the view.
void GeneralTab::addToolLines(osg::Group* scene) {
    if (m_gridNet.on && m_gridNet.d > 0) {
        std::vector<std::pair<Vec3, Vec3>> fine, coarse;
        const double y = m_gridHeight * m_main.m_geometry.dataHeightScale;
        const double x0 = std::min(m_gridNet.minX, m_gridNet.maxX),
                     x1 = std::max(m_gridNet.minX, m_gridNet.maxX);
        const double z0 = std::min(m_gridNet.minZ, m_gridNet.maxZ),
                     z1 = std::max(m_gridNet.minZ, m_gridNet.maxZ);
        const double d = m_gridNet.d;
        int i = 0;
        for (double x = x0; x <= x1 + 1e-9; x += d, ++i)
            (i % 10 == 0 ? coarse : fine).push_back({{x, y, z0}, {x, y, z1}});
        i = 0;
        for (double z = z0; z <= z1 + 1e-9; z += d, ++i)
            (i % 10 == 0 ? coarse : fine).push_back({{x0, y, z}, {x1, y, z}});
        scene->addChild(linesNode(fine, osg::Vec4(0.8f, 0.8f, 0.8f, 1), 1));
        scene->addChild(linesNode(coarse, osg::Vec4(0.8f, 0.8f, 0.8f, 1), 3));
    }
    if (m_axesShown) {
        // The data cube's axes at the scene origin: X red, Y (up) green, Z blue.
        const double l = std::max(m_main.m_geometry.rows, m_main.m_geometry.columns) / 2.0;
        scene->addChild(linesNode({{{0, 0, 0}, {l, 0, 0}}}, osg::Vec4(1, 0, 0, 1), 2));
        scene->addChild(linesNode({{{0, 0, 0}, {0, l, 0}}}, osg::Vec4(0, 1, 0, 1), 2));
        scene->addChild(linesNode({{{0, 0, 0}, {0, 0, l}}}, osg::Vec4(0, 0, 1, 1), 2));
    }
}

void GeneralTab::applyWireFrame(osg::Group* scene) {
    if (!m_wireFrame)
        return;
    // Outlines only; the terrain keeps its faces (it is no object of the catalogue).
    osg::ref_ptr<osg::PolygonMode> lines =
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE);
    for (unsigned i = 0; i < scene->getNumChildren(); ++i)
        if (scene->getChild(i)->getName() != "Terrain" && scene->getChild(i)->getName() != "Sky")
            scene->getChild(i)->getOrCreateStateSet()->setAttributeAndModes(lines);
}

} // namespace zov::viewer3d
