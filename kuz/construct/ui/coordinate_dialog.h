#pragma once
// `TgetCoordF` ("Koordinat"): the modal dialog through which a command lets the user type
// or correct a coordinate pair and height. A typed comma becomes a point, Enter moves to
// the next field, and a field that is left holding no number is refused with "Ulovligt
// input" (dashes, the placeholder of an undefined value, are accepted).

#include "kuz/model/records.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;

namespace zov::kuz::construct {

// What the dialog exchanges with its caller (model-independent: the catalogue's first
// and second coordinate and the height).
struct CoordinateEntry {
    double first = 0, second = 0, height = undefinedReal;
};

class TgetCoordF : public QDialog {
    Q_OBJECT
public:
    // `labels`: the catalogue column texts of the three coordinates.
    TgetCoordF(CoordinateEntry& entry, const std::array<QString, 3>& labels,
               QWidget* parent = nullptr);

    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* Label5 = nullptr;

    // The check of one field; false (after "Ulovligt input") when it holds no number.
    bool checkField(QLineEdit* field);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CoordinateEntry& m_entry;
    bool m_heightDefined = false;
};

} // namespace zov::kuz::construct
