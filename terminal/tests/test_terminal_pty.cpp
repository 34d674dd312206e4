// The protocols on the real serial port, against the fake instrument on the other end of a
// socat pseudo-terminal pair: byte-for-byte uploads with the handshake, a download saved
// exactly, the silent instrument's ticks, the ASCII modes with their pauses and Ctrl-Z,
// mark parity as stty reads it, and the cable pulled in the middle of a transfer.

#include "terminal/core/ascii_protocol.h"
#include "terminal/core/line_transfer.h"
#include "terminal/port/serial_port_stream.h"
#include "terminal/tests/pty_pair.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov::terminal {
namespace {

using testing::PtyPair;

class PtyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_terminal_pty";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        ZOV_REQUIRE_PEER(test_support::onPath("socat"), "socat");
        ZOV_REQUIRE_PEER(test_support::havePythonModule("serial"), "python3-serial");
        ASSERT_TRUE(m_dir.isValid());
        m_pty = std::make_unique<PtyPair>(m_dir.path());
        ASSERT_TRUE(m_pty->started());
    }

    void open(PortSettings settings = {}) {
        std::string message;
        ASSERT_EQ(m_port.open(m_pty->hostDevice().toStdString(), settings, FlowSettings{}, message),
                  SerialPortStream::OpenError::None)
            << message;
    }

    QString writeLines(const std::string& bytes) {
        const QString path = m_dir.filePath(QStringLiteral("lines.txt"));
        test_support::writeFile(path.toStdString(), bytes);
        return path;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PtyPair> m_pty;
    SerialPortStream m_port;
    EventLoopClock m_clock;
};

struct MemorySink : LineSink {
    bool append(std::string_view bytes) override {
        current.append(bytes);
        return true;
    }
    bool endLine() override {
        lines.push_back(current);
        current.clear();
        return true;
    }
    std::vector<std::string> lines;
    std::string current;
};

TEST_F(PtyTest, LineUploadArrivesByteForByteWithTheHandshake) {
    ASSERT_TRUE(m_pty->startInstrument(QStringLiteral("receive-lines")));
    open();
    const std::vector<std::string> lines{"1  101  1000.000  2000.000  10.000", "8 Bem\xE6rkning ",
                                         ""};
    std::string echo;
    const auto result = uploadLines(m_port, m_clock, lines, [&](std::string_view t) { echo += t; });
    const std::string expected =
        "1  101  1000.000  2000.000  10.000 \r\nw\r\n8 Bem\xE6rkning  \r\nw\r\n \r\nw\r\n";
    ASSERT_TRUE(m_pty->waitForReceived(static_cast<qsizetype>(expected.size())));
    EXPECT_EQ(m_pty->received().toStdString(), expected);
    EXPECT_EQ(result.unacknowledged, 0u);
    EXPECT_EQ(echo, "+1  101  1000.000  2000.000  10.000 +\r\n+8 Bem\xE6rkning  +\r\n+ +\r\n");
}

TEST_F(PtyTest, ThreeLineDownloadIsSavedExactly) {
    const std::string lines = "6 K1 100.000 200.000\r\n6 K2 101.000 201.000\r\n8 \xC6\xD8\xC5\r\n";
    ASSERT_TRUE(m_pty->startInstrument(QStringLiteral("send-lines"), writeLines(lines)));
    open();
    MemorySink sink;
    const auto result = downloadLines(m_port, m_clock, sink, {});
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"6 K1 100.000 200.000", "6 K2 101.000 201.000",
                                                    "8 \xC6\xD8\xC5"}));
    EXPECT_EQ(result.lines, 3u);
    EXPECT_FALSE(result.portLost);
    ASSERT_TRUE(m_pty->waitForReceived(9));
    EXPECT_EQ(m_pty->received().toStdString(), "?\r\n?\r\n?\r\n");
}

TEST_F(PtyTest, SilentInstrumentEndsTheDownloadAfterTenTicks) {
    ASSERT_TRUE(m_pty->startInstrument(QStringLiteral("silent")));
    open();
    MemorySink sink;
    QElapsedTimer timer;
    timer.start();
    const auto result = downloadLines(m_port, m_clock, sink, {});
    EXPECT_EQ(result.lines, 0u);
    // 10 ticks, measured on another clock than the transfer's.
    EXPECT_GE(timer.elapsed(), ticksToMs(10) - 5);
    EXPECT_LT(timer.elapsed(), ticksToMs(10) + 1000);
}

