// The dBase table of the attribute window: an edit of a text field reaches the file
// with the field's type and width kept (read back by dbfdump and ogrinfo), other fields
// are never written, and a damaged file is refused before anything is read or written.

#include "kuz/selection/dbf_table.h"

#include "kuz/construct/tests/construct_fixture.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zov::kuz::selection {
namespace dbf_table_test {

namespace fs = std::filesystem;
using construct::testing::TempFolder;

// Opened in binary so that comparisons of file contents are exact to the byte.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own folder and a table written by shapelib directly, so the class under test
// never reads a file it made itself until it has saved one. `file` is initialised from `folder`
// and must stay declared after it.
struct DbfTableTest : ::testing::Test {
    TempFolder folder;
    std::string file = folder.file("skel.dbf");

    // NAVN C(10), NR N(5), AREAL N(10.2); the records given as names.
    void makeTable(const std::vector<std::string>& names) {
        DBFHandle h = DBFCreateEx(file.c_str(), "LDID/87");
        ASSERT_NE(h, nullptr);
        // DBFAddField returns the index of the new field, so these checks also pin the column
        // order that the tests address by number.
        ASSERT_EQ(DBFAddField(h, "NAVN", FTString, 10, 0), 0);
        ASSERT_EQ(DBFAddField(h, "NR", FTInteger, 5, 0), 1);
        ASSERT_EQ(DBFAddField(h, "AREAL", FTDouble, 10, 2), 2);
        for (std::size_t r = 0; r < names.size(); ++r) {
            const int i = static_cast<int>(r);
            DBFWriteStringAttribute(h, i, 0, names[r].c_str());
            // The other columns follow from the record index: record 1 gets NR 101 and AREAL 25,
            // which later tests use to see that they were left alone.
            DBFWriteIntegerAttribute(h, i, 1, 100 + i);
            DBFWriteDoubleAttribute(h, i, 2, 12.5 * (i + 1));
        }
        // Closing flushes the header and the last record; the table is complete on disk only after
        // this.
        DBFClose(h);
    }
};

TEST_F(DbfTableTest, FieldsRowsAndFind) {
    makeTable({"Skov", "mose", "Eng"});
    DbfTable t;
    ASSERT_TRUE(t.open(file)) << t.error();
    ASSERT_EQ(t.fields().size(), 3u);
    EXPECT_EQ(t.fields()[0].width, 10);
    EXPECT_EQ(t.fields()[2].decimals, 2);
    EXPECT_EQ(t.recordCount(), 3);
    const auto rows = t.editRows(1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, "NAVN (S)");
    EXPECT_EQ(rows[1].key, "NR (I)");
    EXPECT_EQ(rows[2].key, "AREAL (F)");
    EXPECT_EQ(rows[0].value, "mose");
    // The search ignores case: "MO" finds "mose" in record 1, counted from 0.
    EXPECT_EQ(t.find(0, "MO"), std::optional<int>(1));
    // Starting at record 1 passes over "Skov" in record 0, and the search does not wrap round to
    // it.
    EXPECT_EQ(t.find(0, "sk", 1), std::nullopt);
    EXPECT_EQ(t.fieldIndex("areal"), 2);
}

TEST_F(DbfTableTest, EditOfTextFieldIsSeenByDbfdumpAndOgrinfo) {
    makeTable({"Skov", "Mose"});
    DbfTable t;
    ASSERT_TRUE(t.open(file));
    auto rows = t.editRows(1);
    rows[0].value = "Hede";
    rows[0].edited = true;
    rows[1].value = "999"; // an integer row: never written
    rows[1].edited = true;
    // Succeeds although the integer row is marked as edited: that row is ignored, not treated as
    // an error.
    ASSERT_TRUE(t.applyEditRows(1, rows)) << t.error();
    ASSERT_TRUE(t.save()) << t.error();
    EXPECT_FALSE(t.modified());

    // A second object reads the table from disk, so the values cannot come from the first one's
    // memory.
    DbfTable again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.value(1, 0), "Hede");
    // Still 100 + 1 from the table's creation, not the 999 entered above.
    EXPECT_EQ(again.value(1, 1), "101");
    EXPECT_EQ(again.value(0, 0), "Skov");
    EXPECT_EQ(again.fields()[0].width, 10);
    EXPECT_EQ(again.fields()[0].typeLetter, 'C');
    EXPECT_EQ(again.fields()[2].typeLetter, 'N');
    // No temporary copy is left beside the table.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()),
                            fs::directory_iterator()),
              1);

    // The checks so far need no outside program. From here independent readers confirm the file,
    // each required just before its use.
    ZOV_REQUIRE_PEER(test_support::onPath("dbfdump"), "dbfdump (shapelib)");
    const auto run = test_support::runProgram({"dbfdump", file});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Hede"), std::string::npos) << run.out;
    // The old text must be gone, which shows that the record was overwritten and not added beside
    // the former one.
    EXPECT_EQ(run.out.find("Mose"), std::string::npos) << run.out;
    ZOV_REQUIRE_PEER(test_support::onPath("ogrinfo"), "ogrinfo (gdal-bin)");
    const auto info = test_support::runProgram({"ogrinfo", "-ro", "-al", file});
    EXPECT_EQ(info.exitCode, 0) << info.out;
    EXPECT_NE(info.out.find("NAVN (String) = Hede"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("NAVN: String (10.0)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("NR (Integer) = 101"), std::string::npos) << info.out;
}

TEST_F(DbfTableTest, ValueWiderThanTheFieldIsRefusedAndNothingWritten) {
    makeTable({"Skov"});
    const std::string before = readAll(file);
    DbfTable t;
    ASSERT_TRUE(t.open(file));
    // "Elleskovsmose" has 13 characters and the field holds 10; it is refused whole, not
    // shortened.
    EXPECT_FALSE(t.setValue(0, 0, "Elleskovsmose"));
    EXPECT_EQ(t.error(), "Feltet NAVN har plads til 10 tegn !");
    // Two further refusals: field 1 is numeric, and record 3 does not exist in a table of one
    // record.
    EXPECT_FALSE(t.setValue(0, 1, "5"));
    EXPECT_FALSE(t.setValue(3, 0, "x"));
    // Saving after refused edits succeeds and leaves the bytes as they were.
    ASSERT_TRUE(t.save());
    EXPECT_EQ(readAll(file), before);
}

TEST_F(DbfTableTest, DamagedFilesAreRefused) {
    makeTable({"Skov", "Mose", "Eng"});
    const std::string good = readAll(file);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string wider = good;
    // The file header takes 32 bytes, the first field descriptor follows, and its byte 16 is the
    // width. A record is 1 + 10 + 5 + 10 = 26 bytes, while the fields would now need 28.
    wider[32 + 16] = 12; // NAVN claims 12 characters in a record laid out for 10
    // The first case loses 20 bytes, less than one record, so the last record is incomplete. The
    // second keeps 20 bytes, which does not even fill the 32-byte header.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() - 20)},
        {"header only", good.substr(0, 20)},
        {"field wider than the record", wider},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block closes the stream, so the damaged bytes are on disk before the table
            // is opened.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        DbfTable t;
        EXPECT_FALSE(t.open(file));
        EXPECT_EQ(t.error(), "Filen " + file + " kan ikke l\xE6ses !");
        EXPECT_FALSE(t.isOpen());
        // Refusing must not repair or truncate anything: the file still holds the damaged bytes.
        EXPECT_EQ(readAll(file), c.bytes);
    }
}

// An empty table is valid, unlike an empty file: it opens with zero records, and even record 0 is
// out of range for an edit.
TEST_F(DbfTableTest, TableWithoutRecordsOpensEmptyAndTakesNoEdits) {
    makeTable({});
    const std::string before = readAll(file);
    DbfTable t;
    ASSERT_TRUE(t.open(file)) << t.error();
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_FALSE(t.setValue(0, 0, "x"));
    EXPECT_TRUE(t.save());
    EXPECT_EQ(readAll(file), before);
}

TEST_F(DbfTableTest, MisDecodedLettersAreShownRepaired) {
    makeTable({"x"});
    // Written through shapelib, past the class under test, so that exactly these bytes end up in
    // the field.
    DBFHandle h = DBFOpen(file.c_str(), "r+b");
    DBFWriteStringAttribute(h, 0, 0, "Gr\x76\xB6nt"); // "v¶" stands for æ
    DBFClose(h);
    DbfTable t;
    ASSERT_TRUE(t.open(file));
    EXPECT_EQ(t.editRows(0)[0].value, base::repairDbfDanish("Gr\x76\xB6nt"));
    // The comparison above would also hold if the repair did nothing; this one shows that the
    // displayed text really differs from the stored bytes.
    EXPECT_NE(t.editRows(0)[0].value, "Gr\x76\xB6nt");
}

} // namespace dbf_table_test
} // namespace zov::kuz::selection
