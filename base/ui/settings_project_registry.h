#pragma once
// "Lastproj" and "Defproj" (under Software/zov) in the user's settings, for the project
// folder of the start-up; installed for the lifetime of the object. Every program of the
// suite uses this one store, so a folder one program saves is the folder the next opens:
// the values are folders on disk, whatever their letters.

#include "base/core/program_services.h"

#include <memory>

namespace zov::platform {
class Settings;
}

namespace zov::base {

class SettingsProjectRegistry : public ProjectRegistry {
public:
    // Over the user's settings, or over `settings` (not owned) when one is given.
    explicit SettingsProjectRegistry(platform::Settings* settings = nullptr);
    ~SettingsProjectRegistry() override;
    SettingsProjectRegistry(const SettingsProjectRegistry&) = delete;
    SettingsProjectRegistry& operator=(const SettingsProjectRegistry&) = delete;

    std::optional<platform::SystemPath> folder(std::string_view name) override;
    // Written through at once: another program may start before this one ends.
    void setFolder(std::string_view name, const platform::SystemPath& folder) override;

private:
    std::unique_ptr<platform::Settings> m_own;
    platform::Settings* m_settings;
};

} // namespace zov::base
