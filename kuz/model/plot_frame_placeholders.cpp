#include "kuz/model/plot_frame_placeholders.h"

#include "base/core/admin_lines.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/model/model.h"

#include <string>

namespace zov::kuz {

int fillPlotFramePlaceholders(Model& model, long plotScale, std::string_view catalogueFileName) {
    const base::ProjectAdminLines& admin = base::projectAdminLines();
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
            value = base::settings().coordinateSystemName;
        else if (text == "TXT_PROJEKT")
            value = base::settings().kindFolders[1];
        else if (text == "TXT_FILNAVN")
            value = std::string(catalogueFileName);
        else if (text == "TXT_DATO")
            value = base::currentDateText();
        else
            return false;
        return true;
    };
    int replaced = 0;
    for (txt_type* t = model.textHead; t; t = t->next) {
        std::string value;
        if (replacement(t->txt, value)) {
            t->txt = value;
            ++replaced;
        }
    }
    return replaced;
}

} // namespace zov::kuz
