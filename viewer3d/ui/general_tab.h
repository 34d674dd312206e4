#pragma once
// GeneralTab: the "Generel" tab: the grid net, "Flyt data i højde", the height scales with
// thinning and detail, wire frame, axes, edges, background colour, "Plan i Z", the depth
// cut-off, the sky and the background picture.

#include "viewer3d/ui/window_parts.h"

namespace zov::viewer3d {

class GeneralTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralTab(TfrmMain& main);
    // Lays the tab out; every tab of the main window exists by then.
    void build();

    // "Højde-skalering": the terrain's exaggeration ("Terræn", refused unless above 0), the
    // thinning of the drawn surface ("Udtynding") and the zero level of null cells.
    bool setTerrainHeightScale(double value);
    void setTerrainSampling(int step);
    void setZeroLevel(double level);
    // "Tråd-model": areas, planes and meshes drawn as their outlines; "Vis akser": the data
    // cube's axes; "Baggrund": the background (and fog) colour, kept in the settings.
    void setWireFrame(bool on);
    void setAxesShown(bool on);
    void setBackgroundColour(unsigned windowsColour);
    // "Plan i Z": an area of a chosen POLYGON code over the grid net at its height; false
    // when the net is off, no code is chosen or none exists.
    bool planeAtGridHeight();
    // "Himmel" and "Nat": the sky dome shown (kept in the settings), by night or by day.
    void setSkyShown(bool on);
    void setNightSky(bool on);
    const SkyDome& sky() const { return m_sky; }
    // "Vælg": the background picture read (false, the old one kept, when it does not
    // read); "Billede": shown over the whole view behind the scene.
    void chooseBackgroundPicture();
    bool loadBackgroundPicture(const std::string& file);
    void showBackgroundPicture(bool on);
    // "Data": the heights of the catalogue's objects scaled (refused unless above 0).
    bool setDataHeightScale(double value);
    double dataHeightScale() const { return m_dataScale; }
    // "Vis detaljer": every cell drawn around the target while the surface is thinned;
    // "Opdatér detalje-område" moves the block to the target.
    void showDetail(bool on);
    void updateDetailArea();
    bool detailShown() const { return m_detailShown; }
    const CellRange& detailArea() const { return m_detailArea; }
    QCheckBox* detailBox() const { return m_detailBox; }
    // The "Generel" tab's grid net; false (and its message) when it is too dense.
    bool gridNet(bool on, double step);

    // The tab's helper lines in the view.
    void addToolLines(osg::Group* scene);
    // "Tråd-model": the scene's objects drawn as outlines (the terrain and the sky keep
    // their faces).
    void applyWireFrame(osg::Group* scene);

private:
    friend class TfrmMain;
    friend class CameraTab;
    friend class ObjectsTab;
    friend class TerrainTab;
    friend class LightTab;

    // The "Højde-skalering" group: "Terræn", "Data", the zero level, thinning and detail.
    QGroupBox* buildScales();

    TfrmMain& m_main;
    bool m_wireFrame = false;
    double m_depthOfView = 60000; // "Afskæring"
    bool m_axesShown = false;
    GridNet m_gridNet;
    double m_gridHeight = 0;
    SkyDome m_sky = initialSky();
    bool m_night = false;
    QCheckBox* m_skyBox = nullptr;
    QImage m_backgroundPicture;
    bool m_backgroundShown = false;
    QCheckBox* m_backgroundBox = nullptr;
    double m_dataScale = 1;
    bool m_detailShown = false;
    CellRange m_detailArea;
    QCheckBox* m_detailBox = nullptr;
    QPushButton* m_detailUpdate = nullptr;
    QSpinBox* m_thinning = nullptr;
    QCheckBox* m_gridBox = nullptr;
};

} // namespace zov::viewer3d
