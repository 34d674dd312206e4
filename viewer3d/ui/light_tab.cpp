#include "viewer3d/ui/light_tab.h"

#include "viewer3d/ui/camera_tab.h"
#include "viewer3d/ui/general_tab.h"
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
#include "viewer3d/core/light_balance.h"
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

} // namespace

LightTab::LightTab(TfrmMain& main) : m_main(main) {}

void LightTab::build() {
    auto* layout = new QGridLayout(this);
    m_shadowBox = new QCheckBox(QStringLiteral("Skygger"));
    m_shadowBox->setToolTip(QStringLiteral("Vis skygger fra sol"));
    connect(m_shadowBox, &QCheckBox::clicked, this, &LightTab::shadows);
    auto* save = toolButton(QStringLiteral("Gem"), QStringLiteral("Gem billede med skygger"));
    connect(save, &QPushButton::clicked, this, &LightTab::saveCellPicture);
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
            m_main.showScene();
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
                QColorDialog::getColor(qColourOf(now), &m_main, QStringLiteral("Lys-farve"),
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
        m_main.showScene();
    });
    auto* cameraStrength = new QSlider(Qt::Horizontal);
    cameraStrength->setObjectName(QStringLiteral("cameraLightStrength"));
    cameraStrength->setRange(1, 99);
    cameraStrength->setValue(m_main.m_settings.cameraLightPct);
    cameraStrength->setToolTip(QStringLiteral("Lysstyrke"));
    connect(cameraStrength, &QSlider::valueChanged, this, &LightTab::setCameraLightStrength);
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
        m_main.refreshToolLines();
    });
    lightLayout->addWidget(placements, 6, 0, 1, 4);
    layout->addWidget(lights, 2, 0, 1, 2);

    auto* sun = new QGroupBox(QStringLiteral("Solen"));
    auto* sunLayout = new QGridLayout(sun);
    m_sunBox = new QCheckBox(QStringLiteral("Sol"));
    m_sunBox->setToolTip(QStringLiteral("Sluk/tænd lyskilde (solen)"));
    connect(m_sunBox, &QCheckBox::clicked, this, &LightTab::sunOn);
    sunLayout->addWidget(m_sunBox, 0, 0);
    auto* sunStrength = new QSlider(Qt::Horizontal);
    sunStrength->setRange(1, 99);
    sunStrength->setValue(m_main.m_settings.sunLightPct);
    sunStrength->setToolTip(QStringLiteral("Lysstyrke (Solen)"));
    sunStrength->setObjectName(QStringLiteral("sunLightStrength"));
    connect(sunStrength, &QSlider::valueChanged, this, &LightTab::setSunStrength);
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
    connect(now, &QPushButton::clicked, this, &LightTab::sunNow);
    m_azimuth = new QLabel(QStringLiteral("Az"));
    m_altitude = new QLabel(QStringLiteral("Alt"));
    sunLayout->addWidget(now, 6, 0);
    sunLayout->addWidget(m_azimuth, 6, 1);
    sunLayout->addWidget(m_altitude, 6, 2);
    layout->addWidget(sun, 1, 0, 1, 2);
    layout->setRowStretch(3, 1);
}

void LightTab::shadows(bool on) {
    base::writeDebugLog("Shadow");
    std::fill(m_main.m_cellColours.values.begin(), m_main.m_cellColours.values.end(), 0u);
    if (on && m_main.m_grid) {
        // The sun stands where its light was placed; without one, high in the south-west.
        const SceneTerrain terrain = m_main.sceneTerrain();
        const Vec3 sun = m_sunLight;
        int r0 = 0, c0 = 0;
        terrain.cellOf(sun.x, sun.z, r0, c0);
        const float sunHeight = float(m_sunLight.y / m_main.m_geometry.dataHeightScale);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (int row = 0; row < m_main.m_grid->height; ++row)
            for (int column = 0; column < m_main.m_grid->width; ++column)
                lineOfSight(*m_main.m_grid, m_main.m_cellColours, row, column, r0, c0, 0.1f,
                            sunHeight);
        QApplication::restoreOverrideCursor();
    }
    m_main.m_terrainTab->rebuildTerrain();
}

