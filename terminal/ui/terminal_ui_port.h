#pragma once
// The user-interface port of zovterm: the base library's, with the terminal's plain message
// box for its short messages (" Data overført !", "Overførsel slut !").

#include "base/ui/base_ui_port.h"

namespace zov::terminal {

class TerminalUiPort : public base::BaseUiPort {
public:
    void showInfo(std::string_view text, std::string_view caption = {}) override;
};

} // namespace zov::terminal
