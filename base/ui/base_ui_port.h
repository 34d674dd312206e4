#pragma once
// The user-interface port of the desktop programs: the Qt port of the platform layer with
// the base library's own prompt window (history, short or long label, expressions in
// real answers), information window, choice window and file dialog. Made at a program's
// start, it loads Qt's Danish translation and makes every dialog's tab order follow its
// layout. A program installs it after creating its QApplication:
//
//     zov::base::BaseUiPort port;
//     zov::platform::ScopedUiPort scoped(port);

#include "platform/qt/qt_ui_port.h"

namespace zov::base {

class BaseUiPort : public platform::QtUiPort {
public:
    BaseUiPort();

    std::optional<std::string> promptText(std::string_view caption, std::string_view label,
                                          std::string_view initial) override;
    std::optional<int> promptInteger(std::string_view caption, std::string_view label,
                                     int initial) override;
    std::optional<double> promptReal(std::string_view caption, std::string_view label,
                                     double initial) override;
    void showInfo(std::string_view text, std::string_view caption = {}) override;
    std::optional<int> choose(std::string_view caption, const std::vector<std::string>& items,
                              int initial) override;
    // The suite's file dialog (file_win.h), the same as the dialogs by file kind.
    std::optional<std::string> selectFile(const platform::FileRequest& request) override;
};

} // namespace zov::base
