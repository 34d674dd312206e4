#include "kuz/window/headless_editor.h"

#include "kuz/window/families.h"

#include <cmath>

namespace zov::kuz::window {

void HeadlessMap::drawMap(KuzEditor& editor) {
    if (m_drawing)
        m_reentered = true;
    m_drawing = true;
    ViewState& view = editor.model.view;
    view.fitScreen(m_width, m_height);
    // The scale as the redraw measures it: pixels of the map's height per map unit.
    const view_type& v = view.current();
    const double height = v.ymax - v.ymin;
    if (height > 0) {
        const double pixelsPerMetre = view.scaleBasisY / height;
        editor.model.currentScale = view.pixelsPerCmY * 100 / pixelsPerMetre;
    }
    m_drawing = false;
}

void HeadlessMap::timersChanged(bool, bool) {}

HeadlessEditor::HeadlessEditor(int width, int height) : m_map(width, height), m_editor(m_map) {
    registerEditorFamilies(m_editor);
    m_editor.model.view.fitScreen(width, height);
}

PixelPoint HeadlessEditor::pixelOf(double x, double y) const {
    return m_editor.model.view.worldToScreen(x, y);
}

void HeadlessEditor::clickPixel(PixelPoint pixel, MouseButton button) {
    MapMouse m;
    m.button = button;
    m.pixel = pixel;
    m_editor.mouseDown(m);
    m_editor.mouseUp(m);
}

void HeadlessEditor::click(double x, double y, MouseButton button) {
    clickPixel(pixelOf(x, y), button);
}

void HeadlessEditor::drag(double x1, double y1, double x2, double y2, bool shift) {
    MapMouse m;
    m.shift = shift;
    m.pixel = pixelOf(x1, y1);
    m_editor.mouseDown(m);
    m.pixel = pixelOf(x2, y2);
    m_editor.mouseMove(m);
    m_editor.mouseUp(m);
}

bool HeadlessEditor::command(std::string_view caption) {
    return m_editor.runCommandByCaption(caption);
}

void HeadlessEditor::tick() {
    if (m_editor.housekeepingTimerOn)
        m_editor.housekeepingTick();
}

} // namespace zov::kuz::window
