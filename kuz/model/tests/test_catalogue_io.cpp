// Loading and saving never lose or change a record they did not mean to: a catalogue
// that is loaded and saved again changes only the date and time of its header, in
// every axis order; bad input leaves the model and the old file intact.

#include "base/core/project_settings.h"
#include "kuz/model/catalogue_commands.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/page_memory.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"
#include "platform/cp1252.h"
#include "tests/support/iconv_text.h"
#include "tests/support/locked_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::kuz {
namespace {

using namespace platform::literals;
using platform::ConfirmAnswer;
using platform::UiCallKind;
using testing::maskHeaderDate;
using testing::readBytes;
using testing::writeBytes;
using zov::test_support::iconvText;

void useFixtureProject(Model& m, const std::string& axisOrder) {
    m.settings.axisOrder = axisOrder;
    m.settings.task = std::string("Vejprojekt Ærø"_cp);
    m.settings.journalNumber = "2026-17";
    m.settings.initials = std::string("ØH"_cp);
    m.settings.saveViewExtents = true;
}

const punkttype* findPoint(const Model& m, std::string_view nr) {
    for (const punkttype* p = m.pointHead; p; p = p->next)
        if (p->pktnr == nr)
            return p;
    return nullptr;
}

bool load(Model& m, const std::string& path, bool append = false) {
    LoadOptions o;
    o.append = append;
    o.takeViews = !append;
    o.showWait = false;
    return loadCatalogue(m, path, o);
}

class CatalogueIoTest : public ::testing::Test {
protected:
    testing::ScriptedUi ui;
    testing::TempFolder folder;
};

TEST_F(CatalogueIoTest, LoadAndSaveChangesOnlyTheHeaderDateInEveryAxisOrder) {
    const std::string original = readBytes(testing::fixturePath("every_record.pkt"));
    ASSERT_FALSE(original.empty());
    for (const std::string axis : {"NW", "EN", "NE"}) {
        const std::string path = folder.file("roundtrip_" + axis + ".pkt");
        writeBytes(path, original);
        Model m;
        useFixtureProject(m, axis);
        ASSERT_TRUE(load(m, path)) << axis;
        SaveSession session;
        ASSERT_TRUE(Save_win(m, session, true)) << axis;
        EXPECT_EQ(maskHeaderDate(readBytes(path)), maskHeaderDate(original)) << axis;
        EXPECT_EQ(readBytes(backupFileName(path)), original) << axis;
        EXPECT_FALSE(m.dataChanged);
    }
    // Only the plausibility warning of northings above 6000000 outside "NE".
    for (const std::string& error : ui.port.texts(UiCallKind::ShowError))
        EXPECT_EQ(error,
                  "Koordinatsystem er tilsyneladende forkert - Ret evt. til UTM i Indstillinger");
}

TEST_F(CatalogueIoTest, RecordsBecomeTheModel) {
    Model m;
    useFixtureProject(m, "NW");
    ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")))
        << ::testing::PrintToString(ui.port.texts(UiCallKind::ShowError))
        << ::testing::PrintToString(ui.port.errors());
    EXPECT_EQ(m.pointCount, 8);
    EXPECT_EQ(m.textCount, 3);
    EXPECT_EQ(m.catalogueFile.native(), testing::fixturePath("every_record.pkt"));
    EXPECT_FALSE(m.dataChanged);

    // View 2 of the file reads "1 2 3 4": xmin 2, ymin 1, xmax 4, ymax 3.
    EXPECT_NEAR(m.view.views[2].xmin, 2, 1e-9);
    EXPECT_NEAR(m.view.views[2].ymin, 1, 1e-9);
    EXPECT_NEAR(m.view.views[2].xmax, 4, 1e-9);
    EXPECT_NEAR(m.view.views[2].ymax, 3, 1e-9);

    const punkttype* p = findPoint(m, "102");
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->yp, 6170110.0 + 1e-13);
    EXPECT_NEAR(p->xp, 512110.0, 1e-9);
    EXPECT_TRUE(isUndefinedReal(p->zp));
    EXPECT_EQ(p->oprind, "2026.12.01");
    EXPECT_EQ(p->iRot, 12);
    EXPECT_EQ(p->grp, 3);
    EXPECT_EQ(findPoint(m, "103")->oprind, ""); // the dashes of a blank origin
    EXPECT_EQ(findPoint(m, "103")->gkod, 9);

    const punkttype* c = findPoint(m, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->orto);
    EXPECT_NEAR(c->yp, 20, 1e-9);
    EXPECT_NEAR(c->xp, 3, 1e-9);
    ASSERT_NE(m.findOrthoBase("C"), nullptr);
    EXPECT_EQ(m.findOrthoBase("C")->base1Nr, "A");
    EXPECT_EQ(m.findOrthoBase("C")->base2Nr, "B");

    // The station block is shared by 101 to 103; the last lines belong to no object.
    EXPECT_EQ(findPoint(m, "101")->info, findPoint(m, "103")->info);
    EXPECT_EQ(findPoint(m, "101")->info->info, " 8 Station og m\xe5linger");
    EXPECT_EQ(m.infoTail->info, "90 DSFL %F1KMS");
    EXPECT_EQ(m.textHead->txt, "Skel mod nabo p\xe5 \xc6r\xf8");
    EXPECT_EQ(m.textHead->next->zp, 12.345 + 1e-13);
}

