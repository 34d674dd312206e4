// The main window's tool tabs "Objekter", "DHM", "Lys" and "Generel", their menu items
// and keys, and the tool windows they open: the code windows, the drawing tool, terrain
// editing, measuring, visibility, the profile, shadows, the grid net and pictures.

#include "viewer3d/ui/main_window.h"

#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/core/transform_binding.h"
#include "base/ui/material_editor.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"
#include "viewer3d/core/code_windows.h"
#include "viewer3d/core/object_commands.h"
#include "viewer3d/core/object_constructors.h"
#include "viewer3d/core/sun_position.h"
#include "viewer3d/ui/code_windows.h"
#include "viewer3d/ui/colour_scale_dialog.h"
#include "viewer3d/ui/scene_view.h"
#include "viewer3d/ui/tool_windows.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTimeZone>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <osg/Fog>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Light>
#include <osg/LightSource>
#include <osg/LineWidth>
#include <osg/PolygonMode>
#include <osg/ShapeDrawable>
#include <osgDB/ReadFile>

#include <charconv>
#include <cmath>

using namespace zov::platform::literals;

namespace zov::viewer3d {

namespace {

QString q(std::string_view cp1252) {
    return platform::toQString(cp1252);
}

// The buttons that apply a field's value show a check mark: the Windows form drew it as
// the letter "ü" in a symbol font, which any other font shows as the letter.
QString applyMark() {
    return QStringLiteral("\u2713");
}

QPushButton* toolButton(const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption);
    b->setToolTip(hint);
    return b;
}

QDoubleSpinBox* numberField(double low, double high, double value, int decimals, double step) {
    auto* box = new QDoubleSpinBox;
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// A light's colour circle ("Lys-farve"): a round swatch of its colour; a click chooses.
class ColourCircle : public QToolButton {
public:
    ColourCircle() {
        setToolTip(QStringLiteral("Lys-farve"));
        setFixedSize(22, 22);
        setAutoRaise(true);
    }
    void setColour(const QColor& colour) {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.setBrush(m_colour);
        painter.drawEllipse(rect().adjusted(2, 2, -2, -2));
    }

private:
    QColor m_colour = Qt::white;
};

QColor qColourOf(const Colour& c) {
    return QColor::fromRgbF(c.r, c.g, c.b);
}

// The tools work in scene coordinates; their cells come from the window's cell placement.
Vec3 toTool(const Vec3& p) {
    return p;
}
Vec3 fromTool(const Vec3& p) {
    return p;
}

osg::ref_ptr<osg::Geode> linesNode(const std::vector<std::pair<Vec3, Vec3>>& segments,
                                   const osg::Vec4& colour, float width) {
    osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (const auto& [a, b] : segments) {
        vertices->push_back(osg::Vec3(float(a.x), float(a.y), float(a.z)));
        vertices->push_back(osg::Vec3(float(b.x), float(b.y), float(b.z)));
    }
    g->setVertexArray(vertices);
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);
    g->setColorArray(colours, osg::Array::BIND_OVERALL);
    g->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, GLsizei(vertices->size())));
    osg::StateSet* state = g->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    state->setAttributeAndModes(new osg::LineWidth(width));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(g);
    return geode;
}

} // namespace

// ---------------------------------------------------------------- tabs and menus

void TfrmMain::buildMenus(QMenu* menu) {
    menu->addAction(QStringLiteral("&Gem"), this, &TfrmMain::saveData);
    menu->addAction(QStringLiteral("Gem &nye"), this, &TfrmMain::saveNew);
    menu->addAction(QStringLiteral("3D &Kodetabel"), this, &TfrmMain::openCodeWindow);
    menu->addAction(QStringLiteral("&Sluk/Tænd"), this, &TfrmMain::openUsedCodes);
    menu->addAction(QStringLiteral("S&ymbologi"), this, &TfrmMain::symbology);
    menu->addAction(QStringLiteral("&Tegn"), this, &TfrmMain::openDrawing);
    menu->addAction(QStringLiteral("Redigér D&HM"), this, &TfrmMain::openTerrainEditor);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Gem &Billede"), this, &TfrmMain::saveViewPicture);
    menu->addAction(QStringLiteral("Gem &DHM"), this, &TfrmMain::saveTerrain);
    menu->addSeparator();
}

QWidget* TfrmMain::buildObjectsTab() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* codes = toolButton(QStringLiteral("3D &Kodetabel"), QStringLiteral("Redigér kodetabel"));
    auto* onOff = toolButton(QStringLiteral("Sluk / Tænd"), QStringLiteral("Sluk/Tænd koder"));
    auto* symbology = toolButton(QStringLiteral("&Symbologi"), QStringLiteral("Symbologi"));
    auto* load = toolButton(QStringLiteral("Hent ..."), QStringLiteral("Indlæs suppl. data"));
    connect(codes, &QPushButton::clicked, this, &TfrmMain::openCodeWindow);
    connect(onOff, &QPushButton::clicked, this, &TfrmMain::openUsedCodes);
    connect(symbology, &QPushButton::clicked, this, &TfrmMain::symbology);
    connect(load, &QPushButton::clicked, this, [this] {
        platform::FileRequest request;
        request.caption = "Hent suppl. data";
        request.filter = "Punktfiler|*.pkt|Alle|*.*";
        request.defaultExtension = "pkt";
        const auto file = platform::ui().selectFile(request);
        if (!file)
            return;
        const auto lines = base::readTextLines(*file);
        if (!lines) {
            base::showCannotOpen(*file);
            return;
        }
        // The earlier objects stay in the scene; the new ones join the tables.
        m_inputList = *lines;
        GetPntFile();
        showScene();
    });
    layout->addWidget(codes, 0, 0);
    layout->addWidget(onOff, 0, 1);
    layout->addWidget(symbology, 1, 0);
    layout->addWidget(load, 1, 1);
    auto* labels = new QCheckBox(QStringLiteral("Vis objektkoder"));
    labels->setToolTip(QStringLiteral("Vis kode som tekst på flader"));
    connect(labels, &QCheckBox::clicked, this, [this](bool on) {
        m_buildSettings.showObjectCodes = on;
        rebuild();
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
    connect(draw, &QPushButton::clicked, this, &TfrmMain::openDrawing);
    auto* symbol = toolButton(QStringLiteral("Hent 3D-symbol"), QStringLiteral("Hent 3D-symbol"));
    connect(symbol, &QPushButton::clicked, this, &TfrmMain::fetchSymbol);
    layout->addWidget(symbol, 8, 0);
    auto* editSymbolButton =
        toolButton(QStringLiteral("&Redigér symbol"), QStringLiteral("Redigér symbol-parametre"));
    connect(editSymbolButton, &QPushButton::clicked, this, &TfrmMain::editSymbol);
    layout->addWidget(editSymbolButton, 8, 1);
    auto* inspect = toolButton(QStringLiteral("Vis"), QStringLiteral("Vis objekt"));
    connect(inspect, &QPushButton::clicked, this, &TfrmMain::inspectPicked);
    layout->addWidget(inspect, 6, 1);
    connect(remove, &QPushButton::clicked, this, &TfrmMain::deletePicked);
    layout->addWidget(draw, 5, 0);
    layout->addWidget(remove, 5, 1);
    auto* snap = new QCheckBox(QStringLiteral("Vis snap-punkter"));
    connect(snap, &QCheckBox::clicked, this, &TfrmMain::showSnapPoints);
    layout->addWidget(snap, 6, 0);
    auto* saveNewButton = toolButton(QStringLiteral("Gem nye"), QStringLiteral("Gem nye data"));
    connect(saveNewButton, &QPushButton::clicked, this, &TfrmMain::saveNew);
    auto* saveAll = toolButton(QStringLiteral("Gem data"), QStringLiteral("Gem alle objekter"));
    connect(saveAll, &QPushButton::clicked, this, &TfrmMain::saveData);
    layout->addWidget(saveNewButton, 7, 0);
    layout->addWidget(saveAll, 7, 1);
    auto* path = new QGroupBox(QStringLiteral("Path"));
    auto* pathLayout = new QGridLayout(path);
    auto* pathCode = new QComboBox;
    pathCode->setToolTip(QStringLiteral("Aktiv kode for Path"));
    auto fillPathCodes = [this, pathCode] {
        pathCode->clear();
        for (int slot = 1; slot <= m_codeTable.count(); ++slot)
            if (m_codeTable.entry(slot).mat_type == "POINT")
                pathCode->addItem(q(m_codeTable.entry(slot).mat_code + " | POINT"));
    };
    auto* pathStart = toolButton(QStringLiteral("start"), QStringLiteral("Start"));
    auto* pathStop = toolButton(QStringLiteral("stop"), QStringLiteral("Stop"));
    connect(pathStart, &QPushButton::clicked, this, [this, pathCode, fillPathCodes] {
        if (pathCode->count() == 0)
            fillPathCodes();
        std::string code, type;
        splitCodeChoice(platform::fromQString(pathCode->currentText()), code, type);
        startPath(code);
    });
    connect(pathStop, &QPushButton::clicked, this, &TfrmMain::stopPath);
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
        m_pathScale *= 1.5;
        refreshToolLines();
    });
    connect(smaller, &QPushButton::clicked, this, [this] {
        m_pathScale *= 0.7;
        refreshToolLines();
    });
    pathLayout->addWidget(pathCode, 0, 0, 1, 4);
    pathLayout->addWidget(pathStart, 1, 0);
    pathLayout->addWidget(pathStop, 1, 1);
    pathLayout->addWidget(bigger, 1, 2);
    pathLayout->addWidget(smaller, 1, 3);
    pathLayout->addWidget(m_pathRepeat, 2, 0, 1, 2);
    pathLayout->addWidget(new QLabel(QStringLiteral("Opdat (ms)")), 2, 2);
    pathLayout->addWidget(pathInterval, 2, 3);
    layout->addWidget(path, 9, 0, 1, 2);
    m_pathTimer.setInterval(200);
    connect(&m_pathTimer, &QTimer::timeout, this, &TfrmMain::pathTick);
    layout->setRowStretch(10, 1);
    return page;
}

void TfrmMain::symbology() {
    // The picked object's code gets the edited look; the scene is built again with it.
    const SceneObject* picked =
        m_pickedIndex >= 0
            ? &m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)]
            : (m_pickedLine >= 0 ? &m_objects.table(ObjectKind::Line)[std::size_t(m_pickedLine)]
                                 : nullptr);
    if (picked == nullptr) {
        platform::ui().showError(std::string("Udpeg først objekt med Info-funktionen"_cp));
        return;
    }
    int slot = picked->Tag;
    if (slot < 1 || slot > m_codeTable.count()) {
        table_data_3d entry = defaultEntry3D(m_codeTable.count() + 1);
        entry.mat_code = codeOfHint(picked->Hint, picked->kind);
        if (!m_codeTable.append(entry))
            return;
        slot = m_codeTable.count();
    }
    table_data_3d& buffer = base::materialEntryBuffer();
    buffer = m_codeTable.entry(slot);
    base::Tred3DKodfrm editor(this, buffer);
    if (editor.exec() != QDialog::Accepted)
        return;
    buffer.mat_lib_used = -1;
    m_codeTable.entry(slot) = buffer;
    m_codeTable.changed = true;
    rebuild();
}

