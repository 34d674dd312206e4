// zoveditor: the catalogue text editor as a program of its own. The graphic editor starts
// it as its text editor with the project folder and the catalogue as two arguments.
#include "base/core/program_services.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/settings_project_registry.h"
#include "catedit/ui/edit_form.h"
#include "catedit/zoveditor/editor_startup.h"
#include "platform/atomic_file.h"
#include "platform/process/qprocess_runner.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    zov::platform::letFileSizeLimitFailWrites();
    // Under X11 (also XWayland) the programs ask for the xcb platform.
    if (std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication app(argc, argv);
    // The program's name captions its message boxes; it is not Qt's display name, which
    // Qt would add to every window title ("ZOV Editor - <file> — ZOV Editor").
    QApplication::setApplicationName(QStringLiteral("ZOV Editor"));
    zov::base::BaseUiPort port;
    zov::platform::ScopedUiPort scopedPort(port);
    zov::platform::ScopedProcessRunner runner;
    zov::base::SettingsProjectRegistry registry;

    zov::catedit::TEditForm form;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const bool running = zov::catedit::startEditor(form, arguments);
    return running ? QApplication::exec() : 1;
}
