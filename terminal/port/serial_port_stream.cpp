#include "terminal/port/serial_port_stream.h"

#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/system_error_text.h"

#include <QCoreApplication>

#include <cerrno>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace zov::terminal {

using namespace platform::literals;

SerialPortStream::SerialPortStream(QObject* parent) : QObject(parent) {
    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        takeIncoming();
        emit dataArrived();
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPortStream::onError);
}

SerialPortStream::~SerialPortStream() {
    close();
}

namespace {

QSerialPort::Parity qtParity(Parity parity) {
    switch (parity) {
    case Parity::None:
        return QSerialPort::NoParity;
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::DataBits qtDataBits(int bits) {
    switch (bits) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    default:
        return QSerialPort::Data8;
    }
}

bool isPseudoTerminal(int fd) {
    struct stat st {};
    // The slaves of the Unix 98 pseudo-terminals have the major numbers 136 to 143.
    return fd >= 0 && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 &&
           major(st.st_rdev) <= 143;
}

} // namespace

SerialPortStream::OpenError SerialPortStream::open(const std::string& device,
                                                   const PortSettings& settings,
                                                   const FlowSettings& flow, std::string& message) {
    close();
    m_device = device;
    m_lost = false;
    m_input.clear();
    m_inputPos = 0;
    m_port.setPortName(QString::fromStdString(device));
    const std::string name = platform::utf8ToCp1252(device);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const int openErrno = errno;
        const auto error = m_port.error();
        if (error == QSerialPort::DeviceNotFoundError) {
            message = std::string("Porten "_cp) + name + " findes ikke";
            return OpenError::NotFound;
        }
        if (error == QSerialPort::PermissionError) {
            // Qt reports a port that another program holds (its lock file, or the port
            // opened for exclusive use) as a permission error too; only a device the user
            // may not open is a question of the group.
            if (::access(device.c_str(), R_OK | W_OK) == 0) {
                message = std::string("Porten "_cp) + name +
                          std::string(" er optaget: et andet program bruger den"_cp);
                return OpenError::Busy;
            }
            message = std::string("Ingen adgang til porten "_cp) + name +
                      std::string(" (er brugeren med i gruppen dialout?)"_cp);
            return OpenError::NoPermission;
        }
        // Qt's own text of the failure is the C library's, in English under most locales.
        std::string reason;
        if (error == QSerialPort::OpenError)
            reason = "den er allerede åben"_cp;
        else if (error == QSerialPort::UnsupportedOperationError)
            reason = "enheden er ikke en seriel port"_cp;
        else if (openErrno != 0)
            reason = platform::systemErrorText(openErrno);
        else
            reason = "ukendt fejl";
        message = std::string("Porten "_cp) + name + std::string(" kan ikke åbnes: "_cp) + reason;
        return OpenError::Other;
    }
    // A pseudo-terminal carries bytes without a line framing: Linux keeps it at eight data
    // bits without parity whatever is asked, so Qt's check of those two settings fails there
    // although the port works (a pty is what a test or a network serial bridge gives).
    const bool framing = m_port.setDataBits(qtDataBits(settings.dataBits)) &&
                         m_port.setParity(qtParity(settings.parity));
    const bool configured =
        (framing || isPseudoTerminal(static_cast<int>(m_port.handle()))) &&
        m_port.setBaudRate(settings.baud) &&
        m_port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        m_port.setFlowControl(flow.rtsCts ? QSerialPort::HardwareControl
                                          : QSerialPort::NoFlowControl) &&
        applyTermios(settings, flow);
    if (!configured) {
        message = std::string("Porten "_cp) + name + std::string(" kan ikke indstilles til "_cp) +
                  portStatusText(settings).substr(portName(settings.comNumber).size() + 1);
        m_port.close();
        return OpenError::Other;
    }
    m_port.setDataTerminalReady(true);
    if (!flow.rtsCts)
        m_port.setRequestToSend(true);
    return OpenError::None;
}

