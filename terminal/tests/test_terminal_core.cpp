// The port settings of an instrument row (and the refusal of a broken kelu2.par line), the
// current row, and the terminal's text: control characters carried out, escape sequences
// never shown, the screen kept at 25 lines without scroll-back.

#include "terminal/core/port_settings.h"
#include "terminal/core/terminal_text.h"

#include <gtest/gtest.h>

namespace zov::terminal {
namespace terminal_core_test {

base::zovcomm_type row(std::string com, std::string baud, std::string data, std::string parity,
                       std::string stop) {
    base::zovcomm_type r{"2", "Geodimeter", data, parity, stop, com, baud,
                         "N", "0",          "0",  "GEO",  "J",  "0", "0"};
    return r;
}

TEST(PortSettings, RowToStatusText) {
    struct Case {
        base::zovcomm_type r;
        const char* status;
    };
    const Case cases[] = {
        {row("1", "1200", "7", "E", "1"), "COM1 1200 7E1"},
        {row("2", "9600", "8", "N", "1"), "COM2 9600 8N1"},
        {row("4", "57600", "7", "m", "2"), "COM4 57600 7M2"},
        {row("3", " 300", "5", "S", "1"), "COM3 300 5S1"},
        {row("1", "4800", "6", "O", "2"), "COM1 4800 6O2"},
    };
    for (const Case& c : cases) {
        std::string message;
        const auto s = portSettingsFromRow(c.r, message);
        ASSERT_TRUE(s) << c.status << ": " << message;
        EXPECT_EQ(portStatusText(*s), c.status);
    }
    std::string message;
    EXPECT_EQ(portSettingsFromRow(row("1", "1200", "7", "M", "1"), message)->parity, Parity::Mark);
}

TEST(PortSettings, BrokenRowIsRefusedWithTheField) {
    struct Case {
        base::zovcomm_type r;
        const char* field;
    };
    const Case cases[] = {
        {row("x", "1200", "7", "E", "1"), "portnummer"},
        {row("1", "12OO", "7", "E", "1"), "baudrate"},
        {row("1", "1200", "9", "E", "1"), "antal databit"},
        {row("1", "1200", "7", "Q", "1"), "paritet"},
        {row("1", "1200", "7", "E", "3"), "antal stopbit"},
        {row("0", "1200", "7", "E", "1"), "portnummer"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_FALSE(portSettingsFromRow(c.r, message));
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find("Geodimeter"), std::string::npos) << message;
    }
}

TEST(PortSettings, DevicesAndCurrentRow) {
    EXPECT_EQ(defaultDeviceFor(1), "/dev/ttyUSB0");
    EXPECT_EQ(defaultDeviceFor(4), "/dev/ttyUSB3");
    base::InstrumentTable table;
    base::defaultInstrumentTable(table);
    EXPECT_EQ(currentInstrumentRow(table), 1);
    table.rows[1].active = "1";
    table.rows[3].active = "2";
    table.rows[7].active = "2";
    EXPECT_EQ(currentInstrumentRow(table), 3);
    table.rows[3].active = table.rows[7].active = "1";
    EXPECT_EQ(currentInstrumentRow(table), 1);
}

TEST(TerminalText, ControlsAndEscapes) {
    TerminalText t;
    t.feed("ab\bc\r\nd\te\x07\x1B[1;31mf\x1B[0m\r\nxyz\rQ\x1B[K");
    EXPECT_EQ(t.text(), "ac\nd       ef\nQ");
    t.feed("\x1B[2J");
    EXPECT_EQ(t.text(), "");
    t.feed("\x1B[" + std::string(100, '1') + "visible");
    EXPECT_NE(t.text().find("visible"), std::string::npos);
    // A megabyte without a line end fills screen lines of 80 and keeps the last 25.
    t.clear();
    t.feed(std::string(1 << 20, 'G'));
    EXPECT_EQ(t.lines().size(), TerminalText::screenLines);
    EXPECT_EQ(t.lines().front().size(), TerminalText::screenColumns);
}

TEST(TerminalText, ScrollBackKeepsTheScreenOrMore) {
    TerminalText t;
    for (int i = 0; i < 40; ++i)
        t.feed("line\r\n");
    EXPECT_EQ(t.lines().size(), TerminalText::screenLines);
    t.setScrollBack(true);
    for (int i = 0; i < 40; ++i)
        t.feed("line\r\n");
    EXPECT_EQ(t.lines().size(), 65u);
    t.setScrollBack(false);
    EXPECT_EQ(t.lines().size(), TerminalText::screenLines);
}

} // namespace terminal_core_test
} // namespace zov::terminal
