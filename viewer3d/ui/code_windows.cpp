/*
 * Builds two modeless dialogs over the 3D code table: one edits its rows in a grid, the other
 * switches the visibility of the codes in use. In the grid dialog, edits live only in the cell
 * texts until Gem or Anvend passes them through takeGrid into the CodeTable3D that the dialog
 * holds by reference. Gem then writes the table out, while Anvend calls rebuildScene so that the
 * scene follows. The visibility dialog works the other way round: each tick goes straight into the
 * caller's vector, and its apply callback only asks for the scene to be brought up to date. Both
 * callbacks may be left unset.
 */
#include "viewer3d/ui/code_windows.h"

#include "base/core/program_services.h"
#include "base/ui/material_editor.h"
#include "base/ui/reg_form.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"
#include "viewer3d/ui/qt_conversions.h"
#include "viewer3d/ui/select_dialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>

namespace zov::viewer3d {

namespace {

std::string t(const QString& text) {
    return platform::fromQString(text);
}

// A tool window that would leave the screen on the right is moved left to end there.
void keepOnScreen(QWidget* window) {
    // Only the right edge is tested and y is kept. With the area's right edge at 1919, a frame
    // 1100 wide that reaches past it is moved to x = 819.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    if (window->frameGeometry().right() > area.right())
        window->move(area.right() - window->frameGeometry().width(), window->y());
}

// The whole trimmed text must be one number with a decimal point, whatever the locale: "0.50"
// gives 0.5, while "1,5", "2 m" and an empty cell give nullopt instead of a partly read value.
std::optional<double> numberOf(const QString& text) {
    const std::string s = t(text.trimmed());
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

} // namespace

TshMCodeFrm::TshMCodeFrm(CodeTable3D& table, QWidget* parent) : QDialog(parent), m_table(table) {
    setWindowTitle(QStringLiteral("Koder/Materialer"));
    // The viewer's numbers use the point, as its main window does.
    if (parent != nullptr)
        setLocale(parent->locale());
    // Set before the window is first shown, because changing window flags hides a visible window.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, codeGridColumns);
    QStringList headers;
    for (const std::string& header : codeGridHeaders())
        headers << q(header);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setStyleSheet(
        QStringLiteral("QTableWidget { background: white; alternate-background-color: silver; }"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("&Indsæt"), this, &TshMCodeFrm::insertRow);
        menu.addAction(QStringLiteral("&Slet"), this, &TshMCodeFrm::deleteRow);
        menu.addAction(QStringLiteral("S&ymbologi"), this, &TshMCodeFrm::symbology);
        // The position arrives in viewport coordinates, so it is mapped through the viewport;
        // mapping it through the grid would shift the menu by the size of the headers.
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TshMCodeFrm::editCell);
    layout->addWidget(m_grid, 1);
    auto* labelRow = new QHBoxLayout;
    m_label = new QLabel;
    auto* other = new QToolButton;
    other->setText(QStringLiteral("..."));
    other->setToolTip(QStringLiteral("Åbn 3D kodetabel"));
    connect(other, &QToolButton::clicked, this, &TshMCodeFrm::openTable);
    labelRow->addWidget(m_label, 1);
    labelRow->addWidget(other);
    layout->addLayout(labelRow);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("&Gem"));
    auto* apply = new QPushButton(QStringLiteral("&Anvend"));
    auto* close = new QPushButton(QStringLiteral("&Luk"));
    connect(save, &QPushButton::clicked, this, &TshMCodeFrm::Gem);
    connect(apply, &QPushButton::clicked, this, &TshMCodeFrm::Anvend);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(apply);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1100, 420);
    m_grid->setColumnWidth(0, 80);
    for (int c = 1; c <= 3; ++c)
        m_grid->setColumnWidth(c, 1100 / 8);
    auto* reg = new base::TRegForm(this);
    reg->setRegKey("\\Software\\zov\\winstate\\kuz3d\\codelist");
    fill();
    keepOnScreen(this);
}

// Rebuilds each cell from m_table, so grid edits that have not gone through takeGrid are lost.
// setItem deletes the item it replaces.
void TshMCodeFrm::fill() {
    const std::vector<CodeGridRow> rows = codeGridRows(m_table);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < codeGridColumns; ++c) {
            auto* item = new QTableWidgetItem(q(rows[std::size_t(r)][std::size_t(c)]));
            if (c == 2)
                item->setForeground(Qt::blue);
            m_grid->setItem(r, c, item);
        }
    m_label->setText(QStringLiteral("Kodetabel: ") + QString::fromStdString(m_table.fileName));
    m_grid->resizeColumnsToContents();
}

