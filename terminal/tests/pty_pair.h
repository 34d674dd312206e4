#pragma once
// A pseudo-terminal pair made by socat, with the fake instrument (fake_instrument.py) on
// one end: the host end behaves as a serial device for zovterm. Everything is started by
// the test and ended by the destructor; the links and the instrument's record live in the
// caller's temporary folder.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>
#include <string>

namespace zov::terminal::testing {

class PtyPair {
public:
    // `folder`: an existing temporary folder.
    explicit PtyPair(const QString& folder) : m_folder(folder) { startSocat(); }

    // The cable plugged in again: the links are removed if socat left them, and a new
    // socat makes a new pair under the same names.
    bool restartSocat() {
        stopInstrument();
        endSocat();
        QFile::remove(hostDevice());
        QFile::remove(instrumentDevice());
        startSocat();
        return m_started;
    }

    ~PtyPair() {
        stopInstrument();
        endSocat();
    }

private:
    void startSocat() {
        m_socat = std::make_unique<QProcess>();
        m_socat->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_socat->start(QStringLiteral("socat"),
                       {QStringLiteral("pty,raw,echo=0,link=") + hostDevice(),
                        QStringLiteral("pty,raw,echo=0,link=") + instrumentDevice()});
        m_started =
            m_socat->waitForStarted(5000) && waitFor([&] {
                return QFileInfo::exists(hostDevice()) && QFileInfo::exists(instrumentDevice());
            });
    }

public:
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool started() const { return m_started; }
    QString hostDevice() const { return m_folder + QStringLiteral("/host"); }
    QString instrumentDevice() const { return m_folder + QStringLiteral("/instrument"); }
    QString recordFile() const { return m_folder + QStringLiteral("/received.bin"); }

    // Starts the instrument (see fake_instrument.py for the modes); true once it listens.
    bool startInstrument(const QString& mode, const QString& linesFile = {}, int wireBaud = 0,
                         const QStringList& extra = {}) {
        stopInstrument();
        QFile::remove(recordFile() + QStringLiteral(".ready"));
        QStringList args{QStringLiteral(ZOV_FAKE_INSTRUMENT),
                         QStringLiteral("--port"),
                         instrumentDevice(),
                         QStringLiteral("--mode"),
                         mode,
                         QStringLiteral("--out"),
                         recordFile()};
        if (!linesFile.isEmpty())
            args << QStringLiteral("--lines") << linesFile;
        if (wireBaud > 0)
            args << QStringLiteral("--wire-baud") << QString::number(wireBaud);
        args << extra;
        m_instrument = std::make_unique<QProcess>();
        m_instrument->setProcessChannelMode(QProcess::ForwardedChannels);
        m_instrument->start(QStringLiteral("/usr/bin/python3"), args);
        return m_instrument->waitForStarted(5000) &&
               waitFor([&] { return QFileInfo::exists(recordFile() + QStringLiteral(".ready")); });
    }

    // What the instrument has received so far.
    QByteArray received() const {
        QFile f(recordFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Waits until the instrument has received `bytes` bytes (at most `ms`).
    bool waitForReceived(qsizetype bytes, int ms = 5000) const {
        return waitFor([&] { return received().size() >= bytes; }, ms);
    }

    void stopInstrument() {
        if (m_instrument) {
            m_instrument->kill();
            m_instrument->waitForFinished(5000);
            m_instrument.reset();
        }
    }

    // The cable is pulled: socat ends and both ends of the pair go away.
    void endSocat() {
        if (m_socat) {
            m_socat->kill();
            m_socat->waitForFinished(5000);
            m_socat.reset();
        }
    }

private:
    template <class Condition> static bool waitFor(Condition condition, int ms = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > ms)
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    QString m_folder;
    std::unique_ptr<QProcess> m_socat;
    std::unique_ptr<QProcess> m_instrument;
    bool m_started = false;
};

} // namespace zov::terminal::testing
