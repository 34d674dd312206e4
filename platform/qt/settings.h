#pragma once
// The user's settings, where the Windows programs used the registry under
// HKEY_CURRENT_USER\Software\zov: an INI file, $XDG_CONFIG_HOME/zov/zov.ini, shared by
// all our programs.
//
// A setting is a value `name` under a key `group`; the key keeps the registry's path with
// `/` ("kuz/recentfiles/RecentFiles", "winstate/kuz/Palette"). Lists and folder paths are
// stored as values, never as key or value names, because a `/` in a name would open a
// new key. Texts are Windows-1252 like every model string; `path` and `setPath` hold
// file-system names unchanged.
//
// The header is free of Qt, so any code linked with zov_platform_qt may use it cheaply.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::platform {

class Settings {
public:
    // The user's settings file.
    Settings();
    // Another INI file (a test's, a system-wide one).
    explicit Settings(const std::string& fileName);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // $XDG_CONFIG_HOME/zov/zov.ini (~/.config when the variable is unset).
    static std::string defaultFileName();
    std::string fileName() const;

    // A key path in our form: separators as `/`, no leading or trailing ones, and the
    // registry's root "Software/zov" dropped, so "\Software\zov\kuz\input1\" gives
    // "kuz/input1".
    static std::string keyPath(std::string_view registryKey);
    // Whether `name` may name a value: not empty, no separator.
    static bool isValidValueName(std::string_view name);

    // Reading: the fallback when the value is missing, or not of the kind asked for
    // (an integer that does not read as one, a boolean other than true/false/1/0).
    std::optional<std::string> text(std::string_view group, std::string_view name) const;
    std::string text(std::string_view group, std::string_view name,
                     std::string_view fallback) const;
    std::optional<std::string> path(std::string_view group, std::string_view name) const;
    int integer(std::string_view group, std::string_view name, int fallback) const;
    bool boolean(std::string_view group, std::string_view name, bool fallback) const;
    std::vector<std::string> textList(std::string_view group, std::string_view name) const;
    // Raw bytes (saved window geometry).
    std::optional<std::string> bytes(std::string_view group, std::string_view name) const;

    // Writing: false (and nothing written) when the value name is not valid.
    bool setText(std::string_view group, std::string_view name, std::string_view cp1252);
    bool setPath(std::string_view group, std::string_view name, std::string_view path);
    bool setInteger(std::string_view group, std::string_view name, int value);
    bool setBoolean(std::string_view group, std::string_view name, bool value);
    bool setTextList(std::string_view group, std::string_view name,
                     const std::vector<std::string>& cp1252);
    bool setBytes(std::string_view group, std::string_view name, std::string_view bytes);

    bool contains(std::string_view group, std::string_view name) const;
    // The value names directly under a key, and its sub-keys, in sorted order.
    std::vector<std::string> valueNames(std::string_view group) const;
    std::vector<std::string> childGroups(std::string_view group) const;
    void removeValue(std::string_view group, std::string_view name);
    // Removes a key with all its values and sub-keys.
    void removeGroup(std::string_view group);

    // Writes pending changes to the file (also done on destruction); false when the file
    // cannot be written or is not a readable INI file.
    bool sync();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace zov::platform
