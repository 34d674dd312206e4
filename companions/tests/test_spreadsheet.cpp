// The spreadsheet sink keeps the client's operations on its .xlsx backend: every cell
// poked comes back from the file with its type, value and number format (read by
// openpyxl); texts stay texts whatever they look like; and a workbook that cannot be
// written leaves no file, replaces no file and is never shown.
// The transfer places the ticked values in their columns, counts point records only, and
// reports nothing as transferred when the workbook could not be written.
#include "companions/core/catalogue_transfer.h"
#include "companions/core/xlsx_sink.h"
#include "platform/cp1252.h"
#include "platform/tests/scratch_folder.h"
#include "tests/support/locked_folder.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

using namespace zov::companions;
using namespace zov::companions::testing;
using namespace zov::platform::literals;
using zov::platform::testing::ScratchFolder;

namespace {

std::string cp(const char* utf8) {
    return zov::platform::utf8ToCp1252(utf8);
}

class Spreadsheet : public ::testing::Test {
protected:
    void SetUp() override {
        sink.connect();
        sink.setOpener([this](const std::string& path) { opened.push_back(path); });
    }
    ReadCells read(const std::string& path) {
        bool ok = false;
        ReadCells cells = readXlsx(path, ok);
        EXPECT_TRUE(ok) << path;
        return cells;
    }
    std::string workbook() const { return folder.file("ark.xlsx"); }

    ScratchFolder folder;
    XlsxSink sink;
    std::vector<std::string> opened;
};

// Under the user's comma locale, set as the program's Qt sets it.
TEST_F(Spreadsheet, CellsComeBackAsPoked) {
    ZOV_REQUIRE_PEER(haveOpenpyxl(), "python3-openpyxl");
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "da_DK.UTF-8"), nullptr);
    sink.setWorkbookFile(workbook());
    sink.startNewWorkbook();
    sink.setDecimals(3);
    sink.putNumber(2, 3, 12.5);
    sink.putNumber(2, 4, 6223000.12349);
    sink.setDecimals(0);
    sink.putNumber(2, 5, 7.6);
    sink.putText(3, 1, cp("Højbro Plads æøå ÆØÅ"));
    sink.putText(3, 2, "=SUM(A1:A9)");
    sink.putCell(4, 1, "\"Sagt \"\"ja\"\"\"");
    sink.putCell(4, 2, "-17.25");
    EXPECT_THROW(sink.putCell(4, 3, "A1+1"), SpreadsheetError);
    sink.putRange(5, 2, {{std::string("a"), 1.5, std::monostate{}, std::string("b")}, {2.0}});
    sink.finishNewWorkbook();
    sink.close();
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(opened, (std::vector<std::string>{workbook()}));

    const ReadCells cells = read(workbook());
    struct Expect {
        int row, column;
        const char* type;
        const char* format;
        const char* value;
    } expected[] = {
        {2, 3, "n", "0.000", "12.5"},
        {2, 4, "n", "0.000", "6223000.123"},
        {2, 5, "n", "0", "8"},
        {3, 1, "s", "General", "Højbro Plads æøå ÆØÅ"},
        {3, 2, "s", "General", "=SUM(A1:A9)"}, // never a formula
        {4, 1, "s", "General", "Sagt \"ja\""},
        {4, 2, "n", "0", "-17"}, // the decimals in force: 0
        {5, 2, "s", "General", "a"},
        {5, 3, "n", "0", "2"},
        {5, 5, "s", "General", "b"},
        {6, 2, "n", "0", "2"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(::testing::Message() << "R" << e.row << "C" << e.column);
        const auto it = cells.find({e.row, e.column});
        ASSERT_NE(it, cells.end());
        EXPECT_EQ(it->second.sheet, "Ark1");
        EXPECT_EQ(it->second.type, e.type);
        EXPECT_EQ(it->second.format, e.format);
        EXPECT_EQ(it->second.value, e.value);
    }
    EXPECT_EQ(cells.size(), std::size(expected));
}