void TfrmMain::startPath(const std::string& code) {
    m_pathCloud = pathCloudOf(m_objects, code);
    base::writeDebugLog(code + "-" + (m_pathCloud >= 0 ? code : std::string()));
    m_path.counter = 0;
    m_path.running = true;
    m_pathShown = true;
    if (m_pathCloud >= 0 &&
        !m_objects.table(ObjectKind::PointCloud)[std::size_t(m_pathCloud)].nodes.empty())
        m_pathPosition =
            m_objects.table(ObjectKind::PointCloud)[std::size_t(m_pathCloud)].nodes.front();
    m_pathTimer.start();
    refreshToolLines();
}

void TfrmMain::pathTick() {
    if (m_pathBusy)
        return;
    m_pathBusy = true;
    if (m_pathCloud >= 0 && m_pathCloud < m_objects.count(ObjectKind::PointCloud)) {
        const auto& nodes = m_objects.table(ObjectKind::PointCloud)[std::size_t(m_pathCloud)].nodes;
        m_path.repeat = m_pathRepeat != nullptr && m_pathRepeat->isChecked();
        const int at = m_path.tick(int(nodes.size()));
        if (at >= 0 && at < int(nodes.size()))
            m_pathPosition = nodes[std::size_t(at)];
        if (!m_path.running)
            m_pathTimer.stop();
        refreshToolLines();
    }
    m_pathBusy = false;
}

QWidget* TfrmMain::buildTerrainTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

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
    connect(reset, &QPushButton::clicked, this, &TfrmMain::resetDrape);
    connect(m_drapeBox, &QCheckBox::clicked, this, &TfrmMain::showDrape);
    connect(transparent, &QCheckBox::clicked, this, [this](bool on) {
        m_transparentDrape = on;
        rebuildTerrain();
    });
    connect(twoSided, &QCheckBox::clicked, this, [this](bool on) {
        m_twoSided = on;
        rebuildTerrain();
    });
    connect(saturation, &QSpinBox::valueChanged, this, [this](int v) {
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
    connect(clear, &QPushButton::clicked, this, &TfrmMain::clearCellColours);
    pictureLayout->addWidget(interval, 2, 0);
    pictureLayout->addWidget(m_minZ, 2, 1);
    pictureLayout->addWidget(m_maxZ, 2, 2);
    pictureLayout->addWidget(clear, 3, 0);
    auto* coding =
        toolButton(QStringLiteral("DHM farvekodning"), QStringLiteral("DHM farvekodning"));
    connect(coding, &QPushButton::clicked, this, [this] {
        Tdan3DBitmapF dialog(m_scale, this);
        if (dialog.exec() == QDialog::Accepted)
            colourCoding(dialog.scale());
    });
    pictureLayout->addWidget(coding, 3, 1, 1, 2);
    layout->addWidget(picture);

    auto* measure = new QGroupBox(QStringLiteral("Mål"));
    auto* measureLayout = new QGridLayout(measure);
    auto* init = toolButton(QStringLiteral("Init"),
                            QStringLiteral("Start måling|Der måles fra/til sigtepunkt"));
    connect(init, &QPushButton::clicked, this, &TfrmMain::startMeasure);
    auto* lines = new QCheckBox(QStringLiteral("Vis"));
    lines->setToolTip(QStringLiteral("Vis afstands-linjer"));
    connect(lines, &QCheckBox::clicked, this, &TfrmMain::showMeasureLines);
    measureLayout->addWidget(init, 0, 0);
    measureLayout->addWidget(lines, 0, 1);
    const char* names[4] = {"dZ", "dXY", "dXYZ", "Fald"};
    const QString hints[4] = {QStringLiteral("Z-Diff"), QStringLiteral("XY-Afstand"),
                              QStringLiteral("Skrå afstand"), QStringLiteral("Fald i grader")};
    for (int i = 0; i < 4; ++i) {
        m_measureFields[i] = new QLineEdit;
        m_measureFields[i]->setReadOnly(true);
        m_measureFields[i]->setToolTip(hints[i]);
        measureLayout->addWidget(new QLabel(QString::fromLatin1(names[i])), 1 + i / 2, (i % 2) * 2);
        measureLayout->addWidget(m_measureFields[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    m_sightFree = new QCheckBox(QStringLiteral("Synlig"));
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
    connect(edit, &QPushButton::clicked, this, &TfrmMain::openTerrainEditor);
    analyses->addWidget(edit, 2, 0, 1, 3);
    layout->addLayout(analyses);
    layout->addStretch();
    return page;
}

QWidget* TfrmMain::buildLightTab() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    m_shadowBox = new QCheckBox(QStringLiteral("Skygger"));
    m_shadowBox->setToolTip(QStringLiteral("Vis skygger fra sol"));
    connect(m_shadowBox, &QCheckBox::clicked, this, &TfrmMain::shadows);
    auto* save = toolButton(QStringLiteral("Gem"), QStringLiteral("Gem billede med skygger"));
    connect(save, &QPushButton::clicked, this, &TfrmMain::saveCellPicture);
    layout->addWidget(m_shadowBox, 0, 0);
    layout->addWidget(save, 0, 1);

    auto* lights = new QGroupBox(QStringLiteral("Lyskilder"));
    auto* lightLayout = new QGridLayout(lights);
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("LS%1").arg(i + 1);
        auto* box = new QCheckBox(name);
        box->setToolTip(QStringLiteral("Sluk/tænd lyskilde %1 (%2)").arg(i + 1).arg(name));
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) { switchLight(i, on); });
        auto* strength = new QSlider(Qt::Horizontal);
        strength->setRange(1, 99);
        strength->setValue(50);
        strength->setToolTip(QStringLiteral("Lysstyrke lyskilde %1 (%2)").arg(i + 1).arg(name));
        strength->setMinimumWidth(60);
        connect(strength, &QSlider::valueChanged, this, [this, i](int v) {
            m_lights[i].attenuation = 1.0f - float(v) / 100.0f;
            showScene();
        });
        auto* place =
            toolButton(QStringLiteral("Placér"), QStringLiteral("Placér lyskilde %1").arg(i + 1));
        connect(place, &QPushButton::clicked, this, [this, i] { placeLight(i); });
        lightLayout->addWidget(box, i, 0);
        lightLayout->addWidget(strength, i, 1);
        lightLayout->addWidget(place, i, 3);
    }
    // The colour circles: a colour dialog at the light's colour; the choice is the light's.
    for (int i = 0; i < 5; ++i) {
        auto* circle = new ColourCircle;
        m_lightCircles[i] = circle;
        connect(circle, &QToolButton::clicked, this, [this, i] {
            const Colour now =
                i < 3 ? m_lights[i].colour : (i == 3 ? m_cameraLightColour : m_sunColour);
            const QColor chosen =
                QColorDialog::getColor(qColourOf(now), this, QStringLiteral("Lys-farve"),
                                       QColorDialog::DontUseNativeDialog);
            if (chosen.isValid())
                setLightColour(i, std::uint32_t(chosen.red()) |
                                      (std::uint32_t(chosen.green()) << 8) |
                                      (std::uint32_t(chosen.blue()) << 16));
        });
        if (i < 3)
            lightLayout->addWidget(circle, i, 2);
    }
    auto* cameraLight = new QCheckBox(QStringLiteral("Kamera lyskilde"));
    cameraLight->setChecked(true);
    connect(cameraLight, &QCheckBox::clicked, this, [this](bool on) {
        m_cameraLight = on;
        showScene();
    });
    auto* cameraStrength = new QSlider(Qt::Horizontal);
    cameraStrength->setObjectName(QStringLiteral("cameraLightStrength"));
    cameraStrength->setRange(1, 99);
    cameraStrength->setValue(m_settings.cameraLightPct);
    cameraStrength->setToolTip(QStringLiteral("Lysstyrke"));
    connect(cameraStrength, &QSlider::valueChanged, this, &TfrmMain::setCameraLightStrength);
    auto* spot = new QSpinBox;
    spot->setRange(5, 180);
    spot->setSingleStep(5);
    spot->setValue(m_spotWidth);
    spot->setToolTip(QStringLiteral("Spot bredde"));
    connect(spot, &QSpinBox::valueChanged, this, [this, spot](int degrees) {
        spot->setToolTip(QStringLiteral("Spot bredde: %1").arg(degrees));
        setSpotWidth(degrees);
    });
    lightLayout->addWidget(cameraLight, 3, 0, 1, 4);
    lightLayout->addWidget(cameraStrength, 4, 0, 1, 2);
    lightLayout->addWidget(m_lightCircles[3], 4, 2);
    lightLayout->addWidget(spot, 4, 3);
    lightLayout->setColumnStretch(1, 1);
    auto* fog = new QCheckBox(QStringLiteral("Tåge"));
    fog->setToolTip(QStringLiteral("Sluk/tænd tåge"));
    auto* density = new QSlider(Qt::Horizontal);
    density->setRange(0, 100);
    density->setValue(10);
    density->setToolTip(QStringLiteral("Tåge tæthed"));
    connect(fog, &QCheckBox::clicked, this,
            [this, density](bool on) { setFog(on, density->value()); });
    connect(density, &QSlider::valueChanged, this, [this](int v) { setFog(m_fog, v); });
    lightLayout->addWidget(fog, 5, 0);
    lightLayout->addWidget(density, 5, 1, 1, 3);
    auto* placements = new QCheckBox(QStringLiteral("Vis placeringer"));
    connect(placements, &QCheckBox::clicked, this, [this](bool on) {
        m_showPlacements = on;
        refreshToolLines();
    });
    lightLayout->addWidget(placements, 6, 0, 1, 4);
    layout->addWidget(lights, 2, 0, 1, 2);

    auto* sun = new QGroupBox(QStringLiteral("Solen"));
    auto* sunLayout = new QGridLayout(sun);
    m_sunBox = new QCheckBox(QStringLiteral("Sol"));
    m_sunBox->setToolTip(QStringLiteral("Sluk/tænd lyskilde (solen)"));
    connect(m_sunBox, &QCheckBox::clicked, this, &TfrmMain::sunOn);
    sunLayout->addWidget(m_sunBox, 0, 0);
    auto* sunStrength = new QSlider(Qt::Horizontal);
    sunStrength->setRange(1, 99);
    sunStrength->setValue(m_settings.sunLightPct);
    sunStrength->setToolTip(QStringLiteral("Lysstyrke (Solen)"));
    sunStrength->setObjectName(QStringLiteral("sunLightStrength"));
    connect(sunStrength, &QSlider::valueChanged, this, &TfrmMain::setSunStrength);
    sunLayout->addWidget(sunStrength, 0, 1);
    sunLayout->addWidget(m_lightCircles[4], 0, 2);
    const QString labels[4] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Dato"),
                               QStringLiteral("Tid")};
    const QString texts[4] = {QStringLiteral("15.0"), QStringLiteral("55.0"),
                              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                              QTime::currentTime().toString(QStringLiteral("HH:mm"))};
    for (int i = 0; i < 4; ++i) {
        m_sunFields[i] = new QLineEdit(texts[i]);
        sunLayout->addWidget(new QLabel(labels[i]), 1 + i, 0);
        sunLayout->addWidget(m_sunFields[i], 1 + i, 1, 1, 2);
    }
    m_sunFields[2]->setToolTip(QStringLiteral("Dato (åååå-mm-dd)"));
    m_sunFields[3]->setToolTip(QStringLiteral("Klokkeslæt (tt:mm)"));
    for (int i = 2; i < 4; ++i)
        connect(m_sunFields[i], &QLineEdit::editingFinished, this, [this] {
            base::writeDebugLog("SunPos");
            if (m_sunOn)
                computeSun();
        });
    m_timeZones = new QComboBox;
    m_timeZones->setToolTip(QStringLiteral("Tidszone"));
    for (const std::string& item : timeZoneItems())
        m_timeZones->addItem(q(item));
    m_timeZones->setCurrentIndex(timeZoneItemOfHours(1));
    sunLayout->addWidget(m_timeZones, 5, 0, 1, 3);
    auto* now = toolButton(QStringLiteral("Nu"), QStringLiteral("Sæt tid til aktuel tid"));
    connect(now, &QPushButton::clicked, this, &TfrmMain::sunNow);
    m_azimuth = new QLabel(QStringLiteral("Az"));
    m_altitude = new QLabel(QStringLiteral("Alt"));
    sunLayout->addWidget(now, 6, 0);
    sunLayout->addWidget(m_azimuth, 6, 1);
    sunLayout->addWidget(m_altitude, 6, 2);
    layout->addWidget(sun, 1, 0, 1, 2);
    layout->setRowStretch(3, 1);
    return page;
}

