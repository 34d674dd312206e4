// The line handshake against an in-memory instrument: what the instrument receives byte for
// byte, what the download writes, the time-outs in ticks, and that no received byte is lost
// (long lines, a last line without CR, data in place of the blank, the port going away).

#include "terminal/core/line_transfer.h"

#include "terminal/core/ascii_protocol.h"
#include "terminal/core/waits.h"

#include "terminal/tests/fake_instrument.h"

#include <gtest/gtest.h>

#include <functional>

namespace zov::terminal {
namespace {

using testing::FakeClock;
using testing::FakeInstrument;

struct MemorySink : LineSink {
    bool append(std::string_view bytes) override {
        current.append(bytes);
        return !failWrites;
    }
    bool endLine() override {
        lines.push_back(current);
        current.clear();
        return !failWrites;
    }
    std::vector<std::string> lines;
    std::string current;
    bool failWrites = false;
};

// An instrument that answers "?" to each "w" CR LF after its first blank.
void acknowledgeEveryLine(FakeInstrument& instrument) {
    instrument.reply(" ");
    instrument.onReceive = [&instrument, tail = std::string()](char c) mutable {
        tail.push_back(c);
        if (tail.size() > 3)
            tail.erase(0, tail.size() - 3);
        if (tail == "w\r\n")
            instrument.replyAfter(5, "?");
    };
}

// Every wait lets the window run once a frame by the clock, however often it turns (the
// in-memory instrument's wait turns every 10 ms): never less, so it stays painted, and never
// more, so its painting does not stand between the instrument's bytes.
TEST(Waits, TheWindowRunsOnceAFrame) {
    struct Row {
        const char* name;
        std::function<void(FakeInstrument&, FakeClock&)> wait;
    };
    const Row rows[] = {
        {"a text that does not come",
         [](FakeInstrument& i, FakeClock& c) {
             waitForText(i, c, "?", 20, WhileWaiting::PaintOnly);
         }},
        {"a blank that does not come",
         [](FakeInstrument& i, FakeClock& c) {
             std::string kept;
             waitForBlankKeepingData(i, c, 20, kept);
         }},
        {"room in a full output buffer",
         [](FakeInstrument& i, FakeClock& c) {
             i.setOutputSpace(0);
             waitForOutputSpace(i, c, 1, 20, WhileWaiting::ProcessMessages);
         }},
        {"a pause",
         [](FakeInstrument& i, FakeClock& c) { pause(i, c, 1000, WhileWaiting::ProcessMessages); }},
        {"a line download's silence",
         [](FakeInstrument& i, FakeClock& c) {
             MemorySink sink;
             downloadLines(i, c, sink, {});
         }},
        {"an ASCII download's silence",
         [](FakeInstrument& i, FakeClock& c) {
             AsciiOptions options;
             options.timeoutTicks = 20;
             asciiReceive(i, c, [](std::string_view) { return true; }, options, false, {}, {});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeClock clock;
        FakeInstrument instrument(clock);
        row.wait(instrument, clock);
        const std::int64_t frames = clock.nowMs() / Clock::windowFrameMs;
        EXPECT_GE(clock.nowMs(), 500);
        EXPECT_GE(clock.messageRounds, frames);
        EXPECT_LE(clock.messageRounds, frames + 1);
    }
}

TEST(LineUpload, SendsEachLineWithBlankAndWAndEchoesIt) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    acknowledgeEveryLine(instrument);
    std::string echo;
    const auto result = uploadLines(instrument, clock, {"1 P1 100.000", "", "2 P\xE6"},
                                    [&](std::string_view t) { echo += t; });
    EXPECT_EQ(instrument.received, "1 P1 100.000 \r\nw\r\n \r\nw\r\n2 P\xE6 \r\nw\r\n");
    EXPECT_EQ(echo, "+1 P1 100.000 +\r\n+ +\r\n+2 P\xE6 +\r\n");
    EXPECT_EQ(result.linesSent, 3u);
    EXPECT_EQ(result.unacknowledged, 0u);
    EXPECT_FALSE(result.portLost);
    // Each wait for "?" processes no commands of the window, but keeps it painted.
    EXPECT_GT(clock.paintOnlyRounds, 0);
}

TEST(LineUpload, SilentInstrumentWaitsTheTicksAndGoesOnCountingTheMisses) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    const auto result = uploadLines(instrument, clock, {"A", "B"}, {});
    EXPECT_EQ(instrument.received, "A \r\nw\r\nB \r\nw\r\n");
    EXPECT_EQ(result.unacknowledged, 2u);
    // 10 ticks for the first blank, then 100 for each "?".
    EXPECT_EQ(instrument.sendTimes.front(), ticksToMs(10));
    EXPECT_GE(clock.nowMs(), ticksToMs(10) + 2 * ticksToMs(100));
    EXPECT_LT(clock.nowMs(), ticksToMs(10) + 2 * ticksToMs(100) + 50);
}

TEST(LineUpload, WaitsForOutputRoomInsteadOfSkippingALine) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    acknowledgeEveryLine(instrument);
    instrument.setOutputSpace(3);
    const auto result = uploadLines(instrument, clock, {"ABC", "D"}, {});
    // Nothing was sent: no line was skipped, and the upload says why it stopped.
    EXPECT_TRUE(result.outputStuck);
    EXPECT_EQ(result.linesSent, 0u);
    EXPECT_EQ(instrument.received, "");
}

TEST(LineUpload, StopsWhenThePortGoes) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    acknowledgeEveryLine(instrument);
    instrument.onReceive = [&](char c) {
        if (c == '\n' && instrument.received.size() == 7)
            instrument.closePort();
    };
    const auto result = uploadLines(instrument, clock, {"A", "B", "C"}, {});
    EXPECT_TRUE(result.portLost);
    EXPECT_EQ(result.linesSent, 1u);
}

