#include "base/ui/code_grid.h"

#include "base/core/colour_tables.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/accept_form.h"
#include "base/ui/code_entry_editor.h"
#include "base/ui/error_box.h"
#include "base/ui/input_form.h"
#include "base/ui/windows_colour.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zov::base {

using namespace platform::literals;

namespace {

CodeGridHost g_host;

const QString bullet = QStringLiteral("\u2022");

template <class F, class... A> void call(const F& f, A&&... args) {
    if (f)
        f(std::forward<A>(args)...);
}

QColor drawColour(int index) {
    return toQColor(indexToDrawColor(index));
}

// The entry whose symbology a row shows: the table's, else the template.
const table_type& entryOf(const std::string& code) {
    bool found = false;
    const int index = findCode(code, found);
    return codeTable().at(found ? index : 0);
}

// Paints the samples of the "Pkt", "Lin" and "Fla" columns and the bold active row.
class SampleDelegate final : public QStyledItemDelegate {
public:
    explicit SampleDelegate(TshCodeFrm* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shown(option);
        const std::string code = m_grid->rowCode(index.row());
        if (trimBlanks(code) == trimBlanks(activeCode()))
            shown.font.setBold(true);
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect,
                          selected ? QColor(166, 202, 240) : option.palette.color(QPalette::Base));
        shown.state &= ~QStyle::State_Selected;
        const int column = index.column();
        if (column != TshCodeFrm::Pkt && column != TshCodeFrm::Lin && column != TshCodeFrm::Fla) {
            QStyledItemDelegate::paint(painter, shown, index);
            return;
        }
        const table_type& entry = entryOf(code);
        const QRect cell = option.rect;
        painter->save();
        if (column == TshCodeFrm::Pkt) {
            painter->fillRect(cell.adjusted(6, 6, -6, -6), drawColour(entry.symbColor));
        } else if (column == TshCodeFrm::Lin) {
            painter->setPen(QPen(drawColour(entry.lineColor1), 1));
            painter->drawLine(cell.topLeft() + QPoint(3, 3), cell.bottomRight() - QPoint(3, 3));
        } else {
            painter->setPen(
                QPen(drawColour(entry.shapeLineColor), std::max(1, entry.shapeLineWidth)));
            painter->setBrush(drawColour(entry.shapeFillColor));
            painter->drawRect(cell.adjusted(2, 2, -3, -3));
        }
        painter->restore();
    }

private:
    TshCodeFrm* m_grid;
};

} // namespace

void setCodeGridHost(CodeGridHost host) {
    g_host = std::move(host);
}

std::string& activeCode() {
    static std::string code = "100";
    return code;
}