QWidget* TfrmMain::buildGeneralTab() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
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
        showScene();
    });
    auto* fromTarget =
        toolButton(QStringLiteral("Grid i Z"), QStringLiteral("Sæt Grid-Z fra Sigte-punkt"));
    connect(fromTarget, &QPushButton::clicked, this, [this, height] {
        if (!m_gridBox->isChecked()) {
            platform::ui().showError("Grid er slukket ...");
            return;
        }
        height->setValue(m_camera.target.y / m_geometry.dataHeightScale);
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
        raiseAllData(m_objects, raise->value());
        showScene();
    });
    auto* raiseLabel = new QLabel(QStringLiteral("Flyt data i højde"));
    raiseLabel->setWordWrap(true); // the panel is narrow
    layout->addWidget(raiseLabel, 4, 0);
    layout->addWidget(raise, 4, 1);
    layout->addWidget(update, 4, 2);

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
    connect(m_detailBox, &QCheckBox::clicked, this, &TfrmMain::showDetail);
    m_detailUpdate =
        toolButton(QStringLiteral("Opdatér"), QStringLiteral("Opdatér detalje-område"));
    m_detailUpdate->hide();
    connect(m_detailUpdate, &QPushButton::clicked, this, &TfrmMain::updateDetailArea);
    // The check-mark buttons give the view the focus, so that the field is left and takes
    // effect.
    auto leave = [this] {
        auto* button = toolButton(applyMark(), QString());
        button->setFixedWidth(28);
        connect(button, &QPushButton::clicked, this, [this] { m_view->setFocus(); });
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
    layout->addWidget(scales, 5, 0, 1, 3);

    auto* wire = new QCheckBox(QStringLiteral("Tråd-model"));
    wire->setToolTip(QStringLiteral("Vis som tråd-model"));
    connect(wire, &QCheckBox::clicked, this, &TfrmMain::setWireFrame);
    auto* axes = new QCheckBox(QStringLiteral("Vis akser"));
    connect(axes, &QCheckBox::clicked, this, &TfrmMain::setAxesShown);
    auto* background = toolButton(QStringLiteral("Baggrund"), QStringLiteral("Baggrundsfarve"));
    connect(background, &QPushButton::clicked, this, [this] {
        const Colour c = colourOfWindows(m_settings.BackgroundColor);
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
        m_buildSettings.showEdges = on;
        for (SceneObject& o : m_objects.table(ObjectKind::EdgeLine))
            o.visible = on && codeVisible(m_usedCodes, o.Tag);
        showScene();
    });
    auto* depth = numberField(100, 100000, 60000, 0, 1000);
    depth->setToolTip(QStringLiteral("Afskæring i dybde"));
    connect(depth, &QDoubleSpinBox::editingFinished, this, [this, depth] {
        m_depthOfView = depth->value();
        showScene(); // the sky dome lies within the new depth
    });
    auto* plane =
        toolButton(QStringLiteral("Plan i Z"), QStringLiteral("Dan plan (flade) i grid-z"));
    connect(plane, &QPushButton::clicked, this, &TfrmMain::planeAtGridHeight);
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
        connect(button, &QPushButton::clicked, this, [this] { m_view->setFocus(); });
        layout->addWidget(button, 8, 2, Qt::AlignLeft);
    }
    m_skyBox = new QCheckBox(QStringLiteral("Himmel"));
    m_skyBox->setToolTip(QStringLiteral("Vis himmel"));
    connect(m_skyBox, &QCheckBox::clicked, this, &TfrmMain::setSkyShown);
    auto* night = new QCheckBox(QStringLiteral("Nat"));
    night->setToolTip(QStringLiteral("Vis natte-himmel"));
    connect(night, &QCheckBox::clicked, this, &TfrmMain::setNightSky);
    m_backgroundBox = new QCheckBox(QStringLiteral("Billede"));
    m_backgroundBox->setToolTip(QStringLiteral("Vis baggrunds-billede"));
    connect(m_backgroundBox, &QCheckBox::clicked, this, &TfrmMain::showBackgroundPicture);
    auto* choose = toolButton(QStringLiteral("Vælg"), QStringLiteral("Vælg nyt baggrunds-billede"));
    connect(choose, &QPushButton::clicked, this, &TfrmMain::chooseBackgroundPicture);
    layout->addWidget(m_skyBox, 9, 0);
    layout->addWidget(night, 9, 1);
    layout->addWidget(m_backgroundBox, 10, 0);
    layout->addWidget(choose, 10, 1);
    layout->setRowStretch(11, 1);
    return page;
}

// ---------------------------------------------------------------- heights

bool TfrmMain::setTerrainHeightScale(double value) {
    if (!(value > 0))
        return false;
    m_geometry.terrainHeightScale = value;
    if (m_grid)
        m_geometry.updateDataHeightScale();
    else
        m_geometry.dataHeightScale = value;
    // Objects made from now on lie in the new scale.
    m_objects.heightScale = m_geometry.dataHeightScale;
    showScene();
    m_view->setFocus();
    return true;
}

void TfrmMain::setTerrainSampling(int step) {
    m_terrainSampling = std::clamp(step, 1, 10);
    m_detailBox->setEnabled(m_terrainSampling > 1);
    if (m_terrainSampling == 1) {
        // Every cell is drawn already: the detail surface goes with its button.
        m_detailBox->setChecked(false);
        m_detailShown = false;
        m_detailUpdate->hide();
    } else if (m_detailShown) {
        // The block follows the new sample lines.
        updateDetailArea();
        return;
    }
    showScene();
}

void TfrmMain::setZeroLevel(double level) {
    m_dtmZeroLevel = level;
    showScene();
}

bool TfrmMain::planeAtGridHeight() {
    if (!m_gridNet.on)
        return false;
    std::vector<std::string> items;
    for (int slot = 1; slot <= m_codeTable.count(); ++slot)
        if (m_codeTable.entry(slot).mat_type == "POLYGON")
            items.push_back(m_codeTable.entry(slot).mat_code + " | POLYGON");
    if (items.empty())
        return false;
    const auto chosen = platform::ui().choose("V\xe6lg kode", items, 0);
    if (!chosen || *chosen < 0 || *chosen >= int(items.size()))
        return false;
    std::string code, type;
    splitCodeChoice(items[std::size_t(*chosen)], code, type);
    const double y = m_gridHeight * m_geometry.dataHeightScale;
    SceneBuilder builder(m_codeTable, m_materials, m_objects, m_geometry);
    builder.settings = m_buildSettings;
    ObjectConstructors make(builder, m_codeTable, m_materials, m_objects, m_geometry);
    const double x0 = m_gridNet.minX, x1 = m_gridNet.maxX, z0 = m_gridNet.minZ, z1 = m_gridNet.maxZ;
    make.drawnPoints.points = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    int polygon = 0;
    const bool made = make.addPolygon3D("pnr", code, "opr", polygon);
    showScene();
    return made;
}

void TfrmMain::setWireFrame(bool on) {
    m_wireFrame = on;
    showScene();
}

void TfrmMain::setAxesShown(bool on) {
    m_axesShown = on;
    refreshToolLines();
}

void TfrmMain::setBackgroundColour(unsigned windowsColour) {
    m_settings.BackgroundColor = windowsColour;
    m_view->setBackground(osg::Vec4(colourOfWindows(windowsColour).r,
                                    colourOfWindows(windowsColour).g,
                                    colourOfWindows(windowsColour).b, 1));
    showScene(); // the fog takes the colour too
}

// ---------------------------------------------------------------- objects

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

TshMCodeFrm* TfrmMain::openCodeWindow() {
    if (m_codeWindow == nullptr) {
        m_codeWindow = new TshMCodeFrm(m_codeTable, this);
        m_codeWindow->rebuildScene = [this] { rebuild(); };
    }
    m_codeWindow->show();
    m_codeWindow->raise();
    return m_codeWindow;
}

TshUCodeFrm* TfrmMain::openUsedCodes() {
    if (m_usedCodeWindow == nullptr) {
        m_usedCodeWindow = new TshUCodeFrm(this);
        m_usedCodeWindow->apply = [this] {
            showHide();
            showSnapPoints(m_snapPoints);
        };
    }
    m_usedCodeWindow->fill(&m_usedCodes);
    m_usedCodeWindow->show();
    m_usedCodeWindow->raise();
    return m_usedCodeWindow;
}

