#pragma once
// TfrmMain: the viewer's main window. Its start-up reads the project, the 3D code table,
// the catalogue and the terrain and builds the scene; the camera is driven by the keys
// (polled every 50 ms), the mouse, the wheel, the camera page and the 3D mouse; flights
// step through the eye-point and target-point lists and may be recorded as a film.

#include "base/core/terrain_grid.h"
#include "viewer3d/core/camera_rules.h"
#include "viewer3d/core/code_table_3d.h"
#include "viewer3d/core/command_line.h"
#include "viewer3d/core/drawing_tool.h"
#include "viewer3d/core/environment.h"
#include "viewer3d/core/flight.h"
#include "viewer3d/core/materials.h"
#include "viewer3d/core/object_commands.h"
#include "viewer3d/core/onscreen_controls.h"
#include "viewer3d/core/scene_builder.h"
#include "viewer3d/core/scene_geometry.h"
#include "viewer3d/core/scene_objects.h"
#include "viewer3d/core/terrain_analysis.h"
#include "viewer3d/core/terrain_editing.h"
#include "viewer3d/core/terrain_surface.h"
#include "viewer3d/core/viewer_settings.h"
#include "viewer3d/ui/parameters_dialog.h"
#include "viewer3d/ui/scene_graph.h"

#include <QImage>
#include <QMainWindow>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QMenu;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace zov::viewer3d {

