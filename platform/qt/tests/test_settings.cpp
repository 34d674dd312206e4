// Settings replace the registry: key paths keep the registry's names, and no value may be
// bent on the way through the INI file — least of all a folder path, whose "/" would
// open new keys if it were ever used as a name.
#include "platform/qt/settings.h"

#include "platform/cp1252.h"
#include "platform/tests/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace zov::platform;
using namespace zov::platform::literals;
using zov::platform::testing::ScratchFolder;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_saved = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", m_home.path().c_str(), 1);
    }
    void TearDown() override {
        if (m_saved)
            ::setenv("XDG_CONFIG_HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    ScratchFolder m_home;

private:
    std::optional<std::string> m_saved;
};

} // namespace

TEST_F(SettingsTest, LivesInTheUsersConfigFolder) {
    EXPECT_EQ(Settings::defaultFileName(), m_home.path() + "/zov/zov.ini");
    {
        Settings settings;
        EXPECT_EQ(settings.fileName(), m_home.path() + "/zov/zov.ini");
        settings.setText("kuz", "autoAccept", "1");
        EXPECT_TRUE(settings.sync());
    }
    const std::string ini = ScratchFolder::read(m_home.path() + "/zov/zov.ini");
    EXPECT_NE(ini.find("[kuz]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("autoAccept=1"), std::string::npos) << ini;
}

TEST(Settings, KeyPathsKeepTheRegistryNames) {
    struct Case {
        const char* registry;
        const char* key;
    };
    const Case cases[] = {
        {"\\Software\\zov\\kuz\\input1", "kuz/input1"},
        {"\\Software\\zov\\kuz\\input1\\", "kuz/input1"},
        {"SOFTWARE\\ZOV\\winstate\\kuz\\Palette1", "winstate/kuz/Palette1"},
        {"kuz\\recentfiles/RecentFiles", "kuz/recentfiles/RecentFiles"},
        {"//kuz//menus//", "kuz/menus"},
        {"\\Software\\Other\\x", "Software/Other/x"},
        {"\\Software\\zov", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Settings::keyPath(c.registry), c.key) << c.registry;
    EXPECT_TRUE(Settings::isValidValueName("File1"));
    EXPECT_FALSE(Settings::isValidValueName(""));
    EXPECT_FALSE(Settings::isValidValueName("C:/zov6"));
    EXPECT_FALSE(Settings::isValidValueName("C:\\zov6"));
}

TEST_F(SettingsTest, ValuesSurviveTheFile) {
    const std::string folder = "/home/jens/Projekter/Vej 12/";
    const std::string windowsFolder = "C:\\zov6\\Vej 12\\";
    const std::string danish(" Ny Tekststørrelse: æøå ÆØÅ € "_cp);
    const std::string utf8Path = "/data/\xC5\x81\xC3\xB3"
                                 "d\xC5\xBA/proj"; // "Łódź" lies outside Windows-1252
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.push_back(static_cast<char>(b));
    {
        Settings settings;
        EXPECT_TRUE(settings.setPath("", "Lastproj", folder));
        EXPECT_TRUE(settings.setText("", "Defproj", windowsFolder));
        EXPECT_TRUE(settings.setText("kuz", "danish", danish));
        EXPECT_TRUE(settings.setText("kuz", "comma", "Hansen, Jens"));
        EXPECT_TRUE(settings.setText("kuz", "at", "@Variant(x)"));
        EXPECT_TRUE(settings.setText("kuz", "empty", ""));
        EXPECT_TRUE(settings.setText("kuz", "quoted", "\"a\" = b; c"));
        EXPECT_TRUE(settings.setPath("kuz", "utf8Path", utf8Path));
        EXPECT_TRUE(settings.setInteger("kuz", "count", -42));
        EXPECT_TRUE(settings.setBoolean("kuz", "on", true));
        EXPECT_TRUE(settings.setBoolean("kuz", "off", false));
        EXPECT_TRUE(settings.setBytes("winstate/kuz/Palette1", "geometry", allBytes));
        EXPECT_TRUE(settings.sync());
    }
    Settings settings;
    EXPECT_EQ(settings.path("", "Lastproj"), folder);
    EXPECT_EQ(settings.text("", "Lastproj"), folder);
    EXPECT_EQ(settings.text("", "Defproj"), windowsFolder);
    EXPECT_EQ(settings.text("kuz", "danish"), danish);
    EXPECT_EQ(settings.text("kuz", "comma"), "Hansen, Jens");
    EXPECT_EQ(settings.text("kuz", "at"), "@Variant(x)");
    EXPECT_EQ(settings.text("kuz", "empty"), "");
    EXPECT_EQ(settings.text("kuz", "quoted"), "\"a\" = b; c");
    EXPECT_EQ(settings.path("kuz", "utf8Path"), utf8Path);
    EXPECT_EQ(settings.integer("kuz", "count", 0), -42);
    EXPECT_TRUE(settings.boolean("kuz", "on", false));
    EXPECT_FALSE(settings.boolean("kuz", "off", true));
    EXPECT_EQ(settings.bytes("winstate/kuz/Palette1", "geometry"), allBytes);
    EXPECT_EQ(settings.text("kuz", "missing"), std::nullopt);
    EXPECT_EQ(settings.text("kuz", "missing", "N"), "N");

    // The folder paths are values: no key was made of their parts.
    EXPECT_EQ(settings.childGroups(""), (std::vector<std::string>{"kuz", "winstate"}));
    EXPECT_EQ(settings.valueNames(""), (std::vector<std::string>{"Defproj", "Lastproj"}));
    EXPECT_TRUE(settings.childGroups("kuz").empty());
}

TEST_F(SettingsTest, ListsSurviveTheFile) {
    const std::vector<std::vector<std::string>> lists = {
        {},
        {""},
        {"abc"},
        {"a,b"},
        {"a", "", "c"},
        {"/home/jens/Vej 12", "C:\\zov6\\proj\\", "Hansen, Jens", "\"quoted\"", " lead ", "@x",
         std::string("æøå €"_cp)},
    };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::string name = "input" + std::to_string(i);
        {
            Settings settings;
            EXPECT_TRUE(settings.setTextList("kuz", name, lists[i]));
        }
        Settings settings;
        EXPECT_EQ(settings.textList("kuz", name), lists[i]) << name;
    }
}

TEST_F(SettingsTest, GroupsListAndRemove) {
    Settings settings;
    const std::string recent = Settings::keyPath("kuz\\recentfiles\\RecentFiles");
    settings.setInteger(recent, "Num", 2);
    settings.setPath(recent, "File1", "/data/a.kat");
    settings.setPath(recent, "File2", "/data/b.kat");
    settings.setText("kuz/menus", "menu1", "x");
    settings.setText("kuz", "autoSnap", "1");

    EXPECT_EQ(settings.childGroups("kuz"), (std::vector<std::string>{"menus", "recentfiles"}));
    EXPECT_EQ(settings.valueNames(recent), (std::vector<std::string>{"File1", "File2", "Num"}));
    EXPECT_EQ(settings.valueNames("\\Software\\zov\\kuz"), std::vector<std::string>{"autoSnap"});
    EXPECT_TRUE(settings.contains(recent, "File2"));

    settings.removeValue(recent, "File2");
    EXPECT_FALSE(settings.contains(recent, "File2"));
    EXPECT_TRUE(settings.contains(recent, "File1"));

    settings.removeGroup("kuz/recentfiles");
    EXPECT_TRUE(settings.valueNames(recent).empty());
    EXPECT_EQ(settings.childGroups("kuz"), std::vector<std::string>{"menus"});
    EXPECT_EQ(settings.text("kuz", "autoSnap"), "1");
    settings.removeGroup("");
    EXPECT_EQ(settings.text("kuz", "autoSnap"), "1") << "an empty key removes nothing";
}

TEST_F(SettingsTest, RefusesNamesWithSeparatorsAndReadsBadValuesAsFallback) {
    Settings settings;
    EXPECT_FALSE(settings.setText("openprj", "/home/jens/proj", ""));
    EXPECT_FALSE(settings.setInteger("kuz", "a\\b", 1));
    EXPECT_FALSE(settings.setTextList("kuz", "", {"x"}));
    EXPECT_TRUE(settings.childGroups("openprj").empty());
    EXPECT_TRUE(settings.childGroups("").empty());
    EXPECT_EQ(settings.text("kuz", "a/b"), std::nullopt);

    settings.setText("kuz", "number", "12abc");
    settings.setText("kuz", "spaced", " 17 ");
    settings.setText("kuz", "flag", "J");
    settings.setText("kuz", "one", "1");
    EXPECT_EQ(settings.integer("kuz", "number", -999), -999);
    EXPECT_EQ(settings.integer("kuz", "spaced", -999), 17);
    EXPECT_EQ(settings.integer("kuz", "missing", 5), 5);
    EXPECT_TRUE(settings.boolean("kuz", "flag", true));
    EXPECT_FALSE(settings.boolean("kuz", "flag", false));
    EXPECT_TRUE(settings.boolean("kuz", "one", false));
}

TEST_F(SettingsTest, SyncReportsAFileThatCannotBeWritten) {
    const std::string blocker = m_home.write("blocker", "x");
    Settings settings(blocker + "/zov/zov.ini");
    settings.setText("kuz", "autoAccept", "1");
    EXPECT_FALSE(settings.sync());
}
