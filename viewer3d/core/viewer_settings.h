#pragma once
// The seventeen user settings of the viewer, kept between runs under the key "kuz3d".
//
// Reading goes in the order of the table and stops at the first value stored with
// another kind than its own (or a missing integer or real): the settings not yet read,
// switches included, keep their defaults. A switch is on only when its trimmed text is
// exactly "1". So a first run reads sky, grid net and surface edges as off.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zov::viewer3d {

struct ViewerSettings {
    bool chHimmel = true;
    bool chGridnet = false;
    bool chFladeKanter = false;
    unsigned BackgroundColor = 11834220; // red 108, green 146, blue 180
    unsigned HiLiteColor = 65535;        // yellow
    int PanSensitivity = 20;             // 1 to 500; mouse factor = value / 100
    bool showAxis = false;
    double stepSize = 1;
    double rotAngle = 2;
    bool ch3DNavigator = false;
    bool antiAlias = false;
    bool MenuToLeft = false;
    int cameraLightPct = 20;
    int zoomStep = 10;
    int viewMoveStep = 5;
    int sunLightPct = 20;
    int detailDTMSize = 1000;
};

// The store the settings live in: a value's text by name (nothing when missing), and
// writing one.
struct SettingsStore {
    std::function<std::optional<std::string>(std::string_view name)> read;
    std::function<void(std::string_view name, const std::string& text)> write;
};

// restoreKUZ3DKeys; false when the reading stopped early ("Fejl ved indlæsning af reg.
// parametre" in the trace).
bool restoreKUZ3DKeys(ViewerSettings& settings, const SettingsStore& store);
// saveKUZ3DKeys: all seventeen values in the order of the table.
void saveKUZ3DKeys(const ViewerSettings& settings, const SettingsStore& store);

} // namespace zov::viewer3d
