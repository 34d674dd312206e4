// zov3d: the 3D viewer of the suite.
#include "base/ui/base_ui_port.h"
#include "platform/atomic_file.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"
#include "viewer3d/ui/main_window.h"
#include "viewer3d/ui/opengl_probe.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

// AppException: an exception no handler caught shows its message and ends the program.
class ViewerApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            zov::platform::ui().showError(std::string("KUZ 3D stopper: ") + error.what());
        } catch (...) {
            zov::platform::ui().showError("KUZ 3D stopper efter en ukendt fejl.");
        }
        std::exit(1);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    zov::platform::letFileSizeLimitFailWrites();
    ViewerApplication app(argc, argv);
    // The title names the message boxes; as Qt's display name it would be added to every
    // window title as well ("ZOV 3D - Åbn Projektmappe — KUZ 3D").
    QApplication::setApplicationName(QStringLiteral("KUZ 3D"));
    zov::base::BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    const QString problem = zov::viewer3d::openGlProblem();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        zov::platform::ui().showError(zov::platform::fromQString(problem));
        return 1;
    }
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(zov::platform::pathFromQString(argument).native());
    zov::viewer3d::TfrmMain window(arguments);
    if (!window.FormCreate())
        return 1;
    window.show();
    return QApplication::exec();
}
