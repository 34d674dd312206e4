#pragma once
// A value field of the record line dialogs: Enter moves to the next field, a typed comma
// becomes a point (a surveyor's keypad gives commas), and a tested field checks its text
// when it is left - after the focus has moved, so the message box does not fight the
// focus change - and takes the focus back when the text is not one number.

#include <QLineEdit>
#include <QString>

namespace zov::catedit {

class RecordField : public QLineEdit {
    Q_OBJECT
public:
    explicit RecordField(QWidget* parent = nullptr);
    // The message shown when the text is not one number; empty: the field is not tested.
    void setNumberMessage(const QString& message) { m_message = message; }
    bool isTested() const { return !m_message.isEmpty(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void testNumber();
    QString m_message;
    bool m_testing = false;
};

} // namespace zov::catedit
