// zoveditor: the catalogue text editor as a program of its own. The graphic editor starts
// it as its text editor with the project folder and the catalogue as two arguments.
#include "base/core/program_services.h"
#include "base/ui/base_ui_port.h"
#include "catedit/ui/edit_form.h"
#include "catedit/zoveditor/editor_startup.h"
#include "platform/process/qprocess_runner.h"
#include "platform/qt/settings.h"

#include <QApplication>

#include <cstdlib>

namespace {

// "Defproj" and "Lastproj" in the user's settings.
class SettingsProjectRegistry : public zov::base::ProjectRegistry {
public:
    std::optional<std::string> value(std::string_view name) override {
        return m_settings.path("", name);
    }
    void setValue(std::string_view name, std::string_view value) override {
        m_settings.setPath("", name, value);
        m_settings.sync();
    }

private:
    zov::platform::Settings m_settings;
};

} // namespace

int main(int argc, char** argv) {
    // Under X11 (also XWayland) the programs ask for the xcb platform.
    if (std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZOV Editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZOV Editor"));
    zov::base::BaseUiPort port;
    zov::platform::ScopedUiPort scopedPort(port);
    zov::platform::QProcessRunner runner;
    zov::platform::setProcessRunner(&runner);
    SettingsProjectRegistry registry;
    zov::base::setProjectRegistry(&registry);

    zov::catedit::TEditForm form;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const bool running = zov::catedit::startEditor(form, arguments);
    int result = running ? QApplication::exec() : 1;
    zov::base::setProjectRegistry(nullptr);
    zov::platform::setProcessRunner(nullptr);
    return result;
}
