#pragma once
// The row of fields a construction dialog shows for one point: number, the catalogue's
// first and second coordinate ("Y" and "X" fields) and the height. Every dialog writes
// and reads positions through these, so a point shows as in its catalogue line.

#include "kuz/construct/geometry_work.h"

#include <QString>

#include <optional>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace zov::kuz::construct {

struct PointFields {
    QLineEdit* number = nullptr;
    QLineEdit* y = nullptr; // the catalogue's first coordinate
    QLineEdit* x = nullptr; // its second
    QLineEdit* z = nullptr;

    // Adds the four fields to `grid` at `row`, from column `column` on.
    void create(QWidget* parent, QGridLayout* grid, int row, int column);
    // `UpdateXYZ`: the model position (xp, yp) and the height into the fields.
    void write(std::string_view axisOrder, double xp, double yp, double height);
    // The model position and height; nothing when a coordinate is no number (an
    // undefined or unreadable height is the undefined real).
    std::optional<PlanePoint3> read(std::string_view axisOrder) const;
    std::string numberText() const;
    std::array<std::string, 3> texts() const; // first, second, height as shown
};

// The three column captions: the project's names of the catalogue's coordinate columns.
QString firstCoordinateCaption();
QString secondCoordinateCaption();
QString heightCaption();

} // namespace zov::kuz::construct
