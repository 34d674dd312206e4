#pragma once
// TRectBox: a rectangle over another widget (the map) that the user drags and resizes by
// eight square handles, with optional position and size read-outs and a centred caption.
// The geometry (handle hit, drag bounds, minimum size) is rect_box_geometry.h's.

#include "kuz/exchange/rect_box_geometry.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace zov::kuz::ui {

class TRectBox : public QWidget {
    Q_OBJECT
public:
    explicit TRectBox(QWidget* parent = nullptr);

    bool AutoForeGround = true;
    bool AutoSize = false;
    TFrameType FrameType = TFrameType::ftOuter;
    bool HidePassiveFrame = false;
    QString Caption;
    QColor BoxColor = Qt::black;
    QColor ActiveFrameColor = Qt::black;
    QColor InfoTextColor = Qt::black;
    bool DrawFrame = true;
    bool DrawBoxes = true;
    bool ShowPos = false;
    bool ShowSize = false;
    // Called at each paint with the inner frame rectangle.
    std::function<void(TRectBox*, QPainter&, const QRect&)> OnPaint;

    int BoxSize() const { return m_boxSize; }
    // Only 2 to 50 are taken, stored odd; false for a refused or unchanged value.
    bool setBoxSize(int value);
    bool Focus() const { return m_focus; }
    void setFocus(bool on);
    TDragBox dragHandle() const { return m_handle; }
    // The focus leaves every box of the same parent.
    void RemoveAllFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_boxSize = 5;
    bool m_focus = false;
    QPoint m_press{-1, -1};
    TDragBox m_handle = TDragBox::dbNone;
    QColor m_frameColor = Qt::black;
};

} // namespace zov::kuz::ui
