// The control database reads and writes real dBase III tables: tables made by an
// independent writer (python3-dbf) are read, and what we write and append is read
// back by python3-dbf and shapelib's dbfdump. Lying or truncated headers are
// refused with status 3 and nothing is read past the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "complib/control_database.h"
#include "run_fixture.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

using namespace zov::complib;
namespace fs = std::filesystem;

namespace control_database_test {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

using zov::test_support::onPath;
using zov::test_support::runProgram;

bool havePythonDbf() {
    return zov::test_support::havePythonModule("dbf");
}

class ControlDatabaseTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zov_dbf_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        _close_db_();
        fs::remove_all(dir);
    }
    // A table written by python3-dbf: DBFILE C(10), NUMKEYS N(8,0), KEY1 C(8).
    fs::path pythonTable() {
        const fs::path p = dir / "zovctrl.dbf";
        runProgram(
            {"/usr/bin/python3", "-c",
             "import dbf,sys\n"
             "t=dbf.Table(sys.argv[1],'DBFILE C(10); NUMKEYS N(8,0); KEY1 C(8)',dbf_type='db3')\n"
             "t.open(mode=dbf.READ_WRITE)\n"
             "t.append(('ABC',5,'x'))\nt.append(('abc',12,'yy'))\nt.append(('ABC',7,'z'))\n"
             "t.close()\n",
             p.string()});
        return p;
    }
};

// A hand-made header: n fields of the given lengths, `records` blank records.
std::string handTable(const std::vector<int>& lengths, int records, int headerLength = -1,
                      int recordLength = -1) {
    int sum = 1;
    for (int l : lengths)
        sum += l;
    if (recordLength < 0)
        recordLength = sum;
    if (headerLength < 0)
        headerLength = 32 + 32 * static_cast<int>(lengths.size()) + 1;
    std::string h(32, '\0');
    h[0] = 3;
    h[4] = static_cast<char>(records);
    h[8] = static_cast<char>(headerLength & 0xFF);
    h[9] = static_cast<char>(headerLength >> 8);
    h[10] = static_cast<char>(recordLength & 0xFF);
    h[11] = static_cast<char>(recordLength >> 8);
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        std::string d(32, '\0');
        const std::string name = "F" + std::to_string(k + 1);
        d.replace(0, name.size(), name);
        d[11] = 'C';
        d[16] = static_cast<char>(lengths[k]);
        h += d;
    }
    h += '\r';
    h.resize(static_cast<std::size_t>(std::max<int>(headerLength, 0)), '\0');
    for (int r = 0; r < records; ++r) {
        std::string rec(static_cast<std::size_t>(recordLength), ' ');
        for (std::size_t i = 1; i < rec.size(); ++i)
            rec[i] = static_cast<char>('a' + (r * 7 + i) % 26);
        h += rec;
    }
    h += '\x1A';
    return h;
}

