#include "host/export_arguments.h"

#include "host/host_options.h"
#include "platform/cp1252.h"

namespace zov::host {

bool convertArguments(const ExportEntry& entry, const std::vector<std::string>& given,
                      CallValues& values, std::string& error) {
    for (std::size_t i = 0; i < entry.arguments.size() && i < given.size(); ++i) {
        const ExportArgument& argument = entry.arguments[i];
        const std::string& text = given[i];
        const std::string where = "argument " + std::to_string(i + 1) + " (" + argument.name + ")";
        switch (argument.kind) {
        case ArgumentKind::Int32: {
            const auto v = parseInt32(text);
            if (!v) {
                error = where + " skal være et heltal, ikke: " + text;
                return false;
            }
            values.pointers.push_back(&values.integers.emplace_back(*v));
            break;
        }
        case ArgumentKind::Float32: {
            const auto v = parseFloat32(text);
            if (!v) {
                error = where + " skal være et tal, ikke: " + text;
                return false;
            }
            values.pointers.push_back(&values.floats.emplace_back(*v));
            break;
        }
        case ArgumentKind::Float64: {
            const auto v = parseFloat64(text);
            if (!v) {
                error = where + " skal være et tal, ikke: " + text;
                return false;
            }
            values.pointers.push_back(&values.doubles.emplace_back(*v));
            break;
        }
        case ArgumentKind::Text: {
            bool lossy = false;
            std::string& bytes = values.texts.emplace_back(platform::utf8ToCp1252(text, &lossy));
            if (lossy)
                values.lossyTexts.push_back(where +
                                            " har tegn, som Windows-tegnsættet ikke har: " + text);
            values.pointers.push_back(bytes.data());
            values.lengths.push_back(static_cast<int>(bytes.size()));
            break;
        }
        }
    }
    return true;
}

} // namespace zov::host