// Cells without row and column go to the active cell, which moves as set.
TEST_F(Spreadsheet, ActiveCellMoves) {
    ZOV_REQUIRE_PEER(haveOpenpyxl(), "python3-openpyxl");
    sink.setWorkbookFile(workbook());
    sink.startNewWorkbook();
    sink.putCell(0, 0, "1");
    sink.putCell(0, 0, "2"); // default: down
    sink.setMoveActiveCell(TCellDir::dirRight);
    sink.putCell(0, 0, "3");
    sink.putCell(0, 0, "4");
    sink.setMoveActiveCell(TCellDir::dirUp);
    sink.putCell(0, 0, "5");
    sink.setMoveActiveCell(TCellDir::dirNone);
    sink.putCell(0, 0, "6");
    sink.putCell(0, 0, "7");
    EXPECT_EQ(sink.activeRow(), 2);
    EXPECT_EQ(sink.activeColumn(), 3);
    sink.close();
    const ReadCells cells = read(workbook());
    EXPECT_EQ(cells.at({1, 1}).value, "1");
    EXPECT_EQ(cells.at({2, 1}).value, "2");
    EXPECT_EQ(cells.at({3, 1}).value, "3");
    EXPECT_EQ(cells.at({3, 2}).value, "4");
    EXPECT_EQ(cells.at({3, 3}).value, "5");
    EXPECT_EQ(cells.at({2, 3}).value, "7");
}

TEST_F(Spreadsheet, FailuresLeaveNoFile) {
    // Outside the sheet, or without a workbook.
    EXPECT_THROW(sink.putText(1, 1, "x"), SpreadsheetError);
    sink.setWorkbookFile(workbook());
    sink.startNewWorkbook();
    EXPECT_THROW(sink.putText(1048577, 1, "x"), SpreadsheetError);
    EXPECT_THROW(sink.putNumber(1, 16385, 1), SpreadsheetError);
    EXPECT_THROW(sink.putNumber(0, 1, 1), SpreadsheetError);
    sink.discard();
    EXPECT_FALSE(std::filesystem::exists(workbook()));

    // A folder that does not exist: refused at the start, nothing shown.
    sink.setWorkbookFile(folder.file("mangler/ark.xlsx"));
    try {
        sink.startNewWorkbook();
        FAIL() << "no error";
    } catch (const SpreadsheetError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Regnearket ", 0), 0u) << e.what();
    }

    // A folder that goes away before the close: the old file name stays free, no
    // temporary file is left, nothing is shown.
    const std::string sub = folder.path() + "/sub";
    std::filesystem::create_directory(sub);
    sink.setWorkbookFile(sub + "/ark.xlsx");
    sink.startNewWorkbook();
    sink.putText(1, 1, "x");
    std::filesystem::remove_all(sub);
    EXPECT_THROW(sink.close(), SpreadsheetError);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(sub));
}

TEST(WorkbookFile, BesideTheCatalogue) {
    ScratchFolder folder;
    const std::string catalogue = folder.write("maal.pkt", "");
    EXPECT_EQ(workbookFileFor(catalogue, false), folder.file("maal.xlsx"));
    EXPECT_EQ(workbookFileFor(catalogue, true), folder.file("maal.xlsx"));
    folder.write("maal.xlsx", "");
    EXPECT_EQ(workbookFileFor(catalogue, false), folder.file("maal.xlsx"));
    EXPECT_EQ(workbookFileFor(catalogue, true), folder.file("maal (2).xlsx"));
    folder.write("maal (2).xlsx", "");
    EXPECT_EQ(workbookFileFor(catalogue, true), folder.file("maal (3).xlsx"));
}

// ---- The transfer -------------------------------------------------------------------------

const std::string threePoints = cp(" 8 1==> Opgave: Skel\r\n"
                                   " 6 101 HJØRNE 6223000.5 575000.25 12.5 Målt\r\n"
                                   " 2 STATION 1.55\r\n"
                                   " 6 102 SKEL 6223010 575010 -3 GPS\r\n"
                                   "10 100 1 2 Tekst ÆØÅ\r\n"
                                   " 6 103 K 6223020.1 575020\r\n");

