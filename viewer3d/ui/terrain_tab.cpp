/*
 * Holds the terrain tools: drape picture and colour scale, cell marks, measuring, visibility,
 * profiles and terrain editing. The grid, its editor, the camera target and the picks belong to
 * the main window and are read through m_main at each call; the tab keeps the look of the surface,
 * the measurement and the brush settings. Tools that change the terrain or its look set their
 * state first and then call rebuildTerrain(). terrainLook() and addToolLines() turn that state
 * into the tab's share of the scene. Tools that need a grid or an editor return quietly while
 * there is none.
 */
#include "viewer3d/ui/terrain_tab.h"

#include "viewer3d/ui/camera_tab.h"
#include "viewer3d/ui/general_tab.h"
#include "viewer3d/ui/light_tab.h"
#include "viewer3d/ui/main_window.h"
#include "viewer3d/ui/objects_tab.h"
#include "viewer3d/ui/picture_file.h"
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

namespace {

// The tools work in scene coordinates; their cells come from the window's cell placement.
Vec3 toTool(const Vec3& p) {
    return p;
}
// Must stay the exact inverse of toTool(): measuring and profiles send points out through one and
// back through the other.
Vec3 fromTool(const Vec3& p) {
    return p;
}

} // namespace

// The widgets are made in build(), not here. The main window is kept by reference and must outlive
// the tab.
TerrainTab::TerrainTab(TfrmMain& main) : m_main(main) {}

