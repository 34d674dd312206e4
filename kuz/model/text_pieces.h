#pragma once
// Text pieces that several of the model's writers and commands share.

#include <string>
#include <string_view>

namespace zov::kuz::text_pieces {

// The line end of every file the model writes.
inline constexpr std::string_view crlf = "\r\n";

// `s` with every blank taken out.
inline std::string withoutBlanks(std::string_view s) {
    std::string out;
    for (const char c : s)
        if (c != ' ')
            out += c;
    return out;
}

} // namespace zov::kuz::text_pieces