class Transfer : public Spreadsheet {
protected:
    TransferResult transfer(const TransferOptions& options, const TransferProgress& progress = {}) {
        return transferCatalogue(options, sink, progress);
    }
    TransferOptions options() {
        TransferOptions o;
        o.catalogue = folder.write("maal.pkt", threePoints);
        o.catalogueText = o.catalogue;
        return o;
    }
    std::string book() const { return folder.file("maal.xlsx"); }
};

TEST_F(Transfer, AllColumnsFromTheStartColumn) {
    ZOV_REQUIRE_PEER(haveOpenpyxl(), "python3-openpyxl");
    const TransferResult r = transfer(options());
    ASSERT_TRUE(r.transferred) << r.error;
    EXPECT_EQ(r.points, 3);
    EXPECT_EQ(transferredText(r), "Der er overf\xF8rt 3 punkter");
    EXPECT_EQ(r.workbook, book());
    const ReadCells cells = read(book());
    EXPECT_EQ(cells.at({1, 1}).value, folder.file("maal.pkt"));
    const char* row2[] = {"101", "HJØRNE", "6223000.5", "575000.25", "12.5", "Målt"};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(cells.at({2, c}).value, row2[c - 1]) << c;
    EXPECT_EQ(cells.at({2, 3}).format, "0.000");
    EXPECT_EQ(cells.at({3, 5}).value, "-3");
    // A point without height and origin leaves their cells empty.
    EXPECT_EQ(cells.at({4, 4}).value, "575020");
    EXPECT_EQ(cells.count({4, 5}), 0u);
    EXPECT_EQ(cells.count({4, 6}), 0u);
    EXPECT_EQ(cells.count({5, 1}), 0u);
    EXPECT_EQ(opened, (std::vector<std::string>{book()}));
}

// Heights and coordinates the catalogue writes undefined (dashes of the field, or the
// undefined value) leave their cells empty, as a missing one does.
TEST_F(Transfer, UndefinedValuesLeaveCellsEmpty) {
    ZOV_REQUIRE_PEER(haveOpenpyxl(), "python3-openpyxl");
    TransferOptions o = options();
    o.catalogue = folder.write("maal.pkt", cp(" 6 1 K 6223000.5 575000.25 ------------ GPS\r\n"
                                              " 6 2 K 6223001 575001 -999.999 GPS\r\n"));
    const TransferResult r = transfer(o);
    ASSERT_TRUE(r.transferred) << r.error;
    const ReadCells cells = read(book());
    EXPECT_EQ(cells.at({2, 4}).value, "575000.25");
    EXPECT_EQ(cells.count({2, 5}), 0u);
    EXPECT_EQ(cells.count({3, 5}), 0u);
    EXPECT_EQ(cells.at({3, 6}).value, "GPS");
}

TEST_F(Transfer, ChosenColumnsAndOtherLines) {
    ZOV_REQUIRE_PEER(haveOpenpyxl(), "python3-openpyxl");
    TransferOptions o = options();
    o.columns = {false, false, true, true, false, true};
    o.onlyPoints = false;
    o.writeName = false;
    o.startRow = 3;
    o.startColumn = 2;
    sink.setDecimals(1);
    const TransferResult r = transfer(o);
    ASSERT_TRUE(r.transferred) << r.error;
    EXPECT_EQ(r.points, 3); // points, not rows
    const ReadCells cells = read(book());
    EXPECT_EQ(cells.at({3, 2}).value, " 1==> Opgave: Skel"); // the leading blank kept
    EXPECT_EQ(cells.at({4, 2}).value, "6223000.5");
    EXPECT_EQ(cells.at({4, 2}).format, "0.0");
    EXPECT_EQ(cells.at({4, 3}).value, "575000.2"); // 575000.25 to one decimal, as its text
    EXPECT_EQ(cells.at({4, 4}).value, "Målt");
    EXPECT_EQ(cells.at({5, 2}).value, " STATION 1.55");
    EXPECT_EQ(cells.at({7, 2}).value, " 100 1 2 Tekst ÆØÅ");
    EXPECT_EQ(cells.at({8, 3}).type, "n");
    EXPECT_EQ(cells.count({8, 4}), 0u);
    EXPECT_EQ(cells.count({2, 2}), 0u);
    EXPECT_EQ(cells.size(), 11u);
}