TEST_F(ControlDatabaseTest, ReadsAndSeeksATableOfAnotherWriter) {
    ZOV_REQUIRE_PEER(havePythonDbf(), "python3-dbf");
    const fs::path p = pythonTable();
    std::int32_t status = -1;
    _open_db_(p.string(), status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(controlDatabase().recordCount, 3);
    EXPECT_EQ(controlDatabase().fieldCount, 3);

    std::int32_t found = -1;
    _seek_db_("DBFILE", "ABC", 1, found);
    EXPECT_EQ(found, 1);
    _seek_db_("DBFILE", "ABC", 2, found);
    EXPECT_EQ(found, 3);
    _seek_db_("DBFILE", "abc", 1, found);
    EXPECT_EQ(found, 2);
    _seek_db_("DBFILE", "abd", 1, found);
    EXPECT_EQ(found, 0);
    _seek_db_("NOSUCH", "ABC", 1, found);
    EXPECT_EQ(found, 0);

    std::string value(12, '#');
    _read_db_("NUMKEYS", 2, value);
    EXPECT_EQ(value, "      12    ");
    std::string shortValue(3, '#');
    _read_db_("KEY", 2, shortValue); // the first field whose name begins with KEY
    EXPECT_EQ(shortValue, "yy ");
    _read_db_("NOSUCH", 2, shortValue);
    EXPECT_EQ(shortValue, "   ");
    shortValue = "###";
    _read_db_("KEY1", 4, shortValue); // beyond the last record: unchanged
    EXPECT_EQ(shortValue, "###");

    std::int32_t again = -1;
    _open_db_(p.string(), again);
    EXPECT_EQ(again, 1);
}

TEST_F(ControlDatabaseTest, WrittenAndAppendedRecordsReadBackByPeers) {
    ZOV_REQUIRE_PEER(havePythonDbf(), "python3-dbf");
    const fs::path p = pythonTable();
    std::int32_t status = -1;
    _open_db_(p.string(), status);
    ASSERT_EQ(status, 0);
    _write_db_("NUMKEYS", 1, "12.5");
    _write_db_("KEY1", 1, "12.5");
    _append_db_();
    _write_db_("DBFILE", 4, "NEW");
    _close_db_();

    const std::string bytes = readFile(p);
    const std::size_t h = 32 + 3 * 32 + 1, r = 1 + 10 + 8 + 8;
    EXPECT_EQ(bytes.substr(h + 1 + 10, 8), "    12.5");
    EXPECT_EQ(bytes.substr(h + 1 + 18, 8), "12.5    ");
    EXPECT_EQ(bytes.size(), h + 4 * r + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(bytes[4], 4);

    const std::string listed =
        runProgram({"/usr/bin/python3", "-c",
                    "import dbf,sys\nt=dbf.Table(sys.argv[1]);t.open()\n"
                    "print(len(t))\n"
                    "for r in t: print(repr(r[0].strip()), repr(r[2].strip()))\n",
                    p.string()})
            .out;
    EXPECT_EQ(listed, "4\n'ABC' '12.5'\n'abc' 'yy'\n'ABC' 'z'\n'NEW' ''\n");

    ZOV_REQUIRE_PEER(onPath("/usr/bin/dbfdump"), "dbfdump (shapelib)");
    const std::string dump = runProgram({"/usr/bin/dbfdump", "-r", p.string()}).out;
    EXPECT_NE(dump.find("12.5"), std::string::npos) << dump;
    EXPECT_NE(dump.find("NEW"), std::string::npos) << dump;
    int lines = 0;
    for (char c : dump)
        lines += c == '\n';
    EXPECT_EQ(lines, 5) << dump; // the heading and four records
}

TEST_F(ControlDatabaseTest, FieldOffsetsFromTheHeader) {
    // H = 97 holds two fields; with R = 25 field 1 of record 3 starts at byte 149.
    const fs::path p = dir / "two.dbf";
    std::string bytes = handTable({10, 14}, 3);
    ASSERT_EQ(bytes[8], 97);
    bytes.replace(148, 10, "RECORD3F1 ");
    writeFile(p, bytes);
    std::int32_t status = -1;
    _open_db_(p.string(), status);
    ASSERT_EQ(status, 0);
    std::string value(10, ' ');
    _read_db_("F1", 3, value);
    EXPECT_EQ(value, "RECORD3F1 ");
}

TEST_F(ControlDatabaseTest, BadHeadersAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string truncated = handTable({10, 5}, 4);
    truncated.resize(truncated.size() - 10);
    std::string tooManyRecords = handTable({10}, 2);
    tooManyRecords[4] = 100;
    std::string negativeLength = handTable({10, 5}, 1);
    negativeLength[32 + 32 + 16] = static_cast<char>(-3);
    const Case cases[] = {
        {"empty", ""},
        {"short_header", std::string(20, '\3')},
        {"truncated_records", truncated},
        {"record_count_beyond_file", tooManyRecords},
        {"zero_length_field", handTable({10, 0}, 1)},
        {"field_over_80", handTable({81}, 1)},
        {"negative_length", negativeLength},
        {"too_many_fields", handTable(std::vector<int>(31, 2), 1)},
        {"record_shorter_than_fields", handTable({10, 10}, 1, -1, 12)},
        {"header_beyond_file", handTable({10}, 0, 30000)},
        {"negative_header", handTable({10}, 0, 0x8100)},
        {"no_fields", handTable({}, 0)},
    };
    for (const auto& c : cases) {
        const fs::path p = dir / (std::string(c.name) + ".dbf");
        writeFile(p, c.bytes);
        std::int32_t status = -1;
        _open_db_(p.string(), status);
        EXPECT_EQ(status, 3) << c.name;
        _close_db_();
    }
    std::int32_t status = -1;
    _open_db_((dir / "missing.dbf").string(), status);
    EXPECT_EQ(status, 2);
    _open_db_(dir.string(), status);
    EXPECT_EQ(status, 3);
}

TEST_F(ControlDatabaseTest, AppendOnAHandTable) {
    const fs::path p = dir / "four.dbf";
    writeFile(p, handTable({6, 4}, 4));
    std::int32_t status = -1;
    _open_db_(p.string(), status);
    ASSERT_EQ(status, 0);
    _append_db_();
    _close_db_();
    const std::string bytes = readFile(p);
    const std::size_t h = 97, r = 11;
    EXPECT_EQ(bytes[4], 5);
    EXPECT_EQ(bytes.substr(h + 4 * r, r), std::string(r, ' '));
    EXPECT_EQ(bytes.substr(h + 5 * r), "\x1A");
}

} // namespace control_database_test
