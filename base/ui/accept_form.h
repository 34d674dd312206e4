#pragma once
// The yes/no confirmation of the desktop programs (TacceptForm, "ZOV Accept"), shown
// through the user-interface port: "Ja" is the default answer.

#include <string_view>

namespace zov::base {

class TacceptForm {
public:
    // True when "Ja" is chosen.
    static bool accept_win(std::string_view question);
    // Two information lines above the question.
    static bool accept_2(std::string_view line1, std::string_view line2, std::string_view question);
};

} // namespace zov::base