TEST(LineUpload, FileLinesAndTheBufferLimit) {
    EXPECT_EQ(splitUploadLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(splitUploadLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(splitUploadLines("").empty());
    const std::vector<std::string> lines{std::string(254, 'x'), std::string(255, 'x')};
    EXPECT_EQ(linesTooLong(lines), (std::vector<std::size_t>{2}));
}

// An instrument that sends `lines` one at a time: each ended by CR LF and a blank, the next
// once the host has answered "?" CR LF.
void sendLinesOnRequest(FakeInstrument& instrument, std::vector<std::string> lines) {
    auto queue = std::make_shared<std::vector<std::string>>(std::move(lines));
    auto next = [&instrument, queue] {
        if (queue->empty())
            return;
        instrument.replyAfter(20, queue->front() + "\r\n ");
        queue->erase(queue->begin());
    };
    next();
    instrument.onReceive = [next, tail = std::string()](char c) mutable {
        tail.push_back(c);
        if (tail.size() > 3)
            tail.erase(0, tail.size() - 3);
        if (tail == "?\r\n")
            next();
    };
}

TEST(LineDownload, ThreeLinesAreSavedExactlyAndEachIsAnswered) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    sendLinesOnRequest(instrument, {"1 K1 1.000", "2 K2 2.000", "3 K\xF8 3.000"});
    MemorySink sink;
    std::string echo;
    const auto result =
        downloadLines(instrument, clock, sink, [&](std::string_view t) { echo += t; });
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"1 K1 1.000", "2 K2 2.000", "3 K\xF8 3.000"}));
    EXPECT_EQ(instrument.received, "?\r\n?\r\n?\r\n");
    EXPECT_EQ(echo, "1 K1 1.000\r\n2 K2 2.000\r\n3 K\xF8 3.000\r\n");
    EXPECT_EQ(result.lines, 3u);
    EXPECT_FALSE(result.lastLineUnended);
}

TEST(LineDownload, SilentInstrumentEndsAfterTenTicksWithNothing) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    MemorySink sink;
    const auto result = downloadLines(instrument, clock, sink, {});
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_EQ(result.lines, 0u);
    EXPECT_GE(clock.nowMs(), ticksToMs(10));
    EXPECT_LT(clock.nowMs(), ticksToMs(10) + 20);
}

TEST(LineDownload, KeepsEveryByteTheHandshakeUsedToLose) {
    struct Case {
        const char* name;
        std::string sent;
        std::vector<std::string> lines;
        bool unended;
        std::size_t longLines;
    };
    const std::string mega(1 << 20, 'G');
    const std::vector<Case> cases{
        {"LF never reaches the file", "\nA\r\nB\n\r", {"A", "B"}, false, 0},
        {"a last line without CR is kept", "A\rB", {"A", "B"}, true, 0},
        {"data in place of the blank is kept", "A\rB\rC\r", {"A", "B", "C"}, false, 0},
        {"a 1 MB line is kept whole", mega + "\rZ\r", {mega, "Z"}, false, 1},
        {"binary bytes pass unchanged",
         std::string("\0\x01\xFF\x1A", 4) + "\r",
         {std::string("\0\x01\xFF\x1A", 4)},
         false,
         0},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        FakeInstrument instrument(clock);
        instrument.reply(c.sent);
        MemorySink sink;
        const auto result = downloadLines(instrument, clock, sink, {});
        EXPECT_EQ(sink.lines, c.lines) << c.name;
        EXPECT_EQ(result.lastLineUnended, c.unended) << c.name;
        EXPECT_EQ(result.longLines, c.longLines) << c.name;
    }
}

TEST(LineDownload, SilenceTimerRestartsAtEveryByte) {
    // A 40-character line at one byte per 100 ms lasts 4 s, far over 10 ticks.
    FakeClock clock;
    FakeInstrument instrument(clock);
    const std::string line(40, 'x');
    for (std::size_t i = 0; i < line.size(); ++i)
        instrument.replyAfter(100 * static_cast<std::int64_t>(i + 1), std::string(1, line[i]));
    instrument.replyAfter(100 * 41, "\r");
    MemorySink sink;
    downloadLines(instrument, clock, sink, {});
    EXPECT_EQ(sink.lines, (std::vector<std::string>{line}));
}

TEST(LineDownload, PortGoingAwayKeepsWhatCame) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    instrument.reply("A\rB\rhalf");
    instrument.closeAtMs = 1;
    MemorySink sink;
    const auto result = downloadLines(instrument, clock, sink, {});
    EXPECT_TRUE(result.portLost);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"A", "B", "half"}));
}

TEST(LineDownload, AWriteFailureStopsAndSaysSo) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    instrument.reply("A\r");
    MemorySink sink;
    sink.failWrites = true;
    EXPECT_TRUE(downloadLines(instrument, clock, sink, {}).writeFailed);
}

} // namespace
} // namespace zov::terminal
