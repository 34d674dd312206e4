#include "kuz/window/map_look_qt.h"

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/ui/windows_colour.h"
#include "kuz/window/editor.h"

namespace zov::kuz::window {

render::RedrawSettings mapLook(const KuzEditor& editor) {
    const base::EditorSettings& e = base::editorSettings();
    // Nothing may be drawn in the background colour: the colour tables swap black and white
    // against this index.
    base::colourTables().backgroundColorIndex = e.backgroundColorIndex;
    render::RedrawSettings s;
    s.background = base::toQColor(base::indexToColor(e.backgroundColorIndex));
    const QColor highlight = base::toQColor(rubberColour());
    s.rubberColour = highlight;
    s.selectionColour = highlight;
    s.showLines = e.showLines == "J";
    s.areaFill = e.showAreas == "J";
    s.lineTypes = e.showLineTypes;
    s.lineWidths = e.showLineWidths;
    s.lineWidthFactor = e.lineWidthFactor;
    s.showSymbols = e.showSymbols;
    s.showTexts = e.showTexts;
    s.splinesShown = e.splines == "J";
    s.pointSize = e.pointSize;
    s.labelKind = e.labelKind;
    s.antiAlias = editor.aaLines;
    s.gridSpacing = editor.model.view.gridSpacing;
    s.gridShown = e.showGrid;
    s.gridAsLines = e.gridAsLines;
    s.textFont = "DejaVu Sans";
    s.symbolFont = "DejaVu Sans";
    return s;
}

} // namespace zov::kuz::window
