#include "kuz/exchange/ui/exec_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace zov::kuz::ui {

namespace {

int niceOf(TExecFile::TPriorityClass priority) {
    switch (priority) {
    case TExecFile::pcIdle:
        return 19;
    case TExecFile::pcHigh:
        return -5;
    case TExecFile::pcRealTime:
        return -10;
    case TExecFile::pcNormal:
        break;
    }
    return 0;
}

} // namespace

TExecFile::TExecFile(QObject* parent) : QObject(parent) {}

TExecFile::~TExecFile() = default;

bool TExecFile::fail(int code) {
    m_errorCode = code;
    QString command = CommandLine;
    if (!Parameters.isEmpty())
        command += QLatin1Char(' ') + Parameters.join(QLatin1Char(' '));
    m_errorText = QStringLiteral("Kan ikke starte program: ") + command;
    if (OnFail)
        OnFail(this);
    return false;
}

bool TExecFile::Execute() {
    m_errorCode = 0;
    m_errorText.clear();
    const QFileInfo program(CommandLine);
    const bool runnable = program.isFile() ? program.isExecutable()
                                           : !QStandardPaths::findExecutable(CommandLine).isEmpty();
    if (!runnable && Associate && program.isFile()) {
        // A document: the desktop's program for it; nothing to wait for.
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(program.absoluteFilePath())))
            return true;
        return fail(ENOEXEC);
    }
    if (!runnable)
        return fail(program.exists() ? EACCES : ENOENT);

    const int nice = niceOf(Priority);
    if (!Wait) {
        QProcess process;
        process.setProgram(CommandLine);
        process.setArguments(Parameters);
        if (nice != 0)
            process.setChildProcessModifier([nice] { (void)::setpriority(PRIO_PROCESS, 0, nice); });
        if (!process.startDetached(&m_detachedPid))
            return fail(ENOEXEC);
        return true;
    }

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(CommandLine);
    m_process->setArguments(Parameters);
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    if (nice != 0)
        m_process->setChildProcessModifier([nice] { (void)::setpriority(PRIO_PROCESS, 0, nice); });
    m_process->start();
    if (!m_process->waitForStarted(-1)) {
        m_process.reset();
        return fail(ENOEXEC);
    }
    m_detachedPid = 0;
    m_waiting = true;
    m_stop = false;
    if (WaitStyle == wSuspend) {
        m_process->waitForFinished(-1);
    } else {
        // The caller's windows keep working (a handler may call StopWaiting); the end of
        // the program is noticed within 20 ms.
        while (!m_stop) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (m_process->state() == QProcess::NotRunning || m_process->waitForFinished(20))
                m_stop = true;
        }
        QCoreApplication::processEvents();
    }
    m_waiting = false;
    return true;
}

bool TExecFile::Terminate() {
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        return m_process->waitForFinished(5000);
    }
    if (m_detachedPid > 0) {
        const bool ended = ::kill(static_cast<pid_t>(m_detachedPid), SIGTERM) == 0;
        m_detachedPid = 0;
        return ended;
    }
    return false;
}

bool TExecFile::StopWaiting() {
    m_stop = true;
    return true;
}

} // namespace zov::kuz::ui
