#pragma once
// Every built command of the main form through its menu item, as the window tests sweep
// them: each on the demo catalogue with everything selected. Left out are the commands
// that leave the program, start another program (the "&Programmer" menu) or open the
// browser or the mail program; the web commands fetch nothing, the demo naming no source.
// After each command `left` gets every window it left open (its menus aside; each may
// close or delete it); then the editor goes back to Info. The modal windows a command
// opens are the caller's: a timer that answers them.

#include "kuz/window/kuz_main_form.h"
#include "platform/qt/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <set>
#include <string>

namespace zov::kuz::window::test {

inline bool sweptCommand(TKuzMainForm& form, const Command& c) {
    static const std::set<std::string> leftOut = {
        "Exit1Click",
        "New1Click",
        "GoogleMaps1Click",
        "VisiGoogleEarth1Click",
        "Brugervejledning1Click",
        "ZOVHjemmeside1Click",
        "Mailsupport1Click",
    };
    const QString menu = platform::toQString(c.menu);
    return c.enabled() && !leftOut.count(c.id) && !menu.startsWith("&Programmer") &&
           form.action(c.id) != nullptr;
}

// The number of commands run.
inline int sweepCommands(TKuzMainForm& form,
                         const std::function<void(const std::string&)>& starting,
                         const std::function<void(QWidget*)>& left) {
    int run = 0;
    for (const Command& c : form.editor().commands().rows()) {
        if (!sweptCommand(form, c))
            continue;
        form.action("Vlgalle1Click")->trigger();
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before << w;
        starting(c.id);
        form.action(c.id)->trigger();
        QApplication::processEvents();
        // A window may take another with it as it closes.
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu*>(w))
                opened << w;
        for (const QPointer<QWidget>& w : opened)
            if (w && w->isVisible())
                left(w);
        form.editor().InfoState();
        ++run;
    }
    return run;
}

} // namespace zov::kuz::window::test