bool SerialPortStream::applyTermios(const PortSettings& settings, const FlowSettings& flow) {
    const int fd = static_cast<int>(m_port.handle());
    termios tio{};
    if (fd < 0 || tcgetattr(fd, &tio) != 0)
        return false;
    // Mark and space parity through CMSPAR with PARODD choosing mark, set here so they
    // hold whatever Qt does with them.
    if (settings.parity == Parity::Mark || settings.parity == Parity::Space) {
        tio.c_cflag |= PARENB | CMSPAR;
        if (settings.parity == Parity::Mark)
            tio.c_cflag |= PARODD;
        else
            tio.c_cflag &= ~static_cast<tcflag_t>(PARODD);
    } else {
        tio.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
    }
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (flow.softwareSend)
        tio.c_iflag |= IXON;
    if (flow.softwareReceive)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = static_cast<cc_t>(flow.xonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(flow.xoffChar);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

void SerialPortStream::close() {
    if (m_port.isOpen())
        m_port.close();
}

bool SerialPortStream::isOpen() const {
    return m_port.isOpen() && !m_lost;
}

std::size_t SerialPortStream::pendingOutput() const {
    return isOpen() ? static_cast<std::size_t>(m_port.bytesToWrite()) : 0;
}

std::size_t SerialPortStream::outputSpace() const {
    const std::size_t pending = pendingOutput();
    return pending >= outputBufferSize ? 0 : outputBufferSize - pending;
}

bool SerialPortStream::send(std::string_view bytes) {
    if (!isOpen())
        return false;
    const qint64 written = m_port.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Handed to the device at once, without blocking: QSerialPort would hold them until the
    // next wait, after the window's echo of the line.
    m_port.flush();
    return written == static_cast<qint64>(bytes.size());
}

void SerialPortStream::takeIncoming() {
    if (!m_port.isOpen())
        return;
    const QByteArray data = m_port.readAll();
    if (data.isEmpty())
        return;
    if (m_inputPos > 0 && m_inputPos == m_input.size()) {
        m_input.clear();
        m_inputPos = 0;
    }
    m_input.append(data.constData(), static_cast<std::size_t>(data.size()));
}

bool SerialPortStream::charReady() {
    if (m_inputPos >= m_input.size())
        takeIncoming();
    return m_inputPos < m_input.size();
}

int SerialPortStream::readChar() {
    if (!charReady())
        return -1;
    const int c = static_cast<unsigned char>(m_input[m_inputPos++]);
    if (m_inputPos == m_input.size()) {
        m_input.clear();
        m_inputPos = 0;
    }
    return c;
}

void SerialPortStream::flushInput() {
    if (m_port.isOpen()) {
        m_port.waitForReadyRead(0);
        m_port.clear(QSerialPort::Input);
        m_port.readAll();
    }
    m_input.clear();
    m_inputPos = 0;
}

void SerialPortStream::processPortEvents() {
    if (!isOpen())
        return;
    if (m_port.bytesToWrite() > 0)
        m_port.waitForBytesWritten(0);
    if (isOpen())
        m_port.waitForReadyRead(0);
    takeIncoming();
}

void SerialPortStream::waitForEvents(int maxMs) {
    if (!isOpen())
        return;
    if (m_port.bytesToWrite() > 0)
        m_port.waitForBytesWritten(maxMs);
    else
        m_port.waitForReadyRead(maxMs);
    takeIncoming();
}

void SerialPortStream::setRequestToSend(bool on) {
    if (isOpen() && m_port.flowControl() != QSerialPort::HardwareControl)
        m_port.setRequestToSend(on);
}

void SerialPortStream::onError(QSerialPort::SerialPortError error) {
    // A pulled USB cable gives a resource error; a pseudo-terminal whose other end went
    // away fails every read (EIO). Either way nothing more will come through the port.
    const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                      error == QSerialPort::WriteError;
    if (gone && !m_lost) {
        takeIncoming();
        m_lost = true;
        emit portLost();
    }
}

void EventLoopClock::processMessages(bool userInput) {
    QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents
                                              : QEventLoop::ExcludeUserInputEvents);
}

} // namespace zov::terminal
