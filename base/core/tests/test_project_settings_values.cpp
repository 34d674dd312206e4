// The values of "ZOV Indstillinger" go back into kelu.par as the form showed them:
// the zone right-justified, the header rule "S1", names and folders as typed (never
// upper-cased), and nothing at all when a number field holds letters.

#include "base/core/project_settings_values.h"

#include "base/core/project_settings.h"
#include "base/core/tests/project_fixture.h"
#include "tests/support/ordinary_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zov::base {
namespace project_settings_values_test {

int indexOf(const char* name) {
    const auto& c = projectSettingsControls();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (std::string(c[i].name) == name)
            return static_cast<int>(i);
    ADD_FAILURE() << name;
    return 0;
}

// A project folder of its own, and the program-wide settings put back afterwards.
struct ProjectSettingsValuesTest : testing::ProjectFixture {
    ProjectParameters p;
};

TEST_F(ProjectSettingsValuesTest, UtmZone32IsStoredAsBlankAnd32) {
    p.setValue(2, "UTM");
    p.setValue(240, " 33");
    auto v = loadProjectSettings(p);
    EXPECT_EQ(v.controls[indexOf("BMSpinEdit1")], "33");
    v.controls[indexOf("BMSpinEdit1")] = "32";
    ASSERT_FALSE(checkProjectSettings(v));
    storeProjectSettings(v, p);
    EXPECT_EQ(p.value(240), " 32");
    EXPECT_EQ(p.value(2), "UTM");
}

TEST_F(ProjectSettingsValuesTest, FirstPageOnlyStoresS1AndReopensTicked) {
    p.setValue(35, "JA");
    auto v = loadProjectSettings(p);
    EXPECT_TRUE(v.header.printHeader);
    v.header.firstPageOnly = true;
    storeProjectSettings(v, p);
    EXPECT_EQ(p.value(35), "S1");
    const auto again = loadProjectSettings(p);
    EXPECT_TRUE(again.header.firstPageOnly);
    EXPECT_FALSE(again.header.printHeader);
}

TEST_F(ProjectSettingsValuesTest, ChecksAndEditorSwitch) {
    p.setValue(75, "JA");
    p.setValue(233, "");
    auto v = loadProjectSettings(p);
    EXPECT_EQ(v.controls[indexOf("CheckBox2")], "1");
    EXPECT_EQ(v.controls[indexOf("CheckBox8")], "1"); // ticked unless it reads as no
    v.controls[indexOf("CheckBox2")] = "0";
    storeProjectSettings(v, p);
    EXPECT_EQ(p.value(75), "NEJ");
    EXPECT_EQ(p.value(233), "JA");
}

TEST_F(ProjectSettingsValuesTest, NamesAndFoldersAreStoredAsTyped) {
    auto v = loadProjectSettings(p);
    v.controls[indexOf("Edit15")] = "/usr/bin/gedit";
    v.controls[indexOf("stdKodeFil1")] = "Kommune.kod";
    v.controls[indexOf("Edit7")] = "  /home/lm/Par/kelu2.par  ";
    v.folders[8].folder = "/home/lm/Sager/Punkter/";
    v.folders[15].folder = "/home/lm/Dbf/";
    storeProjectSettings(v, p);
    EXPECT_EQ(p.value(65), "/usr/bin/gedit");
    EXPECT_EQ(p.value(87), "Kommune.kod");
    EXPECT_EQ(p.value(228), "/home/lm/Par/kelu2.par");
    EXPECT_EQ(p.value(58), "/home/lm/Sager/Punkter/");
    // Kind 15 has no entry: its folder lasts for the run only.
    EXPECT_EQ(settings().kindFolders[15], "/home/lm/Dbf/");
    for (int e = 1; e <= projectParameterCount; ++e)
        EXPECT_NE(p.value(e), "/home/lm/Dbf/") << e;
    EXPECT_EQ(folderWithSeparator("/home/lm/Sager"), "/home/lm/Sager/");
}

TEST_F(ProjectSettingsValuesTest, LettersInANumberFieldAreRefused) {
    const char* fields[] = {"SpinEdit17", "MaskEdit1", "BMSpinEdit1", "Edit28"};
    for (const char* f : fields) {
        SCOPED_TRACE(f);
        auto v = loadProjectSettings(p);
        v.controls[indexOf(f)] = "12x";
        const auto message = checkProjectSettings(v);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->rfind("Fejl i numerisk input !", 0), 0u) << *message;
    }
    auto v = loadProjectSettings(p);
    v.controls[indexOf("MaskEdit1")] = "6390000.5";
    EXPECT_FALSE(checkProjectSettings(v));
}

TEST_F(ProjectSettingsValuesTest, ChosenFolderMustBeAFolderTheUserMayEnter) {
    const std::string file = path("kelu.par");
    std::ofstream(file) << "1 400 GON\r\n";
    const std::string locked = path("laast");
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_FALSE(checkChosenFolder(path("")));
    EXPECT_EQ(checkChosenFolder(file).value_or(""), file + " er ikke en mappe !");
    EXPECT_EQ(checkChosenFolder(path("mangler")).value_or(""),
              "Mappen " + path("mangler") + " findes ikke !");
    // Root enters every folder whatever its bits say: the user's own case runs as a user.
    const std::string usable = path("aaben");
    std::filesystem::create_directory(usable);
    const bool held = test_support::asOrdinaryUser(path(""), [&] {
        const std::string refusal = checkChosenFolder(locked).value_or("");
        const std::string openRefusal = checkChosenFolder(usable).value_or("");
        EXPECT_EQ(refusal, "Ingen adgang til mappen " + locked + " !");
        EXPECT_EQ(openRefusal, "");
        return refusal == "Ingen adgang til mappen " + locked + " !" && openRefusal.empty();
    });
    EXPECT_TRUE(held) << "a folder without rights, and one with them, checked as a user";
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

} // namespace project_settings_values_test
} // namespace zov::base
