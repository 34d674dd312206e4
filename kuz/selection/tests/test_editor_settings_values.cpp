// "KUZ Indstillinger": a value goes back into its kuz.par entry in the entry's own form and
// the settings are derived again from the entries; the net spacing list, a spacing that
// is no number, a code table that does not exist, and letters in a number field. What is
// stored survives the files: kuz.par and kelu.par written and read again give the form
// the values it stored. The files of its buttons: a new code table from the codes in use,
// and the symbol list that an empty list never overwrites.

#include "base/core/project_settings_values.h"
#include "kuz/selection/editor_settings_files.h"
#include "kuz/selection/editor_settings_values.h"

#include "base/core/code_table.h"
#include "base/core/editor_parameters.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text_file.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zov::kuz::selection {
namespace editor_settings_values_test {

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

// A project folder of its own, with the program-wide parameter sets put back afterwards.
struct EditorSettingsFiles : ::testing::Test {
    construct::testing::TempFolder folder;
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope{ui};
    base::ProjectSettings keptSettings = base::settings();
    base::ProjectParameters keptProject = base::projectParameters();
    base::EditorParameters keptEntries = base::editorParameters();
    base::EditorSettings keptEditor = base::editorSettings();
    base::CodeTable keptCodes = base::codeTable();

    EditorSettingsFiles() {
        base::projectParameters() = {};
        base::defaultProjectParameters();
        base::projectParameters().readSucceeded = true; // a new project's set
        base::settings().projectFolder = platform::SystemPath(folder.file(""));
        base::applyProjectParameters();
        base::settings().projectFolder = platform::SystemPath(folder.file(""));
        base::settings().kindFolders[2] = folder.file("");
    }
    ~EditorSettingsFiles() override {
        base::settings() = keptSettings;
        base::projectParameters() = keptProject;
        base::editorParameters() = keptEntries;
        base::editorSettings() = keptEditor;
        base::codeTable() = keptCodes;
    }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(EditorSettingsFiles, StoredValuesComeBackFromKuzParAndKeluPar) {
    std::ofstream(folder.file("Farver.tab")) << "1 $00FF0000\r\n";
    std::ofstream(folder.file("Vej.kod")) << "";
    ASSERT_EQ(base::readEditorParameters(), 0);
    EditorSettingValues v = loadEditorSettings(base::editorSettings(), base::projectParameters());
    // Each kind of control, in the form it is shown; names and folders in mixed case.
    const std::vector<std::pair<const char*, const char*>> typed{
        {"KUZkodefil1", "Vej.kod"},
        {"KUZFarveTabel1", "Farver.tab"},
        {"SpinEdit1", "7"},
        {"SpinEdit3", "12"},
        {"CheckBox10", "0"},
        {"CheckBox11", "0"},
        {"CheckBox4", "0"},
        {"RadioGroup1", "3"},
        {"CheckBox8", "1"},
        {"Netstr", "2.5"},
        {"SpinEdit6", "100"},
        {"CheckBox18", "0"},
        {"Edit1", "1500"},
        {"Edit2", "90.000"},
        {"RadioGroup4", "1"},
        {"CheckBox15", "0"},
        {"Edit5", "vej 12"},
        {"Edit6", "12.345"},
        {"RadioGroup2", "0"},
        {"Edit9", "4.500"},
        {"Edit7", "Symboler.lst"},
        {"RegComboBox1", "Mat3D.kod"},
        {"Edit11", "Tekstur/Billeder/"},
        {"Edit12", "Modeller/3DS/"},
        {"Edit4", "DTM-filer/Syd/"},
    };
    for (const auto& [name, value] : typed)
        v[indexOf(name)] = value;
    ASSERT_EQ(checkEditorSettings(v), std::nullopt);
    const auto stored = storeEditorSettingValues(
        v, base::editorParameters(), base::editorSettings(), base::projectParameters(),
        [](const std::string& name) { return base::tableFileField(name).exists; });
    EXPECT_TRUE(stored.messages.empty());
    base::applyProjectParameters();
    ASSERT_EQ(base::writeProjectParameters(), base::WriteResult::Written);
    ASSERT_EQ(base::writeEditorParameters(), base::WriteResult::Written);

    // A fresh run of the program reads both files.
    base::projectParameters() = {};
    base::editorSettings() = {};
    ASSERT_EQ(base::readProjectParameters(), 0);
    ASSERT_EQ(base::readEditorParameters(), 0);
    EXPECT_EQ(loadEditorSettings(base::editorSettings(), base::projectParameters()), v);
    EXPECT_EQ(base::settings().kindFolders[19], "DTM-filer/Syd/");
    EXPECT_EQ(base::settings().codeTable3DFileName, "Mat3D.kod");
    EXPECT_EQ(base::editorSettings().activeCode, "vej 12");
    EXPECT_NEAR(base::editorSettings().gridSpacing, 2.5, 1e-9);
}

TEST_F(EditorSettingsFiles, ANewCodeTableHoldsTheCodesInUseWithTheirOldEntries) {
    base::CodeTable& table = base::codeTable();
    table = base::CodeTable{};
    table.entries.resize(3);
    table.entries[1] = base::codeTableTemplate();
    table.entries[1].kode = "300";
    table.entries[1].beskriv = "Skel";
    table.entries[2] = base::codeTableTemplate();
    table.entries[2].kode = "900";
    table.entries[2].beskriv = "Ubrugt";
    table.codeCount = 2;
    std::ofstream(folder.file("ny.kod")) << "gammel\r\n";
    // Overwriting an existing file must be confirmed; no: nothing is written.
    ui.answerFile(folder.file("ny.kod")).answerAccept(false);
    EXPECT_EQ(newCodeTable([] { return std::vector<std::string>{"300", "205"}; }), std::nullopt);
    EXPECT_EQ(bytes(folder.file("ny.kod")), "gammel\r\n");

    ui.answerFile(folder.file("ny.kod")).answerAccept(true).answerAccept(true);
    const auto name = newCodeTable([] { return std::vector<std::string>{"300", "205"}; });
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, folder.file("ny.kod"));
    // The codes in use, sorted: 205 with the template's look, 300 with its own entry.
    base::CodeTable read;
    const auto lines = base::readTextLines(folder.file("ny.kod"));
    ASSERT_TRUE(lines);
    base::readCodeTableLines(*lines, read);
    ASSERT_EQ(read.codeCount, 2);
    EXPECT_EQ(read.at(1).kode, "205");
    EXPECT_EQ(read.at(1).beskriv, base::codeTableTemplate().beskriv);
    EXPECT_EQ(read.at(2).kode, "300");
    EXPECT_EQ(read.at(2).beskriv, "Skel");
    EXPECT_EQ(ui.pendingAnswers(), 0u);

