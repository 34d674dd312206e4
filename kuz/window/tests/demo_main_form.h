#pragma once
// The main form on the demo project as the window tests start it: a scripted UI port (the
// demo opens without a question), the tests' own settings file, and the form created on a
// catalogue of the demo (demo.pkt unless named), sized when a size is given, shown and
// through its start-up (a sized one until the redraw for its size is done). The members
// end in the reverse order: the form first, the UI port last.

#include "kuz/window/kuz_main_form.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <string>
#include <utility>

namespace zov::kuz::window::test {

class DemoMainForm {
public:
    DemoMainForm(std::string project, const std::string& settingsFile,
                 std::string catalogue = "demo.pkt")
        : scoped(ui), settings(settingsFile), form(settings), m_project(std::move(project)),
          m_catalogue(std::move(catalogue)) {}

    // FormCreate on the demo catalogue (false when it fails: nothing is shown then), then
    // the size (none: the form's own), show and the end of the start-up.
    bool start(int width = 0, int height = 0) {
        if (!form.FormCreate({m_project, m_catalogue}))
            return false;
        if (width > 0 && height > 0)
            form.resize(width, height);
        form.show();
        form.finishStartUp();
        if (width <= 0 || height <= 0)
            return true;
        // The map takes the size at the show, and the redraw for it waits for the next
        // housekeeping tick, which empties the bands: a sized window is driven once that
        // redraw is done, as a user starts on a window that stands. A loaded machine may
        // delay the tick well past its 200 ms.
        QDeadlineTimer settled(30000);
        while (form.editor().formResized && !settled.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !form.editor().formResized;
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped;
    platform::Settings settings;
    TKuzMainForm form;

private:
    std::string m_project;
    std::string m_catalogue;
};

} // namespace zov::kuz::window::test
