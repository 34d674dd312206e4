#pragma once
// The project registry of the start-up tests: "Lastproj" and "Defproj" in memory, kept as
// the system spells the folders.

#include "base/core/program_services.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zov::base::test {

class MemoryRegistry : public ProjectRegistry {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::optional<platform::SystemPath> folder(std::string_view name) override {
        const auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return platform::SystemPath(it->second);
    }
    void setFolder(std::string_view name, const platform::SystemPath& folder) override {
        values[std::string(name)] = folder.native();
    }
};

} // namespace zov::base::test