// Row and column indexes match the grid's, which symbology relies on to pick the current row. A
// cell without an item keeps the value it has in a newly built row.
std::vector<CodeGridRow> TshMCodeFrm::rows() const {
    std::vector<CodeGridRow> rows(std::size_t(m_grid->rowCount()));
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < codeGridColumns; ++c)
            if (const QTableWidgetItem* item = m_grid->item(r, c))
                rows[std::size_t(r)][std::size_t(c)] = t(item->text());
    return rows;
}

void TshMCodeFrm::insertRow() {
    // With no current row, currentRow is -1 and the new row goes to the end. In a grid of five
    // rows, current row 1 gives position 2, and no current row gives 5.
    const int at = m_grid->currentRow() < 0 ? m_grid->rowCount() : m_grid->currentRow() + 1;
    m_grid->insertRow(at);
    const CodeGridRow row = insertedCodeRow();
    // Each column gets an item, because editCell ignores cells without one and symbology writes to
    // the items unchecked.
    for (int c = 0; c < codeGridColumns; ++c)
        m_grid->setItem(at, c, new QTableWidgetItem(q(row[std::size_t(c)])));
    m_grid->setCurrentCell(at, 0);
}

// Takes the row out of the grid only; the table learns of it at the next takeGrid.
void TshMCodeFrm::deleteRow() {
    if (m_grid->currentRow() >= 0)
        m_grid->removeRow(m_grid->currentRow());
}

bool TshMCodeFrm::takeGrid() {
    // The grid is handed over as a whole, and an empty message means success. On false, the
    // callers stop before they save, rebuild or touch the changed flag.
    const std::string message = takeCodeGrid(rows(), m_table);
    if (!message.empty()) {
        platform::ui().showError(message);
        return false;
    }
    return true;
}

bool TshMCodeFrm::Gem() {
    if (!takeGrid())
        return false;
    m_table.save3DCodeTable();
    m_table.changed = false;
    return true;
}

// The table must take the grid before rebuildScene runs, or the scene would be built from the old
// codes. Nothing is written to the file here, so changed is set and stays so until Gem or
// openTable clears it.
bool TshMCodeFrm::Anvend() {
    base::writeDebugLog("getMaterials");
    if (!takeGrid())
        return false;
    base::writeDebugLog("freeObjects");
    base::writeDebugLog("GetPntFile");
    if (rebuildScene)
        rebuildScene();
    m_table.changed = true;
    base::writeDebugLog("UpdateDrawCombo");
    return true;
}

void TshMCodeFrm::openTable() {
    platform::FileRequest request;
    // The literal is split because a hex escape swallows all hex digits that follow: the "b" would
    // otherwise become part of the escape. The byte C5 is "Å" in Windows-1252.
    request.caption = "\xc5"
                      "bn 3D kodetabel";
    request.fileName = m_table.fileName;
    request.filter = "Kodetabeller (*.kod)|*.kod|Alle filer (*.*)|*.*";
    const auto file = platform::ui().selectFile(request);
    if (!file)
        return;
    // read_mat_map takes no argument, so the new name is stored in the table before the read. The
    // closing fill then replaces whatever was in the grid. A cancelled dialog returns earlier and
    // changes nothing.
    m_table.fileName = *file;
    m_table.read_mat_map();
    m_table.changed = false;
    if (rebuildScene)
        rebuildScene();
    fill();
}

