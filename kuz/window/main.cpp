// kuz: the graphic editor of the ZOV suite.
//
//   kuz <ZOVDIR> <Punktkatalog>
//   kuz <Punktkatalog>
//
// Without arguments the default project "Defproj" is opened, else the project dialog.

#include "base/core/program_services.h"
#include "base/ui/settings_project_registry.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/script_player.h"
#include "platform/atomic_file.h"
#include "platform/process/qprocess_runner.h"
#include "platform/qt/settings.h"

#include <QApplication>
#include <QScreen>

#include <string>
#include <vector>

namespace {

// The window fitted to the screen: never wider or higher than it, and on it.
void fitToScreen(QWidget& window) {
    const QRect screen = window.screen()->availableGeometry();
    QRect frame = window.frameGeometry();
    if (frame.width() > screen.width())
        window.resize(screen.width() - (frame.width() - window.width()), window.height());
    if (frame.height() > screen.height())
        window.resize(window.width(), screen.height() - (frame.height() - window.height()));
    frame = window.frameGeometry();
    if (!screen.intersects(frame))
        window.move(screen.topLeft());
}

} // namespace

int main(int argc, char** argv) {
    zov::platform::letFileSizeLimitFailWrites();
    // On X11 and XWayland alike the program asks for xcb (pointer jumps need it).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName("KUZ");
    const QString script = qEnvironmentVariable("KUZ_SCRIPT");
    zov::kuz::window::ScriptedUiPort port(script);
    zov::platform::ScopedUiPort scopedPort(port);
    zov::platform::ScopedProcessRunner runner;
    zov::platform::Settings settings;
    zov::base::SettingsProjectRegistry registry(&settings);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    zov::kuz::window::TKuzMainForm form(settings);
    port.setStatusSink([&form](int panel, const QString& text) { form.setPanel(panel, text); });
    if (!form.FormCreate(arguments))
        return 1;
    form.show();
    fitToScreen(form);
    QApplication::processEvents();
    form.finishStartUp();

    if (!script.isEmpty()) {
        auto* player = new zov::kuz::window::ScriptPlayer(form, script);
        if (!player->start())
            return 2;
    }
    const int status = QApplication::exec();
    return status;
}
