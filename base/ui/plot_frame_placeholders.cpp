#include "base/ui/plot_frame_placeholders.h"

#include "base/core/admin_lines.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/model/model.h"

#include <string>

namespace zov::base {

int fillPlotFramePlaceholders(kuz::Model& model, long plotScale,
                              std::string_view catalogueFileName) {
    const ProjectAdminLines& admin = projectAdminLines();
    const auto replacement = [&](const std::string& text, std::string& value) {
        if (text == "TXT_OPGAVE")
            value = admin.lines[6];
        else if (text == "TXT_INIT")
            value = admin.lines[8];
        else if (text == "TXT_JOURNAL")
            value = admin.lines[7];
        else if (text.size() == 10 && text.starts_with("TXT_LINIE") && text[9] >= '1' &&
                 text[9] <= '5')
            value = admin.lines[text[9] - '0'];
        else if (text == "TXT_MSTOK")
            value = "1:" + std::to_string(plotScale);
        else if (text == "TXT_SYSTEM")
            value = settings().coordinateSystemName;
        else if (text == "TXT_PROJEKT")
            value = settings().kindFolders[1];
        else if (text == "TXT_FILNAVN")
            value = std::string(catalogueFileName);
        else if (text == "TXT_DATO")
            value = currentDateText();
        else
            return false;
        return true;
    };
    int replaced = 0;
    for (kuz::txt_type* t = model.textHead; t; t = t->next) {
        std::string value;
        if (replacement(t->txt, value)) {
            t->txt = value;
            ++replaced;
        }
    }
    return replaced;
}

} // namespace zov::base
