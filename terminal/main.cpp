// zovterm: the instrument terminal. "zovterm <ZOVDIR>" opens the project folder's current
// instrument on its serial port.

#include "platform/atomic_file.h"
#include "platform/qt/settings.h"
#include "terminal/ui/main_form.h"
#include "terminal/ui/terminal_ui_port.h"

#include <QApplication>

int main(int argc, char** argv) {
    zov::platform::letFileSizeLimitFailWrites();
    // X11 and XWayland alike: the programs ask Qt for xcb when a display is there.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // The caption names the message boxes; as Qt's display name it would be added to every
    // window title as well.
    QApplication::setApplicationName(zov::terminal::TMainForm::caption);
    zov::terminal::TerminalUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    zov::platform::Settings settings;

    zov::terminal::TMainForm window(settings);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!window.FormCreate(arguments) || window.endRequested())
        return 0;
    window.show();
    return QApplication::exec();
}
