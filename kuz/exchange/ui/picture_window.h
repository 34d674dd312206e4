#pragma once
// "Print til Billede" (TprintBitmapFrm1): the print area picked on the map, rendered into a
// picture of a chosen pixel size or ground size of one pixel, saved with its world file.
// Modeless; it asks the main window for the map modes it needs through `frameRequested`.

#include "kuz/exchange/print_area.h"
#include "kuz/model/render/map_redraw.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zov::kuz {
class Model;
}

namespace zov::kuz::ui {

class TprintBitmapFrm1 : public QDialog {
    Q_OBJECT
public:
    // `look` gives the map's look at the moment of "&Print".
    TprintBitmapFrm1(Model& model, PrintArea& area, std::function<render::RedrawSettings()> look,
                     QWidget* parent = nullptr);
    ~TprintBitmapFrm1() override;

    // The area was picked or moved on the map: its size into the fields.
    void areaChanged();
    // Leaving the pixel size field, or one of the size fields.
    void pixelSizeLeft();
    void sideLeft(bool width);
    // "&Print": the picture rendered and saved; the file, or nothing.
    std::optional<std::string> PrintClick();

    QLineEdit* pixelSize = nullptr;
    QPushButton* pickButton = nullptr;
    QPushButton* moveButton = nullptr;
    QGroupBox* formatGroup = nullptr;
    QLineEdit* xSize = nullptr;
    QLineEdit* ySize = nullptr;
    QCheckBox* printGrid = nullptr;
    QCheckBox* smoothLines = nullptr;
    QSpinBox* rotation = nullptr;
    QSpinBox* lineWidthScale = nullptr;

signals:
    void frameRequested(FrameRequest request);
    void statusText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Model& m_model;
    PrintArea& m_area;
    std::function<render::RedrawSettings()> m_look;
};

} // namespace zov::kuz::ui
