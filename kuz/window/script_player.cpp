#include "kuz/window/script_player.h"

#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace zov::kuz::window {

ScriptedUiPort::ScriptedUiPort(const QString& scriptFile) {
    QFile file(scriptFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QStringList words = line.trimmed().split(' ', Qt::SkipEmptyParts);
        if (words.size() == 2 && words[0] == "answer")
            m_answers.push_back(words[1] == "yes");
    }
}

bool ScriptedUiPort::accept(std::string_view text) {
    if (m_answers.empty())
        return BaseUiPort::accept(text);
    const bool yes = m_answers.front();
    m_answers.pop_front();
    std::printf("kuz script: %s -> %s\n", qPrintable(platform::toQString(text)),
                yes ? "ja" : "nej");
    std::fflush(stdout);
    return yes;
}

platform::ConfirmAnswer ScriptedUiPort::confirm(std::string_view text) {
    if (m_answers.empty())
        return BaseUiPort::confirm(text);
    return accept(text) ? platform::ConfirmAnswer::Yes : platform::ConfirmAnswer::No;
}

ScriptPlayer::ScriptPlayer(TKuzMainForm& form, const QString& file)
    : QObject(&form), m_form(form), m_file(file) {}

bool ScriptPlayer::start() {
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "kuz: cannot read script %s\n", qPrintable(m_file));
        return false;
    }
    m_lines = QString::fromUtf8(file.readAll()).split('\n');
    QTimer::singleShot(500, this, &ScriptPlayer::step);
    return true;
}

void ScriptPlayer::step() {
    while (m_next < m_lines.size()) {
        const QString line = m_lines[m_next++].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        std::printf("kuz script: %s\n", qPrintable(line));
        std::fflush(stdout);
        if (!perform(line)) {
            std::fprintf(stderr, "kuz script: cannot run \"%s\"\n", qPrintable(line));
            QApplication::exit(3);
            return;
        }
        QTimer::singleShot(300, this, &ScriptPlayer::step);
        return;
    }
}

void ScriptPlayer::sendMouse(int type, double x, double y, Qt::MouseButton button) {
    MapWidget* map = m_form.map();
    const PixelPoint p = m_form.editor().model.view.worldToScreen(x, y);
    const QPointF local(p.x, p.y);
    const QPointF global = map->mapToGlobal(local);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(static_cast<QEvent::Type>(type), local, global, button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(map, &event);
}

bool ScriptPlayer::perform(const QString& line) {
    const QString verb = line.section(' ', 0, 0);
    const QString rest = line.section(' ', 1).trimmed();
    const QStringList args = rest.split(' ', Qt::SkipEmptyParts);
    const auto number = [&](int i, bool& ok) {
        return i < args.size() ? args[i].toDouble(&ok) : (ok = false, 0.0);
    };
    bool ok1 = true, ok2 = true, ok3 = true, ok4 = true;
    if (verb == "command")
        return m_form.editor().runCommandByCaption(platform::fromQString(rest));
    if (verb == "click" || verb == "rightclick") {
        const double x = number(0, ok1), y = number(1, ok2);
        if (!ok1 || !ok2)
            return false;
        const Qt::MouseButton b = verb == "click" ? Qt::LeftButton : Qt::RightButton;
        sendMouse(QEvent::MouseButtonPress, x, y, b);
        sendMouse(QEvent::MouseButtonRelease, x, y, b);
        return true;
    }
    if (verb == "drag") {
        const double x1 = number(0, ok1), y1 = number(1, ok2);
        const double x2 = number(2, ok3), y2 = number(3, ok4);
        if (!ok1 || !ok2 || !ok3 || !ok4)
            return false;
        sendMouse(QEvent::MouseButtonPress, x1, y1, Qt::LeftButton);
        sendMouse(QEvent::MouseMove, x2, y2, Qt::NoButton);
        sendMouse(QEvent::MouseButtonRelease, x2, y2, Qt::LeftButton);
        return true;
    }
    if (verb == "screenshot") {
        const QPixmap shot = m_form.screen()->grabWindow(m_form.winId());
        const QPixmap picture = shot.isNull() || shot.width() < 10 ? m_form.grab() : shot;
        return picture.save(rest);
    }
    if (verb == "answer")
        return true; // taken by the questions as they come
    if (verb == "quit") {
        m_form.close();
        return true;
    }
    return false;
}

} // namespace zov::kuz::window
