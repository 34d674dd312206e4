#pragma once
// The serial port of zovterm: QSerialPort with termios for what it lacks (mark and space
// parity set for certain through CMSPAR, the XOn and XOff characters, software flow in one
// direction only), behind the protocols' byte stream. The output buffer is bounded as the
// serial pack's was, so the protocols' "free space" means what it meant.
//
// DTR/DSR handshake has no line discipline on Linux: the setting is kept and shown, and
// the port keeps DTR raised.

#include "terminal/core/byte_stream.h"
#include "terminal/core/port_settings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>

#include <string>

namespace zov::terminal {

class SerialPortStream : public QObject, public ByteStream {
    Q_OBJECT

public:
    static constexpr std::size_t outputBufferSize = 4096;

    enum class OpenError { None, NotFound, NoPermission, Busy, Other };

    explicit SerialPortStream(QObject* parent = nullptr);
    ~SerialPortStream() override;

    // Opens `device` (a file-system name); on failure the reason and a Danish message.
    OpenError open(const std::string& device, const PortSettings& settings,
                   const FlowSettings& flow, std::string& message);
    void close();
    const std::string& device() const { return m_device; }

    bool isOpen() const override;
    std::size_t outputSpace() const override;
    bool send(std::string_view bytes) override;
    bool charReady() override;
    int readChar() override;
    void flushInput() override;
    void processPortEvents() override;
    void waitForEvents(int maxMs) override;
    std::size_t pendingOutput() const override;
    void setRequestToSend(bool on) override;

signals:
    // Bytes have come in (outside the transfers the terminal shows them).
    void dataArrived();
    // The port went away underneath the program.
    void portLost();

private:
    void takeIncoming();
    void onError(QSerialPort::SerialPortError error);
    bool applyTermios(const PortSettings& settings, const FlowSettings& flow);

    QSerialPort m_port;
    std::string m_device;
    std::string m_input;
    std::size_t m_inputPos = 0;
    bool m_lost = false;
};

// The clock of the real program: monotonic time, and the window's event loop.
class EventLoopClock : public Clock {
public:
    EventLoopClock() { m_timer.start(); }
    std::int64_t nowMs() const override { return m_timer.elapsed(); }
    void processMessages(bool userInput) override;

private:
    QElapsedTimer m_timer;
};

} // namespace zov::terminal
