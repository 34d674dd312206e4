// The ASCII protocol against an in-memory instrument: the CR and LF handling of both
// directions as the options dialog names its items, the pauses after characters and lines,
// Ctrl-Z, the end-of-file time-out, RTS around disk writes and the port going away.

#include "terminal/core/ascii_protocol.h"

#include "terminal/tests/fake_instrument.h"

#include <gtest/gtest.h>

namespace zov::terminal {
namespace ascii_protocol_test {

using testing::FakeClock;
using testing::FakeInstrument;

AsciiOptions noPauses() {
    AsciiOptions o;
    o.delayCharMs = 0;
    o.delayLineMs = 0;
    return o;
}

TEST(AsciiTransmit, LineEndHandlingOfTheUpload) {
    struct Case {
        const char* name;
        int cr, lf;
        const char* sent;
    };
    const Case cases[] = {
        {"Send, Send", 0, 0, "a\r\nb\rc\n"}, {"Send LF Efter", 1, 0, "a\r\n\nb\r\nc\n"},
        {"Fjern CR", 2, 0, "a\nbc\n"},       {"Send CR Foer", 0, 1, "a\r\r\nb\rc\r\n"},
        {"Fjern LF", 0, 2, "a\rb\rc"},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        FakeInstrument instrument(clock);
        AsciiOptions o = noPauses();
        ASSERT_TRUE(handlingFromItem(c.cr, o.uploadCR));
        ASSERT_TRUE(handlingFromItem(c.lf, o.uploadLF));
        const auto r = asciiTransmit(instrument, clock, "a\r\nb\rc\n", o, {}, {});
        EXPECT_EQ(instrument.received, c.sent) << c.name;
        EXPECT_EQ(r.end, AsciiEnd::Completed) << c.name;
        EXPECT_EQ(r.bytes, 7u) << c.name;
    }
    LineEndHandling h{};
    EXPECT_FALSE(handlingFromItem(3, h));
    EXPECT_FALSE(handlingFromItem(-1, h));
}

TEST(AsciiTransmit, PausesAfterEachCharacterAndAfterTheEndOfLineCharacter) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    AsciiOptions o; // 10 ms after each character, 20 more after CR (13)
    asciiTransmit(instrument, clock, "ab\rc", o, {}, {});
    EXPECT_EQ(instrument.sendTimes, (std::vector<std::int64_t>{0, 10, 20, 50}));

    FakeClock clock2;
    FakeInstrument instrument2(clock2);
    o.eolChar = 10; // LF ends the line instead
    asciiTransmit(instrument2, clock2, "a\rb\nc", o, {}, {});
    EXPECT_EQ(instrument2.sendTimes, (std::vector<std::int64_t>{0, 10, 20, 30, 60}));
}

TEST(AsciiTransmit, CtrlZEndsTheFileOnlyWhenAsked) {
    for (const bool stop : {false, true}) {
        FakeClock clock;
        FakeInstrument instrument(clock);
        AsciiOptions o = noPauses();
        o.stopAtCtrlZ = stop;
        const auto r = asciiTransmit(instrument, clock,
                                     "ab\x1A"
                                     "cd",
                                     o, {}, {});
        EXPECT_EQ(instrument.received, stop ? "ab"
                                            : "ab\x1A"
                                              "cd");
        EXPECT_EQ(r.end, stop ? AsciiEnd::CtrlZ : AsciiEnd::Completed);
    }
}

TEST(AsciiTransmit, CancelAndLostPortStopIt) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    int calls = 0;
    auto r =
        asciiTransmit(instrument, clock, "abcdef", noPauses(), [&] { return ++calls > 3; }, {});
    EXPECT_EQ(r.end, AsciiEnd::Cancelled);
    EXPECT_EQ(instrument.received, "abc");

    FakeInstrument gone(clock);
    gone.closePort();
    r = asciiTransmit(gone, clock, "abc", noPauses(), {}, {});
    EXPECT_EQ(r.end, AsciiEnd::PortLost);
}

