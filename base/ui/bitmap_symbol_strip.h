#pragma once
// The strip of bitmap symbols in the code-table entry editor: every symbol of the symbol
// image list side by side, 64 pixels each, scrolled to the number in the symbol field.
// Clicking a symbol puts its number (counted from 0) in the field. Its menu offers
// "Første", "Sidste" and "Index". With no symbols loaded it says so instead.

#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace zov::base {

class BitmapSymbolStrip : public QWidget {
    Q_OBJECT
public:
    BitmapSymbolStrip(QLineEdit* symbolField, QWidget* parent = nullptr);

    void setSymbols(const QList<QPixmap>& symbols);
    int symbolCount() const;
    // The picture of a symbol; a null picture for a number outside the list.
    QPixmap symbol(int index) const;
    // The symbol scrolled to and marked.
    int currentSymbol() const;
    // Scrolls to the field's number; a number that does not parse becomes "1".
    void followField();

    void showFirst();
    void showLast();
    // Asks "Indtast index" and scrolls there.
    void askIndex();

    QListWidget* list() const { return m_list; }
    QLabel* emptyNote() const { return m_empty; }

signals:
    void symbolsChanged();

private:
    void scrollTo(int index);

    QLineEdit* m_field;
    QList<QPixmap> m_symbols;
    QListWidget* m_list;
    QLabel* m_empty;
};

} // namespace zov::base
