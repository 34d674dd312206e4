#pragma once
// "Vælg port": shown when the port of the current instrument cannot be opened. The user
// picks a COM number and the device it stands for (the serial ports this system has are
// offered); "&OK" tries again with them, "&Afbryd" ends the program.

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QLabel;

namespace zov::terminal {

struct PortChoice {
    int comNumber = 1;
    std::string device;
};

class TSelectPort : public QDialog {
    Q_OBJECT

public:
    TSelectPort(QWidget* parent, const QString& reason, const PortChoice& current);

    QComboBox* comBox() const { return m_com; }
    QComboBox* deviceBox() const { return m_device; }
    PortChoice choice() const;

private:
    QComboBox* m_com = nullptr;
    QComboBox* m_device = nullptr;
};

std::optional<PortChoice> askPort(QWidget* parent, const QString& reason,
                                  const PortChoice& current);

} // namespace zov::terminal
