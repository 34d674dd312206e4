// Start-up and shutdown on fixture projects: the project folder from the command line,
// "Defproj" or the dialog, with the messages that end the program; the parameter files
// read, and at the end written back, never a file that failed to read; the catalogue
// named in another letter case or with Windows separators.

#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/tests/memory_registry.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/startup.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace zov::kuz::window {
namespace startup_test {

namespace fs = std::filesystem;
using platform::UiCallKind;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using base::test::MemoryRegistry;

// A project folder with the demo project's kelu.par and kelu.adm, and a catalogue.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // Set by ctest; checked before anything is made, so a run without it leaves nothing.
        const char* source = std::getenv("ZOV_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "ZOV_SOURCE_DIR is not set (run the test through ctest)";
        std::string pattern = (fs::temp_directory_path() / "kuzstart-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        project = root / "projekt";
        fs::create_directories(project / "Data");
        const fs::path demo = fs::path(source) / "data" / "demo";
        fs::copy_file(demo / "kelu.par", project / "kelu.par");
        fs::copy_file(demo / "kelu.adm", project / "kelu.adm");
        writeBytes(project / "Data" / "Skel.PKT",
                   " 6 P1           100.0              10.000        10.000        5.000\r\n");
        cwd = fs::current_path();
        base::setProjectRegistry(&registry);
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
    }
    void TearDown() override {
        base::setProjectRegistry(nullptr);
        fs::current_path(cwd);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    MemoryRegistry registry;
    fs::path root, project, cwd;
};

TEST_F(Startup, CommandLineCases) {
    struct Case {
        std::vector<std::string> arguments;
        std::string folder; // expected project folder, empty when the program ends
        std::string message;
    };
    const std::string p = project.string();
    const Case cases[] = {
        {{p, "Data/Skel.PKT"}, p, ""},
        {{p + "/", "skel.pkt"}, p, ""},
        {{(root / "gone").string(), "a.pkt"},
         "",
         "Mappe " + (root / "gone").string() + " findes ikke!"},
        {{p, "Mangler/a.pkt"}, "", "Mappe for Mangler/a.pkt findes ikke!"},
        {{"a.pkt"}, (root / "program").string(), ""},
    };
    for (const Case& c : cases) {
        platform::FakeUiPort local;
        platform::ScopedUiPort localScope(local);
        const ProjectChoice choice =
            chooseProject(c.arguments, platform::SystemPath((root / "program").string() + "/"), {});
        EXPECT_EQ(choice.terminate, c.folder.empty()) << c.arguments[0];
        if (!c.folder.empty()) {
            EXPECT_EQ(choice.projectFolder.native(), c.folder);
            EXPECT_TRUE(local.texts(UiCallKind::ShowInfo).empty());
        } else {
            EXPECT_EQ(local.texts(UiCallKind::ShowInfo),
                      (std::vector<std::string>{c.message, "KUZ afsluttes ..."}));
        }
    }
}

TEST_F(Startup, TheTraceGoesToThePrivateTemporaryFolderOnlyWhenItsFileIsThere) {
    const std::string folder = base::tempFolder();
    ASSERT_FALSE(folder.empty());
    const fs::path trace = fs::path(folder) / "kuz_debug.txt";
    fs::remove(trace);
    EXPECT_FALSE(base::openDebugLog("kuz_debug.txt"));
    chooseProject({project.string(), "a.pkt"}, "/", {});
    EXPECT_FALSE(fs::exists(trace));
    writeBytes(trace, "old\n");
    ASSERT_TRUE(base::openDebugLog("kuz_debug.txt"));
    chooseProject({project.string(), "a.pkt"}, "/", {});
    base::closeDebugLog();
    const std::string lines = readBytes(trace);
    EXPECT_EQ(lines.find("old"), std::string::npos); // rewritten
    EXPECT_NE(lines.find("paramCount = 2"), std::string::npos);
    EXPECT_NE(lines.find("ZOVPrjDir: " + project.string()), std::string::npos);
    // The private folder is the user's own.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::remove(trace);
}

TEST_F(Startup, ThreeArgumentsTakeTheDefaultProjectElseTheDialog) {
    registry.values["Defproj"] = project.string();
    ProjectChoice choice = chooseProject({"a", "b", "c"}, "/", {});
    EXPECT_FALSE(choice.terminate);
    EXPECT_EQ(choice.projectFolder.native(), project.string());
    EXPECT_TRUE(choice.catalogue.empty());

    registry.values.erase("Defproj");
    registry.values["Lastproj"] = project.string();
    std::string shownAt;
    choice = chooseProject({}, "/", [&](const std::string& start) {
        shownAt = start;
        return std::optional<ProjectDialogAnswer>();
    });
    EXPECT_EQ(shownAt, project.string());
    EXPECT_TRUE(choice.terminate);
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{usageText()});
}

TEST_F(Startup, MissingParameterFilesEndTheProgram) {
    fs::remove(project / "kelu.adm");
    HeadlessEditor run;
    EXPECT_FALSE(startEditor(run.editor(), {platform::SystemPath(project.string()), "", false}));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Parameterfiler findes ikke i " + project.string()});
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{"KUZ afsluttes ..."});
}

