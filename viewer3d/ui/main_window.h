#pragma once
// TfrmMain: the viewer's main window. Its start-up reads the project, the 3D code table,
// the catalogue and the terrain and builds the scene; the camera is driven by the keys
// (polled every 50 ms), the mouse, the wheel, the camera page and the 3D mouse; flights
// step through the eye-point and target-point lists and may be recorded as a film.

#include "viewer3d/ui/window_parts.h"

namespace zov::viewer3d {

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(std::vector<std::string> arguments, QWidget* parent = nullptr);
    ~TfrmMain() override;
    // FormCreate: the whole start-up. False when the program must end (the abort flag,
    // or the project parameters could not be read).
    bool FormCreate();
    bool aborted() const { return m_abort; }
    bool gridLoaded() const { return m_gridLoaded; }
    SceneView* view() const { return m_view; }
    const SceneObjects& objects() const { return m_objects; }
    const SceneGeometry& geometry() const { return m_geometry; }
    const SceneBounds& bounds() const { return m_bounds; }
    const CodeTable3D& codeTable() const { return m_codeTable; }
    Camera& camera() { return m_camera; }
    const ViewerSettings& settings() const { return m_settings; }
    // A navigation step: "Z-snap" and "Z-lås" put the target and the camera on the terrain,
    // then the view follows (updateView).
    void navigateUpdate();
    // Camera or scene changed: the view, the fields, the status bar and the north arrow
    // follow; the camera stays where it is.
    void updateView();
    // One 50 ms tick of the key polling.
    void HandleKeys();
    // A click at a point of the view: picks the object or line under it.
    void pickAt(const QPoint& point);
    // The picked object: kind and index, or index -1.
    std::pair<ObjectKind, int> picked() const { return {m_pickedKind, m_pickedIndex}; }
    int pickedLine() const { return m_pickedLine; }
    // Picks an object or a line as a click on it does (the drawing tool's "AutoVælg").
    void selectObject(ObjectKind kind, int index);
    void selectLine(int index);
    // Button28Click: the parameters dialog, modal; OK takes its values.
    void Button28Click();
    const SessionParameters& session() const { return m_session; }
    // shownordpil: places the on-screen controls and turns the north arrow.
    void shownordpil();
    const ControlLayout& controlLayout() const { return m_controls; }
    // The pointer over the view, as the mouse handling sees it (pixels of the view).
    void controlsPress(const QPoint& p);
    void controlsMove(const QPoint& p);
    void AsyncTimer4Timer();
    bool controlArea() const { return m_controlArea; }
    // "Info": the information window (not modal); Button24Click: the target-point window.
    TAboutBox* showAbout();
    TgetCoordF* Button24Click();
    // The status bar panels 1 to 5.
    QString statusPanel(int panel) const;
    const std::vector<code_type>& usedCodes() const { return m_usedCodes; }
    const std::vector<std::string>& inputList() const { return m_inputList; }
    const std::vector<std::string>& newPointList() const { return m_newPntList; }
    bool newDataChanged() const { return m_newDataChanged; }
    const CellColours& cellColours() const { return m_cellColours; }
    const CellColours* editMarks() const { return m_editor ? &m_editor->editMarks : nullptr; }
    SceneTerrain sceneTerrainForTests() const { return sceneTerrain(); }
    void saveViewPicture();
    int terrainSampling() const { return m_terrainSampling; }
    QLabel* targetHeightLabel() const { return m_heightLabel; }
    // The view's right-click menu as it stands (the object menu after a pick).
    std::unique_ptr<QMenu> popupMenu();

    // The registry key of the viewer's settings.
    static constexpr const char* settingsKey = "kuz3d";

    // Frees the objects and builds the catalogue again (also the code windows' rebuild).
    void rebuild();
    const base::TGrd* grid() const { return m_grid.get(); }

