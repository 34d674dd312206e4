// The symbol file, the stroke font and the bitmap-symbol list read at start-up.

#include "base/core/editor_parameters.h"
#include "base/core/project_settings.h"
#include "kuz/model/startup_files.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zov::kuz {
namespace startup_files_test {

using namespace platform::literals;
using testing::TempFolder;
using testing::writeBytes;

TEST(StartupFilesTest, VertexLines) {
    struct Case {
        const char* line;
        bool vertex;
        const char* number;
        const char* code;
        double v1, v2;
    };
    const Case cases[] = {
        {"6 1 KBR 0.5 -1.25", true, "1", "KBR", 0.5, -1.25},
        {"   6,31,kbr,2,3", true, "31", "kbr", 2, 3}, // commas separate, case kept by the reader
        {"6 1 KBR 0.5", true, "1", "KBR", 0.5, 0},    // a missing value is an offset of 0
        {"6 1 KBR x 2", true, "1", "KBR", 0, 2},
        {"6 1 KBR x y", false, "", "", 0, 0}, // neither value is a number
        {"6 1 KBR", false, "", "", 0, 0},
        {"5 1 KBR 1 2", false, "", "", 0, 0}, // not a vertex record
        {"61 1 KBR 1 2", false, "", "", 0, 0},
        {"", false, "", "", 0, 0},
        // The point number keeps 13 characters (its last one is the pen), the code 10.
        {"6 ABCDEFGHIJKL19 SYMBOLNAME12 1 2", true, "ABCDEFGHIJKL1", "SYMBOLNAME", 1, 2},
    };
    for (const Case& c : cases) {
        std::string number, code;
        double v1 = -1, v2 = -1;
        ASSERT_EQ(parseVectorVertexLine(c.line, number, code, v1, v2), c.vertex) << c.line;
        if (!c.vertex)
            continue;
        EXPECT_EQ(number, c.number) << c.line;
        EXPECT_EQ(code, c.code) << c.line;
        EXPECT_NEAR(v1, c.v1, 1e-9) << c.line;
        EXPECT_NEAR(v2, c.v2, 1e-9) << c.line;
    }
}

TEST(StartupFilesTest, SymbolAxesByAxisOrderAndFontCharactersByCase) {
    struct Case {
        const char* axis;
        double first, second;
    };
    // The line's values are (1, 2).
    for (const Case& c : {Case{"NW", 2, 1}, Case{"EN", -1, 2}, Case{"NE", -2, 1}}) {
        SymbolVertices symbols;
        ASSERT_TRUE(addSymbolVertexLine("6 11 brønd 1 2"_cp, c.axis, symbols));
        const VectorVertices* v = symbols.find(" BRØND "_cp);
        ASSERT_NE(v, nullptr) << c.axis;
        ASSERT_EQ(v->size(), 1u);
        EXPECT_EQ((*v)[0].pen, '1');
        EXPECT_NEAR((*v)[0].first, c.first, 1e-9) << c.axis;
        EXPECT_NEAR((*v)[0].second, c.second, 1e-9) << c.axis;
    }
    StrokeFontVertices font;
    ASSERT_TRUE(addFontVertexLine("6 1 A 0.1 0.2", font));
    ASSERT_TRUE(addFontVertexLine("6 9 a 0.3 0.4", font));
    ASSERT_TRUE(addFontVertexLine("6 0 CHR_A 0.5 0.6", font)); // the code's last character
    EXPECT_FALSE(addFontVertexLine("7 1 A 0.1 0.2", font));
    ASSERT_EQ(font.characters['A'].size(), 2u);
    ASSERT_EQ(font.characters['a'].size(), 1u);
    // Always exchanged: the second value runs along the text.
    EXPECT_NEAR(font.characters['A'][0].first, 0.2, 1e-9);
    EXPECT_NEAR(font.characters['A'][0].second, 0.1, 1e-9);
    EXPECT_EQ(font.characters['a'][0].pen, '9');
}

class StartupFilesLoad : public ::testing::Test {
protected:
    void SetUp() override {
        saved = base::settings();
        std::filesystem::create_directories(project());
        std::filesystem::create_directories(program());
        base::settings().projectFolder = platform::SystemPath(project());
        request.projectFolder = platform::SystemPath(project());
        request.programFolder = platform::SystemPath(program());
        request.axisOrder = "NW";
    }
    void TearDown() override { base::settings() = saved; }
    std::string project() const { return folder.file("sag"); }
    std::string program() const { return folder.file("bin"); }
    std::vector<std::string> shownErrors() const {
        return ui.port.texts(platform::UiCallKind::ShowError);
    }

