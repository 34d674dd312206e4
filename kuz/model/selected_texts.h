#pragma once
// Changes the selected texts of the drawing to the current text settings. No Qt: the
// question goes through the user-interface port.

namespace zov::kuz {

class Model;

enum class TextChange { Size = 1, Rotation = 2, Justification = 3 };

// "Der er ikke valgt tekster !" when no text is selected; otherwise asks "Ret valgte
// tekster ?" and on yes gives every selected, undeleted text the size, rotation or
// justification of textSettings() and marks the data changed. The number changed.
int changeSelectedTexts(Model& model, TextChange what);

} // namespace zov::kuz
