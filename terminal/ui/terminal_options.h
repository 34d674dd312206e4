#pragma once
// What zovterm keeps in the user's settings (the registry keys of the Windows program
// under "zovcomm"): the flow control of the port dialog, the ASCII and the general protocol
// options, and the device each COM number of kelu2.par stands for on this system.

#include "terminal/core/ascii_protocol.h"
#include "terminal/core/port_settings.h"

#include <string>

namespace zov::platform {
class Settings;
}

namespace zov::terminal {

inline constexpr const char* flowKey = "\\Software\\zov\\zovcomm\\flowopt";
inline constexpr const char* asciiKey = "\\Software\\zov\\zovcomm\\asciiopt";
inline constexpr const char* generalKey = "\\Software\\zov\\zovcomm\\genopt";
// Value "COM1" … "COM4": the device file of that port.
inline constexpr const char* portsKey = "\\Software\\zov\\zovcomm\\ports";
inline constexpr const char* windowKey = "\\Software\\ZOV\\zovcomm";

struct GeneralProtocolOptions {
    bool savePartials = false; // stored and shown; no transfer reads it
    bool rtsWrite = false;     // "RTS ved disk-skrivning": RTS stays up while the file is written
};

GeneralProtocolOptions& generalOptions();

// Reading replaces each present value of the right kind; a missing value or one of the
// wrong kind leaves the setting as it was.
void readFlowSettings(const platform::Settings& settings, FlowSettings& flow);
void writeFlowSettings(platform::Settings& settings, const FlowSettings& flow);
void readAsciiOptions(const platform::Settings& settings, AsciiOptions& options);
void writeAsciiOptions(platform::Settings& settings, const AsciiOptions& options);
void readGeneralOptions(const platform::Settings& settings, GeneralProtocolOptions& options);
void writeGeneralOptions(platform::Settings& settings, const GeneralProtocolOptions& options);

// The device of COMn: the user's setting, else defaultDeviceFor(n).
std::string deviceForCom(const platform::Settings& settings, int comNumber);
void setDeviceForCom(platform::Settings& settings, int comNumber, const std::string& device);

} // namespace zov::terminal