// A point record with a decimal comma among fields parted by blanks is left out, named by
// its line and counted; a record parted by commas alone, or by a comma and a blank, reads
// as written. Each row is the second of three point lines; openpyxl reads the workbook.
TEST_F(Transfer, DecimalCommaLinesAreLeftOutAndNamed) {
    ZOV_REQUIRE_PEER(haveOpenpyxl(), "python3-openpyxl");
    struct Row {
        const char* name;
        const char* line;
        const char* secondRowNumber; // the first cell of the sheet's second point row
    };
    const Row rows[] = {
        {"comma in N", " 6 2102 SKEL.0 6223990,402 575061.730 32.467", "3"},
        {"comma in E", " 6 2102 SKEL.0 6223990.402 575061,730 32.467", "3"},
        {"comma in the height", " 6 2102 SKEL.0 6223990.402 575061.730 32,467 GPS", "3"},
        {"comma in the code", " 6 2102 SKEL,A 6223990.402 575061.730 32.467", "3"},
        {"comma in a short record", " 6 2102 K 6223990,4", "3"},
        {"tab-parted with a comma", " 6\t2102\tK\t6223990,402\t575061.730", "3"},
        {"parted by commas alone", " 6,2102,K,6223990.402,575061.730,32.467", "2102"},
        {"parted by comma and blank", " 6, 2102, K, 6223990.402, 575061.730", "2102"},
        {"comma in a quoted code", " 6 2102 \"A,B\" 6223990.402 575061.730", "2102"},
        {"comma after the origin", " 6 2102 K 6223990.402 575061.730 32.467 GPS,x", "2102"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TransferOptions o = options();
        o.catalogue = folder.write("maal.pkt", std::string(" 6 1 K 1 2 3\r\n") + row.line +
                                                   "\r\n 6 3 K 4 5 6\r\n");
        const TransferResult r = transfer(o);
        ASSERT_TRUE(r.transferred) << r.error;
        const bool leftOut = std::string(row.secondRowNumber) == "3";
        const ReadCells cells = read(book());
        EXPECT_EQ(cells.at({3, 1}).value, row.secondRowNumber);
        EXPECT_EQ(cells.count({4, 1}), leftOut ? 0u : 1u);
        EXPECT_EQ(r.points, leftOut ? 2 : 3);
        EXPECT_EQ(r.leftOut, leftOut ? std::vector<std::size_t>{2} : std::vector<std::size_t>{});
        EXPECT_EQ(transferredText(r),
                  leftOut ? cp("Der er overført 2 punkter\r\nLinie 2 er ikke overført: komma i et "
                               "felt (1 i alt)")
                          : cp("Der er overført 3 punkter"));
        std::filesystem::remove(book());
    }
}

// The message counts in the number its count asks for, and names the lines left out.
TEST(TransferText, CountsAndNames) {
    struct Row {
        int points;
        std::vector<std::size_t> leftOut;
        const char* text;
    };
    const Row rows[] = {
        {0, {}, "Der er overført 0 punkter"},
        {1, {}, "Der er overført 1 punkt"},
        {2, {}, "Der er overført 2 punkter"},
        {1, {4}, "Der er overført 1 punkt\r\nLinie 4 er ikke overført: komma i et felt (1 i alt)"},
        {5,
         {4, 9},
         "Der er overført 5 punkter\r\nLinierne 4 og 9 er ikke overført: komma i et felt "
         "(2 i alt)"},
    };
    for (const Row& row : rows) {
        TransferResult r;
        r.points = row.points;
        r.leftOut = row.leftOut;
        EXPECT_EQ(transferredText(r), cp(row.text));
    }
}

// "Afbryd" ends after the current line; the points so far are written and counted.
TEST_F(Transfer, CancelKeepsWhatWasWritten) {
    ZOV_REQUIRE_PEER(haveOpenpyxl(), "python3-openpyxl");
    int calls = 0;
    const TransferResult r = transfer(options(), [&](int percent) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        return ++calls < 2;
    });
    EXPECT_TRUE(r.transferred);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.points, 1);
    EXPECT_EQ(read(book()).size(), 7u);
}