void TfrmMain::showHide() {
    for (ObjectKind kind :
         {ObjectKind::Polygon, ObjectKind::MultiPolygon, ObjectKind::Line, ObjectKind::Cube,
          ObjectKind::Plane, ObjectKind::Mesh, ObjectKind::Sphere, ObjectKind::Pipe,
          ObjectKind::Fire, ObjectKind::Arrow, ObjectKind::Symbol, ObjectKind::PointCloud,
          ObjectKind::FlatText, ObjectKind::SpaceText})
        for (SceneObject& o : m_objects.table(kind))
            if (o.Tag != -1)
                o.visible = codeVisible(m_usedCodes, o.Tag);
    if (m_buildSettings.showEdges)
        for (SceneObject& o : m_objects.table(ObjectKind::EdgeLine))
            o.visible = codeVisible(m_usedCodes, o.Tag);
    showScene();
}

void TfrmMain::deletePicked() {
    if (m_pickedLine >= 0) {
        SceneObject& line = m_objects.table(ObjectKind::Line)[std::size_t(m_pickedLine)];
        deleteObject(line, line.look, m_savedLineColour);
    } else if (m_pickedIndex >= 0) {
        SceneObject& object = m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)];
        deleteObject(object, m_savedLook, object.lineColour);
    } else {
        return;
    }
    m_pickedIndex = m_pickedLine = -1;
    m_newDataChanged = true;
    showScene();
}

void TfrmMain::setLineWidth(double value) {
    m_lineWidthScale = int(setLineWidthScale(m_objects, m_lineWidthScale, value));
    m_buildSettings.lineWidthScale = m_lineWidthScale;
    showScene();
}

void TfrmMain::setPointSize(double value) {
    m_pointSize = viewer3d::setPointSize(m_objects, m_pointSize, value);
    m_buildSettings.pointSize = m_pointSize;
    showScene();
}

void TfrmMain::showSnapPoints(bool on) {
    m_snapPoints = on;
    m_buildSettings.showSnapPoints = on;
    showSnapCubes(m_objects, on, [this](int slot) { return codeVisible(m_usedCodes, slot); });
    showScene();
}

// ---------------------------------------------------------------- 3D symbols

TplaceringF* TfrmMain::placementDialog() {
    if (m_placement == nullptr)
        m_placement = new TplaceringF(this);
    return m_placement;
}

bool TfrmMain::fetchSymbol() {
    auto& ui = platform::ui();
    platform::FileRequest request;
    request.caption = "\xc5"
                      "bn 3D symbolfil";
    request.fileName = "*.*";
    request.filter = "3D-symbol filer (*.3ds;*.obj)|*.3ds;*.obj|Alle filer (*.*)|*.*";
    const auto file = ui.selectFile(request);
    if (!file)
        return false;
    // The table holds 500 models: a full table takes no more (nothing is replaced).
    if (m_objects.count(ObjectKind::Symbol) >= objectCapacity(ObjectKind::Symbol)) {
        ui.showError(capacityReachedText(ObjectKind::Symbol, objectCapacity(ObjectKind::Symbol)));
        return false;
    }
    TplaceringF* dialog = placementDialog();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    if (!osgDB::readRefNodeFile(*file)) {
        ui.showError(std::string("3D-symbolet kan ikke l\xe6ses: ") + *file);
        return false;
    }
    auto v = [&](int i) { return dialog->value(i)->value(); };
    SceneObject* symbol = m_objects.add(ObjectKind::Symbol);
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
    const std::string recordCode =
        system == 1 || system == 2 ? code + "0" : (system == 3 ? code + ".0" : code);
    base::PointRecord record;
    record.number = number;
    record.code = recordCode;
    record.origin = "----------";
    m_geometry.ScreenToWorld(symbol->position, record.first, record.second, record.height);
    record.rotation = 0;
    record.group = 0;
    m_inputList.push_back(base::formatPointRecord(record).line);
    symbol->Hint = number + "," + recordCode;
    symbol->TagFloat = m_objects.count(ObjectKind::Symbol) - 1;
    int slot = m_codeTable.find(code);
    if (slot == 0) {
        if (!m_codeTable.append(defaultEntry3D(m_codeTable.count() + 1))) {
            showScene();
            return true;
        }
        slot = m_codeTable.count();
    } else if (!ui.accept("Kode findes i kodetabel - Overskriv kode-linie?")) {
        showScene();
        return true;
    }
    table_data_3d& entry = m_codeTable.entry(slot);
    entry.mat_code = code;
    entry.mat_color = 0;
    entry.mat_scale = float(symbol->size);
    entry.mat_direction = {float(v(3)), float(v(4)), float(v(5))};
    entry.mat_txtCoord = {float(v(6)), float(v(7)), float(v(8)), 0, 0, 0, 0, 0, 0, 0};
    entry.mat_type = "3DS";
    entry.mat_pickable = true;
    entry.mat_filename = *file;
    entry.mat_lib_used = -1;
    symbol->Tag = slot;
    m_codeTable.changed = true;
    showScene();
    return true;
}

namespace {
Vec3 rotated(const Vec3& v, const Vec3& axis, double degrees) {
    // Rodrigues' rotation about a unit axis.
    const double l = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (l <= 0)
        return v;
    const Vec3 k{axis.x / l, axis.y / l, axis.z / l};
    const double a = degrees * std::acos(-1.0) / 180, c = std::cos(a), s = std::sin(a);
    const double d = k.x * v.x + k.y * v.y + k.z * v.z;
    const Vec3 x{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return {v.x * c + x.x * s + k.x * d * (1 - c), v.y * c + x.y * s + k.y * d * (1 - c),
            v.z * c + x.z * s + k.z * d * (1 - c)};
}
} // namespace

TeditPlaceringF* TfrmMain::editSymbol() {
    if (m_pickedIndex < 0) {
        platform::ui().showError("Udpeg kun symboler...");
        return nullptr;
    }
    if (m_pickedKind != ObjectKind::Symbol)
        return nullptr;
    const int index = m_pickedIndex;
    unpick(); // the highlight goes; the symbol stays the one edited
    m_editedSymbol = index;
    m_symbolStart = m_objects.table(ObjectKind::Symbol)[std::size_t(index)];
    if (m_symbolEditor == nullptr) {
        m_symbolEditor = new TeditPlaceringF(this);
        m_symbolEditor->onChanged = [this] {
            if (m_editedSymbol < 0 || m_editedSymbol >= m_objects.count(ObjectKind::Symbol))
                return;
            SceneObject& o = m_objects.table(ObjectKind::Symbol)[std::size_t(m_editedSymbol)];
            auto v = [&](int i) { return m_symbolEditor->value(i)->value(); };
            const Vec3& p = m_symbolStart.position;
            o.position = {p.x + v(0), p.y + v(1), p.z + v(2)};
            Vec3 direction = rotated(m_symbolStart.direction, {0, 1, 0}, v(3));
            Vec3 up = rotated(m_symbolStart.up, {0, 1, 0}, v(3));
            const Vec3 side{up.y * direction.z - up.z * direction.y,
                            up.z * direction.x - up.x * direction.z,
                            up.x * direction.y - up.y * direction.x};
            direction = rotated(direction, side, v(4));
            up = rotated(up, side, v(4));
            up = rotated(up, direction, v(5));
            o.direction = direction;
            o.up = up;
            o.size = v(6);
            showScene();
        };
        m_symbolEditor->onClose = [this] {
            if (m_editedSymbol < 0 || m_editedSymbol >= m_objects.count(ObjectKind::Symbol))
                return;
            const SceneObject& o = m_objects.table(ObjectKind::Symbol)[std::size_t(m_editedSymbol)];
            m_editedSymbol = -1;
            if (platform::ui().confirm(std::string("Gem \xe6ndringer ?")) ==
                    platform::ConfirmAnswer::Yes &&
                o.Tag >= 1 && o.Tag <= m_codeTable.count()) {
                table_data_3d& entry = m_codeTable.entry(o.Tag);
                entry.mat_color = 0;
                entry.mat_scale = float(o.size);
                entry.mat_direction = {float(o.direction.x), float(o.direction.y),
                                       float(o.direction.z)};
                entry.mat_txtCoord = {
                    float(o.up.x), float(o.up.y), float(o.up.z), 0, 0, 0, 0, 0, 0, 0};
                entry.mat_pickable = false;
                m_codeTable.changed = true;
            }
            // The symbol returns to its catalogue point with its entry's orientation.
            rebuild();
        };
    }
    const std::string& hint = m_symbolStart.Hint;
    const auto comma = hint.find(',');
    m_symbolEditor->start(q(hint.substr(0, comma)),
                          comma == std::string::npos ? QString() : q(hint.substr(comma + 1)));
    m_symbolEditor->show();
    m_symbolEditor->raise();
    return m_symbolEditor;
}

// ---------------------------------------------------------------- the object inspector

namespace {
// A polygon's closing node repeats its first: it is not a vertex of its own.
std::size_t shownNodes(const SceneObject& o) {
    const std::size_t n = o.nodes.size();
    if (o.kind == ObjectKind::Polygon && n > 1) {
        const Vec3& a = o.nodes.front();
        const Vec3& b = o.nodes.back();
        if (a.x == b.x && a.y == b.y && a.z == b.z)
            return n - 1;
    }
    return n;
}
} // namespace

void TfrmMain::inspectPicked() {
    TVisObjF window(this);
    if (!fillInspector(window))
        return;
    window.onApply = [this, &window] { applyInspector(window); };
    window.exec();
}

bool TfrmMain::fillInspector(TVisObjF& window) {
    const SceneObject* picked =
        m_pickedLine >= 0    ? &m_objects.table(ObjectKind::Line)[std::size_t(m_pickedLine)]
        : m_pickedIndex >= 0 ? &m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)]
                             : nullptr;
    if (picked == nullptr) {
        platform::ui().showError("Udpeg f\xf8rst objekt ...");
        return false;
    }
    window.clear(q(picked->Hint) + QLatin1Char('(') +
                 QString::fromLatin1(objectClassName(picked->kind)) + QLatin1Char(')'));
    auto values = [&](const Vec3& p) {
        double w1 = 0, w2 = 0, h = 0;
        m_geometry.ScreenToWorld(p, w1, w2, h);
        return QStringList{q(base::trimBlanks(base::formatCoordinate(w1))),
                           q(base::trimBlanks(base::formatCoordinate(w2))),
                           q(base::trimBlanks(base::formatHeight(h)))};
    };
    const ObjectKind kind = picked->kind;
    if (kind == ObjectKind::Line || kind == ObjectKind::Pipe || kind == ObjectKind::Polygon) {
        for (std::size_t i = 0; i < shownNodes(*picked); ++i) {
            // The catalogue's height, whatever the height scales do to the view.
            Vec3 node = picked->nodes[i];
            node.y *= catalogueHeightFactor(*picked, m_geometry.dataHeightScale, true);
            QStringList v = values(node);
            if (kind == ObjectKind::Polygon)
                v << QString::number(picked->TagFloat);
            window.addVertex(QString::number(i + 1), v);
        }
    } else if (kind == ObjectKind::Cube || kind == ObjectKind::Sphere ||
               kind == ObjectKind::Symbol) {
        Vec3 position = picked->position;
        position.y *= catalogueHeightFactor(*picked, m_geometry.dataHeightScale, false);
        window.addVertex(QString(), values(position));
    }
    return true;
}

