#include "base/ui/info_form.h"

#include "base/ui/dialog_buttons.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui_port.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zov::base {

TinfoFrm::TinfoFrm(QWidget* parent, const QString& message, bool showCopyHint) : QDialog(parent) {
    setObjectName(QStringLiteral("TinfoFrm"));
    setWindowTitle(QStringLiteral("KUZ INFO"));
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(message, this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    m_memo->setFont(font);
    layout->addWidget(m_memo, 1);
    auto* panel = new QHBoxLayout;
    m_hint = new QLabel(QStringLiteral("Markér tekst og kopiér vha. højreklik menu."), this);
    QFont italic = m_hint->font();
    italic.setItalic(true);
    m_hint->setFont(italic);
    m_hint->setVisible(showCopyHint);
    panel->addWidget(m_hint, 1);
    panel->addStretch(); // the button keeps its size when the hint is hidden
    QPushButton* ok = newOkButton(this);
    panel->addWidget(ok);
    layout->addLayout(panel);
    platform::fitWindowToText(*this, *m_memo, {640, 420});
    ok->setFocus();
    platform::pointAtWhenShown(ok);
}

int TinfoFrm::info_win(std::string_view message, bool showCopyHint) {
    TinfoFrm form(QApplication::activeWindow(), platform::toQString(message), showCopyHint);
    form.exec();
    return 0;
}

} // namespace zov::base
