#pragma once
// Tdan3DBitmapF ("3D Terræn"): the options of the 3D terrain export: picture and grid
// files, spacing and search distance, interpolation method, the colour ramp (two-colour
// blend or spectrum) with its scale picture and the spectrum limits picked on it.

#include "base/core/terrain_colours.h"
#include "kuz/construct/terrain_grid_export.h"
#include "platform/system_path.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace zov::base {
class TBMSpinEdit;
}

namespace zov::kuz::ui {

// What the export needs back after "&OK".
struct Terrain3DOptions {
    platform::SystemPath bitmapFile = "zov3d.bmp"; // names on disk
    platform::SystemPath gridFile = "zov3d.asc";
    double spacing = 1;
    double searchDistance = 1;
    bool inverseDistance = false; // "Invers afstand", else "3-kanter"
    bool fastSearch = false;
    bool spectrum = true; // "Spektrum", else "2-farve forløb"
    base::Rgb minColour{0, 0, 0}, maxColour{255, 255, 255}, missingColour{0, 0, 0};
    double minZ = 0, maxZ = 0;
    int spectrumMin = 380, spectrumMax = 700;
    bool writeBitmap = true, writeGrid = true, startViewer = false;
};

// The values between the form and the 3D terrain export of the construction commands
// (`make3DTerrainWith`), both ways; the spectrum limits stay the form's.
Terrain3DOptions fromExportOptions(const construct::Terrain3DOptions& exportOptions);
construct::Terrain3DOptions toExportOptions(const Terrain3DOptions& options);

class Tdan3DBitmapF : public QDialog {
    Q_OBJECT

public:
    // The corners of the picked box (plane coordinates) give the point count of a spacing.
    Tdan3DBitmapF(const Terrain3DOptions& options, double x1, double y1, double x2, double y2,
                  QWidget* parent = nullptr);

    Terrain3DOptions options() const;
    const QImage& scaleImage() const { return m_scale; }
    int scalePickMode() const { return m_scalePickMode; }

    // A click at pixel column x of the scale picture (what its mouse-up does).
    void pickOnScale(int x);
    // "Min." and "Max.": the next click on the scale moves that limit.
    void startPickingMin();
    void startPickingMax();

    // The point count text of the current spacing ("Antal pkt.: <n>").
    QString pointCountText() const;

private:
    void addFileRows(QVBoxLayout* layout, const Terrain3DOptions& o);
    void addColourGroup(QVBoxLayout* layout, const Terrain3DOptions& o);
    void fillControls(const Terrain3DOptions& o);
    void connectControls();
    void RadioGroup2Click();
    void updatePointCount();
    void updateMethod();
    void chooseColour(int which);
    bool eventFilter(QObject* watched, QEvent* event) override;

    double m_x1, m_y1, m_x2, m_y2;
    int m_spectrumMin, m_spectrumMax;
    int m_scalePickMode = 0;
    base::Rgb m_colours[3];
    QImage m_scale;

    QLineEdit* m_bitmapFile;
    QLineEdit* m_gridFile;
    base::TBMSpinEdit* m_spacing;
    QLabel* m_pointCount;
    base::TBMSpinEdit* m_search;
    QRadioButton* m_triangles;
    QRadioButton* m_idw;
    QCheckBox* m_fast;
    QRadioButton* m_twoColour;
    QRadioButton* m_spectrum;
    QToolButton* m_shapes[3];
    QLabel* m_scaleLabel;
    QLineEdit* m_minZ;
    QLineEdit* m_maxZ;
    QPushButton* m_minButton;
    QPushButton* m_maxButton;
    base::TBMSpinEdit* m_spectrumMinEdit;
    base::TBMSpinEdit* m_spectrumMaxEdit;
    QCheckBox* m_bitmapCheck;
    QCheckBox* m_gridCheck;
    QCheckBox* m_startViewer;
};

} // namespace zov::kuz::ui