TshCodeFrm::TshCodeFrm(QWidget* parent, Mode mode) : QDialog(parent), m_mode(mode) {
    setObjectName(QStringLiteral("TshCodeFrm"));
    setWindowTitle(QStringLiteral("Benyttede koder"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("Pkt"), QStringLiteral("Lin"),
         QStringLiteral("Fla"), QStringLiteral("Kode"), QStringLiteral("Prioritet"),
         QStringLiteral("Beskrivelse"), QStringLiteral("Antal")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setItemDelegate(new SampleDelegate(this));
    m_grid->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TshCodeFrm::actOnCell);

    m_menu = new QMenu(this);
    const auto item = [this](const QString& caption, const QString& hint, auto handler) {
        QAction* action = m_menu->addAction(caption, this, handler);
        action->setToolTip(hint);
        return action;
    };
    item(QStringLiteral("&Aktiv"), QStringLiteral("Sæt kode som aktiv"), [this] { makeActive(); });
    item(QStringLiteral("&Tænd"), {}, [this] { switchSelected(true); });
    item(QStringLiteral("&Sluk"), {}, [this] { switchSelected(false); });
    item(QStringLiteral("S&ymbologi"), {}, [this] { editSymbology(TredKodfrm::PunktTab); });
    item(QStringLiteral("&Indsæt kode"), {}, [this] { insertCode(); });
    item(QStringLiteral("&Kopiér"), {}, [this] { copyCode(); });
    item(QStringLiteral("S&let"), {}, [this] { deleteCode(); });
    item(QStringLiteral("&Udvælg"), {}, [this] { selectObjects(); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });

    auto* buttons = new QHBoxLayout;
    const auto addButton = [this, buttons](const QString& caption, const QString& hint,
                                           auto handler) {
        auto* b = new QPushButton(caption, this);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    addButton(QStringLiteral("<+>"), QStringLiteral("Tænd alle"), [] {
        call(g_host.setAllCodesVisible, true);
        call(g_host.redraw);
    });
    addButton(QStringLiteral("<->"), QStringLiteral("Sluk alle"), [] {
        call(g_host.setAllCodesVisible, false);
        call(g_host.redraw);
    });
    addButton(QStringLiteral("&Opdatér"), QStringLiteral("Genindlæs data"), [this] { fill(); });
    addButton(QStringLiteral("&Anvend"), QStringLiteral("Opdatér kort"),
              [this] { applyToDrawing(); });
    addButton(QStringLiteral("&Gem"), QStringLiteral("Gem kodetabel"), [this] { saveTable(); });
    buttons->addStretch();
    addButton(QStringLiteral("&Luk"), {}, [this] { close(); });
    layout->addLayout(buttons);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resize(720, 460);
    fill();
}

TshCodeFrm::~TshCodeFrm() {
    if (m_mode == Mode::UsedCodes)
        call(g_host.releaseUsedCodes);
}

TshCodeFrm* TshCodeFrm::showUsedCodes(QWidget* parent) {
    auto* grid = new TshCodeFrm(parent, Mode::UsedCodes);
    grid->setAttribute(Qt::WA_DeleteOnClose);
    grid->show();
    return grid;
}

TshCodeFrm* TshCodeFrm::showCodeTableList(QWidget* parent) {
    if (codeTable().codeCount == 0) {
        showError("Kodetabel er tom !");
        return nullptr;
    }
    auto* grid = new TshCodeFrm(parent, Mode::CodeTable);
    grid->setAttribute(Qt::WA_DeleteOnClose);
    grid->show();
    return grid;
}

QPushButton* TshCodeFrm::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

std::string TshCodeFrm::codeTableFile() const {
    return qualifyFileName(settings().codeTableFileName, 2);
}

std::string TshCodeFrm::rowCode(int row) const {
    const QTableWidgetItem* item = m_grid->item(row, Kode);
    return item ? platform::fromQString(item->text()) : std::string();
}

int TshCodeFrm::rowOfCode(const std::string& code) const {
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (trimBlanks(rowCode(row)) == trimBlanks(code))
            return row;
    return -1;
}

void TshCodeFrm::fill() {
    std::vector<table_type> rows;
    const bool used = m_mode == Mode::UsedCodes;
    if (used) {
        m_used = g_host.usedCodes ? g_host.usedCodes() : std::vector<table_type>{};
        rows = m_used;
        setWindowTitle(QStringLiteral("Koder i data - ") + platform::toQString(codeTableFile()));
    } else {
        const CodeTable& table = codeTable();
        rows.assign(table.entries.begin() + 1, table.entries.begin() + 1 + table.codeCount);
        setWindowTitle(QStringLiteral("Kodetabel - ") + platform::toQString(codeTableFile()));
    }
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const table_type& shown = rows[row];
        bool inTable = false;
        const int index = findCode(shown.kode, inTable);
        const table_type& entry = inTable ? codeTable().at(index) : shown;
        const auto set = [this, row](int column, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            if (column == T || column == S)
                item->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(row, column, item);
        };
        set(T, entry.vis ? bullet : QString());
        set(S, entry.snapActive == 1 ? bullet : QString());
        set(Pkt, {});
        set(Lin, {});
        set(Fla, {});
        set(Kode, platform::toQString(trimBlanks(shown.kode)));
        set(Prioritet, QString::number(entry.priority));
        set(Beskrivelse, platform::toQString(trimBlanks(entry.beskriv)));
        set(Antal, used ? QString::number(shown.antal) : QString());
    }
    for (const char* caption : {"&Kopiér", "S&let", "&Gem"})
        if (QPushButton* b = button(QString::fromUtf8(caption)))
            b->setEnabled(!used);
    for (QAction* action : m_menu->actions())
        if (action->text() == QStringLiteral("&Kopiér") ||
            action->text() == QStringLiteral("S&let"))
            action->setEnabled(!used);
    applyCellSizes();
}

void TshCodeFrm::applyCellSizes() {
    // The column shares are 1/20 five times, 1/10 three times and 1/2: together 21/20 of
    // the grid. They are scaled to fill it exactly, so "Antal" is never cut off.
    const int width = m_grid->viewport()->width();
    const int twentieths[ColumnCount] = {1, 1, 1, 1, 1, 2, 2, 10, 2};
    int used = 0;
    for (int column = 0; column < ColumnCount - 1; ++column) {
        const int share = width * twentieths[column] / 21;
        m_grid->setColumnWidth(column, share);
        used += share;
    }
    m_grid->setColumnWidth(ColumnCount - 1, std::max(0, width - used));
    m_grid->verticalHeader()->setDefaultSectionSize(
        std::max(18, m_grid->viewport()->height() / 15));
}

void TshCodeFrm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyCellSizes();
}

void TshCodeFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    applyCellSizes();
}

std::vector<int> TshCodeFrm::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty() && m_grid->currentRow() >= 0)
        rows.push_back(m_grid->currentRow());
    return rows;
}

void TshCodeFrm::actOnCell(int row, int column) {
    m_grid->setCurrentCell(row, column);
    const std::string code = rowCode(row);
    bool found = false;
    const int index = findCode(code, found);
    switch (column) {
    case T:
        if (!found)
            return;
        call(g_host.setCodeVisible, trimBlanks(code), !codeTable().at(index).vis);
        if (!g_host.setCodeVisible)
            codeTable().entries[index].vis = !codeTable().at(index).vis;
        call(g_host.redraw);
        fill();
        break;
    case S:
        if (!found)
            return;
        codeTable().entries[index].snapActive = codeTable().at(index).snapActive == 1 ? 0 : 1;
        codeTable().codeTableChanged = true;
        fill();
        break;
    case Kode:
        makeActive();
        break;
    case Pkt:
        editSymbology(TredKodfrm::PunktTab);
        break;
    case Lin:
        editSymbology(TredKodfrm::LinieTab);
        break;
    case Fla:
        editSymbology(TredKodfrm::FladeTab);
        break;
    case Prioritet:
        editSymbology(TredKodfrm::KodeTab);
        break;
    default:
        break;
    }
}

void TshCodeFrm::makeActive() {
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    activeCode() = trimBlanks(rowCode(row));
    call(g_host.applyCodeTable);
    call(g_host.refreshActiveCodes);
    m_grid->viewport()->update();
}

void TshCodeFrm::switchSelected(bool on) {
    const int current = m_grid->currentRow();
    bool found = false;
    if (current >= 0) {
        findCode(rowCode(current), found);
        if (!found) {
            showError("Kode: " + trimBlanks(rowCode(current)) + " findes ikke i kodetabel.");
            return;
        }
    }
    for (int row : selectedRows()) {
        bool inTable = false;
        const int index = findCode(rowCode(row), inTable);
        if (!inTable)
            continue;
        if (g_host.setCodeVisible)
            g_host.setCodeVisible(trimBlanks(rowCode(row)), on);
        else
            codeTable().entries[index].vis = on;
    }
    call(g_host.redraw);
    fill();
}

