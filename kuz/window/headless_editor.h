#pragma once
// The editor without a screen, for tests and scripted runs: a map of a fixed size whose
// redraw fits the view as the real one does and counts itself, and clicks given in world
// coordinates (map units) turned into the pixels the map would show them at.
// Questions and messages go through whatever UiPort is installed (a scripted fake in
// tests).

#include "kuz/window/editor.h"

#include <string_view>

namespace zov::kuz::window {

class HeadlessMap : public MapHost {
public:
    HeadlessMap(int width, int height) : m_width(width), m_height(height) {}
    int mapWidth() const override { return m_width; }
    int mapHeight() const override { return m_height; }
    void drawMap(KuzEditor& editor) override;
    void setMapCursor(MapCursor cursor) override { m_cursor = cursor; }
    void setMapMenu(MapMenu menu) override { m_menu = menu; }
    void timersChanged(bool hover, bool housekeeping) override;
    void setCaption(std::string_view caption) override { m_caption = caption; }

    MapCursor cursor() const { return m_cursor; }
    MapMenu menu() const { return m_menu; }
    const std::string& caption() const { return m_caption; }
    // True when drawMap ran while a redraw was already running.
    bool reentered() const { return m_reentered; }

private:
    int m_width, m_height;
    MapCursor m_cursor = MapCursor::XHair1;
    MapMenu m_menu = MapMenu::Map;
    std::string m_caption;
    bool m_drawing = false;
    bool m_reentered = false;
};

class HeadlessEditor {
public:
    // The editor with every family registered, fitted to a map of this size.
    explicit HeadlessEditor(int width = 800, int height = 600);

    KuzEditor& editor() { return m_editor; }
    HeadlessMap& map() { return m_map; }
    Model& model() { return m_editor.model; }

    // The map pixel of a world point in the current view.
    PixelPoint pixelOf(double x, double y) const;
    // Press and release at a world point.
    void click(double x, double y, MouseButton button = MouseButton::Left);
    void rightClick(double x, double y) { click(x, y, MouseButton::Right); }
    // Press at one world point, release at another (a drag).
    void drag(double x1, double y1, double x2, double y2, bool shift = false);
    // Press and release at a map pixel.
    void clickPixel(PixelPoint pixel, MouseButton button = MouseButton::Left);
    // Runs a command by its caption ("Flyt", "Zoom &ind"); false when it is not built.
    bool command(std::string_view caption);
    // One 200 ms tick while the housekeeping timer runs.
    void tick();

private:
    HeadlessMap m_map;
    KuzEditor m_editor;
};

} // namespace zov::kuz::window