TEST_F(Startup, ALoadedProjectWritesItsFilesAtTheEnd) {
    HeadlessEditor run;
    ASSERT_TRUE(startEditor(run.editor(),
                            {platform::SystemPath(project.string()), "data\\SKEL.pkt", false}));
    EXPECT_EQ(run.model().pointCount, 1);
    EXPECT_EQ(run.editor().caption(),
              "ZOV Version 6.23 - " + (project / "Data" / "Skel.PKT").string());
    EXPECT_TRUE(fs::exists(project / "kuz.par")); // a missing kuz.par is made at once
    fs::remove(project / "kuz.par");
    closeEditor(run.editor());
    EXPECT_TRUE(fs::exists(project / "kuz.par"));
    EXPECT_TRUE(fs::exists(project / "kelu.par"));
    EXPECT_TRUE(fs::exists(project / "kelu.adm"));
    EXPECT_EQ(registry.values["Lastproj"], project.string());
}

TEST_F(Startup, AFileThatFailedToReadIsNeverWritten) {
    // A damaged kuz.par: the editor starts on its defaults and keeps the file.
    const std::string damagedEditor = "xx not a parameter line\r\n";
    writeBytes(project / "kuz.par", damagedEditor);
    {
        HeadlessEditor run;
        ASSERT_TRUE(startEditor(run.editor(), {platform::SystemPath(project.string()), "", false}));
        closeEditor(run.editor());
        EXPECT_EQ(readBytes(project / "kuz.par"), damagedEditor);
    }
    // A damaged kelu.par ends the start-up with the reader's message, and nothing writes it.
    const std::string damaged = "  1 400 GON\r\nnot a number\r\n";
    writeBytes(project / "kelu.par", damaged);
    HeadlessEditor run;
    EXPECT_FALSE(startEditor(run.editor(), {platform::SystemPath(project.string()), "", false}));
    EXPECT_FALSE(ui.texts(UiCallKind::ShowError).empty());
    closeEditor(run.editor());
    EXPECT_EQ(readBytes(project / "kelu.par"), damaged);
}

TEST_F(Startup, AProjectSwitchKeepsTheCatalogue) {
    const fs::path other = root / "andet";
    fs::create_directories(other);
    fs::copy_file(project / "kelu.par", other / "kelu.par");
    fs::copy_file(project / "kelu.adm", other / "kelu.adm");
    HeadlessEditor run;
    ASSERT_TRUE(startEditor(run.editor(),
                            {platform::SystemPath(project.string()), "Data/Skel.PKT", false}));
    const platform::SystemPath catalogue = run.model().catalogueFile;
    ASSERT_TRUE(switchProject(run.editor(), platform::SystemPath(other.string())));
    EXPECT_EQ(base::settings().projectFolder.native(), other.string());
    EXPECT_EQ(run.model().catalogueFile, catalogue);
    EXPECT_EQ(run.model().pointCount, 1);
    EXPECT_TRUE(fs::exists(other / "kuz.par")); // a missing kuz.par is made at once
    // A project whose kelu.par cannot be read ends the program.
    const fs::path broken = root / "brudt";
    fs::create_directories(broken);
    writeBytes(broken / "kelu.par", "not a number\r\n");
    fs::copy_file(project / "kelu.adm", broken / "kelu.adm");
    EXPECT_FALSE(switchProject(run.editor(), platform::SystemPath(broken.string())));
}

// A relative project folder is taken where the program was started, before the start-up
// changes into it; a catalogue named that is not there is said, and the editor starts
// untitled.
TEST_F(Startup, ARelativeProjectFolderAndAMissingCatalogue) {
    const char* source = std::getenv("ZOV_SOURCE_DIR");
    fs::copy_file(fs::path(source) / "data" / "demo" / "demo.kod", project / "demo.kod");
    fs::current_path(root);
    ProjectChoice choice = chooseProject({"projekt", "Data/Skel.PKT"}, "/", {});
    ASSERT_FALSE(choice.terminate);
    EXPECT_EQ(choice.projectFolder.native(), project.string());
    {
        HeadlessEditor run;
        ASSERT_TRUE(startEditor(run.editor(), choice));
        EXPECT_EQ(run.model().pointCount, 1);
        EXPECT_TRUE(ui.texts(UiCallKind::ShowError).empty());
    }
    fs::current_path(root);
    choice = chooseProject({"./projekt/", "mangler.pkt"}, "/", {});
    EXPECT_EQ(choice.projectFolder.native(), project.string());
    HeadlessEditor run;
    ASSERT_TRUE(startEditor(run.editor(), choice));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Filen: mangler.pkt eksisterer ikke !"});
    EXPECT_EQ(run.model().catalogueFile.native(), "uden_navn.pkt");
    EXPECT_EQ(run.model().pointCount, 0);
}

