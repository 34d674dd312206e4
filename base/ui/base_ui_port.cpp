#include "base/ui/base_ui_port.h"

#include "base/ui/file_win.h"
#include "base/ui/info_form.h"
#include "base/ui/input_form.h"
#include "base/ui/radio_form.h"
#include "platform/qt/qt_text.h"

#include "base/ui/layout_tab_order.h"
#include "base/ui/stock_texts.h"
#include <QApplication>

#include <charconv>

namespace zov::base {

BaseUiPort::BaseUiPort() {
    installDanishTranslations();
    installLayoutTabOrder();
}

std::optional<std::string> BaseUiPort::promptText(std::string_view, std::string_view label,
                                                  std::string_view initial) {
    std::string answer;
    if (!base::promptText(answer, initial, label))
        return std::nullopt;
    return answer;
}

std::optional<int> BaseUiPort::promptInteger(std::string_view, std::string_view label,
                                             int initial) {
    int value = initial;
    if (!base::promptInteger(value, label))
        return std::nullopt;
    return value;
}

std::optional<double> BaseUiPort::promptReal(std::string_view, std::string_view label,
                                             double initial) {
    // The shortest text that reads back as the value; the caller gave no format.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, initial);
    double value = initial;
    if (!promptRealFromText(value, label, std::string(buffer, written.ptr), 0, 6))
        return std::nullopt;
    return value;
}

void BaseUiPort::showInfo(std::string_view text, std::string_view caption) {
    TinfoFrm form(QApplication::activeWindow(), platform::toQString(text), false);
    if (!caption.empty())
        form.setWindowTitle(platform::toQString(caption));
    form.exec();
}

std::optional<int> BaseUiPort::choose(std::string_view caption,
                                      const std::vector<std::string>& items, int initial) {
    TradioFrm form(QApplication::activeWindow());
    if (!caption.empty())
        form.setWindowTitle(platform::toQString(caption));
    QStringList texts;
    for (const std::string& item : items)
        texts << platform::toQString(item);
    form.setItems(texts);
    form.setItemIndex(initial);
    if (form.exec() != QDialog::Accepted || form.itemIndex() < 0)
        return std::nullopt;
    return form.itemIndex();
}

std::optional<std::string> BaseUiPort::selectFile(const platform::FileRequest& request) {
    std::vector<std::string> chosen = selectFiles(request);
    if (chosen.empty())
        return std::nullopt;
    return std::move(chosen.front());
}

} // namespace zov::base
