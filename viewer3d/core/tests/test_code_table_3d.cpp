// The 3D code table file: what a line gives, what survives a save and a read, and that a
// file the viewer could not read whole is never written over.

#include "viewer3d/core/code_table_3d.h"

#include "base/core/tests/project_fixture.h"

#include <gtest/gtest.h>

using namespace zov::viewer3d;
using zov::base::testing::ProjectFixture;

namespace {

class CodeTable3DTest : public ProjectFixture {
protected:
    // Each call rewrites the file and reads it into a fresh table. The name hides the fixture's
    // own read, which is why the tests write ProjectFixture::read to get a file's bytes.
    CodeTable3D read(const std::string& bytes) {
        write("kode3d.kod", bytes);
        CodeTable3D table;
        table.fileName = path("kode3d.kod");
        table.read_mat_map();
        return table;
    }
};

} // namespace

TEST_F(CodeTable3DTest, LinesAndDefaults) {
    // The header line holds "#3D", so it is skipped like any other line with that text.
    EXPECT_EQ(read("999   ZOV kodetabel V6 (2026.01.02) #3D\r\n").count(), 0);
    // An empty line is an entry with every default.
    const CodeTable3D empty = read("\r\n");
    // An assertion that stops the test, since the lines after it fetch entry 1; entries count from
    // 1.
    ASSERT_EQ(empty.count(), 1);
    EXPECT_EQ(empty.entry(1).mat_type, "POLYGON");
    EXPECT_EQ(empty.entry(1).mat_code, "100");

    const CodeTable3D typeAndCode = read("CUBE HUS\r\n");
    ASSERT_EQ(typeAndCode.count(), 1);
    const table_data_3d& e = typeAndCode.entry(1);
    EXPECT_EQ(e.mat_type, "CUBE");
    EXPECT_EQ(e.mat_code, "HUS");
    // From here on the line gave no values, so these are the defaults for a line that ends early.
    EXPECT_EQ(e.mat_color, 0u);
    EXPECT_EQ(e.mat_filename, "-");
    EXPECT_FLOAT_EQ(e.mat_scale, 1.0f);
    EXPECT_TRUE(e.mat_pickable);

    // "#3D" anywhere, a file name included, skips the line.
    EXPECT_EQ(read("PLANE TAG $000000FF c:\\x#3D.bmp 1\r\nLINE VEJ\r\n").count(), 1);
    // Skipping a line is silent: no message came up during any of the reads above.
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(CodeTable3DTest, SaveAndReadKeepEveryField) {
    CodeTable3D table;
    table.fileName = path("ud.kod");
    // Must be set before saving, and again on the table that reads, because the file keeps only
    // the bare name of a picture in this folder.
    table.libraryFolder = folder().string() + "/lib";
    table_data_3d entry;
    entry.mat_type = "MESH";
    entry.mat_code = "TAG";
    entry.mat_color = 0x00336699;
    entry.mat_filename = folder().string() + "/lib/TAG STEN.BMP";
    entry.mat_scale = 2.5f;
    entry.mat_direction = {0.5f, 0.25f, 1.0f};
    // Differing values let the spot checks further down notice fields that were shifted or
    // swapped.
    entry.mat_txtCoord = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0, 0};
    entry.mat_pickable = false;
    ASSERT_TRUE(table.append(entry));
    // The same variable is changed and appended again, so the table must hold its own copy of the
    // first entry.
    entry.mat_filename = "/andet sted/mur.png";
    entry.mat_code = "MUR";
    ASSERT_TRUE(table.append(entry));
    ASSERT_TRUE(table.save3DCodeTable());
    const std::string bytes = ProjectFixture::read("ud.kod");
    // The file in the library folder is its lower-cased name alone, blanks as "#".
    EXPECT_NE(bytes.find(" tag#sten.bmp "), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(" /andet#sted/mur.png "), std::string::npos) << bytes;
    // rfind with position 0 can match only at the start, so this asks that the file begins with
    // the header.
    EXPECT_EQ(bytes.rfind("999   ZOV kodetabel V6 (", 0), 0u);

    CodeTable3D again;
    again.fileName = table.fileName;
    again.libraryFolder = table.libraryFolder;
    again.read_mat_map();
    ASSERT_EQ(again.count(), 2);
    const table_data_3d& back = again.entry(1);
    // Tokens are read upper-cased; names are found whatever their letter case.
    EXPECT_EQ(back.mat_filename, table.libraryFolder + "/TAG STEN.BMP");
    EXPECT_EQ(back.mat_color, entry.mat_color);
    EXPECT_FLOAT_EQ(back.mat_scale, 2.5f);
    EXPECT_FLOAT_EQ(back.mat_direction[1], 0.25f);
    EXPECT_FLOAT_EQ(back.mat_txtCoord[7], 0.8f);
    EXPECT_FALSE(back.mat_pickable);
    // Outside the library folder the whole path is stored. The "#" becomes a blank again, but with
    // no such file to find, the name stays upper-cased.
    EXPECT_EQ(again.entry(2).mat_filename, "/ANDET STED/MUR.PNG");
}

TEST_F(CodeTable3DTest, FailedReadEmptiesTheTableAndIsNotSavedOver) {
    const std::string original = "CUBE HUS\r\nCUBE TAG $000000FF - -\r\n";
    // The first line is good; the second has "-" where the scale stands.
    CodeTable3D table = read(original);
    // One bad line discards the good one before it as well.
    EXPECT_EQ(table.count(), 0);
    const auto shown = errors();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Fejl i filen: " + path("kode3d.kod"));
    // The second message is the line's number directly followed by its text, so the "2" isn't part
    // of the line.
    EXPECT_EQ(shown[1], "2CUBE TAG $000000FF - -");
    // Any later save would lose both lines.
    EXPECT_FALSE(table.save3DCodeTable());
    // The refusal must come before the file is opened for writing, or its bytes would already be
    // gone.
    EXPECT_EQ(ProjectFixture::read("kode3d.kod"), original);
}

TEST_F(CodeTable3DTest, EntriesAfterThe1024thAreNotLostBySaving) {
    std::string bytes;
    // 1030 lines are 6 more than the table holds. Codes count from K0 and entries from 1, so entry
    // 1024 is K1023.
    for (int i = 0; i < 1030; ++i)
        bytes += "CUBE K" + std::to_string(i) + "\r\n";
    CodeTable3D table = read(bytes);
    EXPECT_EQ(table.count(), 1024);
    EXPECT_EQ(table.entry(1024).mat_code, "K1023");
    EXPECT_FALSE(table.append(table.entry(1)));
    // One message for the read and the refused append together.
    ASSERT_EQ(errors().size(), 1u);
    // Saving would write 1024 entries and drop the last 6, so it is refused and the file keeps its
    // bytes.
    EXPECT_FALSE(table.save3DCodeTable());
    EXPECT_EQ(ProjectFixture::read("kode3d.kod"), bytes);
}

TEST_F(CodeTable3DTest, MissingFileIsAnEmptyTableWithoutMessage) {
    CodeTable3D table;
    table.fileName = path("findes_ikke.kod");
    table.read_mat_map();
    EXPECT_EQ(table.count(), 0);
    // Tells a file that was not there from one that was read and gave no entries; the count is 0
    // in both cases.
    EXPECT_FALSE(table.loaded);
    EXPECT_TRUE(ui.calls().empty());
}
