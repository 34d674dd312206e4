#pragma once
// Every command family of the editor registers its modes and commands here, once, when
// the editor is made. A new family adds one line to registerEditorFamilies and nothing
// to the frame.

namespace zov::kuz::window {

class KuzEditor;

void registerEditorFamilies(KuzEditor& editor);

} // namespace zov::kuz::window
