#pragma once
// The HPGL plot window "HPGL-Plot" (TplotFrm1) and its plot parameters dialog "Plot
// parametre" (TplotFrm2). The plot window asks the main window for the map modes it
// needs (pick or move the area, place the north arrow) through `frameRequested`.

#include "kuz/exchange/hpgl_plot.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace zov::base {
struct ProjectParameters;
}

namespace zov::kuz::ui {

class TExecFile;

class TplotFrm1 : public QDialog {
    Q_OBJECT
public:
    TplotFrm1(Model& model, PrintArea& area, QWidget* parent = nullptr);

    PlotWindowState& plot() { return m_plot; }
    // What "&Plot" needs of the project (folder, code table, axis order) and the program
    // folder of the plot program.
    PlotParameterInput input;
    platform::SystemPath programFolder;

    // "Showing the window": the file name, the scale 1000, the ten paper formats.
    void prepare(const std::string& taskFileName);
    void Plot1Click();
    TExecFile& runner() { return *m_exec; }

    QLineEdit* fileField = nullptr;
    QComboBox* scaleBox = nullptr;
    QComboBox* formatList = nullptr;
    QCheckBox* onlySelected = nullptr;
    QCheckBox* northArrow = nullptr;
    QCheckBox* standardFormat = nullptr;
    QCheckBox* rotate90 = nullptr;
    QSpinBox* rotation = nullptr;
    QLineEdit* xSize = nullptr;
    QLineEdit* ySize = nullptr;

signals:
    void frameRequested(FrameRequest request);

private:
    void showPaperSize();
    void scaleChanged();
    Model& m_model;
    PrintArea& m_area;
    PlotWindowState m_plot;
    TExecFile* m_exec;
};

class TplotFrm2 : public QDialog {
    Q_OBJECT
public:
    TplotFrm2(base::ProjectParameters& parameters, QWidget* parent = nullptr);
    // "&OK": the fields into the entries (the caller writes kelu.par).
    void store();

    // One control per field of plotParameterFields(), in its order.
    std::vector<QWidget*> controls;

private:
    base::ProjectParameters& m_parameters;
};

} // namespace zov::kuz::ui
