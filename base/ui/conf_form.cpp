#include "base/ui/conf_form.h"

#include "platform/ui_port.h"

namespace zov::base {

int TkuzConfF::confirm_win(std::string_view message) {
    switch (platform::ui().confirm(message)) {
    case platform::ConfirmAnswer::Yes:
        return idYes;
    case platform::ConfirmAnswer::No:
        return idNo;
    case platform::ConfirmAnswer::Cancel:
        break;
    }
    return idCancel;
}

} // namespace zov::base