TEST_F(CatalogueIoTest, AxisOrdersMapTheFirstAndSecondValue) {
    struct Case {
        const char* axis;
        double xp, yp;
    };
    for (const Case& k : {Case{"NW", 512100, 6170100}, Case{"EN", -6170100, 512100},
                          Case{"NE", -512100, 6170100}}) {
        Model m;
        useFixtureProject(m, k.axis);
        ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")));
        const punkttype* p = findPoint(m, "101");
        EXPECT_NEAR(p->xp, k.xp, 1e-6) << k.axis;
        EXPECT_NEAR(p->yp, k.yp, 1e-6) << k.axis;
        // Orthogonal points keep station and offset whatever the order.
        EXPECT_NEAR(findPoint(m, "C")->yp, 20, 1e-9) << k.axis;
    }
}

TEST_F(CatalogueIoTest, OrthoPointIsPlacedOnItsBaseLine) {
    Model m;
    useFixtureProject(m, "NW");
    ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")));
    // A (xp 512200, yp 6170200) to B (xp 512300): station 20, offset +3 to the left.
    double x = 0, y = 0;
    ASSERT_TRUE(computeOrthoPoint(m, *findPoint(m, "C"), x, y));
    EXPECT_NEAR(x, 512220, 1e-6);
    EXPECT_NEAR(y, 6170203, 1e-6);
    // Station -1050: half the base length; offset -2.5 to the right.
    ASSERT_TRUE(computeOrthoPoint(m, *findPoint(m, "D"), x, y));
    EXPECT_NEAR(x, 512250, 1e-6);
    EXPECT_NEAR(y, 6170197.5, 1e-6);
    // With base point B deleted it has no position and is not written.
    m.deletePoint(const_cast<punkttype*>(findPoint(m, "B")), true);
    EXPECT_FALSE(computeOrthoPoint(m, *findPoint(m, "C"), x, y));
    EXPECT_EQ(formatCatalogue(m, false).find(" 5 C"), std::string::npos);
}

