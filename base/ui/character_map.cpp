#include "base/ui/character_map.h"

#include "platform/qt/qt_text.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zov::base {

CharacterMap::CharacterMap(QLineEdit* symbolField, QWidget* parent)
    : QWidget(parent), m_field(symbolField),
      m_grid(new QTableWidget((256 - 32) / columns, columns, this)) {
    setObjectName(QStringLiteral("CharacterMap"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid->setObjectName(QStringLiteral("characterMap"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setFixedHeight(22 * 5 + 4);
    for (int code = 32; code < 256; ++code) {
        const char ch = static_cast<char>(code);
        // DEL and the five codes Windows-1252 leaves empty get an empty cell that cannot be chosen.
        const bool unused = code == 0x7F || code == 0x81 || code == 0x8D || code == 0x8F ||
                            code == 0x90 || code == 0x9D;
        auto* item =
            new QTableWidgetItem(unused ? QString() : platform::toQString(std::string(1, ch)));
        item->setTextAlignment(Qt::AlignCenter);
        if (unused)
            item->setFlags(Qt::NoItemFlags);
        m_grid->setItem(rowOf(static_cast<unsigned char>(code)),
                        columnOf(static_cast<unsigned char>(code)), item);
    }
    layout->addWidget(m_grid);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (const QTableWidgetItem* item = m_grid->item(row, column);
            item && !item->text().isEmpty())
            m_field->setText(item->text());
    });
    connect(m_field, &QLineEdit::textChanged, this, &CharacterMap::followField);
    followField();
}

void CharacterMap::setMapFont(const QFont& font) {
    m_grid->setFont(font);
}

QFont CharacterMap::mapFont() const {
    return m_grid->font();
}

void CharacterMap::followField() {
    const std::string shown = platform::fromQString(m_field->text());
    const auto code = shown.size() == 1 ? static_cast<unsigned char>(shown[0]) : 0;
    if (code < 32) {
        m_grid->clearSelection();
        m_grid->setCurrentCell(-1, -1);
        return;
    }
    m_grid->setCurrentCell(rowOf(code), columnOf(code));
    m_grid->scrollToItem(m_grid->currentItem());
}

} // namespace zov::base