void TshCodeFrm::editSymbology(int tab) {
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    const std::string code = trimBlanks(rowCode(row));
    bool found = false;
    const int index = findCode(code, found);
    if (!found) {
        showError("Kode: " + code + " findes ikke i kodetabel.");
        return;
    }
    codeEntryBuffer() = codeTable().at(index);
    TredKodfrm editor(this, codeEntryBuffer());
    editor.setStartTab(static_cast<TredKodfrm::Tab>(tab));
    if (editor.exec() != QDialog::Accepted)
        return;
    table_type& entry = codeTable().entries[index];
    entry = codeEntryBuffer();
    entry.color = mapColorIndex(entry.color_org);
    entry.symbColor = mapColorIndex(entry.symbColor_org);
    entry.lineColor1 = mapColorIndex(entry.lineColor1_org);
    entry.shapeLineColor = mapColorIndex(entry.shapeLineColor_org);
    entry.shapeFillColor = mapColorIndex(entry.shapeFillColor_org);
    entry.textColor = mapColorIndex(entry.textColor_org);
    entry.textOutLineColor = mapColorIndex(entry.textOutLineColor_org);
    codeTable().codeTableChanged = true;
    // The code itself may have been changed in the editor: the table stays sorted.
    sortCodeTable(1, codeTable().codeCount);
    call(g_host.applyCodeTable);
    call(g_host.refreshActiveCodes);
    call(g_host.redraw);
    fill();
}

void TshCodeFrm::insertEntry(const table_type& from, const std::string& code) {
    table_type entry = from;
    entry.kode = code;
    entry.vis = true;
    if (!insertCodeEntry(entry)) {
        showError("Kodetabellen er fuld: " + std::to_string(maxCodeTableEntries) + " koder !");
        return;
    }
    fill();
    const int row = rowOfCode(code);
    if (row >= 0)
        m_grid->selectRow(row);
}

void TshCodeFrm::insertCode() {
    const int row = m_grid->currentRow();
    if (m_mode == Mode::UsedCodes) {
        if (row < 0)
            return;
        std::string code = trimBlanks(rowCode(row));
        if (code.size() > 10)
            code.resize(10);
        bool found = false;
        findCode(code, found);
        if (found) {
            showError("Koden: " + code + " findes allerede i kodetabel.");
            return;
        }
        if (const std::string refusal = codeRefusal(code); !refusal.empty()) {
            showError(refusal);
            return;
        }
        insertEntry(codeTable().at(0), code);
        return;
    }
    copyCode();
}

void TshCodeFrm::copyCode() {
    std::string code;
    if (!promptText(code, activeCode(), "Indtast ny kode :"))
        return;
    code = trimBlanks(code);
    if (code.empty())
        return;
    bool found = false;
    findCode(code, found);
    if (found) {
        showError("Koden: " + code + " findes i kodetabel.");
        return;
    }
    if (const std::string refusal = codeRefusal(code); !refusal.empty()) {
        showError(refusal);
        return;
    }
    const int row = m_grid->currentRow();
    bool source = false;
    const int index = row >= 0 ? findCode(rowCode(row), source) : 0;
    insertEntry(codeTable().at(source ? index : 0), code);
}

void TshCodeFrm::deleteCode() {
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    const std::string code = trimBlanks(rowCode(row));
    bool found = false;
    const int index = findCode(code, found);
    if (!found || !TacceptForm::accept_win("Slet kode: " + code + ", Accept\xE9r J/N ?"))
        return;
    CodeTable& table = codeTable();
    table.entries.erase(table.entries.begin() + index);
    --table.codeCount;
    table.codeTableChanged = true;
    fill();
}

void TshCodeFrm::selectObjects() {
    for (int row : selectedRows())
        call(g_host.selectByCode, trimBlanks(rowCode(row)));
}

bool saveCodeTable(std::string_view file) {
    const CodeTableWrite result = writeCodeTable(file, true);
    if (result == CodeTableWrite::Refused) {
        std::string text = "Kodetabel: " + std::string(file) + " er ikke gemt";
        if (!codeTable().completeRead)
            text += std::string(": den blev ikke indlæst helt, og de linier, der ikke kunne "
                                "læses, ville gå tabt"_cp);
        platform::ui().showError(text + " !");
    }
    return result == CodeTableWrite::Written;
}

void TshCodeFrm::saveTable() {
    if (saveCodeTable(codeTableFile()))
        codeTable().codeTableChanged = false;
}

void TshCodeFrm::applyToDrawing() {
    call(g_host.applyCodeTable);
    call(g_host.refreshActiveCodes);
    call(g_host.redraw);
}

} // namespace zov::base
