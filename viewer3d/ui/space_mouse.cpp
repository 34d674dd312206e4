/*
 * Receives motion, key and device events of a 3D mouse from the spacenav daemon and passes them on
 * through callbacks. The constructor opens the connection and has a socket notifier call
 * readEvents when data arrives; without a daemon the object stays idle.
 */
#include "viewer3d/ui/space_mouse.h"

#include <QSocketNotifier>

// The daemon is reached through its own socket: without the X11 half of the library's
// header, Xlib's macros (None, Bool, Status ...) stay out of the sources the unity build
// compiles after this one.
#include <spnav_config.h>
#undef SPNAV_USE_X11
#include <spnav.h>

#include <cmath>

namespace zov::viewer3d {

namespace {

// The result indexes the names in deviceName, so the two must change together; types not listed
// give 0, "Unknown".
int deviceTypeOf(int spnavType) {
    switch (spnavType) {
    case SPNAV_DEV_SNAV:
    case SPNAV_DEV_SNAVNB:
        return 1;
    case SPNAV_DEV_SEXP:
        return 2;
    case SPNAV_DEV_STRAVEL:
        return 3;
    case SPNAV_DEV_SPILOT:
    case SPNAV_DEV_SPILOTPRO:
        return 4;
    default:
        return 0;
    }
}

} // namespace

SpaceMouse::SpaceMouse() {
    // No daemon: not installed, silently.
    if (spnav_open() == -1)
        return;
    m_installed = true;
    m_deviceType = deviceTypeOf(spnav_dev_type());
    m_notifier = new QSocketNotifier(spnav_fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SpaceMouse::readEvents);
    SetEnabled(true);
}

SpaceMouse::~SpaceMouse() {
    if (m_installed) {
        SetEnabled(false);
        // The notifier goes before the connection closes, so it does not watch a closed
        // descriptor.
        delete m_notifier;
        spnav_close();
    }
}

void SpaceMouse::SetEnabled(bool value) {
    if (value == m_enabled)
        return;
    m_enabled = value;
    if (m_notifier != nullptr)
        m_notifier->setEnabled(value);
}

const char* SpaceMouse::deviceName(int deviceType) {
    static const char* names[] = {"Unknown", "Space Navigator", "Space Explorer", "Space Traveler",
                                  "Space Pilot"};
    return deviceType >= 0 && deviceType <= 4 ? names[deviceType] : names[0];
}

void SpaceMouse::readEvents() {
    spnav_event event;
    // One activation can stand for several events, so the queue is emptied. Events read while
    // disabled are dropped, not delivered later.
    while (spnav_poll_event(&event) != 0) {
        if (!m_enabled)
            continue;
        if (event.type == SPNAV_EVENT_MOTION && OnInput) {
            const Vec3 translation{double(event.motion.x), double(event.motion.y),
                                   double(event.motion.z)};
            const double rx = event.motion.rx, ry = event.motion.ry, rz = event.motion.rz;
            // Splits the rotation into a unit axis and a size: (3, 0, 4) gives angle 5 and axis
            // (0.6, 0, 0.8). Without rotation the axis is zero, which avoids dividing by 0.
            const double angle = std::sqrt(rx * rx + ry * ry + rz * rz);
            const Vec3 axis = angle > 0 ? Vec3{rx / angle, ry / angle, rz / angle} : Vec3{0, 0, 0};
            OnInput(translation, axis, angle);
        } else if (event.type == SPNAV_EVENT_BUTTON && OnKeyPress) {
            // The devices count their keys from 1.
            OnKeyPress(event.button.bnum + 1, event.button.press == 0);
        } else if (event.type == SPNAV_EVENT_DEV) {
            // Stored before the callback, so a handler already finds the new type.
            m_deviceType = deviceTypeOf(event.dev.devtype);
            if (OnDeviceChanged)
                OnDeviceChanged();
        }
    }
}

} // namespace zov::viewer3d