    base::ProjectSettings saved;
    TempFolder folder;
    testing::ScriptedUi ui;
    StartupFilesRequest request;
};

TEST_F(StartupFilesLoad, ReadsTheFilesWhereTheProjectKeepsThem) {
    // Made on Windows: the names on disk are upper case, a line of another record and a
    // header in between.
    writeBytes(
        project() + "/STD.SYM",
        " 8 2==> symboler\r\n6 1 KBR -0.5 -0.5\r\n6 1 KBR 0.5 0.5\r\n10 tekst\r\n6 3 BRND 1 0\r\n");
    writeBytes(program() + "/KUZ.FON", "6 1 A 0 0\r\n6 1 A 0.5 1\r\n6 9 A 1 0\r\n6 1 b 0 0\r\n");
    request.symbolFile = " std.sym ";
    const StartupFiles files = loadStartupFiles(request);
    EXPECT_TRUE(files.messages.empty());
    ASSERT_TRUE(files.symbolsLoaded());
    EXPECT_TRUE(files.symbols.loaded);
    EXPECT_TRUE(files.font.loaded);
    EXPECT_EQ(files.symbolFile.path, project() + "/STD.SYM");
    EXPECT_EQ(files.symbolFile.count, 3u);
    ASSERT_NE(files.symbols.find("kbr"), nullptr);
    EXPECT_EQ(files.symbols.find("kbr")->size(), 2u);
    EXPECT_EQ(files.symbols.find("BRND")->front().pen, '3');
    EXPECT_EQ(files.symbols.find("NONE"), nullptr);
    ASSERT_TRUE(files.fontLoaded());
    EXPECT_EQ(files.fontFile.count, 4u);
    EXPECT_EQ(files.font.characters['A'].size(), 3u);
    EXPECT_EQ(files.font.characters['b'].size(), 1u);
    EXPECT_TRUE(files.font.characters['B'].empty());
    EXPECT_EQ(files.symbolList.state, StartupFileState::NotNamed);

    // A symbol file named on a Windows drive travels with the project folder.
    request.symbolFile = "C:\\ZOV6\\PROJ\\std.sym";
    EXPECT_EQ(loadStartupFiles(request).symbolFile.path, project() + "/STD.SYM");
    // A bare ".sym" name is a code-table file: the code-table folder comes first.
    std::filesystem::create_directories(project() + "/kode");
    writeBytes(project() + "/kode/std.sym", "6 1 KODE 0 0\r\n");
    base::settings().kindFolders[2] = project() + "/kode";
    request.symbolFile = "std.sym";
    const StartupFiles inKind = loadStartupFiles(request);
    EXPECT_EQ(inKind.symbolFile.path, project() + "/kode/std.sym");
    EXPECT_NE(inKind.symbols.find("KODE"), nullptr);
}

TEST_F(StartupFilesLoad, SettingsOffMissingAndBrokenFiles) {
    writeBytes(project() + "/std.sym", "6 1 KBR 0 0\r\n");
    writeBytes(program() + "/kuz.fon", "6 1 A 0 0\r\n");
    request.symbolFile = "std.sym";

    // Settings off: neither file is read.
    request.ownSymbols = false;
    request.ownStrokeFont = false;
    StartupFiles off = loadStartupFiles(request);
    EXPECT_EQ(off.symbolFile.state, StartupFileState::Off);
    EXPECT_EQ(off.fontFile.state, StartupFileState::Off);
    EXPECT_TRUE(off.symbols.byName.empty());
    EXPECT_TRUE(off.font.characters['A'].empty());
    request.ownSymbols = true;
    request.ownStrokeFont = true;

    // Nothing named, or named and not there: skipped without a message.
    request.symbolFile = "   ";
    EXPECT_EQ(loadStartupFiles(request).symbolFile.state, StartupFileState::NotNamed);
    request.symbolFile = "andet.sym";
    std::filesystem::remove(program() + "/kuz.fon");
    std::filesystem::create_directories(program() + "/kuz.fon"); // a folder is no font
    StartupFiles missing = loadStartupFiles(request);
    EXPECT_EQ(missing.symbolFile.state, StartupFileState::Missing);
    EXPECT_EQ(missing.fontFile.state, StartupFileState::Missing);
    EXPECT_TRUE(missing.messages.empty());
    EXPECT_FALSE(missing.symbolsLoaded());

    // A file that holds no vertex line at all is the wrong file: reported once, and
    // nothing of it is used.
    writeBytes(project() + "/andet.sym", " 8 kun en kommentar\r\n6 1 KBR x y\r\n\x01\x02\xff\r\n");
    std::filesystem::remove(program() + "/kuz.fon");
    writeBytes(program() + "/kuz.fon", "");
    StartupFiles broken = loadStartupFiles(request);
    EXPECT_EQ(broken.symbolFile.state, StartupFileState::Unreadable);
    EXPECT_EQ(broken.fontFile.state, StartupFileState::Unreadable);
    EXPECT_FALSE(broken.symbolsLoaded());
    EXPECT_FALSE(broken.fontLoaded());
    EXPECT_FALSE(broken.symbols.loaded);
    EXPECT_FALSE(broken.font.loaded);
    ASSERT_EQ(broken.messages.size(), 2u);
    EXPECT_EQ(broken.messages[0], "Fejl ved filen: " + project() + "/andet.sym");
    EXPECT_EQ(broken.messages[1], "Fejl ved filen: " + program() + "/kuz.fon");
    reportStartupFiles(broken);
    EXPECT_EQ(shownErrors(), broken.messages);
}

TEST_F(StartupFilesLoad, BitmapSymbolListKeepsTheNumbersOfItsPictures) {
    std::filesystem::create_directories(project() + "/symboler");
    writeBytes(project() + "/symboler/brønd.png", "x");
    writeBytes(project() + "/skilt.png", "x");
    // The list is a project file: Windows-1252 names.
    writeBytes(project() + "/symboler/liste.txt",
               std::string("brønd.png\r\n\r\nmangler.png\r\nskilt.png\r\n"_cp) + project() +
                   std::string("/symboler/brønd.png\r\n"_cp));
    request.symbolListFile = project() + "/symboler/liste.txt";
    // The list does not depend on the vector settings.
    request.ownSymbols = false;
    const StartupFiles files = loadStartupFiles(request);
    EXPECT_EQ(files.symbolList.state, StartupFileState::Loaded);
    ASSERT_EQ(files.symbolPictures.size(), 4u);
    EXPECT_EQ(files.symbolPictures[0], project() + "/symboler/brønd.png"); // beside the list
    EXPECT_EQ(files.symbolPictures[1], project() + "/mangler.png");        // keeps its number 2
    EXPECT_EQ(files.symbolPictures[2], project() + "/skilt.png");          // in the project folder
    EXPECT_EQ(files.symbolPictures[3], project() + "/symboler/brønd.png");
    EXPECT_TRUE(files.messages.empty());

    request.symbolListFile = project() + "/ingen.txt";
    EXPECT_EQ(loadStartupFiles(request).symbolList.state, StartupFileState::Missing);
}

TEST(StartupFilesRequestTest, TakesTheSettingsOfTheProject) {
    base::ProjectSettings project;
    project.projectFolder = "/p";
    project.programFolder = "/bin/";
    project.symbolFileName = "std.sym";
    project.axisOrder = "EN";
    base::EditorSettings editor;
    editor.ownSymbols = false;
    editor.symbolListFile = "liste.txt";
    const StartupFilesRequest r = startupFilesRequest(project, editor);
    EXPECT_EQ(r.projectFolder, "/p");
    EXPECT_EQ(r.programFolder, "/bin/");
    EXPECT_EQ(r.symbolFile, "std.sym");
    EXPECT_EQ(r.symbolListFile, "liste.txt");
    EXPECT_FALSE(r.ownSymbols);
    EXPECT_TRUE(r.ownStrokeFont);
    EXPECT_EQ(r.axisOrder, "EN");
}

} // namespace startup_files_test
} // namespace zov::kuz