// Each editor starts from the cell's text and writes back only when accepted, so cancelling leaves
// the cell as it was. Columns after 15 have no editor here.
void TshMCodeFrm::editCell(int row, int column) {
    QTableWidgetItem* item = m_grid->item(row, column);
    if (item == nullptr)
        return;
    auto& ui = platform::ui();
    if (column == 0) {
        if (auto text = ui.promptText("Indtast", "Kode", t(item->text())))
            item->setText(q(*text));
    } else if (column == 1) {
        if (auto keyword = chooseObjectType(t(item->text()), "Type", this))
            item->setText(q(*keyword));
    } else if (column == 2) {
        // The number holds red in the lowest byte, then green, then blue: red 255, green 128, blue
        // 0 is 255 + 128 * 256 = 33023. Text that does not parse starts the dialog at black.
        const auto current = base::parseColourField(item->text());
        QColor start = current ? QColor(int(*current & 0xFF), int((*current >> 8) & 0xFF),
                                        int((*current >> 16) & 0xFF))
                               : QColor(Qt::black);
        const QColor chosen =
            QColorDialog::getColor(start, this, QString(), QColorDialog::DontUseNativeDialog);
        if (chosen.isValid())
            item->setText(base::colourFieldText(std::uint32_t(chosen.red()) |
                                                (std::uint32_t(chosen.green()) << 8) |
                                                (std::uint32_t(chosen.blue()) << 16)));
    } else if (column == 3) {
        // The type in column 1 decides which files are offered, and only the exact text "3DS"
        // selects the symbol files.
        const QString type = m_grid->item(row, 1) ? m_grid->item(row, 1)->text() : QString();
        platform::FileRequest request;
        request.caption = "\xc5"
                          "bn";
        request.fileName = t(item->text());
        request.filter = type == QLatin1String("3DS")
                             ? "3D-symbol filer (*.3ds;*.obj)|*.3ds;*.obj|Alle filer (*.*)|*.*"
                             : "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Alle filer (*.*)|*.*";
        if (auto file = ui.selectFile(request))
            item->setText(QString::fromStdString(*file));
    } else if (column >= 4 && column <= 15) {
        // An unreadable number starts at 1 in columns 4 and 5 and at 0 in columns 6 to 15. The
        // result is stored with two decimals and a point, so 0.333 becomes "0.33", a form numberOf
        // reads back.
        const double start = numberOf(item->text()).value_or(column <= 5 ? 1.0 : 0.0);
        if (auto value =
                ui.promptReal("Indtast", " " + codeGridHeaders()[std::size_t(column)], start))
            item->setText(QString::number(*value, 'f', 2));
    }
}

void TshMCodeFrm::symbology() {
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    // The row is converted in a table of its own, so m_table stays untouched and a bad cell in
    // another row does not stop the editor.
    std::vector<CodeGridRow> all = rows();
    CodeTable3D one;
    one.append(table_data_3d{});
    if (const std::string message = takeCodeGrid({all[std::size_t(row)]}, one); !message.empty()) {
        platform::ui().showError(message);
        return;
    }
    // This is a reference, so the assignment below copies the row into the buffer itself. The
    // editor works on that same entry, and the accepted values are read back from it.
    table_data_3d& entry = base::materialEntryBuffer();
    entry = one.entry(1);
    base::Tred3DKodfrm editor(this, entry);
    if (editor.exec() != QDialog::Accepted)
        return;
    const CodeGridRow edited = codeGridRow(entry);
    for (int c = 0; c < codeGridColumns; ++c)
        m_grid->item(row, c)->setText(q(edited[std::size_t(c)]));
}

TshUCodeFrm::TshUCodeFrm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Koder"));
    // The viewer's numbers use the point, as its main window does.
    if (parent != nullptr)
        setLocale(parent->locale());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget;
    // The list row is the index into the vector, so the caller must keep the vector alive and in
    // the same order until the next fill. Until then a tick changes vis only; the scene waits for
    // the apply callback.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        if (m_used != nullptr && row >= 0 && row < int(m_used->size()))
            (*m_used)[std::size_t(row)].vis = item->checkState() == Qt::Checked;
    });
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* allOn = new QPushButton(QStringLiteral("&Tænd alle"));
    auto* allOff = new QPushButton(QStringLiteral("&Sluk alle"));
    auto* apply = new QPushButton(QStringLiteral("&Anvend"));
    auto* close = new QPushButton(QStringLiteral("&Luk"));
    connect(allOn, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(allOff, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(apply, &QPushButton::clicked, this, [this] {
        // The "this->" is needed because the local button named apply hides the member callback.
        if (this->apply)
            this->apply();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    for (QPushButton* b : {allOn, allOff, apply, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    resize(360, 420);
    keepOnScreen(this);
}

void TshUCodeFrm::fill(std::vector<code_type>* usedCodes) {
    m_used = usedCodes;
    // Items join the list as they are created, so setFlags would already fire itemChanged. The
    // handler would then see an unchecked item and clear vis before the line below reads it,
    // leaving every code switched off.
    const QSignalBlocker block(m_list);
    m_list->clear();
    if (usedCodes == nullptr)
        return;
    for (const code_type& code : *usedCodes) {
        auto* item = new QListWidgetItem(q(usedCodeLine(code)), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(code.vis ? Qt::Checked : Qt::Unchecked);
    }
}

// Writes no vis itself: each changed check state fires itemChanged, and that handler updates the
// vector. The signals must therefore not be blocked here.
void TshUCodeFrm::setAll(bool on) {
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace zov::viewer3d