TEST_F(CatalogueIoTest, UnreadableFilesLeaveTheModelUntouched) {
    Model m;
    useFixtureProject(m, "NE");
    ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")));
    const std::string before = maskHeaderDate(formatCatalogue(m, false));

    const std::string binary = folder.file("picture.pkt");
    writeBytes(binary, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // A pipe with no writer is never opened: it would hold the editor for ever.
    const std::string pipe = folder.file("pipe.pkt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::string> names = {binary, folder.file("missing.pkt"),
                                            folder.path().string(), pipe};
    std::vector<std::string> messages;
    for (const auto& name : names) {
        EXPECT_FALSE(load(m, name)) << name;
        messages.push_back("Filen " + name + " kan ikke \xe5\x62nes !");
    }
    EXPECT_EQ(ui.port.texts(UiCallKind::ShowError), messages);
    EXPECT_EQ(maskHeaderDate(formatCatalogue(m, false)), before);
    EXPECT_EQ(m.catalogueFile.native(), testing::fixturePath("every_record.pkt"));
}

TEST_F(CatalogueIoTest, MalformedAndUnknownLinesAreWrittenBack) {
    const std::string path = folder.file("bad.pkt");
    const std::string lines =
        " 6 P1           1000       abc  12.000  1.000 ---------- - -\r\n"
        "10 TXT        12.0 x5.0   0   100  0 tekst\r\n"
        "77 et ukendt postnummer\r\n"
        " 6 P2           1000            1.000         2.000  ------------ ---------- - -\r\n"
        " 6 P3           1000            1.0";
    writeBytes(path, lines);
    Model m;
    ASSERT_TRUE(load(m, path));
    EXPECT_EQ(m.pointCount, 1); // P2; the truncated P3 has one coordinate only
    EXPECT_EQ(m.textCount, 0);
    const std::string saved = formatCatalogue(m, false);
    EXPECT_NE(saved.find(" 6 P1           1000       abc  12.000  1.000 ---------- - -\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find("10 TXT        12.0 x5.0   0   100  0 tekst\r\n"), std::string::npos);
    EXPECT_NE(saved.find("77 et ukendt postnummer\r\n"), std::string::npos);
    EXPECT_NE(saved.find(" 6 P2  "), std::string::npos);
    // The broken-off line is written last as it stands, without a line end, so that it is
    // no point at the next load either.
    const std::string cut = " 6 P3           1000            1.0";
    EXPECT_EQ(saved.substr(saved.size() - cut.size() - 2), "\r\n" + cut);
    EXPECT_EQ(ui.port.texts(UiCallKind::ShowError),
              (std::vector<std::string>{
                  "Filen " + path +
                      ": linierne 1 og 2 kan ikke l\xe6ses som punkter eller tekster; de gemmes "
                      "u\xe6ndret.",
                  "Filen " + path +
                      ": filen slutter midt i sidste linie (linie 5); den l\xe6ses ikke som punkt "
                      "og gemmes u\xe6ndret."}));
    writeBytes(path, saved);
    Model again;
    ASSERT_TRUE(load(again, path));
    EXPECT_EQ(again.pointCount, 1);
    EXPECT_EQ(maskHeaderDate(formatCatalogue(again, false)), maskHeaderDate(saved));
}

// An info block is written once, before the record it stood before, whatever kind of
// record comes after it: saving and loading again does not multiply it.
TEST_F(CatalogueIoTest, InfoBlocksStayOnceBeforeTheirRecordThroughSaves) {
    const struct {
        const char* name;
        std::string lines;
    } cases[] = {
        {"before a point, a text after",
         " 6 1            1010         6170000.000    512000.000        12.000 GPS        - -\r\n"
         " 8 Info om linien\r\n"
         " 6 2            2001         6170010.000    512000.000        10.000 TS         - -\r\n"
         " 6 3            2009         6170010.000    512010.000        10.000 TS         - -\r\n"
         "10 TXT         6170005.000   512005.000   0   100  1 Vej\r\n"},
        {"before a text, points after",
         " 8 Om teksten\r\n"
         "10 TXT         6170005.000   512005.000   0   100  1 Vej\r\n"
         " 6 1            1010         6170000.000    512000.000        12.000 GPS        - -\r\n"
         " 6 2            1010         6170010.000    512000.000        10.000 TS         - -\r\n"},
    };
    for (const auto& c : cases) {
        std::string text = c.lines;
        for (int round = 0; round < 3; ++round) {
            const std::string path = folder.file("info.pkt");
            writeBytes(path, text);
            Model m;
            ASSERT_TRUE(load(m, path)) << c.name;
            text = formatCatalogue(m, false);
        }
        const std::string info = c.lines.substr(c.lines.find(" 8 "), 14);
        EXPECT_EQ(text.find(info), text.rfind(info)) << c.name << "\n" << text;
        // And it still stands right before its own record.
        const std::string record = c.lines.substr(c.lines.find(" 8 "));
        const std::string next = record.substr(record.find("\r\n") + 2, 12);
        EXPECT_NE(text.find(info), std::string::npos) << c.name;
        EXPECT_EQ(text.find(next, text.find(info)) - text.find(info), record.find("\r\n") + 2)
            << c.name << "\n"
            << text;
    }
}

// A catalogue damaged as copies get damaged: lines that are no records, a NUL byte, a
// last line broken off inside its second coordinate. Every such line is named with its
// number; the lines that cannot be written back make a save over the file ask first,
// and a "no" leaves the file as it was.
TEST_F(CatalogueIoTest, DamagedLinesAreNamedAndASaveOverTheFileAsksFirst) {
    const std::string path = folder.file("skadet.pkt");
    const std::string bytes =
        " 6 P1           1000       6224100.000    570100.000  ------------ ---------- - -\r\n"
        "P2 1000 6224101.000 570101.000\r\n"
        "\r\n"
        "#~%& ukendt tekst\r\n"
        " 6 P4           1000       6224104.000    570104.000  ------------ ---------- - -\r\n" +
        std::string(" 6 P5  ") + '\0' + "  1000  6224105.000    570105.000\r\n" +
        " 6 P6           1000       6224106.000    5701";
    writeBytes(path, bytes);
    Model m;
    useFixtureProject(m, "NE");
    ASSERT_TRUE(load(m, path));
    EXPECT_EQ(m.pointCount, 2); // P1 and P4
    for (const punkttype* p = m.pointHead; p; p = p->next)
        EXPECT_LT(p->xp, -570000) << p->pktnr.str(); // no point at a cut coordinate
    EXPECT_EQ(ui.port.texts(UiCallKind::ShowError),
              (std::vector<std::string>{
                  "Filen " + path +
                      ": filen slutter midt i sidste linie (linie 7); den l\xe6ses ikke som punkt "
                      "og gemmes u\xe6ndret.",
                  "Filen " + path +
                      ": linierne 2 og 4 er ikke katalogposter; de er ikke indl\xe6st og kommer "
                      "ikke med, n\xe5r der gemmes.",
                  "Filen " + path +
                      ": linie 6 indeholder bin\xe6re tegn (NUL); den er ikke indl\xe6st og kommer "
                      "ikke med, n\xe5r der gemmes."}));

    SaveSession session;
    session.saveMode = SaveMode::Catalogue;
    ui.port.answerConfirm(ConfirmAnswer::No);
    EXPECT_FALSE(Save_win(m, session, true));
    EXPECT_EQ(ui.port.texts(UiCallKind::Confirm),
              std::vector<std::string>{"Filen " + path +
                                       ": 3 linier blev ikke indl\xe6st og skrives ikke tilbage. "
                                       "Overskrive filen alligevel J/N ?"});
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_FALSE(std::filesystem::exists(backupFileName(path)));

    // Yes writes, keeps the old file as the backup, and does not ask again.
    ui.port.answerConfirm(ConfirmAnswer::Yes);
    ASSERT_TRUE(Save_win(m, session, true));
    EXPECT_EQ(readBytes(backupFileName(path)), bytes);
    const std::string saved = readBytes(path);
    const std::string cut = " 6 P6           1000       6224106.000    5701";
    EXPECT_EQ(saved.substr(saved.size() - cut.size() - 2), "\r\n" + cut); // last, as it stood
    ASSERT_TRUE(Save_win(m, session, true));
    EXPECT_EQ(ui.port.texts(UiCallKind::Confirm).size(), 2u);
}

// One line left out is told in the singular, at the load and at the save over the file.
TEST_F(CatalogueIoTest, OneLineLeftOutIsToldInTheSingular) {
    const std::string path = folder.file("en_linie.pkt");
    const std::string bytes =
        " 6 P1           1000       6224100.000    570100.000  ------------ ---------- - -\r\n"
        "et stykke tekst\r\n"
        " 6 P2           1000       6224101.000    570101.000  ------------ ---------- - -\r\n";
    writeBytes(path, bytes);
    Model m;
    useFixtureProject(m, "NE");
    ASSERT_TRUE(load(m, path));
    EXPECT_EQ(ui.port.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Filen " + path +
                                       ": linie 2 er ikke en katalogpost; den er ikke indl\xe6st "
                                       "og kommer ikke med, n\xe5r der gemmes."});
    SaveSession session;
    session.saveMode = SaveMode::Catalogue;
    ui.port.answerConfirm(ConfirmAnswer::No);
    EXPECT_FALSE(Save_win(m, session, true));
    EXPECT_EQ(ui.port.texts(UiCallKind::Confirm),
              std::vector<std::string>{"Filen " + path +
                                       ": 1 linie blev ikke indl\xe6st og skrives ikke tilbage. "
                                       "Overskrive filen alligevel J/N ?"});
    EXPECT_EQ(readBytes(path), bytes);
}

// A point line the file ends in is whole when it has as many fields as the point line
// before it: only a shorter one was cut.
TEST_F(CatalogueIoTest, AWholeLastLineWithoutALineEndIsAPoint) {
    const std::string path = folder.file("uden_linieskift.pkt");
    writeBytes(
        path,
        " 6 P1           1000       6224100.000    570100.000  ------------ ---------- - -\r\n"
        " 6 P2           1000       6224101.000    570101.000  ------------ ---------- - -");
    Model m;
    useFixtureProject(m, "NE");
    ASSERT_TRUE(load(m, path));
    EXPECT_EQ(m.pointCount, 2);
    EXPECT_TRUE(ui.port.errors().empty());
}

// A point line that is not read (kept and saved as it stands) says nothing of how many
// fields point lines have: a last line broken off after it is still no point, at this load
// and at the load of the saved catalogue, which writes such lines after the points.
TEST_F(CatalogueIoTest, ALineBrokenOffAfterAnUnreadPointLineIsNoPoint) {
    const std::string path = folder.file("afbrudt.pkt");
    const std::string good =
        " 6 P1           1000       6224100.000    570100.000  ------------ ---------- - -\r\n"
        " 6 P2           1000       6224101.000    570101.000  ------------ ---------- - -\r\n";
    const std::string cut = " 6 P3           1000       6224102.000    5701";
    for (const std::string unread : {" 6 ", " 6 P9 1000 abc", " 6 P9 1000 6224.0 x"}) {
        SCOPED_TRACE(unread);
        writeBytes(path, good + unread + "\r\n" + cut);
        Model m;
        useFixtureProject(m, "NE");
        ASSERT_TRUE(load(m, path));
        EXPECT_EQ(m.pointCount, 2);
        const std::string saved = formatCatalogue(m, false);
        EXPECT_EQ(saved.substr(saved.size() - cut.size() - 2), "\r\n" + cut);
        writeBytes(path, saved);
        Model again;
        useFixtureProject(again, "NE");
        ASSERT_TRUE(load(again, path));
        EXPECT_EQ(again.pointCount, 2);
        EXPECT_EQ(maskHeaderDate(formatCatalogue(again, false)), maskHeaderDate(saved));
    }
}

// A text's size beyond the model's 32 bits is no size it can hold: the line is kept as it
// stands through a save and the next reading (a size of 1e46 became 0, saved so, and read
// back as the default 100); a size within them is read as a text.
TEST_F(CatalogueIoTest, ATextSizeBeyondTheModelIsKeptAsTheLineStands) {
    const std::string path = folder.file("tekster.pkt");
    const std::string point =
        " 6 P1           1000       6224100.000    570100.000  ------------ ---------- - -\r\n";
    struct Case {
        const char* size;
        bool read;
    };
    for (const Case c : {Case{"100", true}, Case{"2147483647", true}, Case{"2147483648", false},
                         Case{"11111111111111111111111111111111111111111111100", false}}) {
        SCOPED_TRACE(c.size);
        const std::string text =
            std::string("10 TXT         6224030.000   570030.000  90   ") + c.size + "  0 Skur";
        writeBytes(path, point + text + "\r\n");
        Model m;
        useFixtureProject(m, "NE");
        ASSERT_TRUE(load(m, path));
        EXPECT_EQ(m.textHead != nullptr, c.read);
        const std::string saved = formatCatalogue(m, false);
        if (!c.read) {
            EXPECT_NE(saved.find(text + "\r\n"), std::string::npos) << saved;
        }
        writeBytes(path, saved);
        Model again;
        useFixtureProject(again, "NE");
        ASSERT_TRUE(load(again, path));
        EXPECT_EQ(maskHeaderDate(formatCatalogue(again, false)), maskHeaderDate(saved));
    }
}

// A project left by Windows spells its files in capitals: demo.pkt finds DEMO.PKT, and a
// save writes over that file instead of starting a second one beside it.
TEST_F(CatalogueIoTest, TheCatalogueIsFoundWhateverItsLetterCase) {
    const std::string onDisk = folder.file("DEMO.PKT");
    writeBytes(
        onDisk,
        " 6 P1           1000       6224100.000    570100.000  ------------ ---------- - -\r\n");
    Model m;
    useFixtureProject(m, "NE");
    ASSERT_TRUE(load(m, folder.file("demo.pkt")));
    EXPECT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.catalogueFile.native(), onDisk);
    EXPECT_TRUE(ui.port.errors().empty());
    SaveSession session;
    session.saveMode = SaveMode::Catalogue;
    ASSERT_TRUE(Save_win(m, session, false));
    EXPECT_FALSE(std::filesystem::exists(folder.file("demo.pkt")));
}

TEST_F(CatalogueIoTest, LongNumbersAreNeverCut) {
    const std::string path = folder.file("long.pkt");
    writeBytes(
        path,
        " 6 1234567890123 1000           1.000         2.000  ------------ ---------- - -\r\n"
        " 6 12345678901234 1000          1.000         2.000  ------------ ---------- - -\r\n");
    Model m;
    ASSERT_TRUE(load(m, path));
    EXPECT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.pointHead->pktnr, "1234567890123");
    const std::string saved = formatCatalogue(m, false);
    EXPECT_NE(saved.find(" 6 1234567890123 1000 "), std::string::npos);
    EXPECT_NE(saved.find(" 6 12345678901234 1000"), std::string::npos);
}

