#include "terminal/ui/terminal_ui_port.h"

#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zov::terminal {

void TerminalUiPort::showInfo(std::string_view text, std::string_view caption) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption.empty() ? QStringLiteral("ZOV Seriel Kommunikation")
                                       : platform::toQString(caption));
    box.setText(platform::toQString(text));
    box.setIcon(QMessageBox::Information);
    box.addButton(platform::uitext::ok, QMessageBox::AcceptRole);
    box.exec();
}

} // namespace zov::terminal
