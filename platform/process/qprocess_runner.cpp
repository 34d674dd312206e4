#include "platform/process/qprocess_runner.h"

#include "platform/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>

namespace zov::platform {

namespace {

// Names and arguments are Windows-1252 like every model string; the operating system
// gets them as Unicode.
QString toQString(const std::string& cp1252) {
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}

} // namespace

bool QProcessRunner::run(const ProcessRequest& request, std::string* error) {
    QStringList arguments;
    for (const std::string& argument : request.arguments)
        arguments << toQString(argument);
    const QString program = toQString(request.program);
    const QString folder = toQString(request.workingFolder);

    if (!folder.isEmpty() && !QDir(folder).exists()) {
        if (error)
            *error = "working folder does not exist";
        return false;
    }

    if (!request.wait) {
        const bool started = QProcess::startDetached(program, arguments, folder);
        if (!started && error)
            *error = "program could not be started";
        return started;
    }

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // The child writes where the program would (its own console on the original system).
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1)) {
        if (error)
            *error = process.errorString().toStdString();
        return false;
    }
    while (process.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        process.waitForFinished(100);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

} // namespace zov::platform
