#include "kuz/model/render/tests/gui_app.h"

[[maybe_unused]] static ::testing::Environment* const guiApplication =
    ::testing::AddGlobalTestEnvironment(new zov::kuz::render::testing::GuiApplication);
