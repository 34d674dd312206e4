#include "kuz/selection/editor_settings_values.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>

namespace zov::kuz::selection {

namespace {

using EKind = EditorSettingKind;

std::string trimmed(std::string_view text) {
    return base::trimBlanks(text);
}

bool flagOn(std::string_view value) {
    return trimmed(value) != "0";
}

} // namespace

const std::vector<const char*>& editorSettingsPages() {
    static const std::vector<const char*> pages{"Filer", "Skærm",    "Vis",      "Punkt", "Tekster",
                                                "Snap",  "Standard", "Symboler", "3D",    "DTM"};
    return pages;
}

const std::vector<EditorSettingControl>& editorSettingsControls() {
    static const std::vector<EditorSettingControl> controls{
        {"Filer", "", "KUZkodefil1", "Kodetabel", 161, true, EKind::Text},
        {"Filer", "", "KUZFarveTabel1", "Farvetabel", 127, true, EKind::Text},
        {"Skærm", "", "SpinEdit1", "Baggrundsfarve", 8, false, EKind::Spin},
        {"Skærm", "", "SpinEdit2", "Fremhæv farve", 38, false, EKind::Spin},
        {"Skærm", "", "SpinEdit3", "Snap afstand", 21, false, EKind::Spin},
        {"Skærm", "", "SpinEdit4", "Krydsfarve", 25, false, EKind::Spin},
        {"Skærm", "", "CheckBox10", "Farver", 7, false, EKind::YesNo},
        {"Skærm", "", "CheckBox11", "Gem vinduers udstrækning ved Gem", 41, false, EKind::Check},
        {"Vis", "", "CheckBox4", "Linier", 1, false, EKind::YesNo},
        {"Vis", "", "CheckBox5", "Flader", 2, false, EKind::YesNo},
        {"Vis", "", "CheckBox6", "Symboler", 15, false, EKind::Check},
        {"Vis", "", "CheckBox7", "Tekster", 16, false, EKind::Check},
        {"Vis",
         "",
         "RadioGroup1",
         "Punkttekster",
         3,
         false,
         EKind::Choice,
         {"Punktnummer", "Kode", "Løbenummer", "Kote", "Ingen"},
         {"P", "K", "L", "Z", "I"}},
        {"Vis", "Kvadrat-net", "CheckBox8", "Snap til net", 4, false, EKind::YesNo},
        {"Vis", "Kvadrat-net", "CheckBox9", "Vis net", 5, false, EKind::Check},
        {"Vis",
         "Kvadrat-net",
         "Netstr",
         "Netstørrelse",
         6,
         false,
         EKind::Spacing,
         {"0.01", "0.1", "1.0", "10.0", "100.0", "500.0", "1000.0", "5000.0", "10000.0",
          "50000.0"}},
        {"Vis", "Kvadrat-net", "CheckBox12", "Vis som linjer", 26, false, EKind::Check},
        {"Punkt", "Punkter", "SpinEdit5", "Farve", 57, false, EKind::Spin},
        {"Punkt", "Punkter", "CheckBox17", "Udfyldt", 58, false, EKind::Check},
        {"Punkt", "Valgte", "SpinEdit6", "Farve", 59, false, EKind::Spin},
        {"Punkt", "Valgte", "CheckBox18", "Udfyldt", 60, false, EKind::Check},
        {"Tekster", "", "Edit1", "Tekststørrelse", 9, false, EKind::Integer},
        {"Tekster", "", "Edit2", "Tekstrotation", 10, false, EKind::Real},
        {"Tekster", "", "Edit3", "Tekstjustifikation", 11, false, EKind::Integer},
        {"Tekster",
         "",
         "RadioGroup4",
         "Skrifttyper",
         28,
         false,
         EKind::Choice,
         {"KUZ", "Windows"},
         {"1", "0"}},
        {"Snap", "", "CheckBox1", "Snap Punkt", 12, false, EKind::Check},
        {"Snap", "", "CheckBox2", "Snap Linie", 13, false, EKind::Check},
        {"Snap", "", "CheckBox3", "Snap ved Flyt", 22, false, EKind::Check},
        {"Snap", "", "CheckBox15", "Snap Z", 56, false, EKind::Check},
        {"Standard", "", "Edit5", "Aktuel objektkode", 18, false, EKind::Text},
        {"Standard", "", "Edit6", "Aktuel kote", 19, false, EKind::Real},
        {"Standard",
         "",
         "RadioGroup2",
         "Splines",
         14,
         false,
         EKind::Choice,
         {"Ingen", "Polynomie"},
         {"N", "J"}},
        {"Standard", "Pile/Dimensionering", "Edit9", "Længde", 53, false, EKind::Real},
        {"Standard", "Pile/Dimensionering", "Edit10", "Bredde", 54, false, EKind::Real},
        {"Standard", "Pile/Dimensionering", "CheckBox14", "Udfyldt", 55, false, EKind::Check},
        {"Symboler",
         "",
         "RadioGroup3",
         "Symboludtegning",
         27,
         false,
         EKind::Choice,
         {"KUZ", "Windows"},
         {"1", "0"}},
        {"Symboler", "", "Edit7", "Symbolliste", 51, false, EKind::Text},
        {"Symboler", "", "CheckBox13", "Transparante", 52, false, EKind::Check},
        {"3D", "", "RegComboBox1", "Materiale-/Kodetabel", 237, true, EKind::Text},
        {"3D", "", "Edit11", "Mappe for billeder/teksturer", 238, true, EKind::Text},
        {"3D", "", "Edit12", "Mappe for 3D-symboler (3DS mv.)", 239, true, EKind::Text},
        {"DTM", "", "Edit4", "Mappe for DTM-filer", 248, true, EKind::Text},
    };
    return controls;
}

int spacingItem(double spacing) {
    if (std::lround(spacing * 100) == 1)
        return 0;
    if (std::lround(spacing * 10) == 1)
        return 1;
    if (std::lround(spacing) == 1)
        return 2;
    static constexpr double larger[] = {10, 100, 500, 1000, 5000, 10000, 50000};
    for (int i = 0; i < 7; ++i)
        if (spacing == larger[i])
            return 3 + i;
    return -1;
}

EditorSettingValues loadEditorSettings(const base::EditorSettings& settings,
                                       const base::ProjectParameters& project) {
    base::EditorParameters entries;
    base::storeEditorSettings(settings, entries);
    EditorSettingValues values;
    for (const EditorSettingControl& c : editorSettingsControls()) {
        const std::string value =
            c.projectEntry ? project.value(c.entry) : entries.entries[c.entry].value;
        switch (c.kind) {
        case EKind::Check:
            values.push_back(flagOn(value) ? "1" : "0");
            break;
        case EKind::YesNo:
            values.push_back(trimmed(value) == "J" ? "1" : "0");
            break;
        case EKind::Spin: {
            const auto n = platform::parseIntegerText(trimmed(value));
            values.push_back(std::to_string(std::clamp(n.value_or(0), 0, 100)));
            break;
        }
        case EKind::Choice: {
            int index = -1;
            for (std::size_t i = 0; i < c.letters.size(); ++i)
                if (trimmed(value) == c.letters[i])
                    index = static_cast<int>(i);
            values.push_back(std::to_string(index));
            break;
        }
        case EKind::Real: {
            const auto x = platform::parseRealText(trimmed(value));
            values.push_back(x ? trimmed(base::formatReal(*x, 12, 3)) : trimmed(value));
            break;
        }
        case EKind::Spacing:
            values.push_back(trimmed(base::formatReal(settings.gridSpacing, 12, 1)));
            break;
        case EKind::Integer:
        case EKind::Text:
            values.push_back(trimmed(value));
            break;
        }
    }
    return values;
}

std::optional<std::string> checkEditorSettings(const EditorSettingValues& values) {
    const auto& controls = editorSettingsControls();
    for (std::size_t i = 0; i < controls.size() && i < values.size(); ++i) {
        const EditorSettingControl& c = controls[i];
        const std::string v = trimmed(values[i]);
        // Dashes are the placeholder of an undefined value (an undefined active height).
        const bool dashes = !v.empty() && v.find_first_not_of('-') == std::string::npos;
        const bool bad = (c.kind == EKind::Real && !dashes && !platform::parseRealText(v)) ||
                         (c.kind == EKind::Integer && !platform::parseIntegerText(v));
        if (bad)
            return "Fejl i numerisk input ! (" + platform::utf8ToCp1252(c.caption) + ")";
    }
    return std::nullopt;
}

EditorSettingsStored storeEditorSettingValues(const EditorSettingValues& values,
                                              base::EditorParameters& parameters,
                                              base::EditorSettings& settings,
                                              base::ProjectParameters& project,
                                              bool (*codeTableExists)(const std::string&)) {
    EditorSettingsStored result;
    base::storeEditorSettings(settings, parameters);
    const auto& controls = editorSettingsControls();
    for (std::size_t i = 0; i < controls.size() && i < values.size(); ++i) {
        const EditorSettingControl& c = controls[i];
        const std::string v = trimmed(values[i]);
        if (c.projectEntry) {
            if (c.entry == 161 && !codeTableExists(v)) {
                result.messages.push_back("Kodetabel eksisterer ikke !");
                continue;
            }
            if ((c.entry == 161 || c.entry == 127) && trimmed(project.value(c.entry)) != v)
                result.codeTableChanged = true;
            project.setValue(c.entry, v);
            continue;
        }
        std::string& entry = parameters.entries[c.entry].value;
        switch (c.kind) {
        case EKind::Check:
            entry = v == "1" ? "1" : "0";
            break;
        case EKind::YesNo:
            entry = v == "1" ? "J" : "N";
            break;
        case EKind::Spin:
            entry = std::to_string(std::clamp(platform::parseIntegerText(v).value_or(0), 0, 100));
            break;
        case EKind::Choice: {
            const auto index = platform::parseIntegerText(v).value_or(-1);
            if (index >= 0 && index < static_cast<int>(c.letters.size()))
                entry = c.letters[static_cast<std::size_t>(index)];
            break;
        }
        case EKind::Spacing:
            // A spacing that is not a number becomes 10.
            entry = base::formatReal(platform::parseRealText(v).value_or(10.0), 12, 3);
            break;
        case EKind::Real:
        case EKind::Integer:
        case EKind::Text:
            entry = v;
            break;
        }
    }
    // The highlight colour is also entry 20.
    parameters.entries[20].value = parameters.entries[38].value;
    settings = base::editorSettingsFrom(parameters);
    return result;
}

} // namespace zov::kuz::selection
