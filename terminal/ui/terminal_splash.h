#pragma once
// The splash window of zovterm, which closes itself when it loses the focus, and the about
// box "Om ZOV ...".

#include <QDialog>
#include <QWidget>

namespace zov::terminal {

inline const QString terminalVersionText = QStringLiteral("Version: 2004.02.01");

class TerminalSplash : public QWidget {
    Q_OBJECT

public:
    explicit TerminalSplash(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};

class TerminalAbout : public QDialog {
    Q_OBJECT

public:
    explicit TerminalAbout(QWidget* parent);
};

} // namespace zov::terminal
