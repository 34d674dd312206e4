#pragma once
// A dialog that does not close within half a second of being shown, so that a click meant
// for the window below does not close it unseen. A panel it watches with
// installEventFilter(this) closes it when clicked (the about boxes' panels).

#include <QDialog>
#include <QElapsedTimer>

namespace zov::base {

class MinimumShownDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int minimumShownMs = 500;

    explicit MinimumShownDialog(QWidget* parent = nullptr) : QDialog(parent) {}

public slots:
    // A close asked for too soon waits for the moment the dialog has been up long enough.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer m_shown;
    bool m_closePending = false;
};

} // namespace zov::base
