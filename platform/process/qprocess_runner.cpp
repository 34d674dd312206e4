#include "platform/process/qprocess_runner.h"

#include "platform/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>

namespace zov::platform {

using namespace literals;

namespace {

QString toQString(const std::string& name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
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
            *error = "arbejdsmappen findes ikke";
        return false;
    }

    if (!request.wait) {
        const bool started = QProcess::startDetached(program, arguments, folder);
        if (!started && error)
            *error = std::string("programmet findes ikke eller må ikke udføres"_cp);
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
            *error = process.error() == QProcess::FailedToStart
                         ? std::string("programmet findes ikke eller må ikke udføres"_cp)
                         : std::string("programmet kan ikke startes"_cp);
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
