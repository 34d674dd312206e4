#pragma once
// TExecFile: starts an outside program with an argument list (never through a shell),
// optionally waits for it while the caller's windows stay alive, and can stop waiting or
// end the program. A document is opened with the program the desktop associates with it.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

namespace zov::kuz::ui {

class TExecFile : public QObject {
    Q_OBJECT
public:
    enum TPriorityClass { pcNormal, pcIdle, pcHigh, pcRealTime };
    enum TWaitStyle { wRegular, wSuspend };
    // Show states have no meaning for the programs started here (no window of the
    // caller's system to show); the property is kept for the callers.
    enum TWindowStyle { wsNorm, wsMinimize, wsMaximize, wsHide, wsMinNoActivate, wsShowNoActivate };

    explicit TExecFile(QObject* parent = nullptr);
    ~TExecFile() override;

    bool Associate = false;
    QString CommandLine;    // the program (or, with Associate, a document)
    QStringList Parameters; // its arguments, each passed as it is
    TPriorityClass Priority = pcNormal;
    bool Wait = false;
    TWaitStyle WaitStyle = wRegular;
    TWindowStyle WindowStyle = wsNorm;
    std::function<void(TExecFile*)> OnFail;

    // True when started (and with Wait, when ended or the wait was stopped).
    bool Execute();
    // Ends the last started program; true when it was running and was ended.
    bool Terminate();
    bool IsWaiting() const { return m_waiting; }
    bool StopWaiting();
    // The system error of the last failed start (ENOENT, EACCES ...), 0 after a start.
    int ErrorCode() const { return m_errorCode; }
    // "Kan ikke starte program: <command>" after a failed start.
    QString errorText() const { return m_errorText; }

private:
    bool fail(int code);

    std::unique_ptr<QProcess> m_process;
    qint64 m_detachedPid = 0;
    bool m_waiting = false;
    bool m_stop = false;
    int m_errorCode = 0;
    QString m_errorText;
};

} // namespace zov::kuz::ui
