#pragma once
// File names and filters as the runs receive them: a control-file line or an argument
// field of up to 255 characters, padded with blanks or tabs.

#include <algorithm>
#include <string>
#include <string_view>

namespace zov::zovnet {

// `text` without its trailing blanks and tabs.
inline std::string trimmedName(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text.substr(0, end));
}

// The name in a field: its first 255 characters, trimmed.
inline std::string nameField(std::string_view text) {
    return trimmedName(text.substr(0, std::min<std::size_t>(text.size(), 255)));
}

} // namespace zov::zovnet
