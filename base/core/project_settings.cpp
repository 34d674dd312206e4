#include "base/core/project_settings.h"

namespace zov::base {

ProjectSettings& settings() {
    static ProjectSettings instance;
    return instance;
}

} // namespace zov::base