TEST_F(CatalogueIoTest, ReadOnlyTargetKeepsTheOldFileAndTheChanges) {
    const std::string sub = folder.file("ro");
    std::filesystem::create_directory(sub);
    const std::string path = sub + "/a.pkt";
    writeBytes(path, readBytes(testing::fixturePath("every_record.pkt")));
    Model m;
    useFixtureProject(m, "NW");
    ASSERT_TRUE(load(m, path));
    m.dataChanged = true;
    zov::test_support::LockedFolder locked(sub, {path});
    ui.port.clear(); // what loading the fixture said is not the save's
    SaveSession session;
    EXPECT_FALSE(Save_win(m, session, false));
    EXPECT_TRUE(m.dataChanged);
    ASSERT_EQ(ui.port.texts(UiCallKind::ShowError).size(), 1u);
    EXPECT_EQ(
        ui.port.texts(UiCallKind::ShowError)[0].rfind("Filen " + path + " kan ikke gemmes !", 0),
        0u);
    EXPECT_EQ(readBytes(path), readBytes(testing::fixturePath("every_record.pkt")));
}

TEST_F(CatalogueIoTest, FailedSaveAsKeepsNameAndChanges) {
    Model m;
    useFixtureProject(m, "NE");
    ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")));
    m.dataChanged = true;
    SaveSession session;
    session.saveMode = SaveMode::SaveAs;
    const std::string target = folder.file("mangler/ny.pkt");
    ui.port.answerFile(target);
    EXPECT_FALSE(Save_win(m, session, true));
    EXPECT_TRUE(m.dataChanged);
    EXPECT_EQ(m.catalogueFile.native(), testing::fixturePath("every_record.pkt"));
    ASSERT_EQ(ui.port.texts(UiCallKind::ShowError).size(), 1u);
    EXPECT_EQ(
        ui.port.texts(UiCallKind::ShowError)[0].rfind("Filen " + target + " kan ikke gemmes !", 0),
        0u);
}

