#pragma once
// Installs the platform's scripted user-interface port for one test.

#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"

namespace zov::kuz::testing {

struct ScriptedUi {
    platform::FakeUiPort port;
    platform::ScopedUiPort scope{port};
};

} // namespace zov::kuz::testing
