#include "base/ui/input_form.h"

#include "base/core/expression.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/reg_combo_box.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>

namespace zov::base {

TinputFrm::TinputFrm(QWidget* parent, const QString& prompt, const QString& defaultText)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TinputFrm"));
    setWindowTitle(QStringLiteral("Indtast"));
    auto* layout = new QVBoxLayout(this);
    m_shortPrompt = new QLabel(this);
    m_shortPrompt->setObjectName(QStringLiteral("shortPrompt"));
    m_longPrompt = new QLabel(this);
    m_longPrompt->setObjectName(QStringLiteral("longPrompt"));
    m_longPrompt->setWordWrap(true);
    for (QLabel* label : {m_shortPrompt, m_longPrompt})
        label->setTextFormat(Qt::PlainText);
    const bool isShort = prompt.size() <= shortPromptLength;
    (isShort ? m_shortPrompt : m_longPrompt)->setText(prompt);
    m_shortPrompt->setVisible(isShort);
    m_longPrompt->setVisible(!isShort);

    m_answer = new TRegComboBox(this);
    m_answer->setObjectName(QStringLiteral("answer"));
    m_answer->setRegKey(historyKey);
    m_answer->Loaded();
    m_answer->setEditText(defaultText);
    m_answer->lineEdit()->selectAll();
    m_answer->setMinimumContentsLength(24);
    m_answer->lineEdit()->installEventFilter(this);
    connect(m_answer->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.contains(QLatin1Char(',')))
            return;
        QLineEdit* edit = m_answer->lineEdit();
        const int cursor = edit->cursorPosition();
        edit->setText(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
        edit->setCursorPosition(cursor);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(m_shortPrompt);
    row->addWidget(m_answer, 1);
    layout->addWidget(m_longPrompt);
    layout->addLayout(row);
    auto* hint = new QLabel(QStringLiteral("Afslut indtastning med <ENTER>"), this);
    hint->setTextFormat(Qt::PlainText);
    layout->addWidget(hint);

    auto* buttons = new QHBoxLayout;
    m_ok = addOkCancel(this, buttons).ok;
    layout->addLayout(buttons);
    m_answer->setFocus();
}

QString TinputFrm::answer() const {
    return m_answer->currentText();
}

bool TinputFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_answer->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter stores the answer in the history and moves on; a second Enter on
            // "&OK" confirms.
            m_answer->Save();
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

std::optional<std::string> runPrompt(std::string_view prompt, const std::string& shown) {
    TinputFrm form(QApplication::activeWindow(), platform::toQString(prompt),
                   platform::toQString(shown));
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return platform::fromQString(form.answer());
}

} // namespace

bool promptText(std::string& answer, std::string_view defaultText, std::string_view prompt) {
    const auto typed = runPrompt(prompt, std::string(defaultText));
    if (!typed)
        return false;
    answer = *typed;
    return true;
}

bool promptInteger(int& value, std::string_view prompt) {
    const auto typed = runPrompt(prompt, formatInteger(value, 0));
    if (!typed)
        return false;
    int pos = 1;
    int status = 0;
    const int read = nextInteger(*typed, pos, status);
    if (status != tokenFound)
        return false;
    value = read;
    return true;
}

bool promptRealFromText(double& value, std::string_view prompt, const std::string& shownText,
                        int width, int decimals) {
    std::string shown = shownText;
    for (;;) {
        const auto typed = runPrompt(prompt, shown);
        if (!typed)
            return false;
        const std::string answer = trimBlanks(*typed);
        if (answer == "-") {
            value = undefinedReal;
            return true;
        }
        int pos = 1;
        int status = 0;
        const double read = nextReal(answer, pos, status);
        if (status == tokenFound) {
            value = read;
            return true;
        }
        const double evaluated = evaluateExpression(answer);
        if (isUndefinedReal(evaluated))
            return false;
        // The user sees the computed number and confirms it; the caller's value changes
        // only then.
        shown = formatReal(evaluated, width, decimals);
    }
}

bool promptReal(double& value, std::string_view prompt, int width, int decimals) {
    return promptRealFromText(value, prompt, formatReal(value, width, decimals), width, decimals);
}

} // namespace zov::base
