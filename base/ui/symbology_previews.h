#pragma once
// The small previews of the code-table entry editor: a sample line of the typed line
// width, and a square in the chosen fill pattern.

#include <Qt>
#include <QWidget>

namespace zov::base {

// The brush of a fill pattern: solid for 0 "Standard" and 1 "Udfyldt", a diagonal cross
// for 2, a cross for 3, backward diagonals for 4, solid otherwise.
Qt::BrushStyle brushStyleOfFillPattern(int pattern);

class LineWidthPreview : public QWidget {
    Q_OBJECT
public:
    explicit LineWidthPreview(QWidget* parent = nullptr);
    void setLineWidth(int width);
    int lineWidth() const { return m_width; }
    QSize sizeHint() const override { return {80, 24}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_width = 1;
};

class FillPatternPreview : public QWidget {
    Q_OBJECT
public:
    explicit FillPatternPreview(QWidget* parent = nullptr);
    void setPattern(int pattern);
    Qt::BrushStyle brushStyle() const { return brushStyleOfFillPattern(m_pattern); }
    QSize sizeHint() const override { return {40, 24}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_pattern = 0;
};

} // namespace zov::base