TEST_F(CatalogueIoTest, UntitledSaveAsksForAFileAndCancelKeepsTheName) {
    Model m;
    m.dataChanged = true;
    SaveSession session;
    ui.port.answerCancel();
    EXPECT_FALSE(Save_win(m, session, true));
    EXPECT_TRUE(ui.port.errors().empty());
    EXPECT_EQ(ui.port.pendingAnswers(), 0u);
    EXPECT_EQ(m.catalogueFile.native(), untitledCatalogue);
    EXPECT_TRUE(m.dataChanged);
}

TEST_F(CatalogueIoTest, SavingTwiceKeepsTheStateBeforeTheSecondSaveAsBackup) {
    const std::string path = folder.file("b.pkt");
    writeBytes(path, readBytes(testing::fixturePath("every_record.pkt")));
    Model m;
    useFixtureProject(m, "NW");
    ASSERT_TRUE(load(m, path));
    SaveSession session;
    ASSERT_TRUE(Save_win(m, session, true));
    const std::string first = readBytes(path);
    m.deletePoint(m.pointHead, true);
    ASSERT_TRUE(Save_win(m, session, true));
    EXPECT_EQ(readBytes(folder.file("b.bak")), first);
    EXPECT_EQ(readBytes(path).find(" 6 101 "), std::string::npos);
}

