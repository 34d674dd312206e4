#pragma once
// CameraTab: the "Kamera" tab: the navigation modes, zoom and heights, the compass
// buttons, Z-snap and Z-lock, the eye-point and target-point lists with their flights and
// the film recorder, and the target sprite of "Vis".

#include "viewer3d/ui/window_parts.h"

namespace zov::viewer3d {

class CameraTab : public QWidget {
    Q_OBJECT
public:
    explicit CameraTab(TfrmMain& main);
    ~CameraTab() override;
    // Lays the tab out; every tab of the main window exists by then.
    void build();

    const std::vector<ListPoint>& eyePoints() const { return m_eyePoints; }
    const std::vector<ListPoint>& targetPoints() const { return m_targetPoints; }
    // A video of the view: false when the file cannot be made.
    bool startRecording(const QString& fileName);
    void stopRecording();
    bool recording() const;
    QCheckBox* zSnap() const { return m_zSnap; }
    QCheckBox* zLock() const { return m_zLock; }
    double zLockOffset() const { return m_zLockOffset; }
    // The camera page's "Vis": the target sprite. The pointer within 20 pixels of it turns
    // it red and shows the target's height beside it ("Kote").
    void showTargetSprite(bool on);
    void hoverTargetSprite(const QPoint& pointer);
    bool targetSpriteRed() const { return m_spriteRed; }

    // The tab's helper lines in the view.
    void addToolLines(osg::Group* scene);

private:
    friend class TfrmMain;
    friend class ObjectsTab;
    friend class TerrainTab;
    friend class LightTab;
    friend class GeneralTab;

    // The compass rows, Z-snap and Z-lock; the eye-point and target-point lists; the
    // flight and film controls.
    void buildTargetRows(QVBoxLayout* layout);
    void buildLists(QVBoxLayout* layout);
    void buildFlight(QVBoxLayout* layout);

    TfrmMain& m_main;
    void applyEyePoint(int index);
    void applyTargetPoint(int index);
    void addEyePoint();
    void addTargetPoint();
    void flightTimerTick();
    void addVideoFrame();
    void listMenu(QListWidget* list, bool eyePoints, const QPoint& at);
    std::vector<ListPoint> m_eyePoints;
    std::vector<ListPoint> m_targetPoints;
    FlightLists m_flight;
    bool m_flightBusy = false;
    int m_navigationMode = 0; // 0 fly, 1 pan, 2 look
    bool m_targetSprite = false;
    bool m_spriteRed = false;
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
    QCheckBox* m_zSnap = nullptr;
    QCheckBox* m_navigator = nullptr;
    QCheckBox* m_zLock = nullptr;
    double m_zLockOffset = -999999;
    QTimer m_flightTimer;
    std::unique_ptr<VideoRecorder> m_recorder;
};

} // namespace zov::viewer3d
