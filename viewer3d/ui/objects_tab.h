#pragma once
// ObjectsTab: the "Objekter" tab: the code windows, "Symbologi", line widths and point
// sizes, snap points, "Slet", the drawing tool "Tegn" with its keys, 3D symbols and the
// object inspector, "Gem data" and "Gem nye", and the "Path" motion.

#include "viewer3d/ui/window_parts.h"

namespace zov::viewer3d {

class ObjectsTab : public QWidget {
    Q_OBJECT
public:
    explicit ObjectsTab(TfrmMain& main);
    // Lays the tab out; every tab of the main window exists by then.
    void build();

    // The "Objekter" tab and its menu items.
    TshMCodeFrm* openCodeWindow();   // "3D &Kodetabel"
    TshUCodeFrm* openUsedCodes();    // "Sluk / Tænd"
    void showHide();                 // the objects of switched-off codes hidden
    void deletePicked();             // "Slet", Ctrl+D
    void setLineWidth(double value); // "Linjebrd."
    void setPointSize(double value); // "Punktstr."
    void showSnapPoints(bool on);    // "Vis snap-punkter"
    TobjRedF* openDrawing();         // "Tegn"
    // The draw button: starts or finishes a drawing (the key T: fromWindow false).
    void drawButton(bool fromWindow);
    void placePoint();    // "¤", the key X
    void cancelDrawing(); // "&Afbryd Tegn"
    bool drawing() const { return m_drawing.drawing; }
    void saveData(); // "Gem data", the menu's "&Gem"
    void saveNew();  // "Gem nye"
    // "Hent 3D-symbol": a model file placed through "Placering", recorded as a catalogue
    // point and made its code's 3DS entry. False when nothing was placed.
    bool fetchSymbol();
    TplaceringF* placementDialog();
    // "&Redigér symbol": the picked symbol moved, turned and scaled by the window's offsets;
    // closing asks "Gem ændringer ?" and builds the scene again.
    TeditPlaceringF* editSymbol();
    // "Vis" of the "Objekter" tab: the object inspector of the picked object (modal); the
    // window filled and its values applied are the steps below.
    void inspectPicked();
    bool fillInspector(TVisObjF& window);
    bool applyInspector(const TVisObjF& window);
    // The "Path" group: a sphere runs along the last point cloud of a code, one point a tick.
    void startPath(const std::string& code);
    void pathTick();
    void stopPath() { m_pathTimer.stop(); }
    bool pathRunning() const { return m_pathTimer.isActive(); }
    const Vec3& pathSphere() const { return m_pathPosition; }
    // "&Symbologi", "S&ymbologi" and the view's pop-up: the picked object's code edited in
    // the symbology editor and the scene built again with it.
    void symbology();

    // The tab's helper lines in the view.
    void addToolLines(osg::Group* scene);

private:
    friend class TfrmMain;
    friend class CameraTab;
    friend class TerrainTab;
    friend class LightTab;
    friend class GeneralTab;

    TfrmMain& m_main;
    void finishDrawing(bool fromWindow, bool cancelled);
    void rebuildTempObjects();
    int m_lineWidthScale = 2;
    double m_pointSize = 0.3;
    bool m_snapPoints = false;
    DrawingTool m_drawing;
    QTimer m_pathTimer;
    PathMotion m_path;
    int m_pathCloud = -1;
    bool m_pathShown = false;
    bool m_pathBusy = false;
    double m_pathScale = 1;
    Vec3 m_pathPosition;
    QCheckBox* m_pathRepeat = nullptr;
    TshMCodeFrm* m_codeWindow = nullptr;
    TshUCodeFrm* m_usedCodeWindow = nullptr;
    TobjRedF* m_drawingWindow = nullptr;
    TplaceringF* m_placement = nullptr;
    TeditPlaceringF* m_symbolEditor = nullptr;
    int m_editedSymbol = -1;
    SceneObject m_symbolStart;
};

} // namespace zov::viewer3d