TEST_F(CatalogueIoTest, SelectionKeepsBlocksSharedWithAnUnselectedPredecessor) {
    Model m;
    useFixtureProject(m, "NW");
    ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")));
    m.setSelected(const_cast<punkttype*>(findPoint(m, "102")), true); // 101, before it, is not
    m.setSelected(m.textHead->next, true);                            // the first text is not
    const std::string out = formatCatalogue(m, true);
    EXPECT_NE(out.find(" 8 Station og m\xe5linger\r\n 2 ST1"), std::string::npos);
    EXPECT_NE(out.find(" 8 Tekster fra skitsen"), std::string::npos);
    EXPECT_EQ(out.find(" 6 101 "), std::string::npos);
    EXPECT_EQ(out.find("Slut p\xe5"), std::string::npos); // unowned lines go with full saves only
}

TEST_F(CatalogueIoTest, ClipboardWritesNoFileAndKeepsTheChangedFlag) {
    const std::string path = folder.file("c.pkt");
    writeBytes(path, readBytes(testing::fixturePath("every_record.pkt")));
    Model m;
    useFixtureProject(m, "NW");
    ASSERT_TRUE(load(m, path));
    m.pictures[1].Used = true;
    m.setSelected(const_cast<punkttype*>(findPoint(m, "A")), true);
    m.setSelected(const_cast<punkttype*>(findPoint(m, "B")), true);
    SaveSession session;
    session.saveMode = SaveMode::Clipboard;
    bool miniViewWritten = false;
    session.writeMiniView = [&](const std::string&) { return miniViewWritten = true; };
    const auto filesBefore = std::distance(std::filesystem::directory_iterator(folder.path()), {});
    ASSERT_TRUE(Save_win(m, session, true));
    EXPECT_FALSE(miniViewWritten);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), filesBefore);
    EXPECT_FALSE(m.dataChanged);
    int pointLines = 0;
    for (std::size_t at = 0; (at = session.clipboardText.find("\n 6 ", at)) != std::string::npos;
         ++at)
        ++pointLines;
    EXPECT_EQ(pointLines, 2);
    EXPECT_EQ(session.clipboardText.rfind(" 8 1==> ", 0), 0u);
}

TEST_F(CatalogueIoTest, SelectionFileAndUnchangedQuestionSaves) {
    Model m;
    useFixtureProject(m, "NE");
    ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")));
    m.setSelected(const_cast<punkttype*>(findPoint(m, "K")), true);
    m.dataChanged = true;
    SaveSession session;
    session.saveMode = SaveMode::SelectionFile;
    session.selectionFile = folder.file("ZOV1.PAR");
    ASSERT_TRUE(Save_win(m, session, true));
    const std::string written = readBytes(session.selectionFile);
    EXPECT_NE(written.find(" 6 K  "), std::string::npos);
    EXPECT_EQ(written.find(" 6 A  "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.file("ZOV1.bak")));
    EXPECT_TRUE(m.dataChanged);
    EXPECT_EQ(m.catalogueFile.native(), testing::fixturePath("every_record.pkt"));

    // The question of "Ny" writes nothing when nothing changed.
    m.dataChanged = false;
    session.saveMode = SaveMode::AllIfChanged;
    EXPECT_FALSE(Save_win(m, session, true));
    EXPECT_TRUE(ui.port.calls().empty() || ui.port.texts(UiCallKind::SelectFile).empty());
    const auto selection = defaultSelectionFile();
    ASSERT_TRUE(selection.has_value());
    EXPECT_EQ(std::filesystem::path(*selection).filename(), "ZOV1.PAR");
}

TEST_F(CatalogueIoTest, MergeSelectsExactlyTheMergedObjects) {
    Model m;
    useFixtureProject(m, "NW");
    ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")));
    m.setSelected(m.pointHead, true);
    const std::string other = folder.file("other.pkt");
    writeBytes(
        other,
        " 6 900          1000            1.000         2.000  ------------ ---------- - -\r\n"
        "10 TXT              1.000        2.000   0   100  0 flettet\r\n");
    ASSERT_TRUE(load(m, other, true));
    EXPECT_EQ(m.selectedCount, 2);
    EXPECT_TRUE(m.pointTail->selected);
    EXPECT_FALSE(m.pointHead->selected);
    EXPECT_TRUE(m.textTail->selected);
    EXPECT_TRUE(m.dataChanged);
    EXPECT_EQ(m.pointTail->info, nullptr); // the merged point takes no old info block
    EXPECT_EQ(m.catalogueFile.native(), testing::fixturePath("every_record.pkt"));
}

TEST_F(CatalogueIoTest, PointCapWarnsAndLaterSavesKeepTheRest) {
    const std::string path = folder.file("big.pkt");
    std::string lines;
    for (int i = 1; i <= 5; ++i)
        lines += " 6 " + std::to_string(i) +
                 "            1000            1.000         2.000  ------------ ---------- - -\r\n";
    lines += " 8 efter punkterne\r\n";
    writeBytes(path, lines);
    Model m;
    LoadOptions o;
    o.showWait = false;
    o.pointLimit = 3;
    ASSERT_TRUE(loadCatalogue(m, path, o));
    EXPECT_EQ(m.pointCount, 3);
    ASSERT_EQ(ui.port.texts(UiCallKind::ShowError).size(), 1u);
    EXPECT_NE(ui.port.texts(UiCallKind::ShowError)[0].find("3"), std::string::npos);
    const std::string saved = formatCatalogue(m, false);
    EXPECT_NE(saved.find(" 6 5  "), std::string::npos);
    EXPECT_NE(saved.find(" 8 efter punkterne\r\n"), std::string::npos);
}

