#pragma once
// The wait indicator of the graphic editor (TVentFrm, "KUZ INFO"): a small borderless
// window, always on top, holding one turning activity indicator over the map area of the
// main window. A click hides it and asks the running loop to stop; long loops read
// cancelRequested() while they keep the window alive.

#include <QWidget>

class QTimer;

namespace zov::base {

class TActivityIndicator : public QWidget {
    Q_OBJECT

public:
    explicit TActivityIndicator(QWidget* parent = nullptr);
    void start();
    void stop();
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_timer;
    int m_step = 0;
};

class TVentFrm : public QWidget {
    Q_OBJECT

public:
    explicit TVentFrm(QWidget* parent = nullptr);

    // The map area of the main window (screen coordinates) the window centres on.
    void setCentreRect(const QRect& area) { m_centre = area; }
    bool cancelRequested() const { return m_cancelRequested; }
    TActivityIndicator* indicator() const { return m_indicator; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TActivityIndicator* m_indicator;
    QRect m_centre;
    bool m_cancelRequested = false;
};

} // namespace zov::base
