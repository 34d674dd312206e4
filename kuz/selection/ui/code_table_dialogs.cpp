#include "kuz/selection/ui/code_table_dialogs.h"

#include "base/core/colour_tables.h"
#include "base/ui/dialog_buttons.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zov::kuz::selection {

using namespace platform::literals;
using platform::toQString;

TedtConCodesF::TedtConCodesF(bool infoTable, QWidget* parent)
    : QDialog(parent), m_infoTable(infoTable) {
    setObjectName(infoTable ? QStringLiteral("TedtCodeInfoF") : QStringLiteral("TedtConCodesF"));
    setWindowTitle(infoTable ? QStringLiteral("Info for koder") : toQString("Konvertér koder"_cp));
    auto* layout = new QVBoxLayout(this);
    grid = new QTableWidget(19, 2, this);
    grid->setObjectName(QStringLiteral("FontGrid"));
    grid->setHorizontalHeaderLabels(
        infoTable ? QStringList{QStringLiteral("Kode"), QStringLiteral("Info")}
                  : QStringList{QStringLiteral("Gl."), QStringLiteral("Ny")});
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid);
    auto* row = new QHBoxLayout;
    auto* load = new QPushButton(toQString("&Åbn"_cp), this);
    connect(load, &QPushButton::clicked, this, &TedtConCodesF::open);
    row->addWidget(load);
    base::addOkCancel(this, row);
    layout->addLayout(row);
    resize(320, 420);
    fill();
}

void TedtConCodesF::open() {
    platform::FileRequest request;
    request.caption =
        m_infoTable ? "Åbn Info-konverteringstabel"_cp : "Åbn Kode-konverteringstabel"_cp;
    request.filter = "Alle filer (*)";
    const auto chosen = platform::ui().selectFile(request);
    if (!chosen)
        return;
    if (m_infoTable)
        base::readCodeInfoTable(*chosen);
    else
        base::readConnectionCodes(*chosen);
    fill();
}

void TedtConCodesF::fill() {
    const auto& tables = base::colourTables();
    const auto& pairs = m_infoTable ? tables.codeInfoTable : tables.connectionCodes;
    grid->clearContents();
    grid->setRowCount(std::max<int>(19, static_cast<int>(pairs.size())));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        grid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(toQString(pairs[i].first)));
        grid->setItem(static_cast<int>(i), 1, new QTableWidgetItem(toQString(pairs[i].second)));
    }
}

} // namespace zov::kuz::selection
