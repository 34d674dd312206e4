#pragma once
// "Importér via GeoMedia Warehouseconverter" (TgmwcF): the fields of the converter's script,
// the connection, table, code, geometry field and where-clause with their histories.

#include "kuz/exchange/geomedia_import.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zov::base {
class TRegComboBox;
}

namespace zov::kuz::ui {

class TgmwcF : public QDialog {
    Q_OBJECT
public:
    explicit TgmwcF(QWidget* parent = nullptr);

    // The fields as the script takes them; "&OK" also stores the five histories.
    GeoMediaSettings settings() const;

    QComboBox* warehouseType = nullptr;
    QLineEdit* connectInfo = nullptr;
    QLineEdit* scale = nullptr;
    QCheckBox* spatialFilter = nullptr;
    // Connection, table, code, geometry field, where-clause.
    std::array<base::TRegComboBox*, 5> histories{};
};

} // namespace zov::kuz::ui
