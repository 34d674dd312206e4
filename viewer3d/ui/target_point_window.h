#pragma once
// TgetCoordF ("Sigtepunkt"): the target point in world coordinates, typed or shifted;
// a tool window that stays on top. A comma is typed as a point, Enter moves to the next
// field, and a field left with a text that is not one number says "Ulovligt input".

#include <QDialog>

#include <array>
#include <functional>

class QDoubleSpinBox;
class QLineEdit;

namespace zov::viewer3d {

class TgetCoordF : public QDialog {
    Q_OBJECT
public:
    explicit TgetCoordF(QWidget* parent = nullptr);

    // Shows W1, W2 and H with "%f".
    void showWorld(double w1, double w2, double h);
    // Apply: the three fields (0 for a field without a number) and the three shifts.
    std::function<void(const std::array<double, 3>& world, const std::array<double, 3>& shifts)>
        onApply;
    QLineEdit* field(int i) const { return m_fields[std::size_t(i)]; }
    QDoubleSpinBox* shift(int i) const { return m_shifts[std::size_t(i)]; }
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, 3> m_fields{};
    std::array<QDoubleSpinBox*, 3> m_shifts{};
};

} // namespace zov::viewer3d
