#include "kuz/commands/selection/dbase_record_window_qt.h"

#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace zov::kuz::window {

using namespace platform::literals;
using platform::fromQString;
using platform::toQString;

TdbaseFF::TdbaseFF(const std::vector<selection::DbfEditRow>& rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TdbaseFF"));
    setWindowTitle(toQString("Redigér"_cp));
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    m_grid->setObjectName(QStringLiteral("ValueListEditor1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Felt"), toQString("Værdi"_cp)});
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 112);
    m_grid->setColumnWidth(1, 204);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto* key = new QTableWidgetItem(toQString(rows[r].key));
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(static_cast<int>(r), 0, key);
        m_grid->setItem(static_cast<int>(r), 1, new QTableWidgetItem(toQString(rows[r].value)));
    }
    // An accepted edit of a value marks its row.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != 1)
            return;
        QTableWidgetItem* key = m_grid->item(item->row(), 0);
        if (key && !key->text().endsWith(QStringLiteral("(*)")))
            key->setText(key->text() + QStringLiteral("(*)"));
    });
    layout->addWidget(m_grid);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row);
    layout->addLayout(row);
    resize(360, 80 + 26 * static_cast<int>(std::min<std::size_t>(rows.size(), 16)));
}

std::vector<selection::DbfEditRow> TdbaseFF::rows() const {
    std::vector<selection::DbfEditRow> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        selection::DbfEditRow row;
        row.key = fromQString(m_grid->item(r, 0)->text());
        row.edited = row.key.size() >= 3 && row.key.compare(row.key.size() - 3, 3, "(*)") == 0;
        if (row.edited)
            row.key.resize(row.key.size() - 3);
        row.value = fromQString(m_grid->item(r, 1)->text());
        out.push_back(std::move(row));
    }
    return out;
}

TdBaseNF::TdBaseNF(KuzEditor& editor, DbaseRecordState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_editor(editor), m_state(state) {
    setObjectName(QStringLiteral("TdBaseNF"));
    setWindowTitle(QStringLiteral("Database"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_grid);
    auto* bottom = new QHBoxLayout;
    // DBNavigator1: first, previous, next, last.
    const struct {
        const char* text;
        const char* hint;
        int step; // 0 first, 2 last
    } moves[] = {{"|<", "Første", 0}, {"<", "Forrige", -1}, {">", "Næste", 1}, {">|", "Sidste", 2}};
    for (const auto& m : moves) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromLatin1(m.text));
        b->setToolTip(QString::fromUtf8(m.hint));
        const int step = m.step;
        connect(b, &QToolButton::clicked, this, [this, step] {
            const int count = m_table.recordCount();
            if (count == 0)
                return;
            const int now = record();
            goToRecord(step == 0 ? 1 : step == 2 ? count : std::clamp(now + step, 1, count));
        });
        bottom->addWidget(b);
    }
    m_recordLabel = new QLabel(this);
    m_recordLabel->setObjectName(QStringLiteral("Label1"));
    bottom->addWidget(m_recordLabel, 1);
    auto* close = new QPushButton(QStringLiteral("&Luk"), this);
    close->setObjectName(QStringLiteral("Button1"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { showRecordNumber(row + 1); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { editRecord(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TdBaseNF::findInField);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        const int column = m_grid->currentColumn();
        menu.addAction(QStringLiteral("&Find"), this,
                       [this, column] { findInField(std::max(column, 0)); });
        menu.addAction(toQString("&Udvælg objekt"_cp), this, &TdBaseNF::selectObject);
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    resize(640, 360);
}

void TdBaseNF::open() {
    m_state.openedHere = false;
    m_table.close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_state.file, ec)) {
        platform::FileRequest request;
        request.caption = std::string("Åbn dBase-fil"_cp);
        request.filter = "dBase (*.dbf)";
        request.defaultExtension = "dbf";
        const auto chosen = platform::ui().selectFile(request);
        if (!chosen) {
            fillGrid();
            return;
        }
        m_state.file = *chosen;
        m_state.databaseOpen = true;
        m_state.openedHere = true;
    }
    setWindowTitle(
        toQString("Database: " + std::filesystem::path(m_state.file).filename().string()));
    if (!m_table.open(m_state.file))
        platform::ui().showError(m_table.error());
    fillGrid();
    // A record number beyond the table leaves it on its first record.
    const int at = m_state.openAtRecord;
    goToRecord(at > 0 && at < m_table.recordCount() ? at : 1);
}

void TdBaseNF::fillGrid() {
    const auto& fields = m_table.fields();
    m_grid->clear();
    m_grid->setColumnCount(static_cast<int>(fields.size()));
    m_grid->setRowCount(m_table.recordCount());
    QStringList titles;
    for (const auto& f : fields)
        titles << toQString(f.name);
    m_grid->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < m_table.recordCount(); ++r)
        for (int f = 0; f < static_cast<int>(fields.size()); ++f)
            m_grid->setItem(r, f, new QTableWidgetItem(toQString(m_table.value(r, f))));
}

int TdBaseNF::record() const {
    return m_table.recordCount() == 0 ? 0 : std::max(m_grid->currentRow(), 0) + 1;
}

void TdBaseNF::goToRecord(int number) {
    if (m_table.recordCount() == 0) {
        showRecordNumber(0);
        return;
    }
    m_grid->setCurrentCell(number - 1, std::max(m_grid->currentColumn(), 0));
    showRecordNumber(number);
}

void TdBaseNF::showRecordNumber(int number) {
    m_recordLabel->setText(QString::number(number));
}

void TdBaseNF::findInField(int field) {
    if (field < 0 || field >= static_cast<int>(m_table.fields().size()))
        return;
    const std::string& name = m_table.fields()[static_cast<std::size_t>(field)].name;
    m_grid->setCurrentCell(std::max(m_grid->currentRow(), 0), field);
    const auto text = platform::ui().promptText({}, "Indtast " + name + ":", "");
    if (!text)
        return;
    if (const auto found = m_table.find(field, *text))
        goToRecord(*found + 1);
    else
        platform::ui().showError(*text + " ikke fundet i feltet: " + name);
}

void TdBaseNF::editRecord() {
    const int number = record();
    if (number == 0)
        return;
    TdbaseFF dialog(m_table.editRows(number - 1), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!m_table.applyEditRows(number - 1, dialog.rows()) || !m_table.save()) {
        platform::ui().showError(m_table.error());
        // What could not be written is read again as the file holds it.
        m_table.open(m_state.file);
    }
    fillGrid();
    goToRecord(number);
}

void TdBaseNF::selectObject() {
    if (const int number = record(); number > 0)
        selectByDbaseRecord(m_editor, number, {});
}

void TdBaseNF::closeEvent(QCloseEvent* event) {
    m_table.close();
    if (m_state.openedHere)
        m_state.file.clear();
    QWidget::closeEvent(event);
}

} // namespace zov::kuz::window
