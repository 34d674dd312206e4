#pragma once
// The map image of the main window (Image1): shows the last redraw, turns the mouse and
// the wheel into events of the command frame, and paints over the redraw what the mode
// shows while the mouse moves: its bands, the cross-hair, and the selection at the cursor
// while a move of the selection waits for its target.

#include <QImage>
#include <QWidget>

namespace zov::kuz::window {

class KuzEditor;
struct MapFeedback;

class MapWidget : public QWidget {
    Q_OBJECT

public:
    explicit MapWidget(QWidget* parent = nullptr);

    void setEditor(KuzEditor* editor) { m_editor = editor; }
    QImage& image() { return m_image; }

signals:
    // The mouse moved over the map (the hover timer starts).
    void mouseMoved();
    void resized();
    // A right click that the mode left to the map's pop-up menu.
    void contextMenuWanted(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawSelectionAtCursor(class QPainter& painter);
    void drawFeedback(class QPainter& painter, const MapFeedback& feedback);
    void followCrossHair();

    KuzEditor* m_editor = nullptr;
    QImage m_image;
    QPoint m_cursor;
    QPoint m_dragFrom;
    bool m_shiftDrag = false;
    bool m_cursorHidden = false;
};

} // namespace zov::kuz::window
