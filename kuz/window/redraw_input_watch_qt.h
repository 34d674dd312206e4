#pragma once
// The redraw runs on the main thread; while it runs the window looks at its input now and
// then (poll, called by the redraw's walks). A right click on the map asks the redraw to
// stop ("Vent ... Afbryd med højreklik"); every other click, key or wheel step meanwhile
// is dropped, so that no command starts on a half-drawn map.

#include <QObject>

#include <atomic>

class QWidget;

namespace zov::kuz::window {

class RedrawInputWatch : public QObject {
public:
    RedrawInputWatch(QWidget& map, std::atomic<bool>& abortRequest);
    ~RedrawInputWatch() override;
    RedrawInputWatch(const RedrawInputWatch&) = delete;
    RedrawInputWatch& operator=(const RedrawInputWatch&) = delete;

    // Handles the events waiting now (the status text and the map show meanwhile).
    void poll();
    // Whether a right click asked the redraw to stop.
    bool stopped() const { return m_stopped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_map;
    std::atomic<bool>& m_abort;
    bool m_stopped = false;
};

} // namespace zov::kuz::window
