#include "viewer3d/core/viewer_settings.h"

#include "base/core/program_services.h"
#include "base/core/text.h"

#include <charconv>
#include <variant>

namespace zov::viewer3d {

namespace {

using Field = std::variant<bool ViewerSettings::*, unsigned ViewerSettings::*,
                           int ViewerSettings::*, double ViewerSettings::*>;

struct Value {
    const char* name;
    Field field;
};

// The order of the registry key, which is also the order of reading.
const Value values[] = {
    {"chHimmel", &ViewerSettings::chHimmel},
    {"chGridnet", &ViewerSettings::chGridnet},
    {"chFladeKanter", &ViewerSettings::chFladeKanter},
    {"BackgroundColor", &ViewerSettings::BackgroundColor},
    {"HiLiteColor", &ViewerSettings::HiLiteColor},
    {"PanSensitivity", &ViewerSettings::PanSensitivity},
    {"showAxis", &ViewerSettings::showAxis},
    {"stepSize", &ViewerSettings::stepSize},
    {"rotAngle", &ViewerSettings::rotAngle},
    {"ch3DNavigator", &ViewerSettings::ch3DNavigator},
    {"antiAlias", &ViewerSettings::antiAlias},
    {"MenuToLeft", &ViewerSettings::MenuToLeft},
    {"cameraLightPct", &ViewerSettings::cameraLightPct},
    {"zoomStep", &ViewerSettings::zoomStep},
    {"viewMoveStep", &ViewerSettings::viewMoveStep},
    {"sunLightPct", &ViewerSettings::sunLightPct},
    {"detailDTMSize", &ViewerSettings::detailDTMSize},
};

template <class T> bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

[[maybe_unused]] std::string shortest(double value) {
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

} // namespace

bool restoreKUZ3DKeys(ViewerSettings& settings, const SettingsStore& store) {
    for (const Value& value : values) {
        const std::optional<std::string> text = store.read(value.name);
        const bool ok = std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<T, bool>) {
                    settings.*member = text && zov::base::trimBlanks(*text) == "1";
                    return true;
                } else {
                    // A missing integer or real, or one stored as text, ends the reading.
                    if (!text)
                        return false;
                    T parsed{};
                    if (!parseWhole(*text, parsed))
                        return false;
                    settings.*member = parsed;
                    return true;
                }
            },
            value.field);
        if (!ok) {
            zov::base::writeDebugLog("Fejl ved indlæsning af reg. parametre");
            return false;
        }
    }
    return true;
}

void saveKUZ3DKeys(const ViewerSettings& settings, const SettingsStore& store) {
    for (const Value& value : values) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<T, bool>)
                    store.write(value.name, settings.*member ? "1" : "0");
                else if constexpr (std::is_same_v<T, double>)
                    store.write(value.name, shortest(settings.*member));
                else
                    store.write(value.name, std::to_string(settings.*member));
            },
            value.field);
    }
}

} // namespace zov::viewer3d
