// zovkms: "ZOVKMS <ZOVDIR> <Punktkatalog>" or "ZOVKMS <ZOVDIR>".
#include "base/ui/base_ui_port.h"
#include "base/ui/settings_project_registry.h"
#include "base/ui/stock_texts.h"
#include "platform/atomic_file.h"
#include "platform/process/qprocess_runner.h"
#include "transform/ui/kms_form.h"

#include <QApplication>

int main(int argc, char** argv) {
    zov::platform::letFileSizeLimitFailWrites();
    // On X11 (and XWayland) the programs use xcb, so pointer warps and window placement work.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zovkms"));
    zov::base::installDanishTranslations();
    zov::base::BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    // Its settings dialog opens the project's files in the text editor.
    zov::platform::ScopedProcessRunner runner;
    zov::base::SettingsProjectRegistry registry;
    zov::transform::TKMSFrm window;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!window.startUp(arguments))
        return 1;
    window.show();
    return QApplication::exec();
}
