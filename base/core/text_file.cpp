#include "base/core/text_file.h"

#include "base/core/text.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zov::base {

std::vector<std::string> splitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
            continue;
        }
        ++i;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::optional<std::vector<std::string>> readTextLines(const std::string& asked) {
    // A project left by Windows may spell the file KELU.PAR where kelu.par is asked for.
    const std::string path = zov::platform::existingSpelling(asked);
    if (!zov::platform::fileExists(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return splitTextLines(bytes);
}

bool writeTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return zov::platform::writeFileAtomically(path, bytes);
}

namespace {
constexpr std::size_t shownLineNumbers = 10;
} // namespace

std::string lineNumbersText(const std::vector<std::size_t>& numbers) {
    constexpr std::size_t shown = shownLineNumbers;
    std::string text = numbers.size() == 1 ? "linie " : "linierne ";
    const std::size_t n = std::min(numbers.size(), shown);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            text += i + 1 == n && numbers.size() <= shown ? " og " : ", ";
        text += std::to_string(numbers[i]);
    }
    if (numbers.size() > shown)
        text += " m.fl. (" + std::to_string(numbers.size()) + " i alt)";
    return text;
}

std::string linesInAllText(const std::vector<std::size_t>& numbers) {
    return numbers.size() > shownLineNumbers ? std::string()
                                             : " (" + std::to_string(numbers.size()) + " i alt)";
}

std::string countedText(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

zov::platform::SystemPath fileInFolder(const zov::platform::SystemPath& folder,
                                       std::string_view name) {
    const std::string& folderPath = folder.native();
    if (auto found =
            zov::platform::findFileCaseInsensitive(folderPath.empty() ? "." : folderPath, name))
        return zov::platform::SystemPath(*found);
    return folder / zov::platform::SystemPath::fromText(name);
}

std::string messageName(const std::string& path) {
    return zov::platform::pathToText(path);
}

zov::platform::SystemPath fileInAlternativeFolder(const zov::platform::SystemPath& folder,
                                                  std::string_view alternativeFolder,
                                                  std::string_view name) {
    const std::string alternative = trimBlanks(alternativeFolder);
    if (!alternative.empty()) {
        const auto folderPath = zov::platform::SystemPath::fromText(alternative);
        if (auto found = zov::platform::findFileCaseInsensitive(folderPath.native(), name))
            return zov::platform::SystemPath(*found);
    }
    return fileInFolder(folder, name);
}

} // namespace zov::base

#include "platform/cp1252.h"
#include "platform/ui_port.h"

namespace zov::base {

using namespace zov::platform::literals;

std::string cannotOpenText(const std::string& path) {
    return "Filen " + messageName(path) + std::string(" kan ikke åbnes !"_cp);
}
std::string cannotSaveText(const std::string& path) {
    return "Filen " + messageName(path) + " kan ikke gemmes !";
}
std::string cannotReadText(const std::string& path) {
    return "Filen " + messageName(path) + std::string(" kan ikke læses !"_cp);
}
std::string fileErrorText(const std::string& path) {
    return "Fejl ved filen: " + messageName(path);
}
void showCannotOpen(const std::string& path) {
    zov::platform::ui().showError(cannotOpenText(path));
}
void showCannotSave(const std::string& path) {
    zov::platform::ui().showError(cannotSaveText(path));
}
void showFileError(const std::string& path) {
    zov::platform::ui().showError(fileErrorText(path));
}

std::string lossyNameText(const std::string& text) {
    return "Navnet " + text +
           std::string(" har tegn, som Windows-tegnsættet ikke har. De skrives som \"?\"."_cp);
}

std::string nameForFile(const zov::platform::SystemPath& path) {
    bool lossy = false;
    std::string text = path.text(&lossy);
    if (lossy)
        zov::platform::ui().showMessage(lossyNameText(text));
    return text;
}

} // namespace zov::base
