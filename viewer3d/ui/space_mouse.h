#pragma once
// T3DxInputManager on Linux: the 3D mouse through the spacenavd daemon (libspnav). The
// daemon's events arrive on the main thread through a socket notifier. Without a daemon
// the manager exists but is not installed and never raises an event: no message.

#include "viewer3d/core/scene_geometry.h"

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zov::viewer3d {

class SpaceMouse : public QObject {
    Q_OBJECT
public:
    SpaceMouse();
    ~SpaceMouse() override;

    bool Installed() const { return m_installed; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // 0 "Unknown", 1 "Space Navigator", 2 "Space Explorer", 3 "Space Traveler", 4 "Space Pilot".
    int DeviceType() const { return m_deviceType; }
    static const char* deviceName(int deviceType);

    std::function<void()> OnDeviceChanged;
    std::function<void(int key, bool released)> OnKeyPress;
    // Translation X, Y, Z; rotation as an axis and an angle, in the device's axes.
    std::function<void(const Vec3& translation, const Vec3& axis, double angle)> OnInput;

private:
    void readEvents();

    bool m_installed = false;
    bool m_enabled = false;
    int m_deviceType = 0;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zov::viewer3d