TEST(AsciiReceive, LineEndHandlingOfTheDownload) {
    struct Case {
        const char* name;
        int cr, lf;
        const char* written;
    };
    const Case cases[] = {
        {"Behold", 0, 0, "a\r\nb\rc\n"}, {"Tilfoej LF efter CR", 1, 0, "a\r\n\nb\r\nc\n"},
        {"Fjern CR", 2, 0, "a\nbc\n"},   {"Tilfoej CR foer LF", 0, 1, "a\r\r\nb\rc\r\n"},
        {"Fjern LF", 0, 2, "a\rb\rc"},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        FakeInstrument instrument(clock);
        instrument.reply("a\r\nb\rc\n");
        AsciiOptions o;
        ASSERT_TRUE(handlingFromItem(c.cr, o.downloadCR));
        ASSERT_TRUE(handlingFromItem(c.lf, o.downloadLF));
        std::string file;
        const auto r = asciiReceive(instrument, clock,
                                    [&](std::string_view b) {
                                        file += b;
                                        return true;
                                    },
                                    o, false, {}, {});
        EXPECT_EQ(file, c.written) << c.name;
        EXPECT_EQ(r.end, AsciiEnd::Completed) << c.name;
    }
}

TEST(AsciiReceive, EndsAtCtrlZOrAfterTheTimeoutTicks) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    instrument.reply("ab");
    instrument.replyAfter(ticksToMs(300), "cd\x1A"
                                          "ef");
    AsciiOptions o;
    o.stopAtCtrlZ = true;
    std::string file;
    auto sink = [&](std::string_view b) {
        file += b;
        return true;
    };
    auto r = asciiReceive(instrument, clock, sink, o, false, {}, {});
    EXPECT_EQ(file, "abcd");
    EXPECT_EQ(r.end, AsciiEnd::CtrlZ);

    // Silence: 364 ticks (about 20 s) after the last byte.
    FakeClock clock2;
    FakeInstrument silent(clock2);
    silent.replyAfter(1000, "x");
    file.clear();
    r = asciiReceive(silent, clock2, sink, o, false, {}, {});
    EXPECT_EQ(file, "x");
    EXPECT_EQ(r.end, AsciiEnd::Completed);
    EXPECT_GE(clock2.nowMs(), 1000 + ticksToMs(364));
    EXPECT_LT(clock2.nowMs(), 1000 + ticksToMs(364) + 20);
}

TEST(AsciiReceive, LowersRtsWhileWritingUnlessAskedNotTo) {
    for (const bool lower : {true, false}) {
        FakeClock clock;
        FakeInstrument instrument(clock);
        instrument.reply("abc");
        AsciiOptions o;
        o.timeoutTicks = 1;
        asciiReceive(instrument, clock, [](std::string_view) { return true; }, o, lower, {}, {});
        EXPECT_EQ(instrument.rtsChanges,
                  lower ? (std::vector<bool>{false, true}) : std::vector<bool>{});
    }
}

TEST(AsciiReceive, KeepsWhatCameWhenThePortGoesAndReportsFailedWrites) {
    FakeClock clock;
    FakeInstrument instrument(clock);
    instrument.reply("abc");
    instrument.closeAtMs = 1;
    std::string file;
    auto r = asciiReceive(instrument, clock,
                          [&](std::string_view b) {
                              file += b;
                              return true;
                          },
                          AsciiOptions{}, false, {}, {});
    EXPECT_EQ(r.end, AsciiEnd::PortLost);
    EXPECT_EQ(file, "abc");

    FakeInstrument more(clock);
    more.reply("abc");
    r = asciiReceive(more, clock, [](std::string_view) { return false; }, AsciiOptions{}, false, {},
                     {});
    EXPECT_EQ(r.end, AsciiEnd::WriteFailed);
}

} // namespace ascii_protocol_test
} // namespace zov::terminal
