// zovexcel: a point catalogue into a spreadsheet, written as an .xlsx file and opened with
// the desktop's program for it (companions/README.md). ZOVEXCEL_NO_OPEN=1 leaves the file
// unopened (tests, scripted runs).
#include "base/core/program_services.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/error_box.h"
#include "base/ui/settings_project_registry.h"
#include "companions/zovexcel/zexcel_form.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <cstdlib>

using namespace zov::platform::literals;

int main(int argc, char** argv) {
    zov::platform::letFileSizeLimitFailWrites();
    // On X11 and XWayland alike, the programs use Qt's X11 platform.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    zov::base::BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    zov::base::SettingsProjectRegistry registry;

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    std::string catalogue;
    if (!zov::companions::startZovExcel(arguments, catalogue))
        return 0;

    zov::companions::TForm1 form;
    const bool open = qEnvironmentVariable("ZOVEXCEL_NO_OPEN") != QLatin1String("1");
    form.AdvExcel1().setOpener([open](const std::string& path) {
        if (open && !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
            zov::base::showError(std::string("Regnearket ") + zov::platform::pathToText(path) +
                                 std::string(" er skrevet, men skrivebordet har intet program, "
                                             "der kan åbne det"_cp));
    });
    form.FormCreate(catalogue);
    form.show();
    const int result = app.exec();
    return result;
}
