#pragma once
// TzoomF ("Zoom"): a small window on top that shows the screen around the mouse pointer
// enlarged, with a cross-hair, and a track bar of 100 to 500 % (ticks every 20) that sets
// the magnification; 300 % when it is shown.

#include <QWidget>

class QLabel;
class QSlider;
class QTimer;

namespace zov::kuz::window {

class TzoomF : public QWidget {
    Q_OBJECT

public:
    explicit TzoomF(QWidget* parent = nullptr);
    int magnification() const;
    QSlider* trackBar() const { return m_trackBar; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    QLabel* m_view = nullptr;
    QSlider* m_trackBar = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace zov::kuz::window