bool TfrmMain::applyInspector(const TVisObjF& window) {
    SceneObject* picked =
        m_pickedLine >= 0    ? &m_objects.table(ObjectKind::Line)[std::size_t(m_pickedLine)]
        : m_pickedIndex >= 0 ? &m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)]
                             : nullptr;
    if (picked == nullptr ||
        (picked->kind != ObjectKind::Line && picked->kind != ObjectKind::Pipe &&
         picked->kind != ObjectKind::Polygon))
        return false;
    const QTreeWidgetItem* root = window.tree()->topLevelItem(0);
    const std::size_t shown = shownNodes(*picked);
    const bool closed = shown < picked->nodes.size();
    bool ok = true;
    for (int i = 0; root != nullptr && i < root->childCount() && i < int(shown); ++i) {
        const QTreeWidgetItem* vertex = root->child(i);
        double v[3] = {};
        for (int k = 0; k < 3 && k < vertex->childCount(); ++k) {
            const std::string text = platform::fromQString(vertex->child(k)->text(0).trimmed());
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
        picked->nodes[std::size_t(i)] = m_geometry.WorldToScreen(v[0], v[1], v[2]);
        picked->nodes[std::size_t(i)].y /=
            catalogueHeightFactor(*picked, m_geometry.dataHeightScale, true);
    }
    if (closed)
        picked->nodes.back() = picked->nodes.front();
    showScene();
    return ok;
}

// ---------------------------------------------------------------- the drawing tool

TobjRedF* TfrmMain::openDrawing() {
    if (m_drawingWindow == nullptr) {
        m_drawingWindow = new TobjRedF(this);
        m_drawingWindow->onDraw = [this] { drawButton(true); };
        m_drawingWindow->onPlace = [this] { placePoint(); };
        m_drawingWindow->onClose = [this] {
            if (m_drawing.drawing)
                finishDrawing(true, false);
        };
        connect(m_drawingWindow->codeBox(), &QComboBox::currentTextChanged, this,
                [this](const QString& text) {
                    splitCodeChoice(platform::fromQString(text), m_drawing.activeCode,
                                    m_drawing.activeType);
                });
        connect(m_drawingWindow->deltaZ(), &QDoubleSpinBox::valueChanged, this,
                [this](double v) { m_drawing.deltaZ = v; });
    }
    QStringList choices;
    for (int slot = 1; slot <= m_codeTable.count(); ++slot) {
        const table_data_3d& entry = m_codeTable.entry(slot);
        if (drawableType(entry.mat_type))
            choices << q(entry.mat_code + " | " + entry.mat_type);
    }
    m_drawingWindow->fillCodes(choices);
    m_drawingWindow->deltaZ()->setValue(m_drawing.deltaZ);
    m_drawingWindow->show();
    m_drawingWindow->raise();
    return m_drawingWindow;
}

void TfrmMain::drawButton(bool fromWindow) {
    if (m_drawing.drawing) {
        finishDrawing(fromWindow, false);
        return;
    }
    if (fromWindow && m_drawingWindow != nullptr)
        splitCodeChoice(platform::fromQString(m_drawingWindow->choice()), m_drawing.activeCode,
                        m_drawing.activeType);
    m_drawing.start();
    m_view->setCursor(Qt::CrossCursor);
    if (m_drawingWindow != nullptr) {
        m_drawingWindow->placeButton()->setEnabled(true);
        if (fromWindow)
            m_drawingWindow->drawButton()->setText(QStringLiteral("Afbryd"));
    }
    wr_Info(q(m_drawing.prompt()));
}

void TfrmMain::placePoint() {
    if (!m_drawing.place(m_camera.target, m_geometry.dataHeightScale)) {
        if (m_drawing.drawing)
            platform::ui().showError("Der kan ikke placeres flere punkter (max. 199999)");
        return;
    }
    wr_Info(q(m_drawing.prompt()));
    rebuildTempObjects();
    showScene();
}

void TfrmMain::cancelDrawing() {
    if (m_drawing.drawing)
        finishDrawing(false, true);
}

void TfrmMain::rebuildTempObjects() {
    m_objects.table(ObjectKind::TempLine).clear();
    m_objects.table(ObjectKind::TempPoint).clear();
    if (m_drawing.points.empty())
        return;
    SceneBuilder builder(m_codeTable, m_materials, m_objects, m_geometry);
    builder.settings = m_buildSettings;
    ObjectConstructors make(builder, m_codeTable, m_materials, m_objects, m_geometry);
    if (drawnAsPoints(m_drawing.activeType)) {
        // One marker per placed point.
        for (const Vec3& p : m_drawing.points) {
            make.drawnPoints.points = {p};
            make.addTempPoints3D(m_drawing.activeCode);
        }
    } else {
        make.drawnPoints.points = m_drawing.points;
        make.addTempLine3D(m_drawing.activeCode);
    }
}

void TfrmMain::finishDrawing(bool fromWindow, bool cancelled) {
    m_drawing.drawing = false;
    m_view->unsetCursor();
    const std::vector<Vec3> points = m_drawing.points;
    const std::string code = base::trimBlanks(m_drawing.activeCode);
    const std::string type = m_drawing.activeType;
    if (!points.empty()) {
        for (const std::string& line : drawnRecords(points, code, type, m_geometry)) {
            m_inputList.push_back(line);
            m_newPntList.push_back(line);
        }
        SceneBuilder builder(m_codeTable, m_materials, m_objects, m_geometry);
        builder.settings = m_buildSettings;
        const MaterialLookup material = m_materials.getMaterial(m_codeTable, code);
        const bool known = std::any_of(m_usedCodes.begin(), m_usedCodes.end(),
                                       [&](const code_type& c) { return c.code == code; });
        if (!known)
            m_usedCodes.push_back(
                {code, true, m_codeTable.entry(material.slot).mat_pickable, material.slot});
        ObjectConstructors make(builder, m_codeTable, m_materials, m_objects, m_geometry);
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
            make.addPlane3D(pnr, code, "N", true);
            make.addPlane3D(pnr, code, "N", false);
        } else if (type == "CUBE" || type == "SPHERE" || type == "3DS") {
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
            make.addLine3D(pnr, code, "N");
        }
        if (m_objects.capacityReached()) {
            platform::ui().showError(capacityReachedText(
                *m_objects.capacityReached(), objectCapacity(*m_objects.capacityReached())));
            m_objects.clearCapacityReached();
        }
        if (m_drawingWindow != nullptr && m_drawingWindow->autoSelect()->isChecked()) {
            if (type == "LINE")
                selectLine(m_objects.count(ObjectKind::Line) - 1);
            else if (type == "POLYGON")
                selectObject(ObjectKind::Polygon, m_objects.count(ObjectKind::Polygon) - 1);
        }
        m_newDataChanged = true;
    }
    m_drawing.points.clear();
    m_objects.table(ObjectKind::TempLine).clear();
    m_objects.table(ObjectKind::TempPoint).clear();
    if (m_drawingWindow != nullptr) {
        m_drawingWindow->placeButton()->setEnabled(false);
        if (fromWindow)
            m_drawingWindow->drawButton()->setText(QStringLiteral("Tegn"));
        else if (cancelled)
            m_drawingWindow->drawButton()->setText(QStringLiteral("Ny"));
    }
    wr_Info(QString());
    showScene();
}

std::string TfrmMain::askSaveFile(const std::string& caption, const std::string& name,
                                  const std::string& filter, const std::string& extension) {
    platform::FileRequest request;
    request.caption = caption;
    request.folder = base::settings().projectFolder;
    request.fileName = name;
    request.filter = filter;
    request.defaultExtension = extension;
    request.save = true;
    return platform::ui().selectFile(request).value_or(std::string());
}

void TfrmMain::saveData() {
    const std::string file = askSaveFile(
        "Gem data", "newpnt.pkt", "Punktkataloger (*.pkt)|*.pkt|Alle filer (*.*)|*.*", "pkt");
    if (file.empty())
        return;
    const std::vector<std::string> lines =
        saveDataRecords(withBuiltHeights(m_objects, m_geometry.dataHeightScale), m_geometry,
                        base::settings().codeSystemType);
    if (!base::writeTextLines(file, lines)) {
        base::showCannotSave(file);
        return;
    }
    m_newDataChanged = false;
}

void TfrmMain::saveNew() {
    const std::string file = askSaveFile(
        "Gem nye data", "newpnt.pkt", "Punktkataloger (*.pkt)|*.pkt|Alle filer (*.*)|*.*", "pkt");
    if (file.empty())
        return;
    if (!base::writeTextLines(file, m_newPntList)) {
        base::showCannotSave(file);
        return;
    }
    m_newDataChanged = false;
}

// ---------------------------------------------------------------- terrain look

