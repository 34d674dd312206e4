#include "complib/control_files.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "platform/cp1252.h"

namespace zov::complib {

bool readControlFile(int channel, std::string_view name, int count, std::vector<std::string>& lines,
                     std::size_t width, bool keepOpen) {
    using namespace platform::literals;
    lines.clear();
    if (count <= 0)
        return true;
    if (!openRequiredInput(channel, name, kKindNone))
        return false;
    for (int k = 0; k < count; ++k) {
        std::string line;
        if (readLine(channel, line) != kLineRead) {
            failRun(" Filen " + std::string(trimBlanks(name)) +
                    std::string(" har for få linier: "_cp) + std::to_string(count) +
                    " forventes, " + std::to_string(k) +
                    std::string(" fundet - intet er ændret"_cp));
            return false;
        }
        lines.push_back(fixedText(line, width));
    }
    if (!keepOpen)
        closeChannel(channel);
    return true;
}

namespace {

bool notANumber(std::string_view name, int lineNumber, std::string_view line) {
    using namespace platform::literals;
    if (isBlank(line))
        return true;
    failRun(" Filen " + std::string(trimBlanks(name)) + " linie " + std::to_string(lineNumber) +
            ": " + std::string(trimBlanks(line)) +
            std::string(" er ikke et tal - intet er ændret"_cp));
    return false;
}

} // namespace

bool controlReal(std::string_view name, int lineNumber, std::string_view line, double& value) {
    int cursor = 1, status = 0;
    _rdrtas_(line, value, cursor, status);
    if (status == 0)
        return true;
    value = kMissingReal;
    return notANumber(name, lineNumber, line);
}

bool controlInteger(std::string_view name, int lineNumber, std::string_view line,
                    std::int32_t& value) {
    int cursor = 1, status = 0;
    _rditas_(line, value, cursor, status);
    if (status == 0)
        return true;
    value = 0;
    return notANumber(name, lineNumber, line);
}

} // namespace zov::complib
