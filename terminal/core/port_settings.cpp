#include "terminal/core/port_settings.h"

#include "base/core/text.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"

namespace zov::terminal {

using namespace platform::literals;

std::optional<Parity> parityFromLetter(const std::string& letter) {
    const std::string t = base::trimBlanks(letter);
    if (t.size() != 1)
        return std::nullopt;
    switch (t[0]) {
    case 'N':
    case 'n':
        return Parity::None;
    case 'O':
    case 'o':
        return Parity::Odd;
    case 'E':
    case 'e':
        return Parity::Even;
    case 'M':
    case 'm':
        return Parity::Mark;
    case 'S':
    case 's':
        return Parity::Space;
    default:
        return std::nullopt;
    }
}

char parityLetter(Parity parity) {
    switch (parity) {
    case Parity::None:
        return 'N';
    case Parity::Odd:
        return 'O';
    case Parity::Even:
        return 'E';
    case Parity::Mark:
        return 'M';
    case Parity::Space:
        return 'S';
    }
    return 'N';
}

namespace {

std::optional<int> fieldNumber(const std::string& text) {
    return platform::parseIntegerText(base::trimBlanks(text));
}

std::string badField(const base::zovcomm_type& row, const char* field, const std::string& value) {
    return std::string("Udstyr \"") + row.besk + "\" i kelu2.par har ugyldig " + field + ": \"" +
           value + "\"";
}

} // namespace

std::optional<PortSettings> portSettingsFromRow(const base::zovcomm_type& row,
                                                std::string& message) {
    PortSettings s;
    const auto com = fieldNumber(row.comnr);
    const auto baud = fieldNumber(row.baud);
    const auto data = fieldNumber(row.databit);
    const auto stop = fieldNumber(row.stopbit);
    const auto parity = parityFromLetter(row.parity);
    if (!com || *com < 1 || *com > 99)
        message = badField(row, "portnummer", row.comnr);
    else if (!baud || *baud < 50 || *baud > 4000000)
        message = badField(row, "baudrate", row.baud);
    else if (!data || *data < 5 || *data > 8)
        message = badField(row, "antal databit", row.databit);
    else if (!parity)
        message = badField(row, "paritet", row.parity);
    else if (!stop || (*stop != 1 && *stop != 2))
        message = badField(row, "antal stopbit", row.stopbit);
    else {
        s.comNumber = *com;
        s.baud = *baud;
        s.dataBits = *data;
        s.parity = *parity;
        s.stopBits = *stop;
        return s;
    }
    return std::nullopt;
}

std::string portName(int comNumber) {
    return "COM" + platform::integerText(comNumber, 0);
}

std::string portStatusText(const PortSettings& s) {
    return portName(s.comNumber) + " " + platform::integerText(s.baud, 0) + " " +
           platform::integerText(s.dataBits, 0) + parityLetter(s.parity) +
           platform::integerText(s.stopBits, 0);
}

std::string defaultDeviceFor(int comNumber) {
    return "/dev/ttyUSB" + platform::integerText(comNumber - 1, 0);
}

int currentInstrumentRow(const base::InstrumentTable& table) {
    for (int r = 1; r <= base::instrumentRowCount; ++r)
        if (base::trimBlanks(table.rows[r].active) == "2")
            return r;
    return 1;
}

} // namespace zov::terminal
