#include "base/ui/text_settings.h"

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/ui/error_box.h"
#include "base/ui/input_form.h"
#include "platform/cp1252.h"

#include <charconv>
#include <functional>

namespace zov::base {

using namespace zov::platform::literals;

namespace {

const std::string_view numericError = "Fejl i numerisk input !";

// Asks until the answer is accepted or the user cancels.
bool askNumber(std::string_view prompt, const std::string& current,
               const std::function<bool(std::string_view answer)>& take) {
    std::string shown = current;
    for (;;) {
        std::string answer;
        if (!promptText(answer, shown, prompt))
            return false;
        if (take(trimBlanks(answer)))
            return true;
        showError(numericError);
        shown = answer;
    }
}

bool takeInteger(std::string_view answer, int minimum, int& target) {
    int pos = 1;
    int status = 0;
    const int value = nextInteger(answer, pos, status);
    int rest = 0;
    nextToken(answer, pos, rest);
    if (status != tokenFound || rest != tokenEndOfLine || value < minimum)
        return false;
    target = value;
    return true;
}

bool takePositiveReal(std::string_view answer, double& target) {
    int pos = 1;
    int status = 0;
    const double value = nextReal(answer, pos, status);
    int rest = 0;
    nextToken(answer, pos, rest);
    if (status != tokenFound || rest != tokenEndOfLine || value <= 0)
        return false;
    target = value;
    return true;
}

std::string realText(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

} // namespace

bool askTextSize() {
    return askNumber(" Ny Tekststørrelse: "_cp, formatInteger(textSettings().size, 0),
                     [](std::string_view a) { return takeInteger(a, 1, textSettings().size); });
}

bool askTextRotation() {
    return askNumber(
        " Ny Tekstdrejning: ", realText(textSettings().rotation),
        [](std::string_view a) { return takePositiveReal(a, textSettings().rotation); });
}

bool askPointLabelRotation() {
    return askNumber(" Ny Tekstdrejning: ", realText(editorSettings().pointLabelRotation),
                     [](std::string_view a) {
                         return takePositiveReal(a, editorSettings().pointLabelRotation);
                     });
}

bool askTextJustification() {
    return askNumber(
        " Ny Justifikation: ", formatInteger(textSettings().justification, 0),
        [](std::string_view a) { return takeInteger(a, 0, textSettings().justification); });
}

bool askLineSpacing() {
    return askNumber(
        " Ny linieafstand: ", formatInteger(textSettings().lineSpacing, 0),
        [](std::string_view a) { return takeInteger(a, 0, textSettings().lineSpacing); });
}

} // namespace zov::base
