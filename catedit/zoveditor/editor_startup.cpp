#include "catedit/zoveditor/editor_startup.h"

#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/error_box.h"
#include "catedit/ui/edit_form.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace zov::catedit {

using namespace zov::platform::literals;

namespace {

constexpr std::string_view endText = "ZOVEDITOR afsluttes ...";

void setProjectFolder(const QString& folder) {
    base::settings().projectFolder =
        platform::pathFromQString(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    QDir::setCurrent(folder);
}

// A window larger than the screen starts at its top left corner, sized to it.
void fitToScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = window.geometry();
    if (frame.width() > available.width()) {
        frame.setLeft(available.left() + 1);
        frame.setWidth(available.width());
    }
    if (frame.height() > available.height()) {
        frame.setTop(available.top() + 1);
        frame.setHeight(available.height());
    }
    window.setGeometry(frame);
}

} // namespace

const char* editorUsageText() {
    return "ZOV Editor startes med: \r\nZOVEDITOR <ZOVDIR> <ZOV-katalog> eller\r\nZOVEDITOR "
           "<ZOV-katalog>\r\n\r\nZOVEDITOR afsluttes ...";
}

bool startEditor(TEditForm& form, const QStringList& arguments) {
    QString catalogue = QString::fromLatin1(untitledName);
    base::settings().programFolder = base::executableFolder();

    if (arguments.size() == 1) {
        const QFileInfo only(arguments[0]);
        if (only.isDir()) {
            // The desktop's folder command passes the folder alone: that project.
            setProjectFolder(arguments[0]);
        } else {
            setProjectFolder(QDir::currentPath());
            catalogue = only.absoluteFilePath();
        }
    } else if (arguments.size() == 2) {
        if (!QFileInfo(arguments[0]).isDir() || !QDir::setCurrent(arguments[0])) {
            base::showMessageText("Directory " + platform::fromQString(arguments[0]) +
                                  " findes ikke!");
            base::showMessageText(endText);
            return false;
        }
        setProjectFolder(arguments[0]);
        catalogue = QFileInfo(QDir(arguments[0]), arguments[1]).absoluteFilePath();
    } else if (!base::changeToDefaultProject()) {
        (void)base::changeToLastProject();
        form.openProjekt(false);
        if (form.projectDialogCancelled()) {
            platform::ui().showInfo(editorUsageText());
            return false;
        }
        QDir::setCurrent(platform::toQString(base::settings().projectFolder));
    }

    if (!base::projectFilesExist()) {
        base::showError(std::string("Parameterfiler findes ikke i ") +
                        base::trimBlanks(base::settings().projectFolder.text()));
        base::showMessageText(endText);
        return false;
    }
    if (!form.ReadParameters())
        return false;
    base::saveLastProject();
    form.openBeforeShow(catalogue);
    form.show();
    fitToScreen(form);
    form.finishOpenAfterPaint();
    return true;
}

} // namespace zov::catedit
