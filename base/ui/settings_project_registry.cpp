#include "base/ui/settings_project_registry.h"

#include "platform/qt/settings.h"

namespace zov::base {

SettingsProjectRegistry::SettingsProjectRegistry(platform::Settings* settings)
    : m_own(settings ? nullptr : std::make_unique<platform::Settings>()),
      m_settings(settings ? settings : m_own.get()) {
    setProjectRegistry(this);
}

SettingsProjectRegistry::~SettingsProjectRegistry() {
    setProjectRegistry(nullptr);
}

std::optional<std::string> SettingsProjectRegistry::value(std::string_view name) {
    return m_settings->text("", name);
}

void SettingsProjectRegistry::setValue(std::string_view name, std::string_view value) {
    m_settings->setText("", name, value);
    m_settings->sync();
}

} // namespace zov::base