TEST_F(Transfer, RefusalsAndFailures) {
    TransferOptions o = options();
    o.catalogue = folder.file("mangler.pkt");
    EXPECT_EQ(transfer(o).error, "Fil ikke fundet !");
    o.catalogue = folder.path();
    EXPECT_EQ(transfer(o).error, "Fil ikke fundet !");

    XlsxSink unconnected;
    EXPECT_EQ(transferCatalogue(options(), unconnected).error, "Excel er ikke startet !");

    // A start column past the sheet: said, nothing written, nothing counted or shown.
    o = options();
    o.startColumn = 16384;
    TransferResult r = transfer(o);
    EXPECT_FALSE(r.transferred);
    EXPECT_EQ(r.points, 0);
    EXPECT_NE(r.error.find("ligger uden for regnearket"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(book()));

    // A folder in the workbook's place: the rename fails, nothing is reported as
    // transferred, no temporary file is left beside it.
    std::filesystem::create_directory(book());
    r = transfer(options());
    EXPECT_FALSE(r.transferred);
    EXPECT_EQ(r.points, 0);
    EXPECT_EQ(r.error.rfind("Regnearket ", 0), 0u) << r.error;
    EXPECT_TRUE(std::filesystem::is_directory(book()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
    std::filesystem::remove(book());

    // The workbook's folder is not writable (for root too): the old workbook stays,
    // nothing is reported as transferred.
    folder.write("maal.xlsx", "gammel");
    const TransferOptions locked = options();
    {
        const zov::test_support::LockedFolder lock(folder.path(), {book()});
        r = transfer(locked);
    }
    EXPECT_FALSE(r.transferred);
    EXPECT_EQ(r.points, 0);
    EXPECT_EQ(ScratchFolder::read(book()), "gammel");
    // Said in Danish, the system's reason included.
    EXPECT_EQ(r.error.rfind("Regnearket ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(" kan ikke skrives ! ("), std::string::npos) << r.error;
    for (const char* english : {"ermission", "ermitted", "denied", "ead-only", "file system"})
        EXPECT_EQ(r.error.find(english), std::string::npos) << r.error;

    // A binary file is no catalogue: refused, and the workbook of its name stays.
    o = options();
    o.catalogue = folder.write("maal.pkt", std::string("\x7f"
                                                       "ELF\0\0\x01 6 1 2 3",
                                                       14));
    r = transfer(o);
    EXPECT_FALSE(r.transferred);
    EXPECT_EQ(r.error, "Filen er ikke en ZOV-fil !");
    EXPECT_EQ(ScratchFolder::read(book()), "gammel");
    EXPECT_TRUE(opened.empty());
}

// "Ny mappe" never replaces an existing workbook; "Aktiv mappe" writes the catalogue's.
TEST_F(Transfer, NewWorkbookKeepsTheOld) {
    ZOV_REQUIRE_PEER(haveOpenpyxl(), "python3-openpyxl");
    ASSERT_TRUE(transfer(options()).transferred);
    TransferOptions o = options();
    o.newWorkbook = true;
    const TransferResult r = transfer(o);
    ASSERT_TRUE(r.transferred);
    EXPECT_EQ(r.workbook, folder.file("maal (2).xlsx"));
    EXPECT_EQ(read(book()).size(), read(r.workbook).size());
    o.newWorkbook = false;
    EXPECT_EQ(transfer(o).workbook, book());
}

} // namespace
