#include "base/ui/bitmap_symbol_strip.h"

#include "base/core/text.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zov::base {

namespace {
constexpr int symbolPixels = 64;
}

BitmapSymbolStrip::BitmapSymbolStrip(QLineEdit* symbolField, QWidget* parent)
    : QWidget(parent), m_field(symbolField), m_list(new QListWidget(this)),
      m_empty(new QLabel(QStringLiteral("Symboler ikke indlæst (Indstillinger)"), this)) {
    setObjectName(QStringLiteral("BitmapSymbolStrip"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list->setObjectName(QStringLiteral("bitmapSymbols"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(false);
    m_list->setMovement(QListView::Static);
    m_list->setIconSize(QSize(symbolPixels, symbolPixels));
    m_list->setGridSize(QSize(symbolPixels, symbolPixels));
    m_list->setFixedHeight(symbolPixels + m_list->horizontalScrollBar()->sizeHint().height() + 4);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_list);
    layout->addWidget(m_empty);

    const auto addAction = [this](const QString& text, auto slot) {
        auto* action = new QAction(text, m_list);
        connect(action, &QAction::triggered, this, slot);
        m_list->addAction(action);
    };
    addAction(QStringLiteral("Første"), &BitmapSymbolStrip::showFirst);
    addAction(QStringLiteral("Sidste"), &BitmapSymbolStrip::showLast);
    addAction(QStringLiteral("Index"), &BitmapSymbolStrip::askIndex);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_field->setText(QString::number(m_list->row(item)));
    });
    // Off until the editor turns bitmap symbols on.
    setEnabled(false);
    setSymbols({});
}

void BitmapSymbolStrip::setSymbols(const QList<QPixmap>& symbols) {
    m_list->clear();
    m_symbols = symbols;
    for (int i = 0; i < symbols.size(); ++i) {
        auto* item = new QListWidgetItem(QIcon(symbols[i]), QString(), m_list);
        item->setToolTip(QString::number(i));
    }
    m_list->setVisible(!symbols.isEmpty());
    m_empty->setVisible(symbols.isEmpty());
    followField();
    emit symbolsChanged();
}

int BitmapSymbolStrip::symbolCount() const {
    return m_list->count();
}

QPixmap BitmapSymbolStrip::symbol(int index) const {
    return index >= 0 && index < m_symbols.size() ? m_symbols[index] : QPixmap();
}

int BitmapSymbolStrip::currentSymbol() const {
    return m_list->currentRow();
}

void BitmapSymbolStrip::followField() {
    // A disabled strip leaves the field alone: it then holds a font character.
    if (!isEnabled())
        return;
    int pos = 1;
    int status = 0;
    int number = nextInteger(platform::fromQString(m_field->text()), pos, status);
    if (status != tokenFound) {
        number = 1;
        m_field->setText(QStringLiteral("1"));
    }
    scrollTo(number);
}

void BitmapSymbolStrip::scrollTo(int index) {
    if (m_list->count() == 0)
        return;
    const int row = std::clamp(index, 0, m_list->count() - 1);
    m_list->setCurrentRow(row);
    m_list->scrollToItem(m_list->item(row), QAbstractItemView::PositionAtCenter);
}

void BitmapSymbolStrip::showFirst() {
    scrollTo(0);
}

void BitmapSymbolStrip::showLast() {
    scrollTo(m_list->count() - 1);
}

void BitmapSymbolStrip::askIndex() {
    const auto index =
        platform::ui().promptInteger("", "Indtast index", std::max(0, currentSymbol()));
    if (index)
        scrollTo(*index);
}

} // namespace zov::base