    // The tool tabs.
    CameraTab& cameraTab() const { return *m_cameraTab; }
    GeneralTab& generalTab() const { return *m_generalTab; }
    LightTab& lightTab() const { return *m_lightTab; }
    ObjectsTab& objectsTab() const { return *m_objectsTab; }
    TerrainTab& terrainTab() const { return *m_terrainTab; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CameraTab;
    friend class GeneralTab;
    friend class LightTab;
    friend class ObjectsTab;
    friend class TerrainTab;

    void buildTools();
    bool ReadParameters();
    // The stored settings with the tabs' switches and sliders, and the 3D mouse they ask for.
    void restoreSettings();
    // The 3D code table named on the command line, by entry 237, or none ("-").
    void readCodeTable();
    // The grid, drape picture and catalogue of the start-up as file-system paths (empty for
    // none), the missing ones said.
    struct StartFiles {
        std::string grid, drape, catalogue;
    };
    StartFiles findStartFiles();
    // The grid at `path` (a file-system path; empty for none).
    void loadTerrain(const std::string& path);
    void GetPntFile();
    void showScene();
    void firstView();
    void UpdateStatusBarPos();
    void mouseDrag(QMouseEvent* event);
    void saveSettings();
    // Escape, the north arrow: full screen and back, from a maximised window only.
    void switchFullScreen();
    void restorePlacement();
    // The terrain's height at scene X and Z, in scene units; nothing off the grid.
    std::optional<double> terrainHeightAt(double x, double z) const;
    // Z-snap and Z-lock after a navigation step.
    void followTerrain();
    void unpick();
    void highlight(ObjectKind kind, int index);
    void showPopup(const QPoint& at);
    void saveNewPoints();
    void wr_Info(const QString& text);
    void buildMenus(QMenu* menu);
    // The helper lines of the tools (measuring, the drawing so far, the grid net).
    void addToolLines(osg::Group* scene);
    void refreshToolLines();
    std::string askSaveFile(const std::string& caption, const std::string& name,
                            const std::string& filter, const std::string& extension);
    // The terrain for the analyses, its cells placed as the drawn surface's.
    SceneTerrain sceneTerrain() const;
    std::vector<std::string> m_arguments;
    StartArguments m_args;
    ViewerSettings m_settings;
    CodeTable3D m_codeTable;
    Materials m_materials;
    SceneObjects m_objects;
    SceneGeometry m_geometry;
    SceneBounds m_bounds;
    BuildSettings m_buildSettings;
    std::unique_ptr<zov::base::TGrd> m_grid;
    std::vector<std::string> m_inputList;
    std::vector<std::string> m_newPntList;
    Camera m_camera;
    Camera m_homeCamera;
    platform::SystemPath m_projectFolder;
    bool m_abort = false;
    bool m_gridLoaded = false;
    bool m_newDataChanged = false;
    bool m_dtmChanged = false;
    bool m_keysBusy = false;
    int m_terrainSampling = 1;
    QPoint m_lastMouse;
    QPoint m_pressMouse;
    // The keys held and tapped, on the clock of the key steps.
    KeySteps m_keySteps;
    QElapsedTimer m_keyClock;
    ObjectKind m_pickedKind = ObjectKind::Cube;
    int m_pickedIndex = -1;
    int m_pickedLine = -1;
    SessionParameters m_session;
    ControlLayout m_controls;
    bool m_controlArea = false;
    bool m_controlBusy = false;
    std::vector<Control> m_armed;
    Orbit m_orbit;
    double m_backdropOpacity = 0.05;
    QTimer m_controlTimer;
    TAboutBox* m_about = nullptr;
    TgetCoordF* m_targetWindow = nullptr;
    Look m_savedLook;
    Colour m_savedLineColour;
    std::vector<code_type> m_usedCodes;
    std::unique_ptr<TerrainEditor> m_editor;
    CellColours m_cellColours;
    double m_dtmZeroLevel = 0;
    osg::ref_ptr<osg::Group> m_toolLines;
    osg::ref_ptr<osg::Node> m_skyNode;
    QTimer m_twinkleTimer;
    unsigned m_twinkles = 0;
    QLabel* m_heightLabel = nullptr;
    QString m_pictureFolder;
    QCheckBox* m_showDrawingBox = nullptr;
    SceneView* m_view = nullptr;
    QLabel* m_status[5] = {};
    QLabel* m_loading = nullptr;
    QLabel* m_fullScreenHint = nullptr;
    QWidget* m_toolPanel = nullptr;
    bool m_shownOnce = false;
    QTimer m_keyTimer;
    std::unique_ptr<SpaceMouse> m_spaceMouse;
    // The tool tabs, children of the tool panel.
    CameraTab* m_cameraTab = nullptr;
    GeneralTab* m_generalTab = nullptr;
    LightTab* m_lightTab = nullptr;
    ObjectsTab* m_objectsTab = nullptr;
    TerrainTab* m_terrainTab = nullptr;
};

} // namespace zov::viewer3d