class SceneView;
class SpaceMouse;
class TAboutBox;
class TgetCoordF;
class TshMCodeFrm;
class TshUCodeFrm;
class TDHMRedF;
class TobjRedF;
class TVisObjF;
class TplaceringF;
class TeditPlaceringF;
class VideoRecorder;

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
    const std::vector<ListPoint>& eyePoints() const { return m_eyePoints; }
    const std::vector<ListPoint>& targetPoints() const { return m_targetPoints; }

    // Camera changed: the view, the fields, the status bar and the north arrow follow.
    void navigateUpdate();
    // One 50 ms tick of the key polling.
    void HandleKeys();
    // A video of the view: false when the file cannot be made.
    bool startRecording(const QString& fileName);
    void stopRecording();
    bool recording() const;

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

    QCheckBox* zSnap() const { return m_zSnap; }
    QCheckBox* zLock() const { return m_zLock; }
    double zLockOffset() const { return m_zLockOffset; }

    // The status bar panels 1 to 5.
    QString statusPanel(int panel) const;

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
    // Frees the objects and builds the catalogue again (also the code windows' rebuild).
    void rebuild();
    const std::vector<code_type>& usedCodes() const { return m_usedCodes; }
    const std::vector<std::string>& inputList() const { return m_inputList; }
    const std::vector<std::string>& newPointList() const { return m_newPntList; }
    bool newDataChanged() const { return m_newDataChanged; }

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
    const base::TGrd* grid() const { return m_grid.get(); }
    const CellColours& cellColours() const { return m_cellColours; }
    const CellColours* editMarks() const { return m_editor ? &m_editor->editMarks : nullptr; }
    SurfaceMode surfaceMode() const { return m_surfaceMode; }
    SceneTerrain sceneTerrainForTests() const { return sceneTerrain(); }

    // The "Lys" tab: sun shadows, the cell picture; the tool bar menu's view picture.
    void shadows(bool on);
    void saveCellPicture();
    void saveViewPicture();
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
    // "Højde-skalering": the terrain's exaggeration ("Terræn", refused unless above 0), the
    // thinning of the drawn surface ("Udtynding") and the zero level of null cells.
    bool setTerrainHeightScale(double value);
    void setTerrainSampling(int step);
    void setZeroLevel(double level);
    int terrainSampling() const { return m_terrainSampling; }
    // "Tråd-model": areas, planes and meshes drawn as their outlines; "Vis akser": the data
    // cube's axes; "Baggrund": the background (and fog) colour, kept in the settings.
    void setWireFrame(bool on);
    void setAxesShown(bool on);
    void setBackgroundColour(unsigned windowsColour);
    // "Plan i Z": an area of a chosen POLYGON code over the grid net at its height; false
    // when the net is off, no code is chosen or none exists.
    bool planeAtGridHeight();
    // The "Path" group: a sphere runs along the last point cloud of a code, one point a tick.
    void startPath(const std::string& code);
    void pathTick();
    void stopPath() { m_pathTimer.stop(); }
    bool pathRunning() const { return m_pathTimer.isActive(); }
    const Vec3& pathSphere() const { return m_pathPosition; }
    // The "Lys" tab's lights LS1 to LS3 (placed at the camera by "Placér lyskilde"), the
    // camera light and the fog.
    void switchLight(int light, bool on);
    void placeLight(int light);
    void setFog(bool on, int density);
    bool fogOn() const { return m_fog; }
    // The camera page's "Vis": the target sprite. The pointer within 20 pixels of it turns
    // it red and shows the target's height beside it ("Kote").
    void showTargetSprite(bool on);
    void hoverTargetSprite(const QPoint& pointer);
    bool targetSpriteRed() const { return m_spriteRed; }
    QLabel* targetHeightLabel() const { return m_heightLabel; }
    // "Himmel" and "Nat": the sky dome shown (kept in the settings), by night or by day.
    void setSkyShown(bool on);
    void setNightSky(bool on);
    const SkyDome& sky() const { return m_sky; }
    // "Vælg": the background picture read (false, the old one kept, when it does not
    // read); "Billede": shown over the whole view behind the scene.
    void chooseBackgroundPicture();
    bool loadBackgroundPicture(const std::string& file);
    void showBackgroundPicture(bool on);
    // The lights' colours (0 to 2 LS1 to LS3, 3 the camera light, 4 the sun) as Windows
    // colours; the camera light's and the sun's brightness (slider positions 1 to 99) and
    // the camera light's spot width in degrees.
    void setLightColour(int light, unsigned windowsColour);
    void setCameraLightStrength(int position);
    void setSunStrength(int position);
    void setSpotWidth(int degrees);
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
    // "&Symbologi", "S&ymbologi" and the view's pop-up: the picked object's code edited in
    // the symbology editor and the scene built again with it.
    void symbology();
    // The view's right-click menu as it stands (the object menu after a pick).
    std::unique_ptr<QMenu> popupMenu();
    // The "Generel" tab's grid net; false (and its message) when it is too dense.
    bool gridNet(bool on, double step);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTools();
    bool ReadParameters();
    void loadTerrain();
    void GetPntFile();
    void showScene();
    void firstView();
    void UpdateStatusBarPos();
    void applyEyePoint(int index);
    void applyTargetPoint(int index);
    void addEyePoint();
    void addTargetPoint();
    void flightTimerTick();
    void addVideoFrame();
    void mouseDrag(QMouseEvent* event);
    void saveSettings();
    // Escape, the north arrow: full screen and back, from a maximised window only.
    void switchFullScreen();
    void restorePlacement();
    void listMenu(QListWidget* list, bool eyePoints, const QPoint& at);
    // The terrain's height at scene X and Z, in scene units; nothing off the grid.
    std::optional<double> terrainHeightAt(double x, double z) const;
    // Z-snap and Z-lock after a navigation step.
    void followTerrain();
    void unpick();
    void highlight(ObjectKind kind, int index);
    void showPopup(const QPoint& at);
    void saveNewPoints();
    void wr_Info(const QString& text);
    QWidget* buildObjectsTab();
    QWidget* buildTerrainTab();
    QWidget* buildLightTab();
    QWidget* buildGeneralTab();
    void buildMenus(QMenu* menu);
    // The terrain surfaces drawn again with their look.
    void rebuildTerrain();
    TerrainLook terrainLook() const;
    // The helper lines of the tools (measuring, the drawing so far, the grid net).
    void addToolLines(osg::Group* scene);
    void refreshToolLines();
    void finishDrawing(bool fromWindow, bool cancelled);
    void rebuildTempObjects();
    std::string askSaveFile(const std::string& caption, const std::string& name,
                            const std::string& filter, const std::string& extension);
    double targetHeightMetres() const;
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
    std::vector<ListPoint> m_eyePoints;
    std::vector<ListPoint> m_targetPoints;
    Camera m_camera;
    Camera m_homeCamera;
    FlightLists m_flight;
    std::string m_projectFolder;
    bool m_abort = false;
    bool m_gridLoaded = false;
    bool m_newDataChanged = false;
    bool m_dtmChanged = false;
    bool m_keysBusy = false;
    bool m_flightBusy = false;
    int m_navigationMode = 0; // 0 fly, 1 pan, 2 look
    int m_terrainSampling = 1;
    QPoint m_lastMouse;
    QPoint m_pressMouse;
    QSet<int> m_keysDown;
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
    int m_lineWidthScale = 2;
    double m_pointSize = 0.3;
    bool m_snapPoints = false;
    DrawingTool m_drawing;
    std::unique_ptr<TerrainEditor> m_editor;
    CellColours m_cellColours;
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
    double m_dtmZeroLevel = 0;
    bool m_wireFrame = false;
    QTimer m_pathTimer;
    PathMotion m_path;
    int m_pathCloud = -1;
    bool m_pathShown = false;
    bool m_pathBusy = false;
    double m_pathScale = 1;
    Vec3 m_pathPosition;
    QCheckBox* m_pathRepeat = nullptr;
    double m_depthOfView = 60000; // "Afskæring"
    bool m_axesShown = false;
    int m_brushWidth = 2;
    int m_editOperator = 1;
    bool m_targetSprite = false;
    GridNet m_gridNet;
    double m_gridHeight = 0;
    // The sun light's scene position (placed by the sun group); shadows trace towards it.
    Vec3 m_sunLight{5000, 2500, 0};
    osg::ref_ptr<osg::Group> m_toolLines;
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
    SkyDome m_sky = initialSky();
    bool m_night = false;
    osg::ref_ptr<osg::Node> m_skyNode;
    QTimer m_twinkleTimer;
    unsigned m_twinkles = 0;
    QCheckBox* m_skyBox = nullptr;
    QImage m_backgroundPicture;
    bool m_backgroundShown = false;
    QCheckBox* m_backgroundBox = nullptr;
    bool m_spriteRed = false;
    QLabel* m_heightLabel = nullptr;
    double m_dataScale = 1;
    bool m_detailShown = false;
    CellRange m_detailArea;
    QCheckBox* m_detailBox = nullptr;
    QPushButton* m_detailUpdate = nullptr;
    QSpinBox* m_thinning = nullptr;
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
    QString m_pictureFolder;
    TshMCodeFrm* m_codeWindow = nullptr;
    TshUCodeFrm* m_usedCodeWindow = nullptr;
    TDHMRedF* m_terrainEditor = nullptr;
    TobjRedF* m_drawingWindow = nullptr;
    TplaceringF* m_placement = nullptr;
    TeditPlaceringF* m_symbolEditor = nullptr;
    int m_editedSymbol = -1;
    SceneObject m_symbolStart;
    QLineEdit* m_measureFields[4] = {};
    QCheckBox* m_sightFree = nullptr;
    QCheckBox* m_drapeBox = nullptr;
    QCheckBox* m_showDrawingBox = nullptr;
    QCheckBox* m_shadowBox = nullptr;
    QCheckBox* m_gridBox = nullptr;
    QDoubleSpinBox* m_maxDistance = nullptr;
    QDoubleSpinBox* m_strokeSpacing = nullptr;
    QDoubleSpinBox* m_minZ = nullptr;
    QDoubleSpinBox* m_maxZ = nullptr;

    SceneView* m_view = nullptr;
    QLabel* m_status[5] = {};
    QDoubleSpinBox* m_zoom = nullptr;
    QDoubleSpinBox* m_cameraHeight = nullptr;
    QDoubleSpinBox* m_targetHeight = nullptr;
    QListWidget* m_eyeList = nullptr;
    QListWidget* m_targetList = nullptr;
    QCheckBox* m_followEye = nullptr;
    QCheckBox* m_synchronise = nullptr;
    QCheckBox* m_repeat = nullptr;
    QSpinBox* m_interval = nullptr;
    QPushButton* m_recordButton = nullptr;
    QLabel* m_spaceMouseLabel = nullptr;
    QLabel* m_loading = nullptr;
    QLabel* m_fullScreenHint = nullptr;
    QWidget* m_toolPanel = nullptr;
    bool m_shownOnce = false;
    QCheckBox* m_zSnap = nullptr;
    QCheckBox* m_navigator = nullptr;
    QCheckBox* m_zLock = nullptr;
    double m_zLockOffset = -999999;
    QTimer m_keyTimer;
    QTimer m_flightTimer;
    std::unique_ptr<SpaceMouse> m_spaceMouse;
    std::unique_ptr<VideoRecorder> m_recorder;
};

} // namespace zov::viewer3d
