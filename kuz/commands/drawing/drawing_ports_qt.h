#pragma once
// The drawing family's windows: the coordinate dialog of "&Indtast" and "Indtast
// &dx,dy,dz", the sketch layer over the map, the colour choice of the sketch, and the
// entry palettes "Indtast", "Kote" and "Symbol rotation" (tool windows over the main
// window). Thin forms over drawing_commands.h and snap_entry.h.

#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/entry/snap_entry.h"

#include <QImage>
#include <QObject>

#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

namespace zov::kuz::window {

class KuzEditor;
class MapWidget;

class QtDrawingPorts : public QObject, public DrawingPort, public EntryPalettePort {
    Q_OBJECT
public:
    QtDrawingPorts(KuzEditor& editor, QWidget* window, MapWidget* map);

    std::optional<std::array<double, 3>> typeCoordinates(std::string_view caption,
                                                         const std::array<std::string, 3>& labels,
                                                         const std::array<double, 3>& start,
                                                         PixelPoint pointer) override;
    void spray(PixelPoint pixel, int size, int colour) override;
    bool saveSketch(const std::string& file) override;
    void clearSketch() override;
    std::optional<int> chooseColour(int current) override;
    void enterLineSequence(KuzEditor& editor) override;
    std::optional<construct::Terrain3DOptions>
    terrain3DOptions(const construct::Terrain3DOptions& start, WorldPoint a, WorldPoint b) override;
    // Called with "3D Terræn" once it shows (tests drive it).
    std::function<void(QDialog&)> onTerrain3DShown;

    void showNumberEntry(std::string_view label, std::string_view text) override;
    void hideNumberEntry() override;
    void showHeightEntry() override;
    void showRotationEntry() override;
    void rotationChanged(int rotation) override;

    // The palettes (created on first use), for screenshots in tests.
    QDialog* numberPalette() const { return m_number; }
    QDialog* heightPalette() const { return m_height; }
    QDialog* rotationPalette() const { return m_rotation; }
    // Called with the "Indtast Linie" window once it shows (tests drive it).
    std::function<void(QDialog&)> onLineSequenceShown;

private:
    QDialog* makePalette(const QString& title, QLineEdit*& field);
    void ensureSketch();

    KuzEditor& m_editor;
    QWidget* m_window;
    MapWidget* m_map;
    QImage m_sketch;
    QDialog* m_number = nullptr;
    QLabel* m_numberLabel = nullptr;
    QLineEdit* m_numberField = nullptr;
    QDialog* m_height = nullptr;
    QLineEdit* m_heightField = nullptr;
    QDialog* m_rotation = nullptr;
    QLineEdit* m_rotationField = nullptr;
};

// The "Skitsering" palette of "&Menuer" (built by the main form from the palette table):
// "Tegn" and "Gem" get their short texts, and its size spin and colour swatch between
// them set the air brush; on show both take the brush's size and colour.
void completeSketchPalette(KuzEditor& editor, QWidget* mainWindow);

// Installs the family's ports on the editor (owned by the main window).
QtDrawingPorts* installDrawingPorts(KuzEditor& editor, QWidget* window, MapWidget* map);

} // namespace zov::kuz::window
