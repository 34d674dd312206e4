#pragma once
// The small previews of the code-table entry editor: a sample line of the typed line
// width, a square in the chosen fill pattern, the point symbol and a sample text. Each is
// drawn as the map draws the entry: in its own colours on the map's background colour.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <Qt>

#include <optional>

namespace zov::base {

// The brush of a fill pattern: solid for 0 "Standard" and 1 "Udfyldt", a diagonal cross
// for 2, a cross for 3, backward diagonals for 4, solid otherwise.
Qt::BrushStyle brushStyleOfFillPattern(int pattern);

// The drawing colour of a typed colour index (mapped through the conversion table);
// nothing for the index of no colour.
std::optional<QColor> drawColourOfIndex(int typedIndex);
// The background of the map, on which the previews draw.
QColor mapBackgroundColour();

class LineWidthPreview : public QWidget {
    Q_OBJECT
public:
    explicit LineWidthPreview(QWidget* parent = nullptr);
    void setLineWidth(int width);
    int lineWidth() const { return m_width; }
    void setLineColour(std::optional<QColor> colour);
    QSize sizeHint() const override { return {80, 24}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_width = 1;
    std::optional<QColor> m_colour = QColor(Qt::black);
};

class FillPatternPreview : public QWidget {
    Q_OBJECT
public:
    explicit FillPatternPreview(QWidget* parent = nullptr);
    void setPattern(int pattern);
    Qt::BrushStyle brushStyle() const { return brushStyleOfFillPattern(m_pattern); }
    // The fill in the area's fill colour, the outline in its line colour.
    void setColours(std::optional<QColor> fill, std::optional<QColor> edge);
    QSize sizeHint() const override { return {40, 24}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_pattern = 0;
    std::optional<QColor> m_fill = QColor(Qt::black);
    std::optional<QColor> m_edge = QColor(Qt::black);
};

// The point symbol: a square for "Punkt", the symbol character in the symbol font for
// "Font", the bitmap symbol's picture for "Bitmap".
class SymbolPreview : public QWidget {
    Q_OBJECT
public:
    enum Kind { Point, FontCharacter, Bitmap };
    explicit SymbolPreview(QWidget* parent = nullptr);
    void setSymbol(Kind kind, const QString& character, const QFont& font, const QPixmap& picture);
    void setColour(std::optional<QColor> colour);
    Kind kind() const { return m_kind; }
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind m_kind = Point;
    QString m_character;
    QFont m_font;
    QPixmap m_picture;
    std::optional<QColor> m_colour = QColor(Qt::black);
};

// A sample text in the text font and colour, with the highlighted edge in the edge colour
// when it is on, inside the text box (rectangle or rounded) drawn in the area's line and
// fill colours.
class TextPreview : public QWidget {
    Q_OBJECT
public:
    explicit TextPreview(QWidget* parent = nullptr);
    void setSampleText(const QString& text);
    void setTextFont(const QFont& font);
    void setTextColour(std::optional<QColor> colour);
    void setOutline(bool on, std::optional<QColor> colour);
    void setBox(int kind, std::optional<QColor> line, std::optional<QColor> fill);
    QSize sizeHint() const override { return {200, 40}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QFont m_font;
    std::optional<QColor> m_colour = QColor(Qt::black);
    bool m_outline = false;
    std::optional<QColor> m_outlineColour;
    int m_box = 0;
    std::optional<QColor> m_boxLine;
    std::optional<QColor> m_boxFill;
};

} // namespace zov::base