TerrainLook TfrmMain::terrainLook() const {
    TerrainLook look;
    look.editMarks = editMarks();
    look.cellColours = &m_cellColours;
    look.scale = m_scale;
    look.twoSided = m_twoSided;
    look.transparentCorner = m_transparentDrape;
    look.gamma = m_drapeGamma;
    if (m_grid)
        look.placement = cellPlacement(m_geometry, *m_grid);
    if (m_textureShown) {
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

void TfrmMain::rebuildTerrain() {
    showScene();
}

bool TfrmMain::loadDrape(const std::string& file) {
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
    m_drape = picture.convertToFormat(QImage::Format_ARGB32);
    m_drapeLoaded = true;
    m_textureShown = true;
    if (m_drapeBox != nullptr)
        m_drapeBox->setChecked(true);
    rebuildTerrain();
    return true;
}

void TfrmMain::resetDrape() {
    if (!m_drapeLoaded)
        return;
    m_colourCoded = false;
    m_textureShown = true;
    m_drapeBox->setChecked(true);
    rebuildTerrain();
}

void TfrmMain::showDrape(bool on) {
    if (!m_gridLoaded || (!m_drapeLoaded && !m_colourCoded)) {
        m_drapeBox->setChecked(false);
        return;
    }
    m_textureShown = on;
    if (!on)
        m_twoSided = false;
    rebuildTerrain();
}

void TfrmMain::colourCoding(const ColourScale& scale) {
    m_scale = scale;
    m_colourCoded = true;
    m_textureShown = true;
    if (m_drapeBox != nullptr)
        m_drapeBox->setChecked(true);
    rebuildTerrain();
}

void TfrmMain::markInterval(double minZ, double maxZ) {
    if (!m_grid || !m_editor)
        return;
    markHeightInterval(*m_grid, m_editor->editMarks, minZ, maxZ);
    rebuildTerrain();
}

void TfrmMain::clearCellColours() {
    std::fill(m_cellColours.values.begin(), m_cellColours.values.end(), 0u);
    rebuildTerrain();
}

void TfrmMain::markTarget() {
    if (!m_grid || !m_editor)
        return;
    int row = 0, column = 0;
    sceneTerrain().cellOf(m_camera.target.x, m_camera.target.z, row, column);
    if (row < 0 || row >= m_grid->height || column < 0 || column >= m_grid->width)
        return;
    m_editor->editMarks.at(row, column) = editMarkValue;
    rebuildTerrain();
}

// ---------------------------------------------------------------- measuring and analyses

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

void TfrmMain::startMeasure() {
    m_measuring = true;
    m_measureStart = m_camera.target;
    UpdateMeas();
}

void TfrmMain::UpdateMeas() {
    if (!m_measuring)
        return;
    const SceneTerrain terrain = sceneTerrain();
    m_measurement =
        measure(terrain, toTool(m_measureStart), toTool(m_camera.target), m_geometry.cellSize);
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

void TfrmMain::showMeasureLines(bool on) {
    m_measureLinesShown = on;
    refreshToolLines();
}

void TfrmMain::refreshToolLines() {
    if (!m_toolLines)
        return;
    m_toolLines->removeChildren(0, m_toolLines->getNumChildren());
    addToolLines(m_toolLines.get());
    m_view->update();
}

void TfrmMain::visibility(double maxDistance) {
    if (!m_grid)
        return;
    visibilityFromTarget(sceneTerrain(), m_cellColours, toTool(m_camera.target), maxDistance);
    rebuildTerrain();
}

void TfrmMain::profile(double spacing) {
    if (!m_grid)
        return;
    if (m_pickedLine < 0) {
        platform::ui().showError("Udpeg f\xf8rst linje ...");
        return;
    }
    std::vector<Vec3> nodes;
    for (const Vec3& node : m_objects.table(ObjectKind::Line)[std::size_t(m_pickedLine)].nodes)
        nodes.push_back(toTool(node));
    std::vector<ProfileSample> samples =
        profileSamples(sceneTerrain(), nodes, spacing, m_geometry.cellSize);
    if (samples.empty()) {
        // A line of one node, of no length, or a spacing of 0: nothing to sample.
        platform::ui().showError("Profilet har ingen l\xe6ngde (eller strokeafstanden er 0)");
        return;
    }
    if (samples.size() + 1 > maxDrawnPoints) {
        platform::ui().showError(profileTooLongMessage(samples.size()));
        return;
    }
    for (ProfileSample& s : samples)
        s.scene = fromTool(s.scene);
    const std::string code = m_drawing.activeCode.empty() ? std::string("PROFIL")
                                                          : base::trimBlanks(m_drawing.activeCode);
    const std::vector<std::string> records = profileRecords(samples, m_geometry, code);
    m_inputList.insert(m_inputList.end(), records.begin(), records.end());
    SceneBuilder builder(m_codeTable, m_materials, m_objects, m_geometry);
    builder.settings = m_buildSettings;
    ObjectConstructors make(builder, m_codeTable, m_materials, m_objects, m_geometry);
    for (const ProfileSample& s : samples)
        make.drawnPoints.points.push_back(s.scene);
    make.addLine3D("P", code, "Profile");
    showScene();
    const std::string file = askSaveFile(
        "Gem profil", "profile.pkt", "Punktkataloger (*.pkt)|*.pkt|Alle filer (*.*)|*.*", "pkt");
    if (file.empty())
        return;
    const std::string problem = writeProfileFile(file, records);
    if (!problem.empty())
        platform::ui().showError(problem);
}

void TfrmMain::shadows(bool on) {
    base::writeDebugLog("Shadow");
    std::fill(m_cellColours.values.begin(), m_cellColours.values.end(), 0u);
    if (on && m_grid) {
        // The sun stands where its light was placed; without one, high in the south-west.
        const SceneTerrain terrain = sceneTerrain();
        const Vec3 sun = toTool(m_sunLight);
        int r0 = 0, c0 = 0;
        terrain.cellOf(sun.x, sun.z, r0, c0);
        const float sunHeight = float(m_sunLight.y / m_geometry.dataHeightScale);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (int row = 0; row < m_grid->height; ++row)
            for (int column = 0; column < m_grid->width; ++column)
                lineOfSight(*m_grid, m_cellColours, row, column, r0, c0, 0.1f, sunHeight);
        QApplication::restoreOverrideCursor();
    }
    rebuildTerrain();
}

// ---------------------------------------------------------------- terrain editing

TDHMRedF* TfrmMain::openTerrainEditor() {
    if (m_terrainEditor == nullptr) {
        m_terrainEditor = new TDHMRedF(this);
        m_terrainEditor->onSettingsChanged = [this] {
            m_editHeight = m_terrainEditor->editHeight();
            m_brushWidth = m_terrainEditor->brushWidth();
            m_editOperator = m_terrainEditor->editOperator();
        };
        m_terrainEditor->onTargetHeight = [this] {
            double w1 = 0, w2 = 0, h = 0;
            m_geometry.ScreenToWorld(m_camera.target, w1, w2, h);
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
            if (!m_editor)
                return;
            platform::FileRequest request;
            request.caption = "\xc5"
                              "bn 3D DHM-fil";
            request.filter =
                "ArcGrid filer (*.asc)|*.asc|GeoTiff filer (*.tif)|*.tif|Alle filer (*.*)|*.*";
            const auto file = platform::ui().selectFile(request);
            if (!file)
                return;
            base::TGrd second;
            const base::GridResult loaded = second.Loadfromfile(*file);
            if (!loaded.ok) {
                platform::ui().showError(loaded.message.empty() ? base::cannotOpenText(*file)
                                                                : loaded.message);
                return;
            }
            m_editor->mergeSecondModel(second, m_editOperator, m_geometry.m3_OriginX,
                                       m_geometry.m3_OriginY);
            m_dtmChanged = true;
            rebuildTerrain();
        };
    }
    m_terrainEditor->showSettings(m_editHeight, m_brushWidth, m_editOperator);
    m_terrainEditor->show();
    m_terrainEditor->raise();
    return m_terrainEditor;
}

double TfrmMain::targetHeightMetres() const {
    return m_camera.target.y / m_geometry.dataHeightScale;
}

void TfrmMain::terrainPoint() {
    if (!m_editor)
        return;
    const float value = float(m_editOperator <= 1 ? m_editHeight : targetHeightMetres());
    const Vec3 t = toTool(m_camera.target);
    const Volumes v = m_editor->setTerrainZ(
        t.x, t.z, value, m_brushWidth, actionOfOperator(m_editOperator), northArrowAngle(m_camera));
    m_dtmChanged = true;
    if (m_terrainEditor != nullptr)
        m_terrainEditor->showVolumes(v.plus, v.minus);
    rebuildTerrain();
}

void TfrmMain::terrainSelected() {
    if (!m_editor)
        return;
    const int action = actionOfOperator(m_editOperator);
    const bool fromObject = m_editOperator >= 2 && m_editOperator <= 4;
    const double heading = northArrowAngle(m_camera);
    Volumes sum;
    auto add = [&](const Volumes& v) {
        sum.plus += v.plus;
        sum.minus += v.minus;
    };
    if (m_pickedLine >= 0) {
        const SceneObject& line = m_objects.table(ObjectKind::Line)[std::size_t(m_pickedLine)];
        const auto& nodes = line.nodes;
        const double toMetres = catalogueHeightFactor(line, m_geometry.dataHeightScale, true) /
                                m_geometry.dataHeightScale;
        const double cs = m_geometry.cellSize;
        for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
            const Vec3 a = toTool(nodes[k]), b = toTool(nodes[k + 1]);
            const double length = std::hypot(b.x - a.x, b.z - a.z);
            // Segments shorter than two cells are left out, as the brush would stamp on itself.
            if (length < 2 * cs)
                continue;
            for (double t = 0; t <= length; t += 0.4 * cs) {
                const double f = t / length;
                const double y = a.y + (b.y - a.y) * f;
                // The line's catalogue heights, whatever the height scales do to the view.
                const float value = float(fromObject ? y * toMetres : m_editHeight);
                add(m_editor->setTerrainZ(a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f, value,
                                          m_brushWidth, action, heading));
            }
        }
    } else if (m_pickedIndex >= 0 && (m_pickedKind == ObjectKind::Polygon)) {
        const SceneObject& area = m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)];
        const auto& nodes = area.nodes;
        if (nodes.empty())
            return;
        m_camera.target = nodes.front();
        std::vector<double> xs, zs, ys;
        for (const Vec3& n : nodes) {
            const Vec3 p = toTool(n);
            xs.push_back(p.x);
            zs.push_back(p.z);
            ys.push_back(p.y * catalogueHeightFactor(area, m_geometry.dataHeightScale, true));
        }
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
        const Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        for (long x = std::lround(*minX); x <= std::lround(*maxX) + 1; ++x)
            for (long z = std::lround(*minZ); z <= std::lround(*maxZ) + 1; ++z) {
                if (!pointInPolygon(xs, zs, double(x), double(z)))
                    continue;
                double y = p0.y;
                if (std::abs(n.y) > 1e-12)
                    y = p0.y - (n.x * (double(x) - p0.x) + n.z * (double(z) - p0.z)) / n.y;
                const float value =
                    float(fromObject ? y / m_geometry.dataHeightScale : m_editHeight);
                add(m_editor->setTerrainZ(double(x), double(z), value, 1, action, heading));
            }
    } else if (m_pickedIndex >= 0 &&
               (m_pickedKind == ObjectKind::Cube || m_pickedKind == ObjectKind::Sphere)) {
        const SceneObject& object = m_objects.table(m_pickedKind)[std::size_t(m_pickedIndex)];
        const Vec3 p = toTool(object.position);
        const double metres = p.y *
                              catalogueHeightFactor(object, m_geometry.dataHeightScale, false) /
                              m_geometry.dataHeightScale;
        const float value = float(m_editOperator == 4 ? metres : m_editHeight);
        m_editor->setTerrainZ(p.x, p.z, value, m_brushWidth, action, heading);
        m_dtmChanged = true;
        rebuildTerrain();
        return;
    } else if (m_pickedIndex < 0) {
        platform::ui().showError("Udpeg objekt (Linje/polygon)...");
        return;
    } else {
        return;
    }
    m_dtmChanged = true;
    m_codeVolumes.plus += sum.plus;
    m_codeVolumes.minus += sum.minus;
    if (m_terrainEditor != nullptr)
        m_terrainEditor->showVolumes(sum.plus, sum.minus);
    rebuildTerrain();
}

