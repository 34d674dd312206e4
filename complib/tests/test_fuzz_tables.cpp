// Replays random and cut-off input through the code-table row reader, the key-line
// scan, the filter loader and the dBase header reader. Under the sanitizer build a read
// past a row, a line or the file fails the test; in every build nothing may throw.
#include <random>
#include <string>

#include "complib/code_table.h"
#include "complib/control_database.h"
#include "complib/files.h"
#include "complib/point_filter.h"
#include "run_fixture.h"

using namespace zov::complib;

namespace fuzz_tables_test {

class FuzzTables : public zov::complib::testing::RunFixture {
protected:
    std::mt19937 random{20261215};
    std::string noise(std::size_t maxLength, std::string_view alphabet) {
        std::string s(random() % maxLength, ' ');
        for (char& c : s)
            c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                                  : alphabet[random() % alphabet.size()];
        return s;
    }
};

TEST_F(FuzzTables, CodeTableRowsAndKeyLines) {
    const std::string alphabet = " !*%K9-0123456789.,\tTYPDSFLVCOSWGNEBMX";
    for (int round = 0; round < 100; ++round) {
        std::string table;
        const int keyLines = static_cast<int>(random() % 4);
        static const char* keys[] = {"!TYP", "!DSF", "!LVL", "!COL", "!STY", "!WGT",
                                     "!FON", "!CEL", "!TXT", "!BEM", "!TEM"};
        for (int k = 0; k < keyLines; ++k)
            table += std::string(keys[random() % 11]) + noise(12, " 0123456789-") + "\r\n";
        if (random() % 3 == 0)
            table += "999   ZOV kodetabel V6 (2026.12.15) #2D\r\n";
        for (int r = 0; r < 20; ++r)
            table += noise(180, alphabet) + "\r\n";
        writeFile("fuzz.kod", table);
        open(14, "fuzz.kod", kModeExisting);
        _init_code_tab_(14);
        std::string line;
        while (readLine(14, line) == kLineRead) {
            for (std::size_t n : {line.size(), line.size() / 2, std::size_t{0}}) {
                // An exact-length copy: any byte read past it is outside the buffer.
                std::unique_ptr<char[]> bytes(new char[n ? n : 1]);
                std::copy_n(line.data(), n, bytes.get());
                CodeRow row;
                std::int32_t status = 0;
                _rcode_(std::string_view(bytes.get(), n), row, status);
                EXPECT_TRUE(status == 0 || status == 1);
                EXPECT_EQ(row.code.size(), 10u);
                EXPECT_EQ(codeRowLine(row).size(), 85u);
            }
        }
        closeChannel(14);
    }
}

TEST_F(FuzzTables, FilterCatalogues) {
    const std::string alphabet = " 4748>0123456789-K.,\t";
    for (int round = 0; round < 100; ++round) {
        std::string text;
        for (int r = 0; r < 30; ++r)
            text += (random() % 2 ? "47 " : "48 ") + noise(100, alphabet) + "\r\n";
        writeFile("fuzz.flt", text);
        std::int32_t status = -1;
        _setfil2_(path("fuzz.flt"), status);
        EXPECT_TRUE(status == 0 || status == 2);
        EXPECT_LE(filterRanges().numberCount, kFilterRanges);
        std::string code(10, 'K');
        std::int32_t reject = 0;
        _filter_("123", code, reject);
    }
}

TEST_F(FuzzTables, ControlDatabaseHeaders) {
    // A valid two-field table, then every byte of its header disturbed in turn.
    std::string good(32, '\0');
    good[0] = 3;
    good[4] = 2;
    good[8] = 97;
    good[10] = 1 + 8 + 4;
    for (int k = 0; k < 2; ++k) {
        std::string d(32, '\0');
        d[0] = static_cast<char>('A' + k);
        d[11] = k == 0 ? 'C' : 'N';
        d[16] = static_cast<char>(k == 0 ? 8 : 4);
        good += d;
    }
    good += '\r';
    good += " ABCDEFGH1234 abcdefgh  12\x1A";
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < changes; ++c)
            bytes[random() % 97] = static_cast<char>(random() % 256);
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        writeFile("fuzz.dbf", bytes);
        std::int32_t status = -1;
        _open_db_(path("fuzz.dbf"), status);
        ASSERT_TRUE(status == 0 || status == 3) << status;
        if (status == 0) {
            std::int32_t found = 0;
            std::string value(20, ' ');
            _seek_db_("A", "ABCDEFGH", 1, found);
            _read_db_("B", 2, value);
            _write_db_("B", 1, "99");
            _append_db_();
            _read_db_("A", static_cast<std::int32_t>(controlDatabase().recordCount), value);
        }
        _close_db_();
    }
}

} // namespace fuzz_tables_test
