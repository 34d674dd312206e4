#include "base/ui/font_table_editor.h"

#include "base/core/colour_tables.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/input_form.h"
#include "platform/qt/qt_text.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zov::base {

namespace {
const QString italicMark = QStringLiteral(" Italic");

QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}
} // namespace

TedtFntF::TedtFntF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TedtFntF"));
    setWindowTitle(QStringLiteral("Redigér skrift-typer"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(fontRows, 2, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Font")});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        setCurrentRow(row);
        if (cellText(m_grid, row, 1).trimmed().isEmpty())
            newFont();
        else
            changeFont();
    });

    auto* buttons = new QHBoxLayout;
    m_new = new QPushButton(QStringLiteral("&Ny"), this);
    m_change = new QPushButton(QStringLiteral("&Ret"), this);
    m_remove = new QPushButton(QStringLiteral("&Fjern"), this);
    connect(m_new, &QPushButton::clicked, this, &TedtFntF::newFont);
    connect(m_change, &QPushButton::clicked, this, &TedtFntF::changeFont);
    connect(m_remove, &QPushButton::clicked, this, &TedtFntF::removeFont);
    for (QPushButton* button : {m_new, m_change, m_remove})
        buttons->addWidget(button);
    addOkCancel(this, buttons);
    layout->addLayout(buttons);
    resize(420, 520);
    m_chooser = [](const QFont& current, QWidget* owner) -> std::optional<QFont> {
        const QFont shown = installedFontNearest(current);
        bool ok = false;
        QFont font = QFontDialog::getFont(&ok, shown, owner, QStringLiteral("Skrifttype"));
        // Confirming the font it was opened on keeps the table's name for it: a project
        // made on Windows keeps "ARIAL" where this machine draws Liberation Sans.
        if (ok && font.family() == shown.family())
            font.setFamily(current.family());
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
}

void TedtFntF::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int width = m_grid->viewport()->width();
    m_grid->setColumnWidth(0, width / 4);
}

void TedtFntF::setRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    m_grid->clearContents();
    for (int row = 0; row < fontRows && row < static_cast<int>(rows.size()); ++row) {
        m_grid->setItem(row, 0,
                        new QTableWidgetItem(platform::toQString(trimBlanks(rows[row].first))));
        m_grid->setItem(row, 1,
                        new QTableWidgetItem(platform::toQString(trimBlanks(rows[row].second))));
    }
}

std::vector<std::pair<std::string, std::string>> TedtFntF::rows() const {
    std::vector<std::pair<std::string, std::string>> result;
    for (int row = 0; row < fontRows; ++row)
        result.emplace_back(platform::fromQString(cellText(m_grid, row, 0).trimmed()),
                            platform::fromQString(cellText(m_grid, row, 1).trimmed()));
    return result;
}

void TedtFntF::loadFontTable() {
    const ColourTables& tables = colourTables();
    std::vector<std::pair<std::string, std::string>> table;
    for (int i = 1; i <= maxFonts; ++i)
        table.emplace_back(tables.fontNumbers[i], tables.fontNames[i]);
    setRows(table);
}

void TedtFntF::storeFontTable() const {
    ColourTables& tables = colourTables();
    const auto table = rows();
    int count = 0;
    for (int i = 1; i <= maxFonts; ++i) {
        tables.fontNumbers[i] = table[i - 1].first;
        tables.fontNames[i] = table[i - 1].second;
        if (!table[i - 1].first.empty())
            ++count;
    }
    tables.fontCount = count;
}

void TedtFntF::setEditButtonsVisible(bool visible) {
    for (QPushButton* button : {m_new, m_change, m_remove})
        button->setVisible(visible);
}

int TedtFntF::currentRow() const {
    return m_grid->currentRow();
}

void TedtFntF::setCurrentRow(int row) {
    m_grid->setCurrentCell(row, 0);
}

QFont TedtFntF::fontOfName(const QString& name) {
    QString family = name.trimmed();
    const bool italic = family.endsWith(italicMark);
    if (italic)
        family.chop(italicMark.size());
    QFont font(family.trimmed());
    font.setItalic(italic);
    return font;
}

QFont TedtFntF::installedFontNearest(const QFont& font) {
    QFont installed = font;
    installed.setFamily(QFontInfo(font).family());
    return installed;
}

QString TedtFntF::nameOfFont(const QFont& font) {
    return font.family() + (font.italic() ? italicMark : QString());
}

void TedtFntF::changeFont() {
    const int row = currentRow();
    if (row < 0 || cellText(m_grid, row, 1).trimmed().isEmpty())
        return;
    const auto chosen = m_chooser(fontOfName(cellText(m_grid, row, 1)), this);
    if (chosen)
        m_grid->setItem(row, 1, new QTableWidgetItem(nameOfFont(*chosen)));
}

void TedtFntF::newFont() {
    int row = 0;
    while (row < fontRows && !cellText(m_grid, row, 0).trimmed().isEmpty())
        ++row;
    if (row == fontRows)
        return;
    int number = 1;
    if (row > 0) {
        int pos = 1;
        int status = 0;
        const int above =
            nextInteger(platform::fromQString(cellText(m_grid, row - 1, 0)), pos, status);
        if (status == tokenFound)
            number = above + 1;
    }
    if (!promptInteger(number, "Indtast fontnr."))
        return;
    const auto chosen = m_chooser(QFont(), this);
    if (!chosen)
        return;
    m_grid->setItem(row, 0, new QTableWidgetItem(QString::number(number)));
    m_grid->setItem(row, 1, new QTableWidgetItem(nameOfFont(*chosen)));
    setCurrentRow(row);
}

void TedtFntF::removeFont() {
    const int row = currentRow();
    if (row < 0)
        return;
    for (int r = row; r < fontRows - 1; ++r)
        for (int column = 0; column < 2; ++column)
            m_grid->setItem(r, column, new QTableWidgetItem(cellText(m_grid, r + 1, column)));
    for (int column = 0; column < 2; ++column)
        m_grid->setItem(fontRows - 1, column, new QTableWidgetItem(QString()));
}

} // namespace zov::base
