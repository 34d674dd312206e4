#include "viewer3d/core/command_line.h"

#include "base/core/text.h"
#include "platform/paths.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace zov::viewer3d {

namespace {

std::optional<double> number(const std::string& text) {
    const std::string trimmed = zov::base::trimBlanks(text);
    double value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
    if (trimmed.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

StartArguments parseCommandLine(const std::vector<std::string>& args) {
    StartArguments result;
    result.count = static_cast<int>(args.size());
    const int n = result.count;
    if (n == 5 || n == 6 || n == 8 || n > 9)
        return result;
    if (n >= 1)
        result.projectFolder = platform::SystemPath(args[0]);
    if (n >= 2)
        result.gridFile = platform::SystemPath(args[1]);
    if (n >= 3)
        result.drapeFile = platform::SystemPath(args[2]);
    if (n >= 4)
        result.catalogueFile = platform::SystemPath(args[3]);
    auto required = [&](int index, double& out) {
        const auto value = number(args[static_cast<std::size_t>(index)]);
        if (!value) {
            if (result.error.empty())
                result.error = "'" + platform::pathToText(args[static_cast<std::size_t>(index)]) +
                               "' er ikke et gyldigt tal.";
            return;
        }
        out = *value;
    };
    if (n >= 7) {
        result.centreGiven = true;
        required(4, result.centreX);
        required(5, result.centreY);
        result.centreZ = number(args[6]).value_or(0.0);
    }
    if (n == 9) {
        result.boxGiven = true;
        required(7, result.boxWidth);
        required(8, result.boxHeight);
    }
    return result;
}

std::string startFilePath(const platform::SystemPath& name, const std::string& projectFolder) {
    const std::string path = base::trimBlanks(name.native());
    if (path.empty() || path == "-")
        return {};
    if (path.front() == '/' || projectFolder.empty())
        return platform::existingSpelling(path);
    const std::string inProject =
        platform::existingSpelling(platform::joinPath(projectFolder, path));
    if (platform::fileExists(inProject))
        return inProject;
    // Made absolute, so that it stays the same file whatever folder the program works in.
    std::error_code error;
    const std::string inWorkingFolder =
        std::filesystem::absolute(platform::existingSpelling(path), error).string();
    return !error && platform::fileExists(inWorkingFolder) ? inWorkingFolder : inProject;
}

} // namespace zov::viewer3d
