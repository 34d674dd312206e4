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

std::optional<platform::SystemPath> SettingsProjectRegistry::folder(std::string_view name) {
    if (auto stored = m_settings->path("", name))
        return platform::SystemPath(std::move(*stored));
    return std::nullopt;
}

void SettingsProjectRegistry::setFolder(std::string_view name, const platform::SystemPath& folder) {
    m_settings->setPath("", name, folder.native());
    m_settings->sync();
}

} // namespace zov::base
