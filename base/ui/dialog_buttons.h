#pragma once
// The buttons every dialog of the suite ends with, in the stock Danish words of
// stock_texts.h with their keyboard letters: "&OK", the default button, accepts the
// dialog and "&Afbryd" rejects it. A dialog's own buttons come before them at the left of the row.

#include <QString>

#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace zov::base {

// "&OK" and "&Afbryd".
QString okCaption();
QString cancelCaption();

// "&OK" as the default button of `dialog`; a click accepts it.
QPushButton* newOkButton(QDialog* dialog);
// "&Afbryd"; a click rejects `dialog`.
QPushButton* newCancelButton(QDialog* dialog);

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// Whether "&OK" is the dialog's default button, which Enter presses wherever the focus is.
enum class OkDefault { Yes, No };

// Appends a stretch, "&OK" and "&Afbryd" to `row`, after the buttons already in it. A
// click on "&OK" runs `onOk`, which accepts the dialog when its work is done; without
// one it accepts the dialog.
OkCancelButtons addOkCancel(QDialog* dialog, QBoxLayout* row, std::function<void()> onOk = {},
                            OkDefault okDefault = OkDefault::Yes);

} // namespace zov::base
