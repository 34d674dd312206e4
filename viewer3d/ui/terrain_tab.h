#pragma once
// TerrainTab: the "DHM" tab: the drape picture and the colour scale, "Int." and "X",
// measuring, visibility, the profile and terrain editing in its tool window "Redigér DHM".

#include "viewer3d/ui/window_parts.h"

namespace zov::viewer3d {

class TerrainTab : public QWidget {
    Q_OBJECT
public:
    explicit TerrainTab(TfrmMain& main);
    // Lays the tab out; every tab of the main window exists by then.
    void build();

    // The "DHM" tab.
    bool loadDrape(const std::string& file);     // "Billede": false when it does not read
    void resetDrape();                           // "Reset"
    void showDrape(bool on);                     // the "Billede" box
    void colourCoding(const ColourScale& scale); // "DHM farvekodning" after OK
    void markInterval(double minZ, double maxZ); // "Int."
    void clearCellColours();                     // "X"
    void markTarget();                           // "&Markér"
    void startMeasure();                         // "Init"
    void UpdateMeas();
    const Measurement& measurement() const { return m_measurement; }
    void showMeasureLines(bool on);      // "Vis"
    void visibility(double maxDistance); // "Synlig"
    void profile(double spacing);        // "Profil"
    TDHMRedF* openTerrainEditor();       // "Redigér DHM"
    void terrainPoint();                 // "Punkt"
    void terrainSelected();              // "Valgt"
    void terrainCode();                  // "Kode": "Valgt" on every object of a code
    void acceptTerrain();                // "Accept"
    void undoTerrain();                  // "Fortryd"
    void saveTerrain();                  // "Gem", "Gem &DHM"
    SurfaceMode surfaceMode() const { return m_surfaceMode; }

    // The tab's helper lines in the view.
    void addToolLines(osg::Group* scene);

private:
    friend class TfrmMain;
    friend class CameraTab;
    friend class ObjectsTab;
    friend class LightTab;
    friend class GeneralTab;

    TfrmMain& m_main;
    // The terrain surfaces drawn again with their look.
    void rebuildTerrain();
    TerrainLook terrainLook() const;
    double targetHeightMetres() const;
    SurfaceMode m_surfaceMode = SurfaceMode::Plain;
    bool m_drapeLoaded = false;
    bool m_colourCoded = false;
    bool m_textureShown = false;
    bool m_twoSided = false;
    bool m_transparentDrape = false;
    float m_drapeGamma = 1;
    QImage m_drape;
    ColourScale m_scale;
    bool m_measuring = false;
    bool m_measureLinesShown = false;
    Vec3 m_measureStart;
    Measurement m_measurement;
    double m_editHeight = 0;
    Volumes m_codeVolumes;
    int m_brushWidth = 2;
    int m_editOperator = 1;
    TDHMRedF* m_terrainEditor = nullptr;
    QLineEdit* m_measureFields[4] = {};
    QCheckBox* m_sightFree = nullptr;
    QCheckBox* m_drapeBox = nullptr;
    QDoubleSpinBox* m_maxDistance = nullptr;
    QDoubleSpinBox* m_strokeSpacing = nullptr;
    QDoubleSpinBox* m_minZ = nullptr;
    QDoubleSpinBox* m_maxZ = nullptr;
};

} // namespace zov::viewer3d