// The demo catalogue with 512 bytes of junk (NUL bytes and line ends among them) after
// its line 35: whether it came from the command line or through "Å&bn...", every load
// message shows and "&Gem" asks before it writes over the lines the load left out.
TEST_F(Startup, ADamagedCatalogueAsksBeforeItsLinesAreLost) {
    const char* source = std::getenv("ZOV_SOURCE_DIR");
    const std::string demo = readBytes(fs::path(source) / "data" / "demo" / "demo.pkt");
    std::size_t at = 0;
    for (int line = 0; line < 35; ++line)
        at = demo.find('\n', at) + 1;
    // Eight lines of 64 bytes: every other one holds NUL bytes, the rest are no records.
    std::string junk;
    std::uint32_t seed = 57;
    for (int line = 0; line < 8; ++line) {
        for (int i = 0; i < 62; ++i) {
            seed = seed * 1103515245u + 12345u;
            const unsigned byte = (seed >> 16) & 0xff;
            junk +=
                line % 2 == 0 && i % 9 == 4 ? '\0' : static_cast<char>(byte < 0x20 ? 'x' : byte);
        }
        junk += "\r\n";
    }
    ASSERT_EQ(junk.size(), 512u);
    const std::string damaged = demo.substr(0, at) + junk + demo.substr(at);
    const fs::path file = project / "skade.pkt";
    writeBytes(file, damaged);
    fs::copy_file(fs::path(source) / "data" / "demo" / "demo.kod", project / "demo.kod");

    const auto expectBothMessagesAndTheQuestion = [&](HeadlessEditor& run) {
        const auto errors = ui.texts(UiCallKind::ShowError);
        ui.clear();
        const auto has = [&](const std::string& part) {
            for (const std::string& e : errors)
                if (e.find(part) != std::string::npos)
                    return true;
            return false;
        };
        EXPECT_TRUE(has(" er ikke katalogposter"));
        EXPECT_TRUE(has(" indeholder bin\xe6re tegn (NUL)"));
        const std::size_t leftOut = run.model().linesLeftOut;
        ASSERT_GT(leftOut, 0u);
        // "Nej" writes nothing; the file and no backup are as they were.
        ui.answerConfirm(platform::ConfirmAnswer::No);
        ASSERT_TRUE(run.command("&Gem"));
        const auto questions = ui.texts(UiCallKind::Confirm);
        ASSERT_FALSE(questions.empty());
        EXPECT_EQ(questions.back(), "Filen " + run.model().catalogueFile.text() + ": " +
                                        std::to_string(leftOut) +
                                        " linier blev ikke indl\xe6st og skrives ikke tilbage. "
                                        "Overskrive filen alligevel J/N ?");
        EXPECT_EQ(readBytes(file), damaged);
        EXPECT_FALSE(fs::exists(project / "skade.bak"));
    };
    HeadlessEditor run;
    ASSERT_TRUE(
        startEditor(run.editor(), {platform::SystemPath(project.string()), "skade.pkt", false}));
    expectBothMessagesAndTheQuestion(run);

    ui.answerFile(file.string());
    ASSERT_TRUE(run.command("\xc5&bn..."));
    expectBothMessagesAndTheQuestion(run);
    // "Ja" writes the lines that were read.
    ui.answerConfirm(platform::ConfirmAnswer::Yes);
    ASSERT_TRUE(run.command("&Gem"));
    EXPECT_NE(readBytes(file), damaged);
    EXPECT_EQ(readBytes(project / "skade.bak"), damaged);
}

TEST_F(Startup, InitialiseCopiesTheProgramFolderFilesWithoutAskingInAnEmptyFolder) {
    const fs::path program = root / "program";
    fs::create_directories(program);
    fs::copy_file(project / "kelu.par", program / "kelu.par");
    fs::copy_file(project / "kelu.adm", program / "kelu.adm");
    const fs::path empty = root / "ny";
    fs::create_directories(empty);
    base::settings().programFolder = platform::SystemPath(program.string() + "/");
    base::settings().projectFolder = platform::SystemPath(empty.string());
    EXPECT_TRUE(initialiseProjectFolder());
    EXPECT_TRUE(fs::exists(empty / "kelu.par"));
    EXPECT_TRUE(fs::exists(empty / "kelu.adm"));
    EXPECT_TRUE(ui.texts(UiCallKind::Accept).empty());
    // A second time it asks; "no" keeps the files.
    ui.answerAccept(false);
    EXPECT_FALSE(initialiseProjectFolder());
}

} // namespace startup_test
} // namespace zov::kuz::window