// To be called once, as it installs the tab's layout. The saturation gets its start value before
// its signal is connected, so setting it does not rebuild the scene.
void TerrainTab::build() {
    auto* layout = new QVBoxLayout(this);

    auto* picture = new QGroupBox(QStringLiteral("Billede"));
    auto* pictureLayout = new QGridLayout(picture);
    auto* choose = toolButton(QStringLiteral("Billede"), QStringLiteral("Vælg nyt DHM billede"));
    auto* reset = toolButton(QStringLiteral("Reset"), QStringLiteral("Gendan billede"));
    m_drapeBox = new QCheckBox(QStringLiteral("Billede"));
    m_drapeBox->setToolTip(QStringLiteral("Vis DHM billede"));
    auto* transparent = new QCheckBox(QStringLiteral("Transparent"));
    auto* twoSided = new QCheckBox(QStringLiteral("2-sidet"));
    twoSided->setToolTip(QStringLiteral("Vis DHM underside"));
    auto* saturation = new QSpinBox;
    saturation->setRange(1, 100);
    saturation->setSingleStep(10);
    saturation->setValue(100);
    saturation->setToolTip(QStringLiteral("Farvemætning"));
    connect(choose, &QPushButton::clicked, this, [this] {
        platform::FileRequest request;
        request.caption = "Fil med DHM billede";
        request.filter = "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Alle filer (*.*)|*.*";
        if (const auto file = platform::ui().selectFile(request))
            loadDrape(*file);
    });
    connect(reset, &QPushButton::clicked, this, &TerrainTab::resetDrape);
    // setChecked() does not raise clicked, so loadDrape(), resetDrape() and colourCoding() can
    // tick the box without running showDrape() again.
    connect(m_drapeBox, &QCheckBox::clicked, this, &TerrainTab::showDrape);
    connect(transparent, &QCheckBox::clicked, this, [this](bool on) {
        m_transparentDrape = on;
        rebuildTerrain();
    });
    connect(twoSided, &QCheckBox::clicked, this, [this](bool on) {
        m_twoSided = on;
        rebuildTerrain();
    });
    connect(saturation, &QSpinBox::valueChanged, this, [this](int v) {
        // 100 gives 1.0 and 10 gives 0.1; the range starting at 1 keeps the factor above 0.
        m_drapeGamma = float(v) / 100.0f;
        rebuildTerrain();
    });
    pictureLayout->addWidget(choose, 0, 0);
    pictureLayout->addWidget(reset, 0, 1);
    pictureLayout->addWidget(m_drapeBox, 0, 2);
    pictureLayout->addWidget(transparent, 1, 0);
    pictureLayout->addWidget(twoSided, 1, 1);
    pictureLayout->addWidget(saturation, 1, 2);
    auto* interval = toolButton(QStringLiteral("Int."), QStringLiteral("Vis Z-interval"));
    m_minZ = numberField(-1000, 1000, 0, 1, 1);
    m_minZ->setToolTip(QStringLiteral("Min Z."));
    m_maxZ = numberField(-1000, 1000, 1, 1, 1);
    m_maxZ->setToolTip(QStringLiteral("Max. Z"));
    // The field just edited gives way, not the other one: with Max at 1, a Min of 5 becomes 0, and
    // with Min at 0, a Max of -3 becomes 1. Equal values are let through.
    connect(m_minZ, &QDoubleSpinBox::editingFinished, this, [this] {
        if (m_maxZ->value() < m_minZ->value())
            m_minZ->setValue(m_maxZ->value() - 1);
    });
    connect(m_maxZ, &QDoubleSpinBox::editingFinished, this, [this] {
        if (m_maxZ->value() < m_minZ->value())
            m_maxZ->setValue(m_minZ->value() + 1);
    });
    connect(interval, &QPushButton::clicked, this,
            [this] { markInterval(m_minZ->value(), m_maxZ->value()); });
    auto* clear = toolButton(QStringLiteral("X"), QStringLiteral("Nulstil DHM"));
    connect(clear, &QPushButton::clicked, this, &TerrainTab::clearCellColours);
    pictureLayout->addWidget(interval, 2, 0);
    pictureLayout->addWidget(m_minZ, 2, 1);
    pictureLayout->addWidget(m_maxZ, 2, 2);
    pictureLayout->addWidget(clear, 3, 0);
    auto* coding =
        toolButton(QStringLiteral("DHM farvekodning"), QStringLiteral("DHM farvekodning"));
    connect(coding, &QPushButton::clicked, this, [this] {
        // The dialog starts from the scale in use, and only an accepted one is taken over; Cancel
        // leaves both scale and surface as they were.
        Tdan3DBitmapF dialog(m_scale, &m_main);
        if (dialog.exec() == QDialog::Accepted)
            colourCoding(dialog.scale());
    });
    pictureLayout->addWidget(coding, 3, 1, 1, 2);
    layout->addWidget(picture);

    auto* measure = new QGroupBox(QStringLiteral("Mål"));
    auto* measureLayout = new QGridLayout(measure);
    auto* init = toolButton(QStringLiteral("Init"),
                            QStringLiteral("Start måling|Der måles fra/til sigtepunkt"));
    connect(init, &QPushButton::clicked, this, &TerrainTab::startMeasure);
    auto* lines = new QCheckBox(QStringLiteral("Vis"));
    lines->setToolTip(QStringLiteral("Vis afstands-linjer"));
    connect(lines, &QCheckBox::clicked, this, &TerrainTab::showMeasureLines);
    measureLayout->addWidget(init, 0, 0);
    measureLayout->addWidget(lines, 0, 1);
    const char* names[4] = {"dZ", "dXY", "dXYZ", "Fald"};
    const QString hints[4] = {QStringLiteral("Z-Diff"), QStringLiteral("XY-Afstand"),
                              QStringLiteral("Skrå afstand"), QStringLiteral("Fald i grader")};
    // Two pairs to a row, label and then field: i = 3 gives row 2, columns 2 and 3. UpdateMeas()
    // fills the fields in the same order, so the two lists must be changed together.
    for (int i = 0; i < 4; ++i) {
        m_measureFields[i] = new QLineEdit;
        m_measureFields[i]->setReadOnly(true);
        m_measureFields[i]->setToolTip(hints[i]);
        measureLayout->addWidget(new QLabel(QString::fromLatin1(names[i])), 1 + i / 2, (i % 2) * 2);
        measureLayout->addWidget(m_measureFields[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    m_sightFree = new QCheckBox(QStringLiteral("Synlig"));
    // A result and not a choice: UpdateMeas() sets it, and the user cannot click it while it is
    // disabled.
    m_sightFree->setEnabled(false);
    measureLayout->addWidget(m_sightFree, 3, 0, 1, 2);
    layout->addWidget(measure);

    auto* analyses = new QGridLayout;
    auto* visible = toolButton(QStringLiteral("Synlig"),
                               QStringLiteral("Synlighed fra sigte-punkt|Der beregnes indtil "
                                              "afstand valgt i Max. afs."));
    m_maxDistance = numberField(2, 1000, 100, 0, 20);
    m_maxDistance->setToolTip(QStringLiteral("Max. afs."));
    connect(visible, &QPushButton::clicked, this, [this] { visibility(m_maxDistance->value()); });
    auto* profileButton =
        toolButton(QStringLiteral("Profil"),
                   QStringLiteral("Beregn terræn Z for valgt linje|Udpeg først linje"));
    m_strokeSpacing = numberField(0.1, 1000, 0.1, 1, 0.1);
    m_strokeSpacing->setToolTip(QStringLiteral("Strokeafs."));
    connect(profileButton, &QPushButton::clicked, this,
            [this] { profile(m_strokeSpacing->value()); });
    analyses->addWidget(visible, 0, 0);
    analyses->addWidget(new QLabel(QStringLiteral("Max. afs.")), 0, 1);
    analyses->addWidget(m_maxDistance, 0, 2);
    analyses->addWidget(profileButton, 1, 0);
    analyses->addWidget(new QLabel(QStringLiteral("Strokeafs.")), 1, 1);
    analyses->addWidget(m_strokeSpacing, 1, 2);
    auto* edit = toolButton(QStringLiteral("Redigér DHM"), QStringLiteral("Redigér DHM"));
    connect(edit, &QPushButton::clicked, this, &TerrainTab::openTerrainEditor);
    analyses->addWidget(edit, 2, 0, 1, 3);
    layout->addLayout(analyses);
    layout->addStretch();
}

// cellColours is a pointer into the main window and not a copy, so the look must not be used after
// that window is gone. When there is no texture to show, mode and texture keep the defaults of
// TerrainLook.
TerrainLook TerrainTab::terrainLook() const {
    TerrainLook look;
    look.editMarks = m_main.editMarks();
    look.cellColours = &m_main.m_cellColours;
    look.scale = m_scale;
    look.twoSided = m_twoSided;
    look.transparentCorner = m_transparentDrape;
    look.gamma = m_drapeGamma;
    if (m_main.m_grid)
        look.placement = cellPlacement(m_main.m_geometry, *m_main.m_grid);
    if (m_textureShown) {
        // The colour scale goes before the picture. The picture stays in m_drape meanwhile, so
        // resetDrape() can bring it back without reading the file again.
        if (m_colourCoded) {
            look.mode = SurfaceMode::ColourScale;
            look.texture = imageOfScale(m_scale);
        } else if (m_drapeLoaded) {
            look.mode = SurfaceMode::Drape;
            look.texture = imageOfPicture(m_drape);
        }
    }
    return look;
}

// Goes through the main window's showScene(), so callers must have their flags and data in place
// before the call.
void TerrainTab::rebuildTerrain() {
    m_main.showScene();
}

// A loaded picture takes the place of a colour coding and is shown at once, even if the texture
// was switched off before. The check box is tested for null because it does not exist until
// build() has run.
bool TerrainTab::loadDrape(const std::string& file) {
    m_colourCoded = false;
    QImage picture;
    if (!picture.load(QString::fromStdString(file))) {
        // The old picture stays; the user hears why nothing changed.
        m_drapeLoaded = false;
        platform::ui().showError("Billedet " + platform::fromQString(QString::fromStdString(file)) +
                                 " kan ikke l\xe6ses !");
        rebuildTerrain();
        return false;
    }
    // One pixel format whatever the file held, so imageOfPicture() is handed the same layout for
    // each file type.
    m_drape = picture.convertToFormat(QImage::Format_ARGB32);
    m_drapeLoaded = true;
    m_textureShown = true;
    if (m_drapeBox != nullptr)
        m_drapeBox->setChecked(true);
    rebuildTerrain();
    return true;
}

// Brings the loaded picture back after a colour coding or after the box was switched off.
// m_colourCoded has to go, as terrainLook() would otherwise still choose the scale. build() must
// have run, since the check box is used directly.
void TerrainTab::resetDrape() {
    if (!m_drapeLoaded)
        return;
    m_colourCoded = false;
    m_textureShown = true;
    m_drapeBox->setChecked(true);
    rebuildTerrain();
}

void TerrainTab::showDrape(bool on) {
    // The click has already changed the box by now, so a refusal has to clear it again. Showing
    // needs a loaded grid and either a picture or a colour scale.
    if (!m_main.m_gridLoaded || (!m_drapeLoaded && !m_colourCoded)) {
        m_drapeBox->setChecked(false);
        return;
    }
    m_textureShown = on;
    if (!on)
        m_twoSided = false;
    rebuildTerrain();
}

void TerrainTab::colourCoding(const ColourScale& scale) {
    // Kept as well as used: the next colour dialog opens with this scale.
    m_scale = scale;
    m_colourCoded = true;
    m_textureShown = true;
    if (m_drapeBox != nullptr)
        m_drapeBox->setChecked(true);
    rebuildTerrain();
}

// The marks go into the editor's editMarks and not into m_cellColours, so clearCellColours() does
// not remove them.
void TerrainTab::markInterval(double minZ, double maxZ) {
    if (!m_main.m_grid || !m_main.m_editor)
        return;
    markHeightInterval(*m_main.m_grid, m_main.m_editor->editMarks, minZ, maxZ);
    rebuildTerrain();
}

// visibility() hands the same array to visibilityFromTarget(), so what that left in the cells is
// wiped as well.
void TerrainTab::clearCellColours() {
    std::fill(m_main.m_cellColours.values.begin(), m_main.m_cellColours.values.end(), 0u);
    rebuildTerrain();
}

void TerrainTab::markTarget() {
    if (!m_main.m_grid || !m_main.m_editor)
        return;
    int row = 0, column = 0;
    // In the scene x and z span the ground and y is the height, hence target.x and target.z. The
    // target can lie beyond the grid; the bounds test below keeps editMarks.at() inside it.
    m_main.sceneTerrain().cellOf(m_main.m_camera.target.x, m_main.m_camera.target.z, row, column);
    if (row < 0 || row >= m_main.m_grid->height || column < 0 || column >= m_main.m_grid->width)
        return;
    m_main.m_editor->editMarks.at(row, column) = editMarkValue;
    rebuildTerrain();
}

// The start point is frozen here, while the other end is the camera target at each UpdateMeas().
// The call right away has both ends in one point, which replaces the figures of an earlier
// measurement. Pressing again moves the start.
void TerrainTab::startMeasure() {
    m_measuring = true;
    m_measureStart = m_main.m_camera.target;
    UpdateMeas();
}

// Has to be called after the target has moved for the fields to follow. Only the stored
// measurement and the fields are renewed here; addToolLines() picks up the new end points the next
// time it is called.
void TerrainTab::UpdateMeas() {
    if (!m_measuring)
        return;
    const SceneTerrain terrain = m_main.sceneTerrain();
    m_measurement = measure(terrain, toTool(m_measureStart), toTool(m_main.m_camera.target),
                            m_main.m_geometry.cellSize);
    // The six end points are turned back into scene coordinates in place, since addToolLines()
    // uses them as they stand.
    for (Vec3* p : {&m_measurement.verticalLeg[0], &m_measurement.verticalLeg[1],
                    &m_measurement.horizontalLeg[0], &m_measurement.horizontalLeg[1],
                    &m_measurement.slopeLine[0], &m_measurement.slopeLine[1]})
        *p = fromTool(*p);
    const double values[4] = {m_measurement.dZ, m_measurement.dXY, m_measurement.dXYZ,
                              m_measurement.slope};
    for (int i = 0; i < 4; ++i)
        m_measureFields[i]->setText(q(base::trimBlanks(base::formatHeight(values[i]))));
    m_sightFree->setChecked(m_measurement.visible);
}

// The box can be ticked before anything is measured; addToolLines() then adds nothing until
// startMeasure() has run.
void TerrainTab::showMeasureLines(bool on) {
    m_measureLinesShown = on;
    m_main.refreshToolLines();
}

void TerrainTab::visibility(double maxDistance) {
    if (!m_main.m_grid)
        return;
    visibilityFromTarget(m_main.sceneTerrain(), m_main.m_cellColours,
                         toTool(m_main.m_camera.target), maxDistance);
    rebuildTerrain();
}

// Samples the terrain along the picked line, adds the result to the scene as a new line and to the
// input list as records, then offers to save those records. The checks come before the first
// change, so a refused profile leaves scene and list as they were.
void TerrainTab::profile(double spacing) {
    if (!m_main.m_grid)
        return;
    if (m_main.m_pickedLine < 0) {
        platform::ui().showError("Udpeg f\xf8rst linje ...");
        return;
    }
    std::vector<Vec3> nodes;
    for (const Vec3& node :
         m_main.m_objects.table(ObjectKind::Line)[std::size_t(m_main.m_pickedLine)].nodes)
        nodes.push_back(toTool(node));
    std::vector<ProfileSample> samples =
        profileSamples(m_main.sceneTerrain(), nodes, spacing, m_main.m_geometry.cellSize);
    if (samples.empty()) {
        // A line of one node, of no length, or a spacing of 0: nothing to sample.
        platform::ui().showError("Profilet har ingen l\xe6ngde (eller strokeafstanden er 0)");
        return;
    }
    // The limit must hold one point more than the samples: if maxDrawnPoints were 1000, 999
    // samples would pass and 1000 would be refused.
    if (samples.size() + 1 > maxDrawnPoints) {
        platform::ui().showError(profileTooLongMessage(samples.size()));
        return;
    }
    for (ProfileSample& s : samples)
        s.scene = fromTool(s.scene);
    const std::string code = m_main.m_objectsTab->m_drawing.activeCode.empty()
                                 ? std::string("PROFIL")
                                 : base::trimBlanks(m_main.m_objectsTab->m_drawing.activeCode);
    // Made once and used twice, for the input list and for the file, so both hold the same
    // profile.
    const std::vector<std::string> records = profileRecords(samples, m_main.m_geometry, code);
    m_main.m_inputList.insert(m_main.m_inputList.end(), records.begin(), records.end());
    // Builder and constructors are given the main window's own tables, so the new line ends up
    // there. drawnPoints must be filled before addLine3D(), whose arguments carry no points.
    SceneBuilder builder(m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                         m_main.m_geometry);
    builder.settings = m_main.m_buildSettings;
    ObjectConstructors make(builder, m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                            m_main.m_geometry);
    for (const ProfileSample& s : samples)
        make.drawnPoints.points.push_back(s.scene);
    make.addLine3D("P", code, "Profile");
    m_main.showScene();
    // Asked when the line is already in the scene: a cancel skips the file alone, and the profile
    // stays in the view and in the input list.
    const std::string file = m_main.askSaveFile(
        "Gem profil", "profile.pkt", "Punktkataloger (*.pkt)|*.pkt|Alle filer (*.*)|*.*", "pkt");
    if (file.empty())
        return;
    const std::string problem = writeProfileFile(file, records);
    if (!problem.empty())
        platform::ui().showError(problem);
}

// The window is made on first use and then kept, so the callbacks are set once. They capture this
// tab, which must live as long as the window can call them. The settings that count are the tab's
// own: each opening writes them into the window, and onSettingsChanged copies them back.
TDHMRedF* TerrainTab::openTerrainEditor() {
    if (m_terrainEditor == nullptr) {
        m_terrainEditor = new TDHMRedF(&m_main);
        m_terrainEditor->onSettingsChanged = [this] {
            m_editHeight = m_terrainEditor->editHeight();
            m_brushWidth = m_terrainEditor->brushWidth();
            m_editOperator = m_terrainEditor->editOperator();
        };
        m_terrainEditor->onTargetHeight = [this] {
            double w1 = 0, w2 = 0, h = 0;
            m_main.m_geometry.ScreenToWorld(m_main.m_camera.target, w1, w2, h);
            // Set here as well as in the window, because terrainPoint() and terrainSelected() read
            // the tab's value.
            m_editHeight = h;
            m_terrainEditor->setEditHeight(h);
        };
        m_terrainEditor->onPoint = [this] { terrainPoint(); };
        m_terrainEditor->onSelected = [this] { terrainSelected(); };
        m_terrainEditor->onCode = [this] { terrainCode(); };
        m_terrainEditor->onAccept = [this] { acceptTerrain(); };
        m_terrainEditor->onUndo = [this] { undoTerrain(); };
        m_terrainEditor->onSave = [this] { saveTerrain(); };
        m_terrainEditor->onSecondModel = [this] {
            if (!m_main.m_editor)
                return;
            platform::FileRequest request;
            // The literal is split because b is a hexadecimal digit: written in one piece, the
            // escape would run on as \xc5b.
            request.caption = "\xc5"
                              "bn 3D DHM-fil";
            request.filter =
                "ArcGrid filer (*.asc)|*.asc|GeoTiff filer (*.tif)|*.tif|Alle filer (*.*)|*.*";
            const auto file = platform::ui().selectFile(request);
            if (!file)
                return;
            // Loaded into a grid of its own and merged only on success, so a file that cannot be
            // read leaves the terrain unchanged.
            base::TGrd second;
            const base::GridResult loaded = second.Loadfromfile(*file);
            if (!loaded.ok) {
                platform::ui().showError(loaded.message.empty() ? base::cannotOpenText(*file)
                                                                : loaded.message);
                return;
            }
            m_main.m_editor->mergeSecondModel(second, m_editOperator, m_main.m_geometry.m3_OriginX,
                                              m_main.m_geometry.m3_OriginY);
            m_main.m_dtmChanged = true;
            rebuildTerrain();
        };
    }
    m_terrainEditor->showSettings(m_editHeight, m_brushWidth, m_editOperator);
    m_terrainEditor->show();
    m_terrainEditor->raise();
    return m_terrainEditor;
}

// Takes the height scale out of the scene height: with a dataHeightScale of 2, a target at y = 50
// gives 25. The scale must not be 0.
double TerrainTab::targetHeightMetres() const {
    return m_main.m_camera.target.y / m_main.m_geometry.dataHeightScale;
}

void TerrainTab::terrainPoint() {
    if (!m_main.m_editor)
        return;
    // Operators 0 and 1 use the height set in the tab, the higher ones the height of the target
    // itself.
    const float value = float(m_editOperator <= 1 ? m_editHeight : targetHeightMetres());
    const Vec3 t = toTool(m_main.m_camera.target);
    const Volumes v = m_main.m_editor->setTerrainZ(t.x, t.z, value, m_brushWidth,
                                                   actionOfOperator(m_editOperator),
                                                   northArrowAngle(m_main.m_camera));
    m_main.m_dtmChanged = true;
    // The window exists only after openTerrainEditor(), hence the test before the volumes are
    // shown.
    if (m_terrainEditor != nullptr)
        m_terrainEditor->showVolumes(v.plus, v.minus);
    rebuildTerrain();
}

// Uses the picked object as a guide for the brush: along a line, over the inside of a polygon, or
// at the position of a cube or sphere. A picked line goes before any other picked object. For
// lines and polygons, operators 2 to 4 take the height from the object and the others use
// m_editHeight. add() sums the volumes of the single strokes.
void TerrainTab::terrainSelected() {
    if (!m_main.m_editor)
        return;
    const int action = actionOfOperator(m_editOperator);
    const bool fromObject = m_editOperator >= 2 && m_editOperator <= 4;
    const double heading = northArrowAngle(m_main.m_camera);
    Volumes sum;
    auto add = [&](const Volumes& v) {
        sum.plus += v.plus;
        sum.minus += v.minus;
    };
    if (m_main.m_pickedLine >= 0) {
        const SceneObject& line =
            m_main.m_objects.table(ObjectKind::Line)[std::size_t(m_main.m_pickedLine)];
        const auto& nodes = line.nodes;
        // One factor from scene height to model height: catalogueHeightFactor() is applied and
        // dataHeightScale taken out. The polygon branch does the same in two steps, first in ys
        // and then in value.
        const double toMetres =
            catalogueHeightFactor(line, m_main.m_geometry.dataHeightScale, true) /
            m_main.m_geometry.dataHeightScale;
        const double cs = m_main.m_geometry.cellSize;
        for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
            const Vec3 a = toTool(nodes[k]), b = toTool(nodes[k + 1]);
            const double length = std::hypot(b.x - a.x, b.z - a.z);
            // Segments shorter than two cells are left out, as the brush would stamp on itself.
            if (length < 2 * cs)
                continue;
            // The stamps lie closer than one cell, so none is skipped along the way. With cells of
            // 10 and a segment of 30 they fall at 0, 4, 8 and so on up to 28, eight in all. The
            // end node itself is hit by the next segment, if that is long enough to be used.
            for (double t = 0; t <= length; t += 0.4 * cs) {
                const double f = t / length;
                const double y = a.y + (b.y - a.y) * f;
                // The line's catalogue heights, whatever the height scales do to the view.
                const float value = float(fromObject ? y * toMetres : m_editHeight);
                add(m_main.m_editor->setTerrainZ(a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f,
                                                 value, m_brushWidth, action, heading));
            }
        }
    } else if (m_main.m_pickedIndex >= 0 && (m_main.m_pickedKind == ObjectKind::Polygon)) {
        const SceneObject& area =
            m_main.m_objects.table(m_main.m_pickedKind)[std::size_t(m_main.m_pickedIndex)];
        const auto& nodes = area.nodes;
        if (nodes.empty())
            return;
        // Moves the user's target to the first corner, also when terrainCode() goes through the
        // areas. The heading was read before this and stays the same for all strokes.
        m_main.m_camera.target = nodes.front();
        std::vector<double> xs, zs, ys;
        for (const Vec3& n : nodes) {
            const Vec3 p = toTool(n);
            xs.push_back(p.x);
            zs.push_back(p.z);
            ys.push_back(p.y *
                         catalogueHeightFactor(area, m_main.m_geometry.dataHeightScale, true));
        }
        // The first corner is repeated to close the outline. The repeat counts in xs.size() below:
        // more than 2 means at least two real corners, more than 3 at least three.
        xs.push_back(xs.front());
        zs.push_back(zs.front());
        ys.push_back(ys.front());
        const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
        const auto [minZ, maxZ] = std::minmax_element(zs.begin(), zs.end());
        // The plane through the first three vertices gives "Min", "Max" and "Z" their height.
        const Vec3 p0{xs[0], ys[0], zs[0]};
        const Vec3 p1 = xs.size() > 2 ? Vec3{xs[1], ys[1], zs[1]} : p0;
        const Vec3 p2 = xs.size() > 3 ? Vec3{xs[2], ys[2], zs[2]} : p0;
        const Vec3 u{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z},
            w{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        // The normal of that plane, u x w. With corners (0,10,0), (10,12,0) and (0,10,10) it is
        // (20,-100,0), and the point x = 5, z = 3 gets 10 - (20*5 + 0*3)/-100 = 11. With fewer
        // than three corners, or three in a row, n.y is 0 and the area is taken as flat at the
        // first corner's height, which also avoids a division by 0.
        const Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        // Runs over the rounded bounding box with one step more at the upper ends; points that
        // fall outside the outline are turned away by pointInPolygon().
        for (long x = std::lround(*minX); x <= std::lround(*maxX) + 1; ++x)
            for (long z = std::lround(*minZ); z <= std::lround(*maxZ) + 1; ++z) {
                if (!pointInPolygon(xs, zs, double(x), double(z)))
                    continue;
                double y = p0.y;
                if (std::abs(n.y) > 1e-12)
                    y = p0.y - (n.x * (double(x) - p0.x) + n.z * (double(z) - p0.z)) / n.y;
                const float value =
                    float(fromObject ? y / m_main.m_geometry.dataHeightScale : m_editHeight);
                // A brush of 1 and not m_brushWidth, because the points fill the area themselves
                // and a wide brush would reach past its edge.
                add(m_main.m_editor->setTerrainZ(double(x), double(z), value, 1, action, heading));
            }
    } else if (m_main.m_pickedIndex >= 0 && (m_main.m_pickedKind == ObjectKind::Cube ||
                                             m_main.m_pickedKind == ObjectKind::Sphere)) {
        const SceneObject& object =
            m_main.m_objects.table(m_main.m_pickedKind)[std::size_t(m_main.m_pickedIndex)];
        const Vec3 p = toTool(object.position);
        const double metres =
            p.y * catalogueHeightFactor(object, m_main.m_geometry.dataHeightScale, false) /
            m_main.m_geometry.dataHeightScale;
        // For a cube or sphere only operator 4 takes the object's own height; with the others
        // m_editHeight is used.
        const float value = float(m_editOperator == 4 ? metres : m_editHeight);
        m_main.m_editor->setTerrainZ(p.x, p.z, value, m_brushWidth, action, heading);
        m_main.m_dtmChanged = true;
        rebuildTerrain();
        return;
    } else if (m_main.m_pickedIndex < 0) {
        platform::ui().showError("Udpeg objekt (Linje/polygon)...");
        return;
    } else {
        // Other kinds of object give the brush nothing to follow; leaving here keeps m_dtmChanged
        // as it was.
        return;
    }
    m_main.m_dtmChanged = true;
    // Added up over the calls for terrainCode(), which starts from 0 and shows the total at the
    // end. The window gets the figures of this object alone.
    m_codeVolumes.plus += sum.plus;
    m_codeVolumes.minus += sum.minus;
    if (m_terrainEditor != nullptr)
        m_terrainEditor->showVolumes(sum.plus, sum.minus);
    rebuildTerrain();
}

// Picks the objects of one code in turn and runs terrainSelected() on each, so operator, height
// and brush count as they do for a single object. The user's own pick is lost on the way, and
// nothing is picked afterwards.
void TerrainTab::terrainCode() {
    if (!m_main.m_editor || m_main.m_usedCodes.empty())
        return;
    std::vector<std::string> items;
    for (const code_type& code : m_main.m_usedCodes)
        items.push_back(code.code);
    const auto chosen = platform::ui().choose("Kode", items, 0);
    if (!chosen || *chosen < 0 || *chosen >= int(items.size()))
        return;
    std::string code = items[std::size_t(*chosen)];
    // Only the part before '|' is compared: "A1 |text" gives "A1". Without a '|', find() returns
    // npos and the whole text is kept.
    code = base::trimBlanks(code.substr(0, code.find('|')));
    // Every area, then every line, then every point object of the code, as if picked.
    m_codeVolumes = Volumes{};
    for (ObjectKind kind :
         {ObjectKind::Polygon, ObjectKind::Line, ObjectKind::Cube, ObjectKind::Sphere})
        for (int i = 0; i < m_main.m_objects.count(kind); ++i) {
            const SceneObject& o = m_main.m_objects.table(kind)[std::size_t(i)];
            // Hint is the field that holds an object's code here; objects with Tag -1 are passed
            // over.
            if (o.Tag == -1 || o.Hint != code)
                continue;
            // terrainSelected() looks at m_pickedLine first, so cubes and spheres, which come
            // after the lines, rely on selectObject() leaving no line picked.
            if (kind == ObjectKind::Line)
                m_main.selectLine(i);
            else
                m_main.selectObject(kind, i);
            terrainSelected();
        }
    m_main.unpick();
    // Replaces the figures of the last object by the total for the code.
    if (m_terrainEditor != nullptr)
        m_terrainEditor->showVolumes(m_codeVolumes.plus, m_codeVolumes.minus);
    rebuildTerrain();
}

// The volumes shown are cleared along with resetDHM(), so the window counts from the accepted
// state. m_dtmChanged is left alone, as nothing is written to a file here.
void TerrainTab::acceptTerrain() {
    if (!m_main.m_editor)
        return;
    m_main.m_editor->resetDHM();
    if (m_terrainEditor != nullptr)
        m_terrainEditor->clearVolumes();
    rebuildTerrain();
}

void TerrainTab::undoTerrain() {
    if (!m_main.m_editor)
        return;
    m_main.m_editor->undoDHM();
    rebuildTerrain();
}

// Needs only the grid, not the editor. An empty name from askSaveFile() ends the saving without a
// message.
void TerrainTab::saveTerrain() {
    if (!m_main.m_grid)
        return;
    const std::string file = m_main.askSaveFile(
        "Gem 3D DHM-fil", "zov3d.asc",
        "ArcGrid filer (*.asc)|*.asc|GeoTiff filer (*.tif)|*.tif|Alle filer (*.*)|*.*", "asc");
    if (file.empty())
        return;
    const base::GridResult saved = m_main.m_grid->savefile(file);
    // The grid's own message goes first; the general text is used when it gives none.
    if (!saved.ok)
        platform::ui().showError(saved.message.empty() ? base::cannotSaveText(file)
                                                       : saved.message);
}

// The tab's helper lines in the view.
void TerrainTab::addToolLines(osg::Group* scene) {
    // Needs both a started measurement and the ticked box. Each pair is a segment of its own, so
    // the two legs and the slope are not joined into one path. The group holds the node by
    // reference count, so there is nothing to free here.
    if (m_measuring && m_measureLinesShown) {
        scene->addChild(linesNode({{m_measurement.verticalLeg[0], m_measurement.verticalLeg[1]},
                                   {m_measurement.horizontalLeg[0], m_measurement.horizontalLeg[1]},
                                   {m_measurement.slopeLine[0], m_measurement.slopeLine[1]}},
                                  osg::Vec4(1, 1, 0, 1), 2));
    }
}

} // namespace zov::viewer3d
