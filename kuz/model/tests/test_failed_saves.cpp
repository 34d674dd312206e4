// A save that fails half-way (a full disk) leaves the folder exactly as it was: the file, its
// ".bak" and no other name, byte for byte. A good save after it leaves the file and its
// ".bak" only, also where an earlier fault left the ".bak" as a second name of the file.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/point_exports.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"
#include "tests/support/locked_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace zov::kuz {
namespace {

using platform::UiCallKind;
using testing::readBytes;
using testing::writeBytes;

// Every name of the folder with its bytes and its number of names.
struct Entry {
    std::string bytes;
    nlink_t links = 0;
    bool operator==(const Entry&) const = default;
};
void PrintTo(const Entry& e, std::ostream* out) {
    *out << e.bytes.size() << " bytes, " << e.links << " name(s)";
}
std::map<std::string, Entry> folderState(const std::filesystem::path& folder) {
    std::map<std::string, Entry> state;
    for (const auto& f : std::filesystem::directory_iterator(folder)) {
        struct stat s {};
        ::stat(f.path().c_str(), &s);
        state[f.path().filename().string()] = Entry{readBytes(f.path().string()), s.st_nlink};
    }
    return state;
}

// What is in the folder beside the file before the save.
enum class Backup { None, Earlier, SecondName };
struct Case {
    const char* name;
    Backup backup;
};
constexpr Case cases[] = {
    {"no .bak yet", Backup::None},
    {"the .bak of an earlier save", Backup::Earlier},
    {"the .bak a second name of the file", Backup::SecondName},
};

void prepareFolder(const testing::TempFolder& folder, const std::string& file,
                   const std::string& bytes, Backup backup) {
    writeBytes(folder.file(file), bytes);
    const std::string bak = backupFileName(folder.file(file));
    if (backup == Backup::Earlier)
        writeBytes(bak, "an earlier state\r\n");
    if (backup == Backup::SecondName)
        std::filesystem::create_hard_link(folder.file(file), bak);
}

// Runs `save` on a disk that fills up after a few bytes, then on one with room: the first
// leaves the folder untouched and says so once, the second leaves the file and its .bak.
void failThenSucceed(const testing::ScriptedUi& ui, const testing::TempFolder& folder,
                     const std::string& file, const std::function<bool()>& save) {
    const auto before = folderState(folder.path());
    const std::string old = readBytes(folder.file(file));
    {
        test_support::FileSizeLimit full(64);
        EXPECT_FALSE(save());
    }
    EXPECT_EQ(folderState(folder.path()), before);
    const auto errors = ui.port.texts(UiCallKind::ShowError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Filen " + folder.file(file) + " kan ikke gemmes !", 0), 0u)
        << errors[0];

    ASSERT_TRUE(save());
    const auto after = folderState(folder.path());
    const std::string bak = std::filesystem::path(backupFileName(folder.file(file))).filename();
    ASSERT_EQ(after.size(), 2u);
    ASSERT_EQ(after.count(bak), 1u);
    EXPECT_EQ(after.at(bak).bytes, old);
    EXPECT_EQ(after.at(bak).links, 1u);
    EXPECT_EQ(after.at(file).links, 1u);
    EXPECT_EQ(ui.port.texts(UiCallKind::ShowError).size(), 1u);
}

TEST(FailedSaves, TheCatalogueAndItsBackupStayAsTheyWere) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedUi ui;
        testing::TempFolder folder;
        prepareFolder(folder, "kat.pkt", readBytes(testing::fixturePath("every_record.pkt")),
                      c.backup);
        Model m;
        m.settings.axisOrder = "NW";
        LoadOptions o;
        o.showWait = false;
        ASSERT_TRUE(loadCatalogue(m, folder.file("kat.pkt"), o));
        m.deletePoint(m.pointHead, true);
        ui.port.clear(); // what loading said is not the save's
        SaveSession session;
        failThenSucceed(ui, folder, "kat.pkt", [&] { return Save_win(m, session, true); });
        EXPECT_FALSE(m.dataChanged);
    }
}

TEST(FailedSaves, AnExportAndItsBackupStayAsTheyWere) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedUi ui;
        testing::TempFolder folder;
        prepareFolder(folder, "liste.kms", "an earlier list\r\n", c.backup);
        Model m;
        m.settings.axisOrder = "NE";
        LoadOptions o;
        o.showWait = false;
        const std::string points = " 6 1            1011         6170000.000    512000.000        "
                                   "12.000 GPS        - -\r\n"
                                   " 6 2            1011         6170001.000    512001.000        "
                                   "12.500 GPS        - -\r\n"
                                   " 6 3            1011         6170002.000    512002.000        "
                                   "13.000 GPS        - -\r\n";
        loadCatalogueText(m, points, "a.pkt", o);
        for (punkttype* p = m.pointHead; p; p = p->next)
            m.setSelected(p, true);
        const auto exportList = [&] {
            ui.port.answerText("R1").answerText("J7").answerFile(folder.file("liste.kms"));
            return exportKmsCoordinateList(m);
        };
        failThenSucceed(ui, folder, "liste.kms", exportList);
    }
}

} // namespace
} // namespace zov::kuz
