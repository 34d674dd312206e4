#include "base/ui/colour_table_editor.h"

#include "base/core/colour_tables.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/error_box.h"
#include "base/ui/windows_colour.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zov::base {

namespace {
const char* const tabCaptions[TedtcolF::tabCount] = {"0 - 29",    "30 - 59",   "60 - 89",
                                                     "90 - 119",  "120 -149",  "150 - 179",
                                                     "180 - 209", "210 - 239", "240 - 255"};
}

TedtcolF::TedtcolF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TedtcolF"));
    setWindowTitle(QStringLiteral("Redigér farver"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    // All nine tabs in sight: the window is made wide enough for them.
    m_tabs->tabBar()->setUsesScrollButtons(false);
    for (int tab = 0; tab < tabCount; ++tab) {
        auto* page = new QWidget(m_tabs);
        auto* grid = new QGridLayout(page);
        for (int position = 0; position < squaresPerTab; ++position) {
            const int index = tab * squaresPerTab + position;
            if (index > lastIndex)
                break;
            auto* square = new QToolButton(page);
            square->setObjectName(QStringLiteral("square%1").arg(index));
            square->setText(QString::number(index));
            square->setFixedSize(44, 32);
            connect(square, &QToolButton::clicked, this, [this, index] { clickSquare(index); });
            grid->addWidget(square, position / 6, position % 6);
            m_squares[index] = square;
        }
        m_tabs->addTab(page, QLatin1String(tabCaptions[tab]));
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        storeTab(m_shownTab);
        loadTab(tab);
        m_shownTab = tab;
    });
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    const OkCancelButtons okCancel = addOkCancel(
        this, buttons,
        [this] {
            storeTab(m_tabs->currentIndex());
            writeColorTable(m_tableFile);
            accept();
        },
        OkDefault::No);
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;
    layout->addLayout(buttons);
    m_chooser = [](const QColor& current, QWidget* owner) -> std::optional<QColor> {
        const QColor colour = QColorDialog::getColor(current, owner, QStringLiteral("Farve"));
        return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
    };
}

QToolButton* TedtcolF::square(int index) const {
    return index >= 0 && index <= lastIndex ? m_squares[index] : nullptr;
}

QColor TedtcolF::squareColour(int index) const {
    return m_colours[index];
}

void TedtcolF::showEvent(QShowEvent* event) {
    m_ok->setVisible(edt);
    m_cancel->setVisible(edt);
    m_tabs->setCurrentIndex(0);
    m_shownTab = 0;
    loadTab(0);
    QDialog::showEvent(event);
}

void TedtcolF::paintSquare(int index, const QColor& colour) {
    m_colours[index] = colour;
    // The number in white on dark colours, by their brightness to the eye.
    const int brightness = (299 * colour.red() + 587 * colour.green() + 114 * colour.blue()) / 1000;
    const QColor text = brightness < 140 ? Qt::white : Qt::black;
    m_squares[index]->setStyleSheet(
        // A border of its own makes the style paint the colour flat, not shaded as a button.
        QStringLiteral("background-color: %1; color: %2; border: 1px solid #808080;")
            .arg(colour.name(), text.name()));
}

void TedtcolF::loadTab(int tab) {
    const ColourTables& tables = colourTables();
    for (int position = 0; position < squaresPerTab; ++position) {
        const int index = tab * squaresPerTab + position;
        if (index <= lastIndex)
            paintSquare(index, toQColor(tables.colorTo[index]));
    }
}

void TedtcolF::storeTab(int tab) {
    ColourTables& tables = colourTables();
    for (int position = 0; position < squaresPerTab; ++position) {
        const int index = tab * squaresPerTab + position;
        if (index <= lastIndex && m_colours[index].isValid())
            tables.colorTo[index] = toWindowsColour(m_colours[index]);
    }
}

void TedtcolF::clickSquare(int index) {
    if (!edt) {
        selCol = index;
        accept();
        return;
    }
    if (index < squaresPerTab) {
        showError("Farverne 0 - 29 kan ikke \xE6ndres");
        return;
    }
    if (const auto chosen = m_chooser(m_colours[index], this))
        paintSquare(index, *chosen);
}

} // namespace zov::base
