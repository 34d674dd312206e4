#include "kuz/exchange/ui/geomedia_dialog.h"

#include "base/ui/dialog_buttons.h"
#include "base/ui/reg_combo_box.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zov::kuz::ui {

using platform::fromQString;

TgmwcF::TgmwcF(QWidget* parent) : QDialog(parent) {
    setObjectName("TgmwcF");
    setWindowTitle(QString::fromUtf8("Importér via GeoMedia Warehouseconverter"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    warehouseType = new QComboBox;
    warehouseType->setEditable(true);
    warehouseType->addItems({"ACCESS", "WFS", "MAPINFO", "ARCVIEW", "CAD", "GEOGRAPHICS", "MGE",
                             "ORACLEOBJECT", "SQLSERVER", "TEXTFILE", "GEOMEDIASMARTSTORE"});
    form->addRow(QStringLiteral("Input warehouse type"), warehouseType);
    static const char* const keys[] = {"\\Software\\zov\\kuz\\gmwc1", "\\Software\\zov\\kuz\\gmwc2",
                                       "\\Software\\zov\\kuz\\gmwc3", "\\Software\\zov\\kuz\\gmwc4",
                                       "\\Software\\zov\\kuz\\gmwc5"};
    for (std::size_t i = 0; i < histories.size(); ++i) {
        histories[i] = new base::TRegComboBox;
        histories[i]->setEditable(true);
        histories[i]->setMinimumWidth(320);
        histories[i]->setRegKey(keys[i]);
        histories[i]->Loaded();
    }
    if (histories[3]->currentText().isEmpty())
        histories[3]->setEditText(QStringLiteral("AUTO"));
    connectInfo = new QLineEdit(QStringLiteral(" "));
    scale = new QLineEdit(QStringLiteral("1.00"));
    // A typed comma is the decimal point of the scale.
    connect(scale, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.contains(','))
            scale->setText(QString(text).replace(',', '.'));
    });
    form->addRow(QStringLiteral("Input connection"), histories[0]);
    form->addRow(QStringLiteral("Input connect-info"), connectInfo);
    form->addRow(QStringLiteral("Tabel"), histories[1]);
    form->addRow(QStringLiteral("Kode"), histories[2]);
    form->addRow(QStringLiteral("Geometrifelt"), histories[3]);
    form->addRow(QStringLiteral("Koordinat-skalering"), scale);
    form->addRow(QStringLiteral("SQL Whereclause"), histories[4]);
    spatialFilter = new QCheckBox(QStringLiteral("Spatialt filter"));
    form->addRow(spatialFilter);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row, [this] {
        for (base::TRegComboBox* box : histories)
            box->Save();
        accept();
    });
    layout->addLayout(row);
}

GeoMediaSettings TgmwcF::settings() const {
    GeoMediaSettings s;
    s.warehouseType = fromQString(warehouseType->currentText());
    s.connection = fromQString(histories[0]->currentText());
    s.connectInfo = fromQString(connectInfo->text());
    s.table = fromQString(histories[1]->currentText());
    s.code = fromQString(histories[2]->currentText());
    s.geometryField = fromQString(histories[3]->currentText());
    s.scale = fromQString(scale->text());
    s.whereClause = fromQString(histories[4]->currentText());
    s.spatialFilter = spatialFilter->isChecked();
    return s;
}

} // namespace zov::kuz::ui
