#pragma once
// LightTab: the "Lys" tab: the sun's shadows and their cell picture, the light sources LS1
// to LS3, the camera light, fog, and the sun placed by date, clock time and position.

#include "viewer3d/ui/window_parts.h"

namespace zov::viewer3d {

class LightTab : public QWidget {
    Q_OBJECT
public:
    explicit LightTab(TfrmMain& main);
    // Lays the tab out; every tab of the main window exists by then.
    void build();

    // The "Lys" tab: sun shadows, the cell picture; the tool bar menu's view picture.
    void shadows(bool on);
    void saveCellPicture();
    // The "Solen" group: the sun from the date, clock time, zone and position fields
    // (false, with its message, when it cannot be computed); "Nu" takes the computer's.
    bool sunOn(bool on);
    bool computeSun();
    void sunNow();
    QString sunAzimuthLabel() const;
    QString sunAltitudeLabel() const;
    QLineEdit* sunField(int which) const { return m_sunFields[which]; } // 0 x, 1 y, 2 date, 3 time
    QComboBox* timeZoneBox() const { return m_timeZones; }
    const Vec3& sunLight() const { return m_sunLight; }
    // The "Lys" tab's lights LS1 to LS3 (placed at the camera by "Placér lyskilde"), the
    // camera light and the fog.
    void switchLight(int light, bool on);
    void placeLight(int light);
    void setFog(bool on, int density);
    bool fogOn() const { return m_fog; }
    // The lights' colours (0 to 2 LS1 to LS3, 3 the camera light, 4 the sun) as Windows
    // colours; the camera light's and the sun's brightness (slider positions 1 to 99) and
    // the camera light's spot width in degrees.
    void setLightColour(int light, unsigned windowsColour);
    void setCameraLightStrength(int position);
    void setSunStrength(int position);
    void setSpotWidth(int degrees);

    // The tab's helper lines in the view.
    void addToolLines(osg::Group* scene);

private:
    friend class TfrmMain;
    friend class CameraTab;
    friend class ObjectsTab;
    friend class TerrainTab;
    friend class GeneralTab;

    TfrmMain& m_main;
    // The sun light's scene position (placed by the sun group); shadows trace towards it.
    Vec3 m_sunLight{5000, 2500, 0};
    struct LightState {
        bool on = false;
        Vec3 position;
        Vec3 direction{0, -1, 0};
        float attenuation = 0.5f;
        Colour colour{1, 1, 1, 1};
    };
    LightState m_lights[3];
    bool m_cameraLight = true;
    Colour m_cameraLightColour{1, 1, 1, 1};
    float m_cameraAttenuation = 0.8f;
    int m_spotWidth = 90;
    Colour m_sunColour{1, 1, 1, 1};
    float m_sunAttenuation = 0.5f;
    QToolButton* m_lightCircles[5] = {};
    bool m_fog = false;
    int m_fogDensity = 10;
    bool m_showPlacements = false;
    void addLights(osg::Group* scene);
    bool m_sunOn = false;
    bool m_sunShining = false;
    int m_daylightHours = 0;
    QLineEdit* m_sunFields[4] = {};
    QComboBox* m_timeZones = nullptr;
    QLabel* m_azimuth = nullptr;
    QLabel* m_altitude = nullptr;
    QCheckBox* m_sunBox = nullptr;
    QCheckBox* m_shadowBox = nullptr;
};

} // namespace zov::viewer3d
