#pragma once
// The character map of the symbol font in the code-table entry editor: the characters 32
// to 255 (Windows-1252) of one font in a grid; clicking one puts it in the symbol field.

#include <QFont>
#include <QWidget>

class QLineEdit;
class QTableWidget;

namespace zov::base {

class CharacterMap : public QWidget {
    Q_OBJECT
public:
    CharacterMap(QLineEdit* symbolField, QWidget* parent = nullptr);

    void setMapFont(const QFont& font);
    QFont mapFont() const;
    // Marks the cell of the field's character (none for a character outside the map).
    void followField();
    QTableWidget* grid() const { return m_grid; }
    // The cell of a Windows-1252 character code.
    static int rowOf(unsigned char code) { return (code - 32) / columns; }
    static int columnOf(unsigned char code) { return (code - 32) % columns; }
    static constexpr int columns = 16;

private:
    QLineEdit* m_field;
    QTableWidget* m_grid;
};

} // namespace zov::base
