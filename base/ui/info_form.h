#pragma once
// The information window of the graphic editor (TinfoFrm, "KUZ INFO"): the message in a
// read-only memo whose text the user can mark and copy, and "&OK".

#include <QDialog>

#include <string_view>

class QLabel;
class QPlainTextEdit;

namespace zov::base {

class TinfoFrm : public QDialog {
    Q_OBJECT

public:
    TinfoFrm(QWidget* parent, const QString& message, bool showCopyHint);
    QPlainTextEdit* memo() const { return m_memo; }
    QLabel* copyHint() const { return m_hint; }

    // Creates the window, shows it modally and frees it; the result is 0. The message is
    // Windows-1252; the hint "Markér tekst og kopiér vha. højreklik menu." only on request.
    static int info_win(std::string_view message, bool showCopyHint);

private:
    QPlainTextEdit* m_memo = nullptr;
    QLabel* m_hint = nullptr;
};

} // namespace zov::base