TEST_F(PtyTest, AsciiUploadTranslatesAndPauses) {
    ASSERT_TRUE(m_pty->startInstrument(QStringLiteral("record")));
    open();
    AsciiOptions o; // 10 ms a character, 20 more a line
    o.uploadCR = LineEndHandling::Add;
    o.uploadLF = LineEndHandling::Remove;
    const std::string file = "abc\r\ndef\r\n";
    QElapsedTimer timer;
    timer.start();
    const auto result = asciiTransmit(m_port, m_clock, file, o, {}, {});
    EXPECT_EQ(result.end, AsciiEnd::Completed);
    // Ten characters sent, two lines.
    EXPECT_GE(timer.elapsed(), 10 * 10 + 2 * 20);
    ASSERT_TRUE(m_pty->waitForReceived(10));
    EXPECT_EQ(m_pty->received().toStdString(), "abc\r\ndef\r\n");
}

TEST_F(PtyTest, AsciiDownloadStopsAtCtrlZ) {
    ASSERT_TRUE(m_pty->startInstrument(QStringLiteral("send-raw"), writeLines("ab\r\ncd\x1A"
                                                                              "after")));
    open();
    AsciiOptions o;
    o.stopAtCtrlZ = true;
    o.downloadLF = LineEndHandling::Remove;
    std::string file;
    const auto result = asciiReceive(m_port, m_clock,
                                     [&](std::string_view b) {
                                         file += b;
                                         return true;
                                     },
                                     o, true, {}, {});
    EXPECT_EQ(result.end, AsciiEnd::CtrlZ);
    EXPECT_EQ(file, "ab\rcd");
}

TEST_F(PtyTest, MarkAndSpaceParityAsSttyReadsThem) {
    ZOV_REQUIRE_PEER(test_support::onPath("stty"), "stty (coreutils)");
    // A pseudo-terminal keeps PARODD and CMSPAR, which tell mark from space, while Linux
    // holds it at eight bits without PARENB whatever is set.
    struct Case {
        Parity parity;
        int dataBits;
        std::vector<std::string> flags;
    };
    const Case cases[] = {
        {Parity::Mark, 7, {" parodd", " cmspar"}},
        {Parity::Space, 7, {" -parodd", " cmspar"}},
        {Parity::Even, 7, {" -parodd", " -cmspar"}},
    };
    for (const Case& c : cases) {
        PortSettings s;
        s.parity = c.parity;
        s.dataBits = c.dataBits;
        open(s);
        const auto run =
            test_support::runProgram({"stty", "-F", m_pty->hostDevice().toStdString(), "-a"});
        ASSERT_EQ(run.exitCode, 0) << run.out;
        for (const std::string& flag : c.flags)
            EXPECT_NE((" " + run.out).find(flag + " "), std::string::npos)
                << parityLetter(c.parity) << flag << "\n"
                << run.out;
        m_port.close();
    }
}

TEST_F(PtyTest, PulledCableEndsTheDownloadKeepingWhatCame) {
    std::string lines;
    for (int i = 1; i <= 200; ++i)
        lines += "6 P" + std::to_string(i) + " 100.000 200.000\r\n";
    // At 1200 baud the 200 lines take some 50 s: the cable is pulled long before.
    ASSERT_TRUE(m_pty->startInstrument(QStringLiteral("send-lines"), writeLines(lines), 1200));
    open();
    bool pulled = false;
    MemorySink sink;
    const auto result = downloadLines(m_port, m_clock, sink, [&](std::string_view) {
        if (!pulled && sink.lines.size() == 3) {
            pulled = true;
            m_pty->endSocat();
        }
    });
    EXPECT_TRUE(result.portLost);
    ASSERT_GE(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[0], "6 P1 100.000 200.000");
    EXPECT_EQ(sink.lines[2], "6 P3 100.000 200.000");
    EXPECT_FALSE(m_port.isOpen());
}

TEST_F(PtyTest, PulledCableEndsTheUpload) {
    ASSERT_TRUE(m_pty->startInstrument(QStringLiteral("receive-lines"), {}, 1200));
    open();
    std::vector<std::string> lines(200, "6 P1 100.000 200.000");
    std::size_t echoed = 0;
    const auto result = uploadLines(m_port, m_clock, lines, [&](std::string_view) {
        if (++echoed == 3)
            m_pty->endSocat();
    });
    EXPECT_TRUE(result.portLost);
    EXPECT_LT(result.linesSent, lines.size());
}

TEST_F(PtyTest, MissingDeviceIsNamed) {
    std::string message;
    SerialPortStream port;
    EXPECT_EQ(port.open(m_dir.filePath(QStringLiteral("none")).toStdString(), {}, {}, message),
              SerialPortStream::OpenError::NotFound);
    EXPECT_NE(message.find("findes ikke"), std::string::npos) << message;
}

} // namespace
} // namespace zov::terminal
