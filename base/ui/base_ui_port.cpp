#include "base/ui/base_ui_port.h"

#include "base/ui/input_form.h"
#include "base/ui/stock_texts.h"

#include <charconv>

namespace zov::base {

BaseUiPort::BaseUiPort() { installDanishStockTexts(); }

std::optional<std::string> BaseUiPort::promptText(std::string_view, std::string_view label,
                                                  std::string_view initial) {
    std::string answer;
    if (!base::promptText(answer, initial, label))
        return std::nullopt;
    return answer;
}

std::optional<int> BaseUiPort::promptInteger(std::string_view, std::string_view label, int initial) {
    int value = initial;
    if (!base::promptInteger(value, label))
        return std::nullopt;
    return value;
}

std::optional<double> BaseUiPort::promptReal(std::string_view, std::string_view label, double initial) {
    // The shortest text that reads back as the value; the caller gave no format.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, initial);
    double value = initial;
    if (!promptRealFromText(value, label, std::string(buffer, written.ptr), 0, 6))
        return std::nullopt;
    return value;
}

} // namespace zov::base
