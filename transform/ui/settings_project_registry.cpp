#include "transform/ui/settings_project_registry.h"

#include "platform/qt/settings.h"

namespace zov::transform {

SettingsProjectRegistry::SettingsProjectRegistry()
    : m_settings(std::make_unique<platform::Settings>()) {
    base::setProjectRegistry(this);
}

SettingsProjectRegistry::~SettingsProjectRegistry() {
    base::setProjectRegistry(nullptr);
}

std::optional<std::string> SettingsProjectRegistry::value(std::string_view name) {
    return m_settings->text("", name);
}

void SettingsProjectRegistry::setValue(std::string_view name, std::string_view value) {
    m_settings->setText("", name, value);
}

} // namespace zov::transform
