#include "terminal/ui/terminal_options.h"

#include "platform/qt/settings.h"

namespace zov::terminal {

GeneralProtocolOptions& generalOptions() {
    static GeneralProtocolOptions options;
    return options;
}

namespace {

// The value when present and of the kind asked for.
std::optional<bool> booleanValue(const platform::Settings& s, const char* key, const char* name) {
    if (!s.contains(key, name))
        return std::nullopt;
    const bool a = s.boolean(key, name, false);
    const bool b = s.boolean(key, name, true);
    if (a != b)
        return std::nullopt; // neither true nor false: the wrong kind
    return a;
}

std::optional<int> integerValue(const platform::Settings& s, const char* key, const char* name) {
    if (!s.contains(key, name))
        return std::nullopt;
    const int a = s.integer(key, name, 0);
    const int b = s.integer(key, name, 1);
    if (a != b)
        return std::nullopt;
    return a;
}

void readHandling(const platform::Settings& s, const char* name, LineEndHandling& handling) {
    if (const auto item = integerValue(s, asciiKey, name))
        handlingFromItem(*item, handling);
}

} // namespace

void readFlowSettings(const platform::Settings& s, FlowSettings& flow) {
    // A missing flag counts as off, a missing character leaves the character.
    flow.dtrDsr = booleanValue(s, flowKey, "DTRRTS").value_or(false);
    flow.rtsCts = booleanValue(s, flowKey, "RTSCTS").value_or(false);
    flow.softwareSend = booleanValue(s, flowKey, "SoftwareXmit").value_or(false);
    flow.softwareReceive = booleanValue(s, flowKey, "SoftwareRcv").value_or(false);
    if (const auto c = integerValue(s, flowKey, "XOnChar"); c && *c >= 0 && *c <= 255)
        flow.xonChar = *c;
    if (const auto c = integerValue(s, flowKey, "XOffChar"); c && *c >= 0 && *c <= 255)
        flow.xoffChar = *c;
}

void writeFlowSettings(platform::Settings& s, const FlowSettings& flow) {
    s.setInteger(flowKey, "XOnChar", flow.xonChar);
    s.setInteger(flowKey, "XOffChar", flow.xoffChar);
    s.setBoolean(flowKey, "DTRRTS", flow.dtrDsr);
    s.setBoolean(flowKey, "RTSCTS", flow.rtsCts);
    s.setBoolean(flowKey, "SoftwareXmit", flow.softwareSend);
    s.setBoolean(flowKey, "SoftwareRcv", flow.softwareReceive);
    s.sync();
}

void readAsciiOptions(const platform::Settings& s, AsciiOptions& o) {
    readHandling(s, "UploadCR", o.uploadCR);
    readHandling(s, "UploadLF", o.uploadLF);
    readHandling(s, "DownloadCR", o.downloadCR);
    readHandling(s, "DownloadLF", o.downloadLF);
    if (const auto b = booleanValue(s, asciiKey, "StopCtrlZ"))
        o.stopAtCtrlZ = *b;
    if (const auto v = integerValue(s, asciiKey, "EolChar"))
        o.eolChar = *v;
    if (const auto v = integerValue(s, asciiKey, "DelayChar"))
        o.delayCharMs = *v;
    if (const auto v = integerValue(s, asciiKey, "DelayLine"))
        o.delayLineMs = *v;
    if (const auto v = integerValue(s, asciiKey, "AscTimeout"))
        o.timeoutTicks = *v;
}

void writeAsciiOptions(platform::Settings& s, const AsciiOptions& o) {
    s.setInteger(asciiKey, "UploadCR", static_cast<int>(o.uploadCR));
    s.setInteger(asciiKey, "UploadLF", static_cast<int>(o.uploadLF));
    s.setInteger(asciiKey, "DownloadCR", static_cast<int>(o.downloadCR));
    s.setInteger(asciiKey, "DownloadLF", static_cast<int>(o.downloadLF));
    s.setBoolean(asciiKey, "StopCtrlZ", o.stopAtCtrlZ);
    s.setInteger(asciiKey, "EolChar", o.eolChar);
    s.setInteger(asciiKey, "DelayChar", o.delayCharMs);
    s.setInteger(asciiKey, "DelayLine", o.delayLineMs);
    s.setInteger(asciiKey, "AscTimeout", o.timeoutTicks);
    s.sync();
}

void readGeneralOptions(const platform::Settings& s, GeneralProtocolOptions& o) {
    if (const auto b = booleanValue(s, generalKey, "SavePartials"))
        o.savePartials = *b;
    if (const auto b = booleanValue(s, generalKey, "RTSWrite"))
        o.rtsWrite = *b;
}

void writeGeneralOptions(platform::Settings& s, const GeneralProtocolOptions& o) {
    s.setBoolean(generalKey, "SavePartials", o.savePartials);
    s.setBoolean(generalKey, "RTSWrite", o.rtsWrite);
    s.sync();
}

std::string deviceForCom(const platform::Settings& s, int comNumber) {
    const auto device = s.path(portsKey, portName(comNumber));
    return device && !device->empty() ? *device : defaultDeviceFor(comNumber);
}

void setDeviceForCom(platform::Settings& s, int comNumber, const std::string& device) {
    s.setPath(portsKey, portName(comNumber), device);
    s.sync();
}

} // namespace zov::terminal