void TfrmMain::terrainCode() {
    if (!m_editor || m_usedCodes.empty())
        return;
    std::vector<std::string> items;
    for (const code_type& code : m_usedCodes)
        items.push_back(code.code);
    const auto chosen = platform::ui().choose("Kode", items, 0);
    if (!chosen || *chosen < 0 || *chosen >= int(items.size()))
        return;
    std::string code = items[std::size_t(*chosen)];
    code = base::trimBlanks(code.substr(0, code.find('|')));
    // Every area, then every line, then every point object of the code, as if picked.
    m_codeVolumes = Volumes{};
    for (ObjectKind kind :
         {ObjectKind::Polygon, ObjectKind::Line, ObjectKind::Cube, ObjectKind::Sphere})
        for (int i = 0; i < m_objects.count(kind); ++i) {
            const SceneObject& o = m_objects.table(kind)[std::size_t(i)];
            if (o.Tag == -1 || o.Hint != code)
                continue;
            if (kind == ObjectKind::Line)
                selectLine(i);
            else
                selectObject(kind, i);
            terrainSelected();
        }
    unpick();
    if (m_terrainEditor != nullptr)
        m_terrainEditor->showVolumes(m_codeVolumes.plus, m_codeVolumes.minus);
    rebuildTerrain();
}

void TfrmMain::acceptTerrain() {
    if (!m_editor)
        return;
    m_editor->resetDHM();
    if (m_terrainEditor != nullptr)
        m_terrainEditor->clearVolumes();
    rebuildTerrain();
}

void TfrmMain::undoTerrain() {
    if (!m_editor)
        return;
    m_editor->undoDHM();
    rebuildTerrain();
}

void TfrmMain::saveTerrain() {
    if (!m_grid)
        return;
    const std::string file = askSaveFile(
        "Gem 3D DHM-fil", "zov3d.asc",
        "ArcGrid filer (*.asc)|*.asc|GeoTiff filer (*.tif)|*.tif|Alle filer (*.*)|*.*", "asc");
    if (file.empty())
        return;
    const base::GridResult saved = m_grid->savefile(file);
    if (!saved.ok)
        platform::ui().showError(saved.message.empty() ? base::cannotSaveText(file)
                                                       : saved.message);
}

// ---------------------------------------------------------------- pictures

namespace {
// Writes a picture by its extension through a temporary file; the Danish message or "".
std::string writePicture(const QImage& picture, const std::string& file) {
    const QString suffix = QFileInfo(QString::fromStdString(file)).suffix().toUpper();
    QByteArray format;
    if (suffix == QLatin1String("BMP"))
        format = "BMP";
    else if (suffix == QLatin1String("GIF"))
        format = "GIF";
    else if (suffix == QLatin1String("PNG"))
        format = "PNG";
    else if (suffix == QLatin1String("TIF") || suffix == QLatin1String("TIFF"))
        format = "TIFF";
    else if (suffix == QLatin1String("JPG") || suffix == QLatin1String("JPEG"))
        format = "JPG";
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format.toLower()))
        return "Ukendt billedformat: " + platform::fromQString(QString::fromStdString(file)) +
               " (bmp, gif, png, tif eller jpg)";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format.constData()))
        return base::cannotSaveText(file);
    platform::AtomicFileWriter writer(file);
    if (!writer.open() ||
        !writer.append(std::string_view(bytes.constData(), std::size_t(bytes.size()))) ||
        !writer.commit())
        return writer.error();
    return {};
}
} // namespace

void TfrmMain::saveCellPicture() {
    if (!m_grid)
        return;
    const std::vector<std::uint32_t> pixels =
        cellPicture(m_cellColours, m_grid->width, m_grid->height);
    QImage picture(m_grid->width, m_grid->height, QImage::Format_ARGB32);
    for (int y = 0; y < m_grid->height; ++y)
        for (int x = 0; x < m_grid->width; ++x)
            picture.setPixel(x, y,
                             pixels[std::size_t(y) * std::size_t(m_grid->width) + std::size_t(x)]);
    const std::string file = askSaveFile(
        "Gem billede", "",
        "Bitmaps (*.bmp)|*.bmp|Gif (*.gif)|*.gif|Png (*.png)|*.png|Jpg (*.jpg)|*.jpg", "bmp");
    if (file.empty())
        return;
    const std::string problem = writePicture(picture, file);
    if (!problem.empty()) {
        platform::ui().showError(problem);
        return;
    }
    platform::ui().showInfo(platform::fromQString(QString::fromStdString(file)) + " gemt !");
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

// ---------------------------------------------------------------- lights and fog

void TfrmMain::switchLight(int light, bool on) {
    m_lights[light].on = on;
    showScene();
}

void TfrmMain::placeLight(int light) {
    LightState& l = m_lights[light];
    l.position = m_camera.eye;
    l.direction = {m_camera.target.x - m_camera.eye.x, m_camera.target.y - m_camera.eye.y,
                   m_camera.target.z - m_camera.eye.z};
    showScene();
}

void TfrmMain::setFog(bool on, int density) {
    m_fog = on;
    m_fogDensity = density;
    showScene();
}

void TfrmMain::setLightColour(int light, unsigned windowsColour) {
    if (light < 0 || light > 4)
        return;
    const Colour c = colourOfWindows(windowsColour);
    (light < 3 ? m_lights[light].colour : (light == 3 ? m_cameraLightColour : m_sunColour)) = c;
    if (m_lightCircles[light] != nullptr)
        static_cast<ColourCircle*>(m_lightCircles[light])->setColour(qColourOf(c));
    showScene();
}

void TfrmMain::setCameraLightStrength(int position) {
    m_settings.cameraLightPct = std::clamp(position, 1, 99);
    m_cameraAttenuation = 1.0f - float(m_settings.cameraLightPct) / 100.0f;
    showScene();
}

void TfrmMain::setSunStrength(int position) {
    m_settings.sunLightPct = std::clamp(position, 1, 99);
    m_sunAttenuation = 1.0f - float(m_settings.sunLightPct) * 0.01f;
    showScene();
}

void TfrmMain::setSpotWidth(int degrees) {
    m_spotWidth = std::clamp(degrees, 5, 180);
    showScene();
}

void TfrmMain::addLights(osg::Group* scene) {
    osg::StateSet* state = scene->getOrCreateStateSet();
    // Light 0 is the camera's own (the viewer's head light); 1 to 3 the free lights, 4 the sun.
    m_view->viewer()->setLightingMode(m_cameraLight ? osg::View::HEADLIGHT : osg::View::NO_LIGHT);
    if (osg::Light* head = m_view->viewer()->getLight()) {
        // At the eye, shining from the camera towards the target (in eye coordinates).
        head->setPosition(osg::Vec4(0, 0, 0, 1));
        head->setDirection(osg::Vec3(0, 0, -1));
        // OpenGL knows cones up to 90 degrees and no cone (180); a wider spot than a
        // half sphere lights all a view can show.
        head->setSpotCutoff(m_spotWidth > 90 ? 180.0f : float(m_spotWidth));
        head->setSpotExponent(0);
        const Colour& c = m_cameraLightColour;
        head->setDiffuse(osg::Vec4(c.r, c.g, c.b, 1));
        head->setConstantAttenuation(std::max(m_cameraAttenuation, 0.01f));
    }
    for (int i = 0; i < 3; ++i) {
        if (!m_lights[i].on)
            continue;
        osg::ref_ptr<osg::Light> light = new osg::Light(i + 1);
        const LightState& l = m_lights[i];
        light->setPosition(
            osg::Vec4(float(l.position.x), float(l.position.y), float(l.position.z), 1));
        light->setDirection(
            osg::Vec3(float(l.direction.x), float(l.direction.y), float(l.direction.z)));
        light->setSpotCutoff(180);
        light->setDiffuse(osg::Vec4(l.colour.r, l.colour.g, l.colour.b, 1));
        light->setConstantAttenuation(std::max(l.attenuation, 0.01f));
        osg::ref_ptr<osg::LightSource> source = new osg::LightSource;
        source->setLight(light);
        source->setStateSetModes(*state, osg::StateAttribute::ON);
        scene->addChild(source);
    }
    if (m_sunOn && m_sunShining) {
        osg::ref_ptr<osg::Light> light = new osg::Light(4);
        // A light at the sun's place, so that its brightness (attenuation) tells.
        light->setPosition(
            osg::Vec4(float(m_sunLight.x), float(m_sunLight.y), float(m_sunLight.z), 1));
        light->setSpotCutoff(180);
        light->setDiffuse(osg::Vec4(m_sunColour.r, m_sunColour.g, m_sunColour.b, 1));
        light->setConstantAttenuation(std::max(m_sunAttenuation, 0.01f));
        osg::ref_ptr<osg::LightSource> source = new osg::LightSource;
        source->setLight(light);
        source->setStateSetModes(*state, osg::StateAttribute::ON);
        scene->addChild(source);
    }
    if (m_wireFrame) {
        // Outlines only; the terrain keeps its faces (it is no object of the catalogue).
        osg::ref_ptr<osg::PolygonMode> lines =
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE);
        for (unsigned i = 0; i < scene->getNumChildren(); ++i)
            if (scene->getChild(i)->getName() != "Terrain" &&
                scene->getChild(i)->getName() != "Sky")
                scene->getChild(i)->getOrCreateStateSet()->setAttributeAndModes(lines);
    }
    if (m_fog) {
        // Exponential fog in the background colour, its density from the slider.
        osg::ref_ptr<osg::Fog> fog = new osg::Fog;
        fog->setMode(osg::Fog::EXP);
        fog->setDensity(float(m_fogDensity) * 0.0001f);
        const Colour c = colourOfWindows(m_settings.BackgroundColor);
        fog->setColor(osg::Vec4(c.r, c.g, c.b, 1));
        fog->setStart(10);
        fog->setEnd(6000);
        state->setAttributeAndModes(fog, osg::StateAttribute::ON);
    }
}

// ---------------------------------------------------------------- the sun

bool TfrmMain::sunOn(bool on) {
    m_sunOn = on;
    if (m_sunBox != nullptr)
        m_sunBox->setChecked(on);
    if (!on) {
        m_sunShining = false;
        refreshToolLines();
        return true;
    }
    return computeSun();
}

