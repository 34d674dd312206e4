// "KUZ Indstillinger": a value goes back into its kuz.par entry in the entry's own form and
// the settings are derived again from the entries; the net spacing list, a spacing that
// is no number, a code table that does not exist, and letters in a number field.

#include "kuz/selection/editor_settings_values.h"

#include <gtest/gtest.h>

#include <string>

namespace zov::kuz::selection {
namespace {

std::size_t indexOf(const char* name) {
    const auto& controls = editorSettingsControls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (std::string(controls[i].name) == name)
            return i;
    ADD_FAILURE() << name;
    return 0;
}

bool exists(const std::string& name) {
    return name == "QYV.KOD" || name == "NY.KOD";
}

TEST(EditorSettingsValues, SpacingItems) {
    EXPECT_EQ(spacingItem(0.1), 1);
    EXPECT_EQ(spacingItem(0.01), 0);
    EXPECT_EQ(spacingItem(1), 2);
    EXPECT_EQ(spacingItem(500), 5);
    EXPECT_EQ(spacingItem(2.5), -1);
}

TEST(EditorSettingsValues, ValuesGoBackIntoTheirEntriesAndTheSettingsFollow) {
    base::EditorSettings settings;
    settings.highlightColorIndex = 255;
    settings.gridSpacing = 2.5;
    base::ProjectParameters project;
    project.setValue(161, "QYV.KOD");
    EditorSettingValues v = loadEditorSettings(settings, project);
    EXPECT_EQ(v[indexOf("SpinEdit2")], "100");
    EXPECT_EQ(v[indexOf("Netstr")], "2.5");
    EXPECT_EQ(v[indexOf("RadioGroup1")], "4"); // "I": "Ingen"
    EXPECT_EQ(v[indexOf("KUZkodefil1")], "QYV.KOD");

    v[indexOf("CheckBox4")] = "0";     // Linier: "N"
    v[indexOf("RadioGroup1")] = "1";   // Kode
    v[indexOf("Netstr")] = "ti meter"; // no number: 10
    v[indexOf("SpinEdit3")] = "7";
    v[indexOf("Edit5")] = "205";
    v[indexOf("KUZkodefil1")] = "NY.KOD";
    ASSERT_EQ(checkEditorSettings(v), std::nullopt);
    base::EditorParameters entries;
    const EditorSettingsStored stored =
        storeEditorSettingValues(v, entries, settings, project, exists);
    EXPECT_TRUE(stored.messages.empty());
    EXPECT_TRUE(stored.codeTableChanged);
    EXPECT_EQ(project.value(161), "NY.KOD");
    EXPECT_EQ(entries.entries[1].value, "N");
    EXPECT_EQ(entries.entries[3].value, "K");
    EXPECT_EQ(entries.entries[38].value, "100");
    EXPECT_EQ(entries.entries[20].value, "100");
    EXPECT_EQ(settings.showLines, "N");
    EXPECT_EQ(settings.labelKind, "K");
    EXPECT_NEAR(settings.gridSpacing, 10.0, 1e-9);
    EXPECT_EQ(settings.pickRadius, 7);
    EXPECT_EQ(settings.activeCode, "205");
    EXPECT_EQ(settings.highlightColorIndex, 100);
}

TEST(EditorSettingsValues, AMissingCodeTableIsKeptAndLettersInANumberStopEverything) {
    base::EditorSettings settings;
    base::ProjectParameters project;
    project.setValue(161, "QYV.KOD");
    EditorSettingValues v = loadEditorSettings(settings, project);
    v[indexOf("KUZkodefil1")] = "MANGLER.KOD";
    base::EditorParameters entries;
    const auto stored = storeEditorSettingValues(v, entries, settings, project, exists);
    EXPECT_EQ(stored.messages, std::vector<std::string>{"Kodetabel eksisterer ikke !"});
    EXPECT_FALSE(stored.codeTableChanged);
    EXPECT_EQ(project.value(161), "QYV.KOD");

    v[indexOf("Edit2")] = "90 gon";
    EXPECT_EQ(checkEditorSettings(v), "Fejl i numerisk input ! (Tekstrotation)");
}

} // namespace
} // namespace zov::kuz::selection
