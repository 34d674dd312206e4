#include "base/ui/text_settings.h"

namespace zov::base {

TextSettings& textSettings() {
    static TextSettings settings;
    return settings;
}

} // namespace zov::base