bool TfrmMain::computeSun() {
    auto& ui = platform::ui();
    const QDate date =
        QDate::fromString(m_sunFields[2]->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        ui.showError("Ugyldig dato: " + platform::fromQString(m_sunFields[2]->text()) +
                     " (\xe5\xe5\xe5\xe5-mm-dd)");
        return false;
    }
    const std::string clock = platform::fromQString(m_sunFields[3]->text().trimmed());
    const auto hours = parseClockTime(clock);
    if (!hours) {
        ui.showError(badClockTimeMessage(clock));
        return false;
    }
    double x = 0, y = 0;
    bool okX = false, okY = false;
    x = m_sunFields[0]->text().trimmed().toDouble(&okX);
    y = m_sunFields[1]->text().trimmed().toDouble(&okY);
    if (!okX || !okY) {
        ui.showError("Positionen er ikke et tal: " + platform::fromQString(m_sunFields[0]->text()) +
                     " " + platform::fromQString(m_sunFields[1]->text()));
        return false;
    }
    // The position through the transformation library, loaded for this computation only.
    int status = 0;
    const std::string programFolder = platform::fromQString(QCoreApplication::applicationDirPath());
    base::bindTransformLibrary(status, nullptr, {programFolder + "/../lib"});
    base::TransformLibrary& trf = base::transformLibrary();
    if (status != 0 || !trf.isBound()) {
        ui.showError(base::transformLibraryMissingText());
        return false;
    }
    const auto& parameters = base::projectParameters();
    std::string geoid = base::trimBlanks(parameters.value(140));
    const auto slash = geoid.find_last_of("/\\");
    geoid = slash == std::string::npos ? std::string() : geoid.substr(0, slash);
    const std::int32_t init = trf.initLibrary2(geoid.c_str());
    if (init != 0)
        ui.showError("Fejl i KMSTrans (" + std::to_string(init) + "), tjek geoide-mappe!");
    const std::string label = sunTransformLabel(base::trimBlanks(parameters.value(240)),
                                                base::trimBlanks(parameters.value(241)));
    double lon = 0, lat = 0, h = 0;
    const std::int32_t failed = trf.transform(label.c_str(), "geoEwgs84", x, y, 0, &lon, &lat, &h);
    trf.terminateLibrary();
    trf.release();
    if (failed != 0) {
        // The sun keeps its place rather than standing over an undefined position.
        ui.showError("Positionen kan ikke transformeres (" + label + ", status " +
                     std::to_string(failed) + ")");
        return false;
    }
    const double degrees = 180.0 / std::acos(-1.0);
    const int zone = m_timeZones->currentIndex();
    const double tz =
        zone < 0 ? 0 : timeZoneOfItem(platform::fromQString(m_timeZones->currentText()));
    const SunPosition position =
        sunPosition(dayOfYear(date.year(), date.month(), date.day()), *hours, tz, lat * degrees,
                    lon * degrees, m_daylightHours);
    m_azimuth->setText(q(sunAngleLabel(position.azimuth)));
    m_altitude->setText(q(sunAngleLabel(position.altitude)));
    const SunLight light = sunLightPosition(position, m_camera.target.x, m_camera.target.z);
    m_sunLight = {light.x, light.y, light.z};
    m_sunShining = light.shining;
    refreshToolLines();
    return true;
}

void TfrmMain::sunNow() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime now = QDateTime::currentDateTime();
    ZoneState state = ZoneState::Unknown;
    if (zone.isValid())
        state = zone.isDaylightTime(now) ? ZoneState::Daylight : ZoneState::Standard;
    const int bias = -zone.standardTimeOffset(now) / 60;
    const int daylightBias = -(zone.offsetFromUtc(now) - zone.standardTimeOffset(now)) / 60;
    const NowZone answer = nowTimeZone(state, bias, daylightBias);
    if (!answer.message.empty())
        platform::ui().showError(answer.message);
    if (!answer.changed)
        return;
    m_daylightHours =
        answer.daylightItem.value_or(state == ZoneState::Daylight ? m_daylightHours : 0);
    if (answer.zoneItem)
        m_timeZones->setCurrentIndex(*answer.zoneItem);
    m_sunFields[2]->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
    m_sunFields[3]->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
    if (m_sunOn)
        computeSun();
}

QString TfrmMain::sunAzimuthLabel() const {
    return m_azimuth->text();
}
QString TfrmMain::sunAltitudeLabel() const {
    return m_altitude->text();
}

// ---------------------------------------------------------------- target sprite, grid net

void TfrmMain::showTargetSprite(bool on) {
    m_targetSprite = on;
    if (!on) {
        m_spriteRed = false;
        m_heightLabel->hide();
    }
    refreshToolLines();
}

void TfrmMain::hoverTargetSprite(const QPoint& pointer) {
    if (!m_targetSprite)
        return;
    QPointF at;
    const bool on = m_view->widgetPointOf(
                        osg::Vec3d(m_camera.target.x, m_camera.target.y, m_camera.target.z), at) &&
                    std::abs(pointer.x() - at.x()) < 20 && std::abs(pointer.y() - at.y()) < 20;
    if (on) {
        m_heightLabel->setText(q(base::trimBlanks(base::formatHeight(m_targetHeight->value()))));
        m_heightLabel->adjustSize();
        m_heightLabel->move(int(at.x()) + 12, int(at.y()) - m_heightLabel->height() - 4);
        m_heightLabel->show();
    } else {
        m_heightLabel->hide();
    }
    if (on != m_spriteRed) {
        m_spriteRed = on;
        refreshToolLines();
    }
}

void TfrmMain::setSkyShown(bool on) {
    m_settings.chHimmel = on;
    if (m_skyBox != nullptr)
        m_skyBox->setChecked(on);
    showScene();
}

void TfrmMain::setNightSky(bool on) {
    m_night = on;
    m_sky = on ? nightSky() : daySky();
    showScene();
}

void TfrmMain::chooseBackgroundPicture() {
    platform::FileRequest request;
    request.caption = "Fil med baggrundsbillede";
    request.filter = "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Alle filer (*.*)|*.*";
    const auto file = platform::ui().selectFile(request);
    if (!file || base::trimBlanks(*file) == "-" || !platform::fileExists(*file))
        return;
    loadBackgroundPicture(*file);
}

bool TfrmMain::loadBackgroundPicture(const std::string& file) {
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
    m_view->setBackgroundPicture(m_backgroundPicture, m_backgroundShown);
    return true;
}

void TfrmMain::showBackgroundPicture(bool on) {
    m_backgroundShown = on;
    if (m_backgroundBox != nullptr)
        m_backgroundBox->setChecked(on);
    m_view->setBackgroundPicture(m_backgroundPicture, on);
}

bool TfrmMain::setDataHeightScale(double value) {
    if (!viewer3d::setDataHeightScale(m_objects, value))
        return false;
    m_dataScale = value;
    showScene();
    m_view->setFocus();
    return true;
}

void TfrmMain::showDetail(bool on) {
    if (std::lround(m_terrainSampling) == 1 || !m_grid) {
        m_detailBox->setChecked(false);
        return;
    }
    m_detailShown = on;
    m_detailUpdate->setVisible(on);
    if (on)
        updateDetailArea();
    else
        showScene();
}

void TfrmMain::updateDetailArea() {
    if (!m_grid || m_terrainSampling <= 1)
        return;
    double row = 0, column = 0;
    cellPlacement(m_geometry, *m_grid).cellOf(m_camera.target.x, m_camera.target.z, row, column);
    m_detailArea = viewer3d::detailArea(int(std::lround(row)), int(std::lround(column)),
                                        m_settings.detailDTMSize, m_grid->height, m_grid->width,
                                        m_terrainSampling);
    showScene();
}

bool TfrmMain::gridNet(bool on, double step) {
    const double cx = m_geometry.m3_OriginX + m_geometry.rows * m_geometry.cellSize / 2.0;
    const double cy = m_geometry.m3_OriginY + m_geometry.columns * m_geometry.cellSize / 2.0;
    const double r = std::hypot(m_geometry.rows, m_geometry.columns) * m_geometry.cellSize;
    m_gridNet = viewer3d::gridNet(m_geometry, cx, cy, r, step, m_bounds.maxY);
    const bool ok = m_gridNet.message.empty();
    if (!ok) {
        m_gridBox->setChecked(false);
        platform::ui().showError(m_gridNet.message);
    }
    m_gridNet.on = on && ok;
    showScene();
    return ok;
}

void TfrmMain::addToolLines(osg::Group* scene) {
    if (m_measuring && m_measureLinesShown) {
        scene->addChild(linesNode({{m_measurement.verticalLeg[0], m_measurement.verticalLeg[1]},
                                   {m_measurement.horizontalLeg[0], m_measurement.horizontalLeg[1]},
                                   {m_measurement.slopeLine[0], m_measurement.slopeLine[1]}},
                                  osg::Vec4(1, 1, 0, 1), 2));
    }
    if (m_drawing.drawing && !m_drawing.points.empty() && !drawnAsPoints(m_drawing.activeType)) {
        // The rubber band from the last placed point to the target.
        scene->addChild(
            linesNode({{m_drawing.points.back(), m_camera.target}}, osg::Vec4(1, 1, 1, 1), 1));
    }
    if (m_gridNet.on && m_gridNet.d > 0) {
        std::vector<std::pair<Vec3, Vec3>> fine, coarse;
        const double y = m_gridHeight * m_geometry.dataHeightScale;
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
    if (m_pathShown) {
        // The sphere that runs along the path, in the highlight colour.
        const Colour c = colourOfWindows(m_settings.HiLiteColor);
        osg::ref_ptr<osg::ShapeDrawable> ball = new osg::ShapeDrawable(new osg::Sphere(
            osg::Vec3(float(m_pathPosition.x), float(m_pathPosition.y), float(m_pathPosition.z)),
            float(2 * m_pathScale)));
        ball->setColor(osg::Vec4(c.r, c.g, c.b, 1));
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(ball);
        scene->addChild(geode);
    }
    if (m_axesShown) {
        // The data cube's axes at the scene origin: X red, Y (up) green, Z blue.
        const double l = std::max(m_geometry.rows, m_geometry.columns) / 2.0;
        scene->addChild(linesNode({{{0, 0, 0}, {l, 0, 0}}}, osg::Vec4(1, 0, 0, 1), 2));
        scene->addChild(linesNode({{{0, 0, 0}, {0, l, 0}}}, osg::Vec4(0, 1, 0, 1), 2));
        scene->addChild(linesNode({{{0, 0, 0}, {0, 0, l}}}, osg::Vec4(0, 0, 1, 1), 2));
    }
    if (m_showPlacements)
        for (const LightState& l : m_lights)
            if (l.on)
                scene->addChild(
                    linesNode({{l.position, m_camera.target}}, osg::Vec4(1, 1, 1, 1), 1));
    if (m_sunOn) {
        // The sun's place and, with the light placements, its ray to the target.
        const Vec3 s2 = m_sunLight;
        const double r = 100;
        scene->addChild(linesNode(
            {{{s2.x - r, s2.y, s2.z}, {s2.x + r, s2.y, s2.z}},
             {{s2.x, s2.y - r, s2.z}, {s2.x, s2.y + r, s2.z}},
             {{s2.x, s2.y, s2.z - r}, {s2.x, s2.y, s2.z + r}},
             {s2, m_camera.target}},
            m_sunShining ? osg::Vec4(1, 0.9f, 0.2f, 1) : osg::Vec4(0.5f, 0.45f, 0.1f, 1), 2));
    }
    if (m_targetSprite) {
        // The flare at the target, target sprite size x 250 / focal length wide.
        scene->addChild(buildTargetSprite(
            m_camera.target,
            m_session.targetSpriteSize * 250.0 / std::max(m_camera.focalLength, 1.0), m_spriteRed));
    }
}

} // namespace zov::viewer3d
