#pragma once
// More pick modes and the commands that turn texts and symbols into lines: the area
// group dissolved by a pick (929), the selection turned about a picked axis in space
// (949) and the surface of revolution swept by it (950), a picked text or symbol turned
// into line objects (1001, "S&plit" of the text menu) and every selected text and symbol
// turned into line objects ("Spl&it" of "&Tekster" in the selection menu).
//
// The outlines of texts and symbols come from the fonts, which only the drawing layer
// knows: the main window answers through TextVectorPort with the flattened outline in
// pixels of the current view; without a port nothing is turned into lines.

#include "kuz/model/text_to_vector.h"

#include <vector>

namespace zov::kuz::window {

class CommandTable;
class KuzEditor;
class ModeTable;

class TextVectorPort {
public:
    virtual ~TextVectorPort() = default;
    // The outline of the text, or of the single point's symbol, as the map draws it in
    // the editor's current view, its curves flattened; empty when nothing would be drawn
    // (a text too small or outside the map, a point without a font or vector symbol).
    virtual std::vector<OutlinePoint> outline(const KuzEditor& editor,
                                              const VectorTarget& target) = 0;
};

void registerPickModesMore(ModeTable& modes);
void registerPickCommandsMore(CommandTable& commands);

} // namespace zov::kuz::window
