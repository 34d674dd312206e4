// A plot frame's placeholder texts get the project's values; only a text that is exactly
// a placeholder is replaced.
#include "base/core/admin_lines.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/plot_frame_placeholders.h"

#include <gtest/gtest.h>

using namespace zov::base;

TEST(PlotFramePlaceholders, WholeTextsAreReplaced) {
    zov::kuz::Model model;
    const std::vector<std::string> texts = {"TXT_OPGAVE",  "TXT_DATO ",  "TXT_MSTOK",
                                            "TXT_LINIE3",  "TXT_LINIE6", "TXT_SYSTEM",
                                            "TXT_FILNAVN", "TXT_DATO",   "Skel"};
    for (const auto& text : texts)
        model.addText()->txt = text;
    projectAdminLines().lines[6] = "Udstykning Nord";
    projectAdminLines().lines[3] = "Linie tre";
    settings().coordinateSystemName = "UTM32";

    EXPECT_EQ(fillPlotFramePlaceholders(model, 500, "sag12.pkt"), 6);
    std::vector<std::string> result;
    for (auto* t = model.textHead; t; t = t->next)
        result.push_back(t->txt);
    const std::vector<std::string> expected = {"Udstykning Nord", "TXT_DATO ",       "1:500",
                                               "Linie tre",       "TXT_LINIE6",      "UTM32",
                                               "sag12.pkt",       currentDateText(), "Skel"};
    EXPECT_EQ(result, expected);
}
