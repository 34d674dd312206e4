#pragma once
// The small dialogs of the terrain commands: TzovTrekantF ("Triangulering") before
// "&Dan trekanter" and TgridzintF ("Z-Intervaller") of "Dan &net".

#include "kuz/terrain/square_net.h"
#include "kuz/terrain/triangulation.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace zov::kuz::ui {

class TzovTrekantF : public QDialog {
    Q_OBJECT

public:
    // `codes` fills the boundary code list, preset with the active code; `viewWidth` is the
    // proposed side-length limit.
    TzovTrekantF(const std::vector<std::string>& codes, const std::string& activeCode,
                 double viewWidth, QWidget* parent = nullptr);
    TriangulationSettings settings() const;

private:
    QComboBox* m_boundaryCode;
    QLineEdit* m_centroidCode;
    QLineEdit* m_triangleCode;
    QLineEdit* m_maxSide;
    QCheckBox* m_useBoundary;
    QCheckBox* m_centroids;
    QCheckBox* m_gridData;
    QCheckBox* m_overlap;
};

class TgridzintF : public QDialog {
    Q_OBJECT

public:
    TgridzintF(double zmin, double zmax, const std::string& activeCode, QWidget* parent = nullptr);
    // The limits and rows as accepted; "&OK" stays open with "Fejl i input" while a limit
    // is no number.
    IntervalChoice choice() const { return m_choice; }
    QSpinBox* countEdit() const { return m_count; }
    QTableWidget* grid() const { return m_grid; }
    bool readChoice();

private:
    void SpinEdit1Change();

    QLineEdit* m_min;
    QLineEdit* m_max;
    QSpinBox* m_count;
    QTableWidget* m_grid;
    IntervalChoice m_choice;
};

} // namespace zov::kuz::ui
