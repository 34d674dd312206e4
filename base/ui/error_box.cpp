#include "base/ui/error_box.h"

#include "platform/qt/qt_ui_port.h"
#include "platform/ui_port.h"

namespace zov::base {

void showError(std::string_view text, bool offerCheckBox) {
    if (platform::errorMessagesSuppressed())
        return;
    if (!offerCheckBox) {
        platform::ui().showError(text);
        return;
    }
    // The Qt port sets the silence as the box is ticked; another port reports the tick.
    if (platform::ui().showErrorOfferingSilence(text))
        platform::setErrorMessagesSuppressed(true);
}

bool suppressErrorMessages() {
    return platform::errorMessagesSuppressed();
}

void resetErrorSuppression() {
    platform::setErrorMessagesSuppressed(false);
}

} // namespace zov::base
