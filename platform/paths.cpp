#include "platform/paths.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zov::platform {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Simple case folding for the letters Windows-1252 has; other characters stay.
char32_t foldCase(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z')
        return cp + 0x20;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 0x20;
    switch (cp) {
    case 0x0160:
        return 0x0161; // Š
    case 0x0152:
        return 0x0153; // Œ
    case 0x017D:
        return 0x017E; // Ž
    case 0x0178:
        return 0x00FF; // Ÿ
    default:
        return cp;
    }
}

std::u32string foldedName(std::string_view name) {
    std::u32string out;
    out.reserve(name.size());
    if (isValidUtf8(name)) {
        std::size_t i = 0;
        while (i < name.size())
            out.push_back(foldCase(detail::decodeUtf8(name.data(), name.size(), i)));
    } else {
        for (char c : name)
            out.push_back(foldCase(cp1252ToUnicode(static_cast<unsigned char>(c))));
    }
    return out;
}

bool entryExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

std::string normalizeSeparators(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string head = normalizeSeparators(folder);
    std::string tail = normalizeSeparators(name);
    const bool rooted = !head.empty() && head.front() == '/';
    while (!head.empty() && head.back() == '/')
        head.pop_back();
    const auto firstNonSeparator = tail.find_first_not_of('/');
    tail.erase(0, firstNonSeparator == std::string::npos ? tail.size() : firstNonSeparator);
    if (head.empty() && !rooted)
        return tail;
    if (tail.empty())
        return rooted && head.empty() ? std::string("/") : head;
    return head + '/' + tail;
}

bool fileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(fs::status(std::string(path), ec));
}

bool folderExists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(fs::status(std::string(path), ec));
}

bool namesEqualIgnoringCase(std::string_view a, std::string_view b) {
    return foldedName(a) == foldedName(b);
}

std::optional<std::string> findFileCaseInsensitive(std::string_view folder, std::string_view name) {
    if (name.empty() || std::any_of(name.begin(), name.end(), isSeparator))
        return std::nullopt;
    const std::string base = folder.empty() ? std::string(".") : normalizeSeparators(folder);
    const std::string exact = joinPath(base, name);
    if (entryExists(exact))
        return joinPath(folder, name);
    if (name == "." || name == "..")
        return std::nullopt;

    const std::u32string wanted = foldedName(name);
    std::optional<std::string> best;
    std::error_code ec;
    fs::directory_iterator it(base, ec);
    if (ec)
        return std::nullopt;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return std::nullopt;
        std::string entry = it->path().filename().string();
        if (foldedName(entry) == wanted && (!best || entry < *best))
            best = std::move(entry);
    }
    if (!best)
        return std::nullopt;
    return joinPath(folder, *best);
}

std::string existingSpelling(std::string_view path) {
    if (entryExists(std::string(path)))
        return std::string(path);
    return resolveExisting(path).value_or(std::string(path));
}

std::optional<std::string> resolveExisting(std::string_view path) {
    const std::string normal = normalizeSeparators(path);
    if (normal.empty())
        return std::nullopt;
    std::string current = normal.front() == '/' ? "/" : "";
    std::size_t pos = 0;
    while (pos < normal.size()) {
        std::size_t end = normal.find('/', pos);
        if (end == std::string::npos)
            end = normal.size();
        const std::string_view component(normal.data() + pos, end - pos);
        pos = end + 1;
        if (component.empty())
            continue;
        const auto found = findFileCaseInsensitive(current, component);
        if (!found)
            return std::nullopt;
        current = *found;
    }
    if (current.empty())
        return std::nullopt;
    return current;
}

std::string pathFromText(std::string_view cp1252) {
    return cp1252ToUtf8(normalizeSeparators(cp1252));
}

std::string pathToText(std::string_view path, bool* lossy) {
    if (lossy)
        *lossy = false;
    if (isValidUtf8(path))
        return utf8ToCp1252(path, lossy);
    return std::string(path);
}

} // namespace zov::platform
