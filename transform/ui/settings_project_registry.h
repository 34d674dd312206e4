#pragma once
// "Lastproj" and "Defproj" (under Software/zov) in the user's settings, for the project
// folder of the start-up; installed for the lifetime of the object.

#include "base/core/program_services.h"

#include <memory>

namespace zov::platform {
class Settings;
}

namespace zov::transform {

class SettingsProjectRegistry : public base::ProjectRegistry {
public:
    SettingsProjectRegistry();
    ~SettingsProjectRegistry() override;
    std::optional<std::string> value(std::string_view name) override;
    void setValue(std::string_view name, std::string_view value) override;

private:
    std::unique_ptr<platform::Settings> m_settings;
};

} // namespace zov::transform