    // No to the codes of the data: the file holds the current table's header only.
    ui.answerFile(folder.file("tom.kod")).answerAccept(false);
    ASSERT_TRUE(newCodeTable({}));
    base::CodeTable empty;
    base::readCodeTableLines(*base::readTextLines(folder.file("tom.kod")), empty);
    EXPECT_EQ(empty.codeCount, 0);

    // A table not read whole is never written out: the user is told, no file appears.
    table.completeRead = false;
    ui.answerFile(folder.file("halv.kod"));
    EXPECT_EQ(newCodeTable({}), std::nullopt);
    EXPECT_EQ(ui.texts(platform::UiCallKind::ShowError).back(),
              base::cannotSaveText(folder.file("halv.kod")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("halv.kod")));
}

TEST_F(EditorSettingsFiles, SymbolListsAreWrittenWholeAndAnEmptyListWritesNothing) {
    const std::string list = folder.file("symboler.lst");
    std::ofstream(list) << "gammel.bmp\r\n";
    EXPECT_FALSE(writeSymbolList(list, {}));
    EXPECT_EQ(ui.texts(platform::UiCallKind::ShowError), std::vector<std::string>{"Listen er tom"});
    EXPECT_EQ(bytes(list), "gammel.bmp\r\n");

    ASSERT_TRUE(writeSymbolList(list, {"Kirke.png", "/data/Mast.bmp"}));
    EXPECT_EQ(bytes(list), "Kirke.png\r\n/data/Mast.bmp\r\n");
    const auto names = readSymbolList(list);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"Kirke.png", "/data/Mast.bmp"}));
    // A bare name lies beside the list when it is there, else in the project folder.
    std::ofstream(folder.file("Kirke.png")) << "";
    EXPECT_EQ(symbolPicturePath("Kirke.png", list), folder.file("Kirke.png"));
    EXPECT_EQ(symbolPicturePath("/data/Mast.bmp", list), "/data/Mast.bmp");

    EXPECT_FALSE(readSymbolList(folder.file("mangler.lst")));
    EXPECT_EQ(ui.texts(platform::UiCallKind::ShowError).back(),
              base::cannotOpenText(folder.file("mangler.lst")));
}

} // namespace editor_settings_values_test
} // namespace zov::kuz::selection
