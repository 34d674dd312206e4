#pragma once
// The send-command dialog "Send Kommando til udstyr" (TSendKom), shown before every
// transfer and by "Kommando": a command for the instrument, whether to wait for its prompt,
// and whether the file travels by the line handshake ("GSI protokol").

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zov::terminal {

// What the user asked for; the command and prompt are Windows-1252.
struct SendCommandRequest {
    std::string command;
    bool waitForPrompt = false;
    std::string prompt = "*";
    bool lineMode = false;
};

class TSendKom : public QDialog {
    Q_OBJECT

public:
    explicit TSendKom(QWidget* parent);

    QLineEdit* commandField() const { return m_command; }
    QCheckBox* waitBox() const { return m_wait; }
    QLineEdit* promptField() const { return m_prompt; }
    QCheckBox* gsiBox() const { return m_gsi; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* closeButton() const { return m_close; }

    SendCommandRequest request() const;

private:
    QLineEdit* m_command = nullptr;
    QCheckBox* m_wait = nullptr;
    QLineEdit* m_prompt = nullptr;
    QCheckBox* m_gsi = nullptr;
    QPlainTextEdit* m_help = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_close = nullptr;
};

// Shows the dialog; the request after "OK", nothing after "Luk".
std::optional<SendCommandRequest> askSendCommand(QWidget* parent);

} // namespace zov::terminal
