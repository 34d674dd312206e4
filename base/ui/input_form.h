#pragma once
// The prompt of every desktop program (TinputFrm, "Indtast"): a short or a long prompt
// label, the answer typed into a history combo box kept under "kuz/input1", and the hint
// "Afslut indtastning med <ENTER>". Enter in the answer stores the history and moves on
// to "&OK"; a typed comma becomes a period.
//
// promptText, promptInteger and promptReal create the window per call, show it modally
// and free it. All texts are Windows-1252.

#include <QDialog>

#include <string>
#include <string_view>

class QLabel;
class QPushButton;

namespace zov::base {

class TRegComboBox;

class TinputFrm : public QDialog {
    Q_OBJECT

public:
    // The history key of the answer field.
    static constexpr std::string_view historyKey = "\\Software\\zov\\kuz\\input1";
    // A prompt of at most this many characters goes to the short label.
    static constexpr int shortPromptLength = 20;

    TinputFrm(QWidget* parent, const QString& prompt, const QString& defaultText);

    QString answer() const;
    TRegComboBox* answerBox() const { return m_answer; }
    QLabel* shortPromptLabel() const { return m_shortPrompt; }
    QLabel* longPromptLabel() const { return m_longPrompt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_shortPrompt = nullptr;
    QLabel* m_longPrompt = nullptr;
    TRegComboBox* m_answer = nullptr;
    QPushButton* m_ok = nullptr;
};

// The answer in `answer` and true for "&OK"; false for "&Afbryd" (answer unchanged).
bool promptText(std::string& answer, std::string_view defaultText, std::string_view prompt);
// The current value shown; true and the new value when the answer is an integer
// (nextInteger); otherwise false and the value unchanged.
bool promptInteger(int& value, std::string_view prompt);
// The current value shown right-justified in `width` with `decimals`. "-" gives
// undefinedReal; a number is taken as it reads; anything else is evaluated as an
// arithmetic expression and, when it has a value, shown again for the user to confirm.
// A cancel, or an expression without a value, gives false and leaves `value` unchanged,
// also after an evaluated answer was shown.
bool promptReal(double& value, std::string_view prompt, int width, int decimals);

// The same with the initial text of the answer given (the port's prompts use it).
bool promptRealFromText(double& value, std::string_view prompt, const std::string& shownText,
                        int width, int decimals);

} // namespace zov::base
