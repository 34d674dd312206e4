#pragma once
// Messages that several selection commands give alike.

#include <string_view>

namespace zov::kuz::selection::messages {

inline constexpr std::string_view noPointsSelected = "Der er ikke valgt punkter !";

} // namespace zov::kuz::selection::messages