TEST_F(CatalogueIoTest, CodeSystemQuestionOnTheFirstPointCode) {
    const std::string path = folder.file("dotted.pkt");
    writeBytes(
        path,
        " 6 1            4501.8          1.000         2.000  ------------ ---------- - -\r\n");
    Model m;
    ui.port.answerConfirm(ConfirmAnswer::Yes);
    ASSERT_TRUE(load(m, path));
    EXPECT_EQ(ui.port.texts(UiCallKind::Confirm),
              std::vector<std::string>{" Kodesystemtype er evt. forkert. \xc6ndres J/N ?"});
    EXPECT_EQ(m.codes().codeSystemType(), 3);
}

TEST_F(CatalogueIoTest, YesFollowedByACancelledDialogIsACancel) {
    Model m;
    m.dataChanged = true;
    m.codeTableChanged = true;
    SaveSession session;
    ui.port.answerConfirm(ConfirmAnswer::Yes); // code table: yes ...
    ui.port.answerCancel();                    // ... but no file chosen
    ui.port.answerConfirm(ConfirmAnswer::Yes); // "Gem ændringer?": yes ...
    ui.port.answerCancel();                    // ... and the save dialog cancelled
    EXPECT_EQ(askSaveChanges(m, session), SaveAnswer::Cancel);
    EXPECT_TRUE(m.dataChanged);
    EXPECT_TRUE(m.codeTableChanged);
    EXPECT_EQ(m.catalogueFile.native(), untitledCatalogue);
    const auto questions = ui.port.texts(UiCallKind::Confirm);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1], "Gem \xe6ndringer?");
    EXPECT_TRUE(ui.port.errors().empty());

    // Saving into a chosen file clears the flags; "uden_navn" then takes the name.
    ui.port.answerConfirm(ConfirmAnswer::Yes);
    ui.port.answerFile(folder.file("kode.kod"));
    ui.port.answerConfirm(ConfirmAnswer::Yes);
    ui.port.answerFile(folder.file("ny.pkt"));
    session.writeCodeTable = [](const std::string&) { return true; };
    EXPECT_EQ(askSaveChanges(m, session), SaveAnswer::Continue);
    EXPECT_FALSE(m.codeTableChanged);
    EXPECT_FALSE(m.dataChanged);
    EXPECT_EQ(m.catalogueFile.native(), folder.file("ny.pkt"));
    EXPECT_TRUE(std::filesystem::exists(folder.file("ny.pkt")));
}

TEST_F(CatalogueIoTest, OpeningAnUnreadableFileKeepsTheLoadedCatalogue) {
    Model m;
    useFixtureProject(m, "NW");
    ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")));
    m.pictures[3].Used = true;
    SaveSession session;
    ui.port.answerFile(folder.file("findes_ikke.pkt"));
    EXPECT_FALSE(openCatalogue(m, session));
    EXPECT_TRUE(m.pictures[3].Used);
    EXPECT_EQ(m.pointCount, 8);
}

// "Åbn" starts in this project's folder, and "Gem som" of a catalogue without a file of
// its own too, not where the dialog was left.
TEST_F(CatalogueIoTest, FileDialogsStartInTheProjectFolder) {
    const platform::SystemPath kept = base::settings().projectFolder;
    base::settings().projectFolder = platform::SystemPath(folder.path().string());
    Model m;
    useFixtureProject(m, "NW");
    SaveSession session;
    ui.port.answerCancel();
    EXPECT_FALSE(openCatalogue(m, session));
    ui.port.answerCancel();
    session.saveMode = SaveMode::SaveAs;
    EXPECT_FALSE(Save_win(m, session, false));
    base::settings().projectFolder = kept;
    std::vector<std::string> folders;
    for (const platform::UiCall& call : ui.port.calls())
        if (call.kind == UiCallKind::SelectFile)
            folders.push_back(call.file.folder);
    EXPECT_EQ(folders, (std::vector<std::string>{folder.path().string(), folder.path().string()}));
}

