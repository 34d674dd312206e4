#pragma once
// The three-way question of the save prompts (TkuzConfF, "Bekræft"): "&Ja", "&Nej",
// "&Afbryd", shown through the user-interface port.

#include <string_view>

namespace zov::base {

class TkuzConfF {
public:
    // The platform's answer values.
    static constexpr int idYes = 6;
    static constexpr int idNo = 7;
    static constexpr int idCancel = 2;

    // 6 for "&Ja" (also Enter), 7 for "&Nej", 2 for "&Afbryd" and for the close box, so
    // that closing the box never discards changes.
    static int confirm_win(std::string_view message);
};

} // namespace zov::base