void LightTab::saveCellPicture() {
    if (!m_main.m_grid)
        return;
    const std::vector<std::uint32_t> pixels =
        cellPicture(m_main.m_cellColours, m_main.m_grid->width, m_main.m_grid->height);
    QImage picture(m_main.m_grid->width, m_main.m_grid->height, QImage::Format_ARGB32);
    for (int y = 0; y < m_main.m_grid->height; ++y)
        for (int x = 0; x < m_main.m_grid->width; ++x)
            picture.setPixel(
                x, y, pixels[std::size_t(y) * std::size_t(m_main.m_grid->width) + std::size_t(x)]);
    const std::string file = m_main.askSaveFile(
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

void LightTab::switchLight(int light, bool on) {
    m_lights[light].on = on;
    m_main.showScene();
}

void LightTab::placeLight(int light) {
    LightState& l = m_lights[light];
    l.position = m_main.m_camera.eye;
    l.direction = {m_main.m_camera.target.x - m_main.m_camera.eye.x,
                   m_main.m_camera.target.y - m_main.m_camera.eye.y,
                   m_main.m_camera.target.z - m_main.m_camera.eye.z};
    m_main.showScene();
}

void LightTab::setFog(bool on, int density) {
    m_fog = on;
    m_fogDensity = density;
    m_main.showScene();
}

void LightTab::setLightColour(int light, unsigned windowsColour) {
    if (light < 0 || light > 4)
        return;
    const Colour c = colourOfWindows(windowsColour);
    (light < 3 ? m_lights[light].colour : (light == 3 ? m_cameraLightColour : m_sunColour)) = c;
    if (m_lightCircles[light] != nullptr)
        static_cast<ColourCircle*>(m_lightCircles[light])->setColour(qColourOf(c));
    m_main.showScene();
}

void LightTab::setCameraLightStrength(int position) {
    m_main.m_settings.cameraLightPct = std::clamp(position, 1, 99);
    m_cameraAttenuation = 1.0f - float(m_main.m_settings.cameraLightPct) / 100.0f;
    m_main.showScene();
}

void LightTab::setSunStrength(int position) {
    m_main.m_settings.sunLightPct = std::clamp(position, 1, 99);
    m_sunAttenuation = 1.0f - float(m_main.m_settings.sunLightPct) * 0.01f;
    m_main.showScene();
}

void LightTab::setSpotWidth(int degrees) {
    m_spotWidth = std::clamp(degrees, 5, 180);
    m_main.showScene();
}

void LightTab::addLights(osg::Group* scene) {
    osg::StateSet* state = scene->getOrCreateStateSet();
    // Light 0 is the camera's own (the viewer's head light); 1 to 3 the free lights, 4 the sun.
    m_main.m_view->viewer()->setLightingMode(m_cameraLight ? osg::View::HEADLIGHT
                                                           : osg::View::NO_LIGHT);
    // Every shining light's strength by its slider, the sum eased below white: each slider
    // alone gives at least full light, so two lights on the white terrain washed it out.
    const bool sunShines = m_sunOn && m_sunShining;
    std::vector<double> strengths;
    auto strengthOf = [](float attenuation, const Colour& c) {
        return lightStrength(std::max(attenuation, 0.01f), c.r, c.g, c.b);
    };
    if (m_cameraLight)
        strengths.push_back(strengthOf(m_cameraAttenuation, m_cameraLightColour));
    for (const LightState& l : m_lights)
        if (l.on)
            strengths.push_back(strengthOf(l.attenuation, l.colour));
    if (sunShines)
        strengths.push_back(strengthOf(m_sunAttenuation, m_sunColour));
    const float balance = float(lightBalance(strengths));
    auto attenuationOf = [balance](float attenuation) {
        return std::max(attenuation, 0.01f) / balance;
    };
    if (osg::Light* head = m_main.m_view->viewer()->getLight()) {
        // At the eye, shining from the camera towards the target (in eye coordinates).
        head->setPosition(osg::Vec4(0, 0, 0, 1));
        head->setDirection(osg::Vec3(0, 0, -1));
        // OpenGL knows cones up to 90 degrees and no cone (180); a wider spot than a
        // half sphere lights all a view can show.
        head->setSpotCutoff(m_spotWidth > 90 ? 180.0f : float(m_spotWidth));
        head->setSpotExponent(0);
        const Colour& c = m_cameraLightColour;
        head->setDiffuse(osg::Vec4(c.r, c.g, c.b, 1));
        head->setConstantAttenuation(attenuationOf(m_cameraAttenuation));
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
        light->setConstantAttenuation(attenuationOf(l.attenuation));
        osg::ref_ptr<osg::LightSource> source = new osg::LightSource;
        source->setLight(light);
        source->setStateSetModes(*state, osg::StateAttribute::ON);
        scene->addChild(source);
    }
    if (sunShines) {
        osg::ref_ptr<osg::Light> light = new osg::Light(4);
        // A light at the sun's place, so that its brightness (attenuation) tells.
        light->setPosition(
            osg::Vec4(float(m_sunLight.x), float(m_sunLight.y), float(m_sunLight.z), 1));
        light->setSpotCutoff(180);
        light->setDiffuse(osg::Vec4(m_sunColour.r, m_sunColour.g, m_sunColour.b, 1));
        light->setConstantAttenuation(attenuationOf(m_sunAttenuation));
        osg::ref_ptr<osg::LightSource> source = new osg::LightSource;
        source->setLight(light);
        source->setStateSetModes(*state, osg::StateAttribute::ON);
        scene->addChild(source);
    }
    if (m_fog) {
        // Exponential fog in the background colour, its density from the slider.
        osg::ref_ptr<osg::Fog> fog = new osg::Fog;
        fog->setMode(osg::Fog::EXP);
        fog->setDensity(float(m_fogDensity) * 0.0001f);
        const Colour c = colourOfWindows(m_main.m_settings.BackgroundColor);
        fog->setColor(osg::Vec4(c.r, c.g, c.b, 1));
        fog->setStart(10);
        fog->setEnd(6000);
        state->setAttributeAndModes(fog, osg::StateAttribute::ON);
    }
}

bool LightTab::sunOn(bool on) {
    m_sunOn = on;
    if (m_sunBox != nullptr)
        m_sunBox->setChecked(on);
    if (!on) {
        // The sun's light leaves the scene now, not at the next rebuild of it.
        m_sunShining = false;
        m_main.showScene();
        return true;
    }
    return computeSun();
}

bool LightTab::computeSun() {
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
    const std::string programFolder =
        platform::pathFromQString(QCoreApplication::applicationDirPath()).native();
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
    const SunLight light =
        sunLightPosition(position, m_main.m_camera.target.x, m_main.m_camera.target.z);
    m_sunLight = {light.x, light.y, light.z};
    m_sunShining = light.shining;
    // The light moves (or comes on) at once: before, it waited for the next rebuild of the
    // scene, which "Skygger" gave, so that shadows seemed to wash the scene out.
    m_main.showScene();
    return true;
}

void LightTab::sunNow() {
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

QString LightTab::sunAzimuthLabel() const {
    return m_azimuth->text();
}

QString LightTab::sunAltitudeLabel() const {
    return m_altitude->text();
}

// The tab's helper lines in the view.
void LightTab::addToolLines(osg::Group* scene) {
    if (m_showPlacements)
        for (const LightState& l : m_lights)
            if (l.on)
                scene->addChild(
                    linesNode({{l.position, m_main.m_camera.target}}, osg::Vec4(1, 1, 1, 1), 1));
    if (m_sunOn) {
        // The sun's place and, with the light placements, its ray to the target.
        const Vec3 s2 = m_sunLight;
        const double r = 100;
        const osg::Vec4 sunColour =
            m_sunShining ? osg::Vec4(1, 0.9f, 0.2f, 1) : osg::Vec4(0.5f, 0.45f, 0.1f, 1);
        scene->addChild(linesNode({{{s2.x - r, s2.y, s2.z}, {s2.x + r, s2.y, s2.z}},
                                   {{s2.x, s2.y - r, s2.z}, {s2.x, s2.y + r, s2.z}},
                                   {{s2.x, s2.y, s2.z - r}, {s2.x, s2.y, s2.z + r}}},
                                  sunColour, 2));
        if (m_showPlacements)
            scene->addChild(linesNode({{s2, m_main.m_camera.target}}, sunColour, 2));
    }
}

} // namespace zov::viewer3d
