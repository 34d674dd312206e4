/*
 * Builds the panel of object tools for the 3D view and carries out its commands: editing a code's
 * look, hiding codes, placing symbols, drawing, inspecting, deleting and saving. It works on the
 * object tables, code table and input lines held by the main window, then asks that window to show
 * the scene or build it again. Commands on an existing object start from the main window's picked
 * line or picked index, where a negative number means nothing is picked. A drawing runs from
 * drawButton through placePoint to finishDrawing, which turns the points into catalogue records
 * and lasting objects. The code, drawing and symbol windows are made at first use and then reused.
 */
#include "viewer3d/ui/objects_tab.h"

#include "viewer3d/ui/camera_tab.h"
#include "viewer3d/ui/general_tab.h"
#include "viewer3d/ui/light_tab.h"
#include "viewer3d/ui/main_window.h"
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

namespace {

// Turns v about an axis of any length by the right-hand rule. With v = (0, 0, 1), axis (0, 1, 0)
// and 90 degrees, the cross product is (1, 0, 0), cos is 0 and sin is 1, so the result is (1, 0,
// 0).
Vec3 rotated(const Vec3& v, const Vec3& axis, double degrees) {
    // Rodrigues' rotation about a unit axis.
    const double l = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // A zero axis has no direction, and dividing by its length would fill the result with NaN. The
    // vector comes back unrotated instead.
    if (l <= 0)
        return v;
    const Vec3 k{axis.x / l, axis.y / l, axis.z / l};
    const double a = degrees * std::acos(-1.0) / 180, c = std::cos(a), s = std::sin(a);
    // The dot product is the part of v along the axis, which the rotation leaves alone; the cross
    // product below gives the direction in which the remaining part turns.
    const double d = k.x * v.x + k.y * v.y + k.z * v.z;
    const Vec3 x{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return {v.x * c + x.x * s + k.x * d * (1 - c), v.y * c + x.y * s + k.y * d * (1 - c),
            v.z * c + x.z * s + k.z * d * (1 - c)};
}

// A polygon's closing node repeats its first: it is not a vertex of its own.
std::size_t shownNodes(const SceneObject& o) {
    const std::size_t n = o.nodes.size();
    // A single node would be its own first and last, so it is kept as a vertex.
    if (o.kind == ObjectKind::Polygon && n > 1) {
        const Vec3& a = o.nodes.front();
        const Vec3& b = o.nodes.back();
        // The comparison is exact, which works because a closing node is a copy of the first one.
        // Four nodes with equal ends give 3 vertices; four nodes with different ends give 4.
        if (a.x == b.x && a.y == b.y && a.z == b.z)
            return n - 1;
    }
    return n;
}

} // namespace

ObjectsTab::ObjectsTab(TfrmMain& main) : m_main(main) {}

// Makes the controls and connects them to the commands. Spin boxes get their range and start value
// before valueChanged is connected, so building the panel does not set off scene work. The check
// boxes use clicked, which Qt emits for the user's action but not for setChecked.
void ObjectsTab::build() {
    auto* layout = new QGridLayout(this);
    auto* codes = toolButton(QStringLiteral("3D &Kodetabel"), QStringLiteral("Redigér kodetabel"));
    auto* onOff = toolButton(QStringLiteral("Sluk / Tænd"), QStringLiteral("Sluk/Tænd koder"));
    auto* symbology = toolButton(QStringLiteral("&Symbologi"), QStringLiteral("Symbologi"));
    auto* load = toolButton(QStringLiteral("Hent ..."), QStringLiteral("Indlæs suppl. data"));
    connect(codes, &QPushButton::clicked, this, &ObjectsTab::openCodeWindow);
    connect(onOff, &QPushButton::clicked, this, &ObjectsTab::openUsedCodes);
    connect(symbology, &QPushButton::clicked, this, &ObjectsTab::symbology);
    connect(load, &QPushButton::clicked, this, [this] {
        platform::FileRequest request;
        request.caption = "Hent suppl. data";
        request.filter = "Punktfiler|*.pkt|Alle|*.*";
        request.defaultExtension = "pkt";
        const auto file = platform::ui().selectFile(request);
        if (!file)
            return;
        // The whole file is read before the main window's input list is touched, so a file that
        // cannot be opened leaves the list and the scene as they were.
        const auto lines = base::readTextLines(*file);
        if (!lines) {
            base::showCannotOpen(*file);
            return;
        }
        // The earlier objects stay in the scene; the new ones join the tables.
        m_main.m_inputList = *lines;
        m_main.GetPntFile();
        m_main.showScene();
    });
    layout->addWidget(codes, 0, 0);
    layout->addWidget(onOff, 0, 1);
    layout->addWidget(symbology, 1, 0);
    layout->addWidget(load, 1, 1);
    auto* labels = new QCheckBox(QStringLiteral("Vis objektkoder"));
    labels->setToolTip(QStringLiteral("Vis kode som tekst på flader"));
    connect(labels, &QCheckBox::clicked, this, [this](bool on) {
        // The flag belongs to the build settings that scene builders copy, so it has to be set
        // before the rebuild starts.
        m_main.m_buildSettings.showObjectCodes = on;
        m_main.rebuild();
    });
    layout->addWidget(labels, 2, 0, 1, 2);
    auto* width = new QSpinBox;
    width->setRange(1, 16);
    width->setValue(2);
    width->setToolTip(QStringLiteral("Skalering af linjebredde"));
    connect(width, &QSpinBox::valueChanged, this, [this](int v) { setLineWidth(v); });
    auto* size = new QSpinBox;
    size->setRange(1, 50);
    size->setValue(2);
    size->setToolTip(QStringLiteral("Skalering af punkter"));
    connect(size, &QSpinBox::valueChanged, this, [this](int v) { setPointSize(v); });
    layout->addWidget(new QLabel(QStringLiteral("Linjebrd.")), 3, 0);
    layout->addWidget(width, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Punktstr.")), 4, 0);
    layout->addWidget(size, 4, 1);
    auto* draw = toolButton(QStringLiteral("Tegn"), QStringLiteral("Tegn"));
    auto* remove = toolButton(QStringLiteral("Slet"), QStringLiteral("Slet valgt objekt"));
    connect(draw, &QPushButton::clicked, this, &ObjectsTab::openDrawing);
    auto* symbol = toolButton(QStringLiteral("Hent 3D-symbol"), QStringLiteral("Hent 3D-symbol"));
    connect(symbol, &QPushButton::clicked, this, &ObjectsTab::fetchSymbol);
    layout->addWidget(symbol, 8, 0);
    auto* editSymbolButton =
        toolButton(QStringLiteral("&Redigér symbol"), QStringLiteral("Redigér symbol-parametre"));
    connect(editSymbolButton, &QPushButton::clicked, this, &ObjectsTab::editSymbol);
    layout->addWidget(editSymbolButton, 8, 1);
    auto* inspect = toolButton(QStringLiteral("Vis"), QStringLiteral("Vis objekt"));
    connect(inspect, &QPushButton::clicked, this, &ObjectsTab::inspectPicked);
    layout->addWidget(inspect, 6, 1);
    connect(remove, &QPushButton::clicked, this, &ObjectsTab::deletePicked);
    layout->addWidget(draw, 5, 0);
    layout->addWidget(remove, 5, 1);
    auto* snap = new QCheckBox(QStringLiteral("Vis snap-punkter"));
    connect(snap, &QCheckBox::clicked, this, &ObjectsTab::showSnapPoints);
    layout->addWidget(snap, 6, 0);
    auto* saveNewButton = toolButton(QStringLiteral("Gem nye"), QStringLiteral("Gem nye data"));
    connect(saveNewButton, &QPushButton::clicked, this, &ObjectsTab::saveNew);
    auto* saveAll = toolButton(QStringLiteral("Gem data"), QStringLiteral("Gem alle objekter"));
    connect(saveAll, &QPushButton::clicked, this, &ObjectsTab::saveData);
    layout->addWidget(saveNewButton, 7, 0);
    layout->addWidget(saveAll, 7, 1);
    auto* path = new QGroupBox(QStringLiteral("Path"));
    auto* pathLayout = new QGridLayout(path);
    auto* pathCode = new QComboBox;
    pathCode->setToolTip(QStringLiteral("Aktiv kode for Path"));
    // Lists the codes of type POINT, the ones a path can run along. Slots in the code table count
    // from 1 up to and including count(). The text has the "code | type" form that splitCodeChoice
    // takes apart again.
    auto fillPathCodes = [this, pathCode] {
        pathCode->clear();
        for (int slot = 1; slot <= m_main.m_codeTable.count(); ++slot)
            if (m_main.m_codeTable.entry(slot).mat_type == "POINT")
                pathCode->addItem(q(m_main.m_codeTable.entry(slot).mat_code + " | POINT"));
    };
    auto* pathStart = toolButton(QStringLiteral("start"), QStringLiteral("Start"));
    auto* pathStop = toolButton(QStringLiteral("stop"), QStringLiteral("Stop"));
    connect(pathStart, &QPushButton::clicked, this, [this, pathCode, fillPathCodes] {
        // The list is filled at the first press of start, when the code table has had time to be
        // loaded. Qt makes the first item added to an empty combo box the current one, so that
        // same press already plays the first POINT code. A list with items in it is not filled
        // again.
        if (pathCode->count() == 0)
            fillPathCodes();
        std::string code, type;
        splitCodeChoice(platform::fromQString(pathCode->currentText()), code, type);
        startPath(code);
    });
    connect(pathStop, &QPushButton::clicked, this, &ObjectsTab::stopPath);
    m_pathRepeat = new QCheckBox(QStringLiteral("Gentag"));
    m_pathRepeat->setToolTip(QStringLiteral("Gentag gennemløb af positioner"));
    auto* pathInterval = new QSpinBox;
    pathInterval->setRange(20, 1000);
    pathInterval->setSingleStep(10);
    pathInterval->setValue(200);
    pathInterval->setToolTip(QStringLiteral("Tid mellem flytning"));
    connect(pathInterval, &QSpinBox::valueChanged, this,
            [this](int ms) { m_pathTimer.setInterval(ms); });
    auto* bigger = toolButton(QStringLiteral("+"), QStringLiteral("Størrelse"));
    auto* smaller = toolButton(QStringLiteral("-"), QStringLiteral("Størrelse"));
    connect(bigger, &QPushButton::clicked, this, [this] {
        // The steps multiply the size, so they feel alike for small and large spheres. From 1, a
        // plus gives 1.5 and a minus after it gives 1.05, not 1 again. Only the tool lines are
        // drawn anew, since the objects themselves do not change.
        m_pathScale *= 1.5;
        m_main.refreshToolLines();
    });
    connect(smaller, &QPushButton::clicked, this, [this] {
        m_pathScale *= 0.7;
        m_main.refreshToolLines();
    });
    pathLayout->addWidget(pathCode, 0, 0, 1, 4);
    pathLayout->addWidget(pathStart, 1, 0);
    pathLayout->addWidget(pathStop, 1, 1);
    pathLayout->addWidget(bigger, 1, 2);
    pathLayout->addWidget(smaller, 1, 3);
    pathLayout->addWidget(m_pathRepeat, 2, 0, 1, 4);
    // The interval gets a row of its own: beside "Gentag" its caption was cut off.
    pathLayout->addWidget(new QLabel(QStringLiteral("Opdat (ms)")), 3, 0, 1, 2);
    pathLayout->addWidget(pathInterval, 3, 2, 1, 2);
    layout->addWidget(path, 9, 0, 1, 2);
    // The spin box got its 200 before its signal was connected, so the timer has to be given the
    // same start value here. Keep the two numbers equal.
    m_pathTimer.setInterval(200);
    connect(&m_pathTimer, &QTimer::timeout, this, &ObjectsTab::pathTick);
    layout->setRowStretch(10, 1);
}

// Opens the material editor on the code table entry of the picked object. The change therefore
// reaches the other objects that share this entry, not just the picked one. A picked index is
// looked at before a picked line.
void ObjectsTab::symbology() {
    // The picked object's code gets the edited look; the scene is built again with it.
    const SceneObject* picked =
        m_main.m_pickedIndex >= 0
            ? &m_main.m_objects.table(m_main.m_pickedKind)[std::size_t(m_main.m_pickedIndex)]
            : (m_main.m_pickedLine >= 0
                   ? &m_main.m_objects.table(ObjectKind::Line)[std::size_t(m_main.m_pickedLine)]
                   : nullptr);
    if (picked == nullptr) {
        platform::ui().showError(std::string("Udpeg først objekt med Info-funktionen"_cp));
        return;
    }
    int slot = picked->Tag;
    // A Tag outside 1..count() points at no entry. The object then gets a new default entry in the
    // slot after the last one, with the code taken from its hint; if the table takes no more
    // entries, the command ends here.
    if (slot < 1 || slot > m_main.m_codeTable.count()) {
        table_data_3d entry = defaultEntry3D(m_main.m_codeTable.count() + 1);
        entry.mat_code = codeOfHint(picked->Hint, picked->kind);
        if (!m_main.m_codeTable.append(entry))
            return;
        // The appended entry is the last one, so its slot equals the new count.
        slot = m_main.m_codeTable.count();
    }
    // The dialog works on a shared buffer holding a copy of the entry. Cancel leaves the entry
    // itself alone, and only an accepted dialog copies the buffer back.
    table_data_3d& buffer = base::materialEntryBuffer();
    buffer = m_main.m_codeTable.entry(slot);
    base::Tred3DKodfrm editor(&m_main, buffer);
    if (editor.exec() != QDialog::Accepted)
        return;
    buffer.mat_lib_used = -1;
    m_main.m_codeTable.entry(slot) = buffer;
    // Marks the code table as changed before the rebuild, which then gives the objects their new
    // look. The picked pointer must not be used after the rebuild, as the object tables may have
    // been filled anew.
    m_main.m_codeTable.changed = true;
    m_main.rebuild();
}

// Starts the run along the point cloud of the given code from its first node. The sphere is placed
// there at once, so it does not wait at an old position for the first timer tick.
void ObjectsTab::startPath(const std::string& code) {
    m_pathCloud = pathCloudOf(m_main.m_objects, code);
    base::writeDebugLog(code + "-" + (m_pathCloud >= 0 ? code : std::string()));
    m_path.counter = 0;
    m_path.running = true;
    m_pathShown = true;
    // A negative number means that no cloud was found for the code, and front() on an empty node
    // list is undefined. In both cases the sphere keeps the position it had.
    if (m_pathCloud >= 0 &&
        !m_main.m_objects.table(ObjectKind::PointCloud)[std::size_t(m_pathCloud)].nodes.empty())
        m_pathPosition =
            m_main.m_objects.table(ObjectKind::PointCloud)[std::size_t(m_pathCloud)].nodes.front();
    m_pathTimer.start();
    m_main.refreshToolLines();
}

// Moves the sphere one step for each timer tick. m_path decides which node comes next and when the
// run is over; this method only looks up the position and has the tool lines redrawn.
void ObjectsTab::pathTick() {
    // Drops a tick that arrives while an earlier one is still being handled, which can happen if
    // the redraw lets events through. The flag is cleared on the last line, so an early return
    // added between the two would stop the sphere for good.
    if (m_pathBusy)
        return;
    m_pathBusy = true;
    // The cloud is looked up by index at each tick because the tables may have been rebuilt with
    // fewer clouds since the start. An index that no longer fits moves nothing.
    if (m_pathCloud >= 0 && m_pathCloud < m_main.m_objects.count(ObjectKind::PointCloud)) {
        const auto& nodes =
            m_main.m_objects.table(ObjectKind::PointCloud)[std::size_t(m_pathCloud)].nodes;
        // The check box is read at each tick, so the user can turn repeating on or off during a
        // run.
        m_path.repeat = m_pathRepeat != nullptr && m_pathRepeat->isChecked();
        const int at = m_path.tick(int(nodes.size()));
        // tick can give a number that is not a node, so the range is checked before the lookup.
        // The sphere then stays where it was.
        if (at >= 0 && at < int(nodes.size()))
            m_pathPosition = nodes[std::size_t(at)];
        // The timer is stopped once m_path reports that it is no longer running; otherwise it
        // would go on redrawing the same position.
        if (!m_path.running)
            m_pathTimer.stop();
        m_main.refreshToolLines();
    }
    m_pathBusy = false;
}

TshMCodeFrm* ObjectsTab::openCodeWindow() {
    if (m_codeWindow == nullptr) {
        // The window works on the main window's own code table and has the main window as parent.
        // It is made once, so later calls bring the same window to the front.
        m_codeWindow = new TshMCodeFrm(m_main.m_codeTable, &m_main);
        m_codeWindow->rebuildScene = [this] { m_main.rebuild(); };
    }
    m_codeWindow->show();
    m_codeWindow->raise();
    return m_codeWindow;
}

TshUCodeFrm* ObjectsTab::openUsedCodes() {
    if (m_usedCodeWindow == nullptr) {
        m_usedCodeWindow = new TshUCodeFrm(&m_main);
        m_usedCodeWindow->apply = [this] {
            // Visibility of the objects comes first, then the snap cubes are set again with the
            // current on/off state, because they too depend on which codes are visible.
            showHide();
            showSnapPoints(m_snapPoints);
        };
    }
    // The list is filled at each opening, not only at the first, since drawing can add codes to
    // it. The window gets a pointer to the main window's own list, so that list must outlive it.
    m_usedCodeWindow->fill(&m_main.m_usedCodes);
    m_usedCodeWindow->show();
    m_usedCodeWindow->raise();
    return m_usedCodeWindow;
}

// Copies the on/off state of the codes to the objects. No object is built or removed here; only
// the visible flags change before the scene is shown again.
void ObjectsTab::showHide() {
    for (ObjectKind kind :
         {ObjectKind::Polygon, ObjectKind::MultiPolygon, ObjectKind::Line, ObjectKind::Cube,
          ObjectKind::Plane, ObjectKind::Mesh, ObjectKind::Sphere, ObjectKind::Pipe,
          ObjectKind::Fire, ObjectKind::Arrow, ObjectKind::Symbol, ObjectKind::PointCloud,
          ObjectKind::FlatText, ObjectKind::SpaceText})
        for (SceneObject& o : m_main.m_objects.table(kind))
            if (o.Tag != -1)
                o.visible = codeVisible(m_main.m_usedCodes, o.Tag);
    // Edge lines follow their code only while edges are switched on. With edges off their flags
    // are left untouched, so that this method does not bring them into view.
    if (m_main.m_buildSettings.showEdges)
        for (SceneObject& o : m_main.m_objects.table(ObjectKind::EdgeLine))
            o.visible = codeVisible(m_main.m_usedCodes, o.Tag);
    m_main.showScene();
}

// Deletes the picked line or, if no line is picked, the picked object. Without a pick nothing
// happens, and the scene is not redrawn.
void ObjectsTab::deletePicked() {
    if (m_main.m_pickedLine >= 0) {
        SceneObject& line =
            m_main.m_objects.table(ObjectKind::Line)[std::size_t(m_main.m_pickedLine)];
        // A line is handed over with its own look and the saved line colour, any other object with
        // the saved look and its own line colour. The saved value in each case is the one the main
        // window kept for that sort of pick.
        deleteObject(line, line.look, m_main.m_savedLineColour);
    } else if (m_main.m_pickedIndex >= 0) {
        SceneObject& object =
            m_main.m_objects.table(m_main.m_pickedKind)[std::size_t(m_main.m_pickedIndex)];
        deleteObject(object, m_main.m_savedLook, object.lineColour);
    } else {
        return;
    }
    // Both picks are cleared so that no later command works on the deleted object through an old
    // index.
    m_main.m_pickedIndex = m_main.m_pickedLine = -1;
    m_main.m_newDataChanged = true;
    m_main.showScene();
}

void ObjectsTab::setLineWidth(double value) {
    // The call takes both the scale in force and the new one, so m_lineWidthScale must match what
    // the objects already have. The build settings get the same value, so that objects built later
    // fit in with the present ones.
    m_lineWidthScale = int(setLineWidthScale(m_main.m_objects, m_lineWidthScale, value));
    m_main.m_buildSettings.lineWidthScale = m_lineWidthScale;
    m_main.showScene();
}

void ObjectsTab::setPointSize(double value) {
    // The namespace is written out because the member function of the same name would otherwise
    // hide the free one. The old size goes in with the new, and the result is kept for the next
    // change.
    m_pointSize = viewer3d::setPointSize(m_main.m_objects, m_pointSize, value);
    m_main.m_buildSettings.pointSize = m_pointSize;
    m_main.showScene();
}

void ObjectsTab::showSnapPoints(bool on) {
    // The state is remembered so that openUsedCodes can apply it again when codes are switched on
    // or off.
    m_snapPoints = on;
    m_main.m_buildSettings.showSnapPoints = on;
    showSnapCubes(m_main.m_objects, on,
                  [this](int slot) { return codeVisible(m_main.m_usedCodes, slot); });
    m_main.showScene();
}

TplaceringF* ObjectsTab::placementDialog() {
    if (m_placement == nullptr)
        m_placement = new TplaceringF(&m_main);
    return m_placement;
}

// Asks for a model file and its placement, adds the symbol to the scene and writes a point record
// for it, then ties it to a code table entry. Returns true once the symbol has been added, even if
// no entry was written for it, and false if the user cancels, the model cannot be read or the
// table is full.
bool ObjectsTab::fetchSymbol() {
    auto& ui = platform::ui();
    platform::FileRequest request;
    // The text is split in two because a hex escape takes in as many hex digits as follow: in
    // "\xc5bn" the b would be read as part of the number.
    request.caption = "\xc5"
                      "bn 3D symbolfil";
    request.fileName = "*.*";
    request.filter = "3D-symbol filer (*.3ds;*.obj)|*.3ds;*.obj|Alle filer (*.*)|*.*";
    const auto file = ui.selectFile(request);
    if (!file)
        return false;
    // The table holds 500 models: a full table takes no more (nothing is replaced).
    if (m_main.m_objects.count(ObjectKind::Symbol) >= objectCapacity(ObjectKind::Symbol)) {
        ui.showError(capacityReachedText(ObjectKind::Symbol, objectCapacity(ObjectKind::Symbol)));
        return false;
    }
    TplaceringF* dialog = placementDialog();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // The model is loaded here just to find out whether it can be read, and the node is released
    // at once. The symbol keeps the file name, and nothing is added to the tables before this test
    // has passed.
    if (!osgDB::readRefNodeFile(*file)) {
        ui.showError(std::string("3D-symbolet kan ikke l\xe6ses: ") + *file);
        return false;
    }
    // The dialog's fields are read by number: 0 to 2 position, 3 to 5 direction, 6 to 8 up vector,
    // 9 size.
    auto v = [&](int i) { return dialog->value(i)->value(); };
    SceneObject* symbol = m_main.m_objects.add(ObjectKind::Symbol);
    if (symbol == nullptr)
        return false;
    symbol->position = {v(0), v(1), v(2)};
    symbol->direction = {v(3), v(4), v(5)};
    symbol->up = {v(6), v(7), v(8)};
    symbol->size = v(9);
    symbol->modelFile = *file;
    symbol->look.kind = Look::Kind::Model;
    symbol->Pickable = true;
    symbol->visible = true;
    const std::string number = base::trimBlanks(platform::fromQString(dialog->number()->text()));
    const std::string code = base::trimBlanks(platform::fromQString(dialog->code()->text()));
    const int system = base::settings().codeSystemType;
    // The code in the point record has a suffix that depends on the code system, while the code
    // table is searched with the plain code. For code 123, systems 1 and 2 give 1230, system 3
    // gives 123.0 and other systems keep 123.
    const std::string recordCode =
        system == 1 || system == 2 ? code + "0" : (system == 3 ? code + ".0" : code);
    base::PointRecord record;
    record.number = number;
    record.code = recordCode;
    record.origin = "----------";
    // The record holds world coordinates, so the position is converted back from the view; the
    // call fills in first, second and height.
    m_main.m_geometry.ScreenToWorld(symbol->position, record.first, record.second, record.height);
    record.rotation = 0;
    record.group = 0;
    // The record joins the input lines, from which the point catalogue is read.
    m_main.m_inputList.push_back(base::formatPointRecord(record).line);
    symbol->Hint = number + "," + recordCode;
    // The new symbol is already counted, so this is its own index in the table: with three symbols
    // the last one gets 2.
    symbol->TagFloat = m_main.m_objects.count(ObjectKind::Symbol) - 1;
    int slot = m_main.m_codeTable.find(code);
    // find gives 0 for an unknown code, as slots start at 1. If no entry can be appended, the
    // symbol remains in the scene without being tied to a slot, and the method still reports
    // success.
    if (slot == 0) {
        if (!m_main.m_codeTable.append(defaultEntry3D(m_main.m_codeTable.count() + 1))) {
            m_main.showScene();
            return true;
        }
        slot = m_main.m_codeTable.count();
    } else if (!ui.accept("Kode findes i kodetabel - Overskriv kode-linie?")) {
        m_main.showScene();
        return true;
    }
    // The entry takes over size, direction and up vector, the latter in the first three places of
    // mat_txtCoord. The onClose handler in editSymbol uses the same places, so the two must be
    // changed together.
    table_data_3d& entry = m_main.m_codeTable.entry(slot);
    entry.mat_code = code;
    entry.mat_color = 0;
    entry.mat_scale = float(symbol->size);
    entry.mat_direction = {float(v(3)), float(v(4)), float(v(5))};
    entry.mat_txtCoord = {float(v(6)), float(v(7)), float(v(8)), 0, 0, 0, 0, 0, 0, 0};
    entry.mat_type = "3DS";
    entry.mat_pickable = true;
    entry.mat_filename = *file;
    entry.mat_lib_used = -1;
    // The Tag is set last, when the slot is known to hold this symbol's data. It is the link by
    // which showHide, symbology and editSymbol find the entry.
    symbol->Tag = slot;
    m_main.m_codeTable.changed = true;
    m_main.showScene();
    return true;
}

// Opens the editor for the picked symbol. Returns null with a message if no object is picked, and
// null without one if the object is of another kind.
TeditPlaceringF* ObjectsTab::editSymbol() {
    if (m_main.m_pickedIndex < 0) {
        platform::ui().showError("Udpeg kun symboler...");
        return nullptr;
    }
    if (m_main.m_pickedKind != ObjectKind::Symbol)
        return nullptr;
    // The index is copied before unpick clears the pick. The copy of the symbol is taken after it,
    // so that the start values do not include the highlight.
    const int index = m_main.m_pickedIndex;
    m_main.unpick(); // the highlight goes; the symbol stays the one edited
    m_editedSymbol = index;
    m_symbolStart = m_main.m_objects.table(ObjectKind::Symbol)[std::size_t(index)];
    if (m_symbolEditor == nullptr) {
        m_symbolEditor = new TeditPlaceringF(&m_main);
        m_symbolEditor->onChanged = [this] {
            // The window stays open while the scene can change, so the index is checked at each
            // call. It is -1 when no symbol is being edited.
            if (m_editedSymbol < 0 || m_editedSymbol >= m_main.m_objects.count(ObjectKind::Symbol))
                return;
            SceneObject& o =
                m_main.m_objects.table(ObjectKind::Symbol)[std::size_t(m_editedSymbol)];
            auto v = [&](int i) { return m_symbolEditor->value(i)->value(); };
            // Each change is worked out from the stored start values, not from the symbol as it
            // stands. The fields are thus offsets and angles from the start: x 100 with offsets 5
            // and then 7 ends at 107, not at 112.
            const Vec3& p = m_symbolStart.position;
            o.position = {p.x + v(0), p.y + v(1), p.z + v(2)};
            // The first angle turns both vectors about the vertical y axis. The order of the three
            // turns matters, because each later axis comes from vectors that have already been
            // turned.
            Vec3 direction = rotated(m_symbolStart.direction, {0, 1, 0}, v(3));
            Vec3 up = rotated(m_symbolStart.up, {0, 1, 0}, v(3));
            // The side axis is up cross direction. With up (0, 1, 0) and direction (0, 0, 1) it is
            // (1, 0, 0).
            const Vec3 side{up.y * direction.z - up.z * direction.y,
                            up.z * direction.x - up.x * direction.z,
                            up.x * direction.y - up.y * direction.x};
            // The second angle tilts direction and up together about the side axis, which keeps
            // the angle between them. The third rolls up about the new direction, so direction
            // itself is not affected.
            direction = rotated(direction, side, v(4));
            up = rotated(up, side, v(4));
            up = rotated(up, direction, v(5));
            o.direction = direction;
            o.up = up;
            // The size field holds the size itself, not a change from the start value.
            o.size = v(6);
            m_main.showScene();
        };
        m_symbolEditor->onClose = [this] {
            if (m_editedSymbol < 0 || m_editedSymbol >= m_main.m_objects.count(ObjectKind::Symbol))
                return;
            const SceneObject& o =
                m_main.m_objects.table(ObjectKind::Symbol)[std::size_t(m_editedSymbol)];
            // The editing state ends before the question is asked, so a change or a second close
            // arriving while the question is open finds no symbol and returns.
            m_editedSymbol = -1;
            if (platform::ui().confirm(std::string("Gem \xe6ndringer ?")) ==
                    platform::ConfirmAnswer::Yes &&
                o.Tag >= 1 && o.Tag <= m_main.m_codeTable.count()) {
                // Saving writes scale and orientation to the code's entry, not to this one symbol,
                // so other symbols with the same Tag share them. The moved position has no place
                // in the entry.
                table_data_3d& entry = m_main.m_codeTable.entry(o.Tag);
                entry.mat_color = 0;
                entry.mat_scale = float(o.size);
                entry.mat_direction = {float(o.direction.x), float(o.direction.y),
                                       float(o.direction.z)};
                entry.mat_txtCoord = {
                    float(o.up.x), float(o.up.y), float(o.up.z), 0, 0, 0, 0, 0, 0, 0};
                entry.mat_pickable = false;
                m_main.m_codeTable.changed = true;
            }
            // The symbol returns to its catalogue point with its entry's orientation.
            m_main.rebuild();
        };
    }
    const std::string& hint = m_symbolStart.Hint;
    // The hint has the form "number,code" and is split at the first comma: "12,1230" gives 12 and
    // 1230. Without a comma, substr with npos takes the whole text as the number and the code is
    // left empty.
    const auto comma = hint.find(',');
    m_symbolEditor->start(q(hint.substr(0, comma)),
                          comma == std::string::npos ? QString() : q(hint.substr(comma + 1)));
    m_symbolEditor->show();
    m_symbolEditor->raise();
    return m_symbolEditor;
}

void ObjectsTab::inspectPicked() {
    TVisObjF window(&m_main);
    if (!fillInspector(window))
        return;
    // The handler holds a reference to the local window. This is valid because exec does not
    // return before the dialog is closed, and the window lives until after that.
    window.onApply = [this, &window] { applyInspector(window); };
    window.exec();
}

// Fills the window with the world coordinates of the picked object: one row per node for lines,
// pipes and polygons, one row for cubes, spheres and symbols. Other kinds show only the heading.
// Returns false if nothing is picked, so that no empty window opens.
bool ObjectsTab::fillInspector(TVisObjF& window) {
    const SceneObject* picked =
        m_main.m_pickedLine >= 0
            ? &m_main.m_objects.table(ObjectKind::Line)[std::size_t(m_main.m_pickedLine)]
        : m_main.m_pickedIndex >= 0
            ? &m_main.m_objects.table(m_main.m_pickedKind)[std::size_t(m_main.m_pickedIndex)]
            : nullptr;
    if (picked == nullptr) {
        platform::ui().showError("Udpeg f\xf8rst objekt ...");
        return false;
    }
    window.clear(q(picked->Hint) + QLatin1Char('(') +
                 QString::fromLatin1(objectClassName(picked->kind)) + QLatin1Char(')'));
    // Converts a view position to the three texts shown: two plane coordinates and the height.
    // applyInspector reads them back in this same order.
    auto values = [&](const Vec3& p) {
        double w1 = 0, w2 = 0, h = 0;
        m_main.m_geometry.ScreenToWorld(p, w1, w2, h);
        return QStringList{q(base::trimBlanks(base::formatCoordinate(w1))),
                           q(base::trimBlanks(base::formatCoordinate(w2))),
                           q(base::trimBlanks(base::formatHeight(h)))};
    };
    const ObjectKind kind = picked->kind;
    if (kind == ObjectKind::Line || kind == ObjectKind::Pipe || kind == ObjectKind::Polygon) {
        for (std::size_t i = 0; i < shownNodes(*picked); ++i) {
            // The catalogue's height, whatever the height scales do to the view.
            Vec3 node = picked->nodes[i];
            node.y *= catalogueHeightFactor(*picked, m_main.m_geometry.dataHeightScale, true);
            QStringList v = values(node);
            // A polygon's rows carry its TagFloat as a fourth value. It is for viewing only, as
            // applyInspector reads the first three.
            if (kind == ObjectKind::Polygon)
                v << QString::number(picked->TagFloat);
            window.addVertex(QString::number(i + 1), v);
        }
    } else if (kind == ObjectKind::Cube || kind == ObjectKind::Sphere ||
               kind == ObjectKind::Symbol) {
        Vec3 position = picked->position;
        position.y *= catalogueHeightFactor(*picked, m_main.m_geometry.dataHeightScale, false);
        window.addVertex(QString(), values(position));
    }
    return true;
}

// Writes edited coordinates back to the nodes of a picked line, pipe or polygon; for other kinds
// it returns false and changes nothing. Returns false as well if a text is not a number, in which
// case the vertices before it keep their new places.
bool ObjectsTab::applyInspector(const TVisObjF& window) {
    SceneObject* picked =
        m_main.m_pickedLine >= 0
            ? &m_main.m_objects.table(ObjectKind::Line)[std::size_t(m_main.m_pickedLine)]
        : m_main.m_pickedIndex >= 0
            ? &m_main.m_objects.table(m_main.m_pickedKind)[std::size_t(m_main.m_pickedIndex)]
            : nullptr;
    if (picked == nullptr ||
        (picked->kind != ObjectKind::Line && picked->kind != ObjectKind::Pipe &&
         picked->kind != ObjectKind::Polygon))
        return false;
    const QTreeWidgetItem* root = window.tree()->topLevelItem(0);
    const std::size_t shown = shownNodes(*picked);
    // Fewer shown vertices than nodes means that a closing node was left out. This is settled
    // before the loop, because moving the first node would make the two ends differ.
    const bool closed = shown < picked->nodes.size();
    bool ok = true;
    for (int i = 0; root != nullptr && i < root->childCount() && i < int(shown); ++i) {
        const QTreeWidgetItem* vertex = root->child(i);
        double v[3] = {};
        for (int k = 0; k < 3 && k < vertex->childCount(); ++k) {
            const std::string text = platform::fromQString(vertex->child(k)->text(0).trimmed());
            // from_chars does not follow the user's locale and may stop early, so the end pointer
            // must have reached the end of the text. For "12,5" it stops at the comma, and the
            // text is refused instead of being read as 12.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v[k]);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
                // The vertices before it have moved already.
                platform::ui().showError("'" + text + "' er ikke et gyldigt tal");
                ok = false;
                break;
            }
        }
        if (!ok)
            break;
        // Back through the world conversion, in every axis order.
        picked->nodes[std::size_t(i)] = m_main.m_geometry.WorldToScreen(v[0], v[1], v[2]);
        // Reverses the factor that fillInspector multiplied by, and must use the same arguments.
        // With a factor of 0.5, a view height of 20 is shown as 10, and 10 / 0.5 gives 20 again.
        picked->nodes[std::size_t(i)].y /=
            catalogueHeightFactor(*picked, m_main.m_geometry.dataHeightScale, true);
    }
    // The closing node follows the first one, so the polygon stays closed after its first vertex
    // has moved. This also runs after a refused number, since the first vertex may already have
    // moved.
    if (closed)
        picked->nodes.back() = picked->nodes.front();
    m_main.showScene();
    return ok;
}

// Shows the drawing window and offers the codes whose type can be drawn. The handlers are set
// once, when the window is made, while the code list is filled at each call because the code table
// may have changed.
TobjRedF* ObjectsTab::openDrawing() {
    if (m_drawingWindow == nullptr) {
        m_drawingWindow = new TobjRedF(&m_main);
        m_drawingWindow->onDraw = [this] { drawButton(true); };
        m_drawingWindow->onPlace = [this] { placePoint(); };
        m_drawingWindow->onClose = [this] {
            // Closing the window ends a drawing in progress in the normal way, so the points
            // placed so far become objects.
            if (m_drawing.drawing)
                finishDrawing(true, false);
        };
        connect(m_drawingWindow->codeBox(), &QComboBox::currentTextChanged, this,
                [this](const QString& text) {
                    // Keeps the active code and type in step with the combo box, also in the
                    // middle of a drawing.
                    splitCodeChoice(platform::fromQString(text), m_drawing.activeCode,
                                    m_drawing.activeType);
                });
        connect(m_drawingWindow->deltaZ(), &QDoubleSpinBox::valueChanged, this,
                [this](double v) { m_drawing.deltaZ = v; });
    }
    QStringList choices;
    for (int slot = 1; slot <= m_main.m_codeTable.count(); ++slot) {
        const table_data_3d& entry = m_main.m_codeTable.entry(slot);
        if (drawableType(entry.mat_type))
            choices << q(entry.mat_code + " | " + entry.mat_type);
    }
    m_drawingWindow->fillCodes(choices);
    m_drawingWindow->deltaZ()->setValue(m_drawing.deltaZ);
    m_drawingWindow->show();
    m_drawingWindow->raise();
    return m_drawingWindow;
}

// Works as a switch: the first press starts a drawing, the next one finishes it. fromWindow tells
// whether the press came from the drawing window, whose button text and code choice are only then
// used.
void ObjectsTab::drawButton(bool fromWindow) {
    if (m_drawing.drawing) {
        finishDrawing(fromWindow, false);
        return;
    }
    // The choice is read from the window at the start, so the drawing uses the code that the user
    // sees there. A start from elsewhere keeps the code and type that were active before.
    if (fromWindow && m_drawingWindow != nullptr)
        splitCodeChoice(platform::fromQString(m_drawingWindow->choice()), m_drawing.activeCode,
                        m_drawing.activeType);
    m_drawing.start();
    m_main.m_view->setCursor(Qt::CrossCursor);
    if (m_drawingWindow != nullptr) {
        m_drawingWindow->placeButton()->setEnabled(true);
        if (fromWindow)
            m_drawingWindow->drawButton()->setText(QStringLiteral("Afbryd"));
    }
    m_main.wr_Info(q(m_drawing.prompt()));
}

void ObjectsTab::placePoint() {
    // The point is the camera's target, not the mouse position. place can refuse because no
    // drawing is running or because there is no room for more points; only the second case is
    // reported, which the drawing flag tells apart.
    if (!m_drawing.place(m_main.m_camera.target, m_main.m_geometry.dataHeightScale)) {
        if (m_drawing.drawing)
            platform::ui().showError("Der kan ikke placeres flere punkter (max. 199999)");
        return;
    }
    m_main.wr_Info(q(m_drawing.prompt()));
    rebuildTempObjects();
    m_main.showScene();
}

void ObjectsTab::cancelDrawing() {
    // Without a running drawing this does nothing, so it can be called at any time.
    if (m_drawing.drawing)
        finishDrawing(false, true);
}

// Builds the preview of the current drawing anew from all its points. Both temporary tables are
// emptied first, so earlier previews do not pile up, and with no points the preview is simply
// gone.
void ObjectsTab::rebuildTempObjects() {
    m_main.m_objects.table(ObjectKind::TempLine).clear();
    m_main.m_objects.table(ObjectKind::TempPoint).clear();
    if (m_drawing.points.empty())
        return;
    SceneBuilder builder(m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                         m_main.m_geometry);
    // The builder gets the current build settings, so that the preview follows the same scales as
    // the scene.
    builder.settings = m_main.m_buildSettings;
    ObjectConstructors make(builder, m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                            m_main.m_geometry);
    if (drawnAsPoints(m_drawing.activeType)) {
        // One marker per placed point.
        for (const Vec3& p : m_drawing.points) {
            // The constructor works on the whole point list it is given, so the list is cut down
            // to one point for each call.
            make.drawnPoints.points = {p};
            make.addTempPoints3D(m_drawing.activeCode);
        }
    } else {
        make.drawnPoints.points = m_drawing.points;
        make.addTempLine3D(m_drawing.activeCode);
    }
}

// Ends the drawing and turns its points into records and objects; without points it only resets
// the cursor, the preview and the buttons. The cancelled flag affects nothing but the button text:
// points already placed are kept as objects in either case.
void ObjectsTab::finishDrawing(bool fromWindow, bool cancelled) {
    // The flag goes down first, so addToolLines draws no more rubber band and cancelDrawing finds
    // nothing to finish.
    m_drawing.drawing = false;
    m_main.m_view->unsetCursor();
    const std::vector<Vec3> points = m_drawing.points;
    const std::string code = base::trimBlanks(m_drawing.activeCode);
    const std::string type = m_drawing.activeType;
    if (!points.empty()) {
        for (const std::string& line : drawnRecords(points, code, type, m_main.m_geometry)) {
            // The records go into two lists: the full input and the new points, which saveNew
            // writes to a file.
            m_main.m_inputList.push_back(line);
            m_main.m_newPntList.push_back(line);
        }
        SceneBuilder builder(m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                             m_main.m_geometry);
        builder.settings = m_main.m_buildSettings;
        const MaterialLookup material = m_main.m_materials.getMaterial(m_main.m_codeTable, code);
        // A code drawn for the first time must be entered in the list of used codes, otherwise it
        // could not be switched on and off there. It starts as visible and is entered only once.
        const bool known = std::any_of(m_main.m_usedCodes.begin(), m_main.m_usedCodes.end(),
                                       [&](const code_type& c) { return c.code == code; });
        if (!known)
            m_main.m_usedCodes.push_back(
                {code, true, m_main.m_codeTable.entry(material.slot).mat_pickable, material.slot});
        ObjectConstructors make(builder, m_main.m_codeTable, m_main.m_materials, m_main.m_objects,
                                m_main.m_geometry);
        make.drawnPoints.points = points;
        // The objects carry the first character of the last point number.
        const std::string pnr = code.substr(0, 1);
        int polygon = 0;
        if (type == "LINE" || type == "SLINE") {
            make.addLine3D(pnr, code, "N");
        } else if (type == "PIPE" || type == "SPIPE") {
            make.addPipe3D(pnr, code, "N");
        } else if (type == "POLYGON") {
            make.addPolygon3D(pnr, code, "N", polygon);
        } else if (type == "PLANE") {
            // A plane is built by two calls that differ only in the last argument.
            make.addPlane3D(pnr, code, "N", true);
            make.addPlane3D(pnr, code, "N", false);
        } else if (type == "CUBE" || type == "SPHERE" || type == "3DS") {
            // These kinds stand on a single point, so three placed points give three separate
            // objects.
            for (const Vec3& p : points) {
                make.drawnPoints.points = {p};
                if (type == "CUBE")
                    make.addCube3D(pnr, code, "N");
                else if (type == "SPHERE")
                    make.addSphere3D(pnr, code, "N");
                else
                    make.add3DS3D(pnr, code, "N");
            }
        } else {
            // A type that is not named above is built as a line, so the points are not lost.
            make.addLine3D(pnr, code, "N");
        }
        // A full table is reported once, after all objects have been tried. Clearing the mark
        // keeps the same message from coming up again after the next drawing.
        if (m_main.m_objects.capacityReached()) {
            platform::ui().showError(
                capacityReachedText(*m_main.m_objects.capacityReached(),
                                    objectCapacity(*m_main.m_objects.capacityReached())));
            m_main.m_objects.clearCapacityReached();
        }
        // The newest object is last in its table, hence count - 1. Only LINE and POLYGON are
        // selected in this way.
        if (m_drawingWindow != nullptr && m_drawingWindow->autoSelect()->isChecked()) {
            if (type == "LINE")
                m_main.selectLine(m_main.m_objects.count(ObjectKind::Line) - 1);
            else if (type == "POLYGON")
                m_main.selectObject(ObjectKind::Polygon,
                                    m_main.m_objects.count(ObjectKind::Polygon) - 1);
        }
        m_main.m_newDataChanged = true;
    }
    // The points are cleared after the objects have been built, and the temporary tables with
    // them, so that the preview does not lie on top of the finished objects.
    m_drawing.points.clear();
    m_main.m_objects.table(ObjectKind::TempLine).clear();
    m_main.m_objects.table(ObjectKind::TempPoint).clear();
    if (m_drawingWindow != nullptr) {
        m_drawingWindow->placeButton()->setEnabled(false);
        if (fromWindow)
            m_drawingWindow->drawButton()->setText(QStringLiteral("Tegn"));
        else if (cancelled)
            m_drawingWindow->drawButton()->setText(QStringLiteral("Ny"));
    }
    m_main.wr_Info(QString());
    m_main.showScene();
}

// Writes the objects now in the tables as point records, so moved nodes and deletions come from
// the objects and not from the input lines. An empty file name means that the user cancelled.
void ObjectsTab::saveData() {
    const std::string file = m_main.askSaveFile(
        "Gem data", "newpnt.pkt", "Punktkataloger (*.pkt)|*.pkt|Alle filer (*.*)|*.*", "pkt");
    if (file.empty())
        return;
    const std::vector<std::string> lines =
        saveDataRecords(withBuiltHeights(m_main.m_objects, m_main.m_geometry.dataHeightScale),
                        m_main.m_geometry, base::settings().codeSystemType);
    if (!base::writeTextLines(file, lines)) {
        base::showCannotSave(file);
        return;
    }
    // The mark is cleared only after the file has been written. After a cancel or a failed write,
    // the data still counts as unsaved.
    m_main.m_newDataChanged = false;
}

void ObjectsTab::saveNew() {
    const std::string file = m_main.askSaveFile(
        "Gem nye data", "newpnt.pkt", "Punktkataloger (*.pkt)|*.pkt|Alle filer (*.*)|*.*", "pkt");
    if (file.empty())
        return;
    // Writes the record lines gathered by finishDrawing just as they were made. Later changes to
    // the objects, such as those by applyInspector, are not in these lines.
    if (!base::writeTextLines(file, m_main.m_newPntList)) {
        base::showCannotSave(file);
        return;
    }
    m_main.m_newDataChanged = false;
}

// The tab's helper lines in the view.
void ObjectsTab::addToolLines(osg::Group* scene) {
    // The band needs a placed point to start from, as back() on an empty list is undefined. Types
    // drawn as single points have no line to stretch, so they get none.
    if (m_drawing.drawing && !m_drawing.points.empty() && !drawnAsPoints(m_drawing.activeType)) {
        // The rubber band from the last placed point to the target.
        scene->addChild(linesNode({{m_drawing.points.back(), m_main.m_camera.target}},
                                  osg::Vec4(1, 1, 1, 1), 1));
    }
    // The sphere is added when startPath has set the flag, and moves because pathTick changes its
    // position and has the tool lines made again. Its radius is twice the scale: a scale of 1.5
    // gives a radius of 3.
    if (m_pathShown) {
        // The sphere that runs along the path, in the highlight colour.
        const Colour c = colourOfWindows(m_main.m_settings.HiLiteColor);
        osg::ref_ptr<osg::ShapeDrawable> ball = new osg::ShapeDrawable(new osg::Sphere(
            osg::Vec3(float(m_pathPosition.x), float(m_pathPosition.y), float(m_pathPosition.z)),
            float(2 * m_pathScale)));
        ball->setColor(osg::Vec4(c.r, c.g, c.b, 1));
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(ball);
        scene->addChild(geode);
    }
}

} // namespace zov::viewer3d
