#include "base/ui/accept_form.h"

#include "platform/ui_port.h"

#include <string>

namespace zov::base {

bool TacceptForm::accept_win(std::string_view question) {
    return platform::ui().accept(question);
}

bool TacceptForm::accept_2(std::string_view line1, std::string_view line2,
                           std::string_view question) {
    std::string text(line1);
    text += '\n';
    text += line2;
    text += '\n';
    text += question;
    return platform::ui().accept(text);
}

} // namespace zov::base
