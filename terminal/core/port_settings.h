#pragma once
// The port settings of an instrument row of kelu2.par, the flow control kept for every
// opening, and the device a COM number stands for on this system.

#include "base/core/instrument_table.h"

#include <optional>
#include <string>

namespace zov::terminal {

enum class Parity { None, Odd, Even, Mark, Space };

struct PortSettings {
    int comNumber = 1;
    int baud = 1200;
    int dataBits = 7;
    Parity parity = Parity::Even;
    int stopBits = 1;
};

// The flow control of the port dialog; the first opening uses these start values.
struct FlowSettings {
    bool dtrDsr = false;
    bool rtsCts = false;
    bool softwareSend = false;
    bool softwareReceive = false;
    int xonChar = 17;
    int xoffChar = 19;
};

// "N", "O", "E", "M", "S" (either case); nothing for anything else.
std::optional<Parity> parityFromLetter(const std::string& letter);
char parityLetter(Parity parity);

// The settings of a row, or nothing and a Danish message naming the field when a field
// does not read (a broken line of kelu2.par): the port is then not opened with guesses.
std::optional<PortSettings> portSettingsFromRow(const base::zovcomm_type& row,
                                                std::string& message);

// "COM1"
std::string portName(int comNumber);
// "COM1 1200 7E1": port, baud rate, data bits, parity letter, stop bits.
std::string portStatusText(const PortSettings& settings);

// The device COMn stands for when the user has set none: /dev/ttyUSB0 for COM1 and so on,
// since a surveyor's computer reaches the instrument through a USB serial cable.
std::string defaultDeviceFor(int comNumber);

// The current row: the first whose `active` is "2"; row 1 when none is.
int currentInstrumentRow(const base::InstrumentTable& table);

} // namespace zov::terminal
