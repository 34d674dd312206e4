#include "host/host_options.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace zov::host {

namespace {

template <class T> std::optional<T> parseWhole(const std::string& text) {
    T value{};
    std::string_view s = text;
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec != std::errc{} || result.ptr != s.data() + s.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> parseInt32(const std::string& text) {
    return parseWhole<std::int32_t>(text);
}

std::optional<float> parseFloat32(const std::string& text) {
    return parseWhole<float>(text);
}

std::optional<double> parseFloat64(const std::string& text) {
    return parseWhole<double>(text);
}

std::optional<HostOptions> parseHostOptions(int argc, const char* const* argv, std::string& error) {
    HostOptions options;
    int i = 1;
    auto value = [&](const std::string& option, std::string& out) {
        if (i + 1 >= argc) {
            error = "tilvalget " + option + " mangler sin værdi";
            return false;
        }
        out = argv[++i];
        return true;
    };
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-' || arg == "-")
            break;
        if (arg == "--") {
            ++i;
            break;
        }
        std::string text;
        if (arg == "--list") {
            options.list = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--lib-dir") {
            if (!value(arg, options.libraryFolder))
                return std::nullopt;
        } else if (arg.rfind("--lib-dir=", 0) == 0) {
            options.libraryFolder = arg.substr(10);
        } else if (arg == "--answer-msg" || arg == "--answer-err") {
            if (!value(arg, text))
                return std::nullopt;
            const auto number = parseInt32(text);
            if (!number) {
                error = "tilvalget " + arg + " kræver et heltal, ikke: " + text;
                return std::nullopt;
            }
            (arg == "--answer-msg" ? options.messageAnswer : options.errorAnswer) = *number;
        } else {
            error = "ukendt tilvalg: " + arg;
            return std::nullopt;
        }
    }
    if (i < argc) {
        options.exportName = argv[i++];
        for (; i < argc; ++i)
            options.arguments.emplace_back(argv[i]);
    }
    if (options.exportName.empty() && !options.list && !options.help) {
        error = "der mangler et eksportnavn";
        return std::nullopt;
    }
    return options;
}

} // namespace zov::host
