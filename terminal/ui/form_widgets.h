#pragma once
// Widget steps that several of the terminal's forms share.

#include <QLabel>
#include <QString>
#include <QWidget>

namespace zov::terminal::form_widgets {

// A label whose mnemonic moves the focus to `buddy`.
inline QLabel* buddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace zov::terminal::form_widgets
