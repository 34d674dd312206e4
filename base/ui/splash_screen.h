#pragma once
// The window shown while the graphic editor starts (TSplashScreen, "KUZ"): a picture,
// "Grafisk Editor", the version and today's date. How long it stays is the start-up's
// decision; the caller shows and closes it.

#include <QWidget>

class QLabel;

namespace zov::base {

class TSplashScreen : public QWidget {
    Q_OBJECT

public:
    explicit TSplashScreen(QWidget* parent = nullptr);

    QLabel* versionLabel() const { return m_version; }
    QLabel* dateLabel() const { return m_date; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_version = nullptr;
    QLabel* m_date = nullptr;
};

} // namespace zov::base
