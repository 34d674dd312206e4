#pragma once
// Plays a script of user actions into the running editor, for the end-to-end test and
// the main job's run under Xvfb: the actions reach the map as real mouse events of the
// window system, at map positions given in map units, and menu commands run by their
// captions. Started only when the environment variable KUZ_SCRIPT names a script.
//
// One action a line (UTF-8; blank lines and lines starting with # are skipped):
//   command <caption>            a menu command, by its caption ("Vælg &alle")
//   click <x> <y>                left press and release at a map position
//   rightclick <x> <y>
//   drag <x1> <y1> <x2> <y2>     left press at one position, release at the other
//   screenshot <file.png>        the main window as it is shown
//   quit                         closes the main window (with its questions)
//   answer yes|no                the next yes/no question of the run, from the start-up on
// Each action waits for the previous one and for the window to settle (300 ms).

#include "base/ui/base_ui_port.h"

#include <QObject>

#include <QString>
#include <QStringList>
#include <deque>

namespace zov::kuz::window {

class TKuzMainForm;

// The program's user interface, but the yes/no questions a script answers are answered
// from the script (in order) and printed; the others are asked as usual.
class ScriptedUiPort : public base::BaseUiPort {
public:
    // The "answer" lines of the script.
    explicit ScriptedUiPort(const QString& scriptFile);
    bool accept(std::string_view text) override;
    platform::ConfirmAnswer confirm(std::string_view text) override;

private:
    std::deque<bool> m_answers;
};

class ScriptPlayer : public QObject {
    Q_OBJECT

public:
    ScriptPlayer(TKuzMainForm& form, const QString& file);
    // False, with the reason on standard error, when the script cannot be read.
    bool start();

private:
    void step();
    bool perform(const QString& line);
    void sendMouse(int type, double x, double y, Qt::MouseButton button);

    TKuzMainForm& m_form;
    QString m_file;
    QStringList m_lines;
    int m_next = 0;
};

} // namespace zov::kuz::window
