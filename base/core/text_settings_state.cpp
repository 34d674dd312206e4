#include "base/core/text_settings_state.h"

namespace zov::base {

TextSettings& textSettings() {
    static TextSettings settings;
    return settings;
}

} // namespace zov::base