// Large files size the point storage before they are read: the storage that a failed
// read had made ready goes back, and a catalogue larger than one storage block replaces
// or extends the loaded one record for record.
TEST_F(CatalogueIoTest, StorageSizedFromTheFileKeepsEveryRecord) {
    Model source;
    useFixtureProject(source, "NE");
    punkttype* at = nullptr;
    for (int i = 0; i < 40000; ++i) {
        source.newPointNr = std::to_string(i + 1);
        source.newPointCode = i % 7 == 6 ? "1019" : "1011";
        source.newXp = 1000 + i * 0.125;
        source.newYp = 2000 - i * 0.25;
        source.newZp = i % 2 ? 12.5 : undefinedReal;
        source.insertPoint(at);
    }
    const std::string big = folder.file("stor.pkt");
    writeBytes(big, formatCatalogue(source, false));

    Model m;
    useFixtureProject(m, "NE");
    ASSERT_TRUE(load(m, testing::fixturePath("every_record.pkt")));
    const std::string before = maskHeaderDate(formatCatalogue(m, false));
    const std::size_t reservedBefore = m.bytesReserved();
    std::string binary(3 << 20, 'x');
    binary[binary.size() - 2] = '\0';
    writeBytes(folder.file("binaer.pkt"), binary);
    EXPECT_FALSE(load(m, folder.file("binaer.pkt")));
    EXPECT_EQ(maskHeaderDate(formatCatalogue(m, false)), before);
    EXPECT_EQ(m.bytesReserved(), reservedBefore);

    ASSERT_TRUE(load(m, big));
    EXPECT_EQ(m.pointCount, 40000);
    EXPECT_EQ(maskHeaderDate(formatCatalogue(m, false)), maskHeaderDate(readBytes(big)));
    ASSERT_TRUE(load(m, big, true));
    EXPECT_EQ(m.pointCount, 80000);
    // Linked both ways, each record once, in the file's order twice over.
    std::size_t n = 0;
    const punkttype* prev = nullptr;
    for (const punkttype* p = m.pointHead; p; prev = p, p = p->next, ++n) {
        ASSERT_EQ(p->prev, prev);
        ASSERT_EQ(p->pktnr.str(), std::to_string(n % 40000 + 1));
    }
    EXPECT_EQ(prev, m.pointTail);
    EXPECT_EQ(n, 80000u);
    // No storage is kept beyond the blocks the points fill.
    const std::size_t block = largePageBytes / sizeof(punkttype);
    const std::size_t pointBlocks = (80000 + block - 1) / block;
    Model empty;
    EXPECT_LE(m.bytesReserved() - empty.bytesReserved(), pointBlocks * largePageBytes + (1u << 20));
}

// UTF-8 without a byte-order mark is known by its letters; Windows-1252 stays as it was.
TEST_F(CatalogueIoTest, Utf8WithoutAByteOrderMarkIsReadAsUtf8AndSaidSo) {
    struct Case {
        const char* bytes;
        const char* comment; // as the model holds it (Windows-1252)
        bool saidSo;
    };
    const Case cases[] = {
        {" 8 V\xC3\xA6rl\xC3\xB8se \xC3\x85", " 8 V\xe6rl\xf8se \xc5", true},
        {" 8 V\xe6rl\xf8se \xc5", " 8 V\xe6rl\xf8se \xc5", false},
        {" 8 uden bogstaver over 127", " 8 uden bogstaver over 127", false},
    };
    for (const Case& c : cases) {
        ui.port.clear();
        const std::string path = folder.file("tegn.pkt");
        writeBytes(path, std::string(c.bytes) +
                             "\r\n 6 1            1000            1.000         2.000  "
                             "------------ ---------- - -\r\n");
        Model m;
        ASSERT_TRUE(load(m, path));
        ASSERT_NE(m.infoHead, nullptr);
        EXPECT_EQ(m.infoHead->info, c.comment);
        const auto infos = ui.port.texts(UiCallKind::ShowInfo);
        if (c.saidSo)
            EXPECT_EQ(infos, std::vector<std::string>{"Filen " + path +
                                                      " er skrevet i UTF-8 og er l\xe6st som "
                                                      "UTF-8."});
        else
            EXPECT_TRUE(infos.empty()) << c.bytes;
    }
}

// A byte-order mark is honoured: UTF-8 and UTF-16 of either order come in as the same
// Windows-1252 text (the UTF-16 bytes made by iconv, the system's own converter). UTF-16
// that is not whole keeps what it can: a lone surrogate becomes "?", an odd last byte
// goes.
TEST_F(CatalogueIoTest, ByteOrderMarkIsHonoured) {
    const std::string text =
        " 8 kommentar med \xC3\xA6\xC3\xB8\xC3\xA5 \xE2\x82\xAC\r\n"
        " 6 1            1000            1.000         2.000  ------------ ---------- - -\r\n";
    const std::string comment = " 8 kommentar med \xe6\xf8\xe5 \x80";
    const auto utf16 = [&](const char* charset) {
        const auto bytes = iconvText(text, "UTF-8", charset);
        EXPECT_TRUE(bytes) << charset;
        return bytes.value_or("");
    };
    const struct {
        const char* name;
        std::string bytes;
        std::string comment;
    } cases[] = {
        {"UTF-8", "\xEF\xBB\xBF" + text, comment},
        {"UTF-16LE", "\xFF\xFE" + utf16("UTF-16LE"), comment},
        {"UTF-16BE", "\xFE\xFF" + utf16("UTF-16BE"), comment},
        {"UTF-16LE, a lone surrogate",
         "\xFF\xFE" + utf16("UTF-16LE").insert(2 * 3, std::string("\x34\xD8", 2)) + "x",
         " 8 ?kommentar med \xe6\xf8\xe5 \x80"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.file("bom.pkt");
        writeBytes(path, c.bytes);
        Model m;
        ASSERT_TRUE(load(m, path)) << c.name;
        ASSERT_NE(m.infoHead, nullptr) << c.name;
        EXPECT_EQ(m.infoHead->info, c.comment) << c.name;
        EXPECT_EQ(m.pointCount, 1) << c.name;
    }
}

} // namespace
} // namespace zov::kuz
