// Files by kind: name completion by extension and kind, the overwrite rule, statuses,
// the opened-file list and the path policy (case-insensitive lookup, suffixes only at
// the end, new parameter files in lower case, output that ends after its last line).

#include "capture.h"
#include "complib/files.h"
#include "complib/messages.h"
#include "complib/records.h"
#include "tests/support/locked_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

#include <sys/resource.h>

using namespace zov::complib;
using namespace zov::complib::testing;
namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    TempFolder folder{"files"};
    void SetUp() override { freshRunState(); }
    int open(int channel, const std::string& name, int mode, int kind) {
        int status = kind;
        _opfile_(channel, name, mode, status);
        return status;
    }
};

TEST_F(Files, NameCompletion) {
    Parameters& p = runState().parameters;
    p.setText(58, "C:\\DATA\\PKT\\");
    EXPECT_EQ(_getnavn_("MAAL.PKT", 8), "C:\\DATA\\PKT\\MAAL.PKT");
    EXPECT_EQ(_getnavn_("MAAL.PKT", 7), "C:\\DATA\\PKT\\MAAL.PKT"); // the extension wins
    p.setText(51, "/PROJ/");
    EXPECT_EQ(_getnavn_("MAAL.XYZ", 7), "/PROJ/MAAL.XYZ"); // folder 7 blank: folder 1
    EXPECT_EQ(_getnavn_("C:\\X\\MAAL.PKT", 8), "C:\\X\\MAAL.PKT");
    EXPECT_EQ(_getnavn_("A:MAAL.PKT", 8), "A:MAAL.PKT");
    EXPECT_EQ(_getnavn_("/abs/maal.pkt", 8), "/abs/maal.pkt");
    EXPECT_EQ(_getnavn_("KELU.PAR", 1), "KELU.PAR");
    EXPECT_EQ(_getnavn_("maal.pkt", 7), "/PROJ/maal.pkt"); // lower case matches no extension
    p.setText(157, "ABC");                                 // slot 8
    EXPECT_EQ(_getnavn_("X.ABC", 0), "C:\\DATA\\PKT\\X.ABC");
    p.setText(60, "/DGN"); // no closing separator
    EXPECT_EQ(_getnavn_("T.DGN", 0), "/DGN\\T.DGN");
}

TEST_F(Files, StatusesAndTheOverwriteRule) {
    const std::string existing = folder / "a.pkt";
    writeFile(existing, "old\r\n");
    EXPECT_EQ(open(1, "-", kModeExisting, 8), kOpened);
    EXPECT_FALSE(isChannelOpen(1));
    EXPECT_TRUE(runState().openedFiles.empty());

    EXPECT_EQ(open(1, existing, kModeNew, 8), kExistsKept); // entry 75 "JA"
    EXPECT_EQ(readFile(existing), "old\r\n");
    EXPECT_EQ(open(1, existing + "/OW", kModeNew, 8), kOpened);
    writeLine(1, "new");
    closeChannel(1);
    EXPECT_EQ(readFile(existing), "new\r\n");

    runState().parameters.setText(75, "NEJ");
    EXPECT_EQ(open(1, existing, kModeNew, 8), kOpened);
    closeChannel(1);
    runState().parameters.setText(75, "X");
    EXPECT_EQ(open(1, existing, kModeNew, 8), kCannotOpen);

    EXPECT_EQ(open(2, folder / "missing.pkt", kModeExisting, 8), kMissing);
    EXPECT_EQ(open(2, folder / "missing.pkt", kModeReadShared, 8), kMissing);
    EXPECT_EQ(open(2, folder / "missing.pkt", 1500, 8), kCannotOpen);
    EXPECT_EQ(open(2, folder / "created.pkt", kModeOpenOrCreate, 8), kOpened);
    EXPECT_TRUE(fs::exists(folder / "created.pkt"));

    EXPECT_EQ(open(3, folder / "created.pkt", kModeExisting, 8), kAlreadyOpen);
    EXPECT_EQ(open(3, folder / "created.pkt", kModeNew, 8), kAlreadyOpen);   // wins over status 1
    EXPECT_EQ(open(3, folder.path.string(), kModeExisting, 0), kCannotOpen); // a folder
    EXPECT_EQ(open(3, folder / "no/such/folder/x.pkt", kModeOpenOrCreate, 0), kCannotOpen);
}

TEST_F(Files, SuffixesOnlyAtTheEnd) {
    fs::create_directories(folder.path / "OWN");
    const std::string inOwn = folder / "OWN/liste.res";
    EXPECT_EQ(open(1, inOwn, kModeNew, 4), kOpened);
    writeLine(1, "a");
    closeChannel(1);
    EXPECT_TRUE(fs::exists(inOwn));

    EXPECT_EQ(open(1, inOwn + "/APPEND", kModeExisting, 4), kOpened);
    writeLine(1, "b");
    closeChannel(1);
    EXPECT_EQ(readFile(inOwn), "a\r\nb\r\n");

    const std::string fresh = folder / "fresh.res";
    EXPECT_EQ(open(1, fresh + "/APPEND", kModeExisting, 4), kOpened); // created when missing
    closeChannel(1);
    EXPECT_TRUE(fs::exists(fresh));

    // "/OW" before "/APPEND" cuts the append away: the file is rewritten.
    EXPECT_EQ(open(1, inOwn + "/OW/APPEND", kModeNew, 4), kOpened);
    writeLine(1, "c");
    closeChannel(1);
    EXPECT_EQ(readFile(inOwn), "c\r\n");
}

TEST_F(Files, OpenedFileList) {
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(open(1, folder / ("p" + std::to_string(i) + ".pkt"), kModeOpenOrCreate, 8),
                  kOpened);
    open(1, folder / "kelu.x", kModeOpenOrCreate, 0);
    const auto& list = runState().openedFiles;
    ASSERT_EQ(list.size(), 10u); // the eleventh is opened but not listed
    EXPECT_EQ(list[0].kind, 8);
    EXPECT_EQ(list[0].name, folder / "p0.pkt");
    EXPECT_EQ(fileKindLabel(6), "R\xe5"
                                "data fil");
}

// The host may run in any folder: a bare name belongs to the run's project folder, and
// the overview still shows the name as the user gave it.
TEST_F(Files, BareNamesAreFoundInTheProjectFolder) {
    writeFile(folder / "maal.pkt", " 6 1 K 1.0 2.0\r\n");
    const fs::path elsewhere = folder.path / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere);
    runState().projectFolder = folder.path.string();
    EXPECT_EQ(open(1, "MAAL.PKT", kModeExisting, 8), kOpened);
    closeChannel(1);
    EXPECT_EQ(open(2, "ny.pkt", kModeNew, 8), kOpened);
    closeChannel(2);
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(folder / "ny.pkt"));
    EXPECT_FALSE(fs::exists(elsewhere / "ny.pkt"));
    EXPECT_EQ(runState().openedFiles.front().name, "MAAL.PKT");
}

TEST_F(Files, CaseInsensitiveLookupAndLowerCaseParameterFiles) {
    writeFile(folder / "kelu.par", "2 UTM\r\n");
    fs::create_directories(folder.path / "Data");
    writeFile(folder / "Data/Maal.pkt", "x\r\n");
    EXPECT_EQ(open(1, folder / "KELU.PAR", kModeExisting, 0), kOpened);
    closeChannel(1);
    EXPECT_EQ(open(1, folder / "DATA\\MAAL.PKT", kModeExisting, 8), kOpened);
    std::string line;
    EXPECT_EQ(readLine(1, line), kLineRead);
    EXPECT_EQ(line, "x");
    closeChannel(1);

    EXPECT_EQ(open(1, folder / "DATA/KELU.ADM", kModeNew, 0), kOpened);
    closeChannel(1);
    EXPECT_TRUE(fs::exists(folder.path / "Data" / "kelu.adm"));
    EXPECT_EQ(open(1, folder / "DATA/NY.PKT", kModeNew, 8), kOpened); // other names as given
    closeChannel(1);
    EXPECT_TRUE(fs::exists(folder.path / "Data" / "NY.PKT"));

    const std::string danish = folder.path.string() + "/S\xd8"
                                                      "ER.PKT"; // "SØER.PKT" in Windows-1252
    EXPECT_EQ(open(1, danish, kModeOpenOrCreate, 8), kOpened);
    closeChannel(1);
    EXPECT_TRUE(fs::exists(folder.path / "S\xc3\x98"
                                         "ER.PKT"));
    EXPECT_EQ(open(1,
                   folder.path.string() + "/s\xf8"
                                          "er.pkt",
                   kModeExisting, 8),
              kOpened);
}

TEST_F(Files, NamesAreNeverCut) {
    const std::string deep(240, 'd');
    fs::create_directories(folder.path / deep);
    const std::string name = folder.path.string() + "/" + deep + "/a-long-catalogue-name.pkt";
    ASSERT_GT(name.size(), 255u);
    EXPECT_EQ(open(1, name, kModeOpenOrCreate, 8), kOpened);
    closeChannel(1);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(runState().openedFiles.at(0).name, name);
}

TEST_F(Files, OutputEndsAfterItsLastLineOnEveryPath) {
    const std::string name = folder / "ud.pkt";
    writeFile(name, std::string(1000, 'x') + "\r\n");
    EXPECT_EQ(open(1, name, kModeOpenOrCreate, 8), kOpened);
    writeLine(1, "kort");
    closeAllChannels(); // as the frame does after a stop or an exception
    EXPECT_EQ(readFile(name), "kort\r\n");

    // Opened and only read: untouched.
    EXPECT_EQ(open(1, name, kModeOpenOrCreate, 8), kOpened);
    std::string line;
    readLine(1, line);
    closeChannel(1);
    EXPECT_EQ(readFile(name), "kort\r\n");
}

// An existing file is replaced only by a run that went well: what the channel wrote
// goes to a temporary file beside it until then.
TEST_F(Files, AnExistingFileIsReplacedOnlyWhenTheRunEndsWell) {
    enum class End { Close, RunEnd, Abandon };
    struct Case {
        const char* what;
        std::string suffix;
        int mode;
        End end;
        std::string expected;
    };
    const std::string older = std::string(1000, 'x') + "\r\n";
    const std::vector<Case> cases = {
        {"closed by the export", "", kModeOpenOrCreate, End::Close, "ny\r\n"},
        {"closed at the end of a good run", "", kModeOpenOrCreate, End::RunEnd, "ny\r\n"},
        {"run stopped", "", kModeOpenOrCreate, End::Abandon, older},
        {"run stopped, overwrite allowed", "/OW", kModeNew, End::Abandon, older},
        {"run stopped, listing", "", kModeCarriageControl, End::Abandon, older},
        {"run stopped, an appended file as it was", "/APPEND", kModeOpenOrCreate, End::Abandon,
         older},
        {"append at a good end", "", kModeAppend, End::RunEnd, older + "ny\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = folder / "ud.pkt";
        writeFile(name, older);
        ASSERT_EQ(open(1, name + c.suffix, c.mode, 8), kOpened);
        writeLine(1, c.mode == kModeCarriageControl ? " ny" : "ny");
        if (c.mode != kModeAppend && c.suffix != "/APPEND") {
            EXPECT_EQ(readFile(name), older) << "the file is not written in place";
        }
        if (c.end == End::Close)
            closeChannel(1);
        else if (c.end == End::RunEnd)
            closeAllChannels();
        else
            abandonAllChannels();
        EXPECT_EQ(readFile(name), c.expected);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1)
            << "no temporary file stays";
    }
}

TEST_F(Files, AReplacedFileKeepsItsLinkAndPermissionsAndAFailedWriteKeepsTheFile) {
    const std::string name = folder / "ud.pkt";
    writeFile(name, "gammel\r\n");
    fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(name, folder / "link.pkt");
    ASSERT_EQ(open(1, folder / "link.pkt", kModeOpenOrCreate, 8), kOpened);
    std::string line;
    readLine(1, line); // read, then written from where the reading stopped
    writeLine(1, "ny");
    closeChannel(1);
    EXPECT_TRUE(fs::is_symlink(folder / "link.pkt"));
    EXPECT_EQ(readFile(name), "gammel\r\nny\r\n");
    EXPECT_EQ(fs::status(name).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A write that fails (here the file-size limit, which binds root as well) is reported
    // once, and the file stays as it was.
    runState().writeFailureReported = false;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    ASSERT_EQ(open(1, name, kModeOpenOrCreate, 8), kOpened);
    for (int i = 0; i < 1000; ++i)
        writeLine(1, std::string(70, 'y'));
    closeChannel(1);
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_TRUE(runState().writeFailureReported);
    EXPECT_EQ(readFile(name), "gammel\r\nny\r\n");
}

// A file that cannot be written safely is not written at all, and the error names it;
// a write that fails (the file-size limit, which binds root too) leaves an earlier file
// as it was and removes a new one. Each case fails the run.
TEST_F(Files, AFileThatCannotBeReplacedSafelyIsNotWrittenAndIsNamed) {
    enum class Block { Folder, FolderAndFile, SizeLimit };
    struct Case {
        const char* what;
        bool existing;
        Block block;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"an existing file in a read-only folder", true, Block::Folder,
         "kan ikke erstattes sikkert"},
        {"a write-protected file in a read-only folder", true, Block::FolderAndFile,
         "skrivebeskyttet"},
        {"an existing file on a disk that fills", true, Block::SizeLimit, "disken er fuld"},
        {"a new file on a disk that fills", false, Block::SizeLimit, "disken er fuld"},
    };
    const std::string older = std::string(3000, 'g') + "\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshRunState();
        HostCapture host;
        const std::string name = folder / "ud.pkt";
        fs::remove(name);
        if (c.existing)
            writeFile(name, older);
        {
            std::unique_ptr<zov::test_support::LockedFolder> locked;
            std::unique_ptr<zov::test_support::FileSizeLimit> limit;
            if (c.block == Block::SizeLimit)
                limit = std::make_unique<zov::test_support::FileSizeLimit>(1024);
            else
                locked = std::make_unique<zov::test_support::LockedFolder>(
                    folder.path, c.block == Block::FolderAndFile ? std::vector<fs::path>{name}
                                                                 : std::vector<fs::path>{});
            ASSERT_EQ(open(1, name, kModeOpenOrCreate, 8), kOpened);
            bool written = true;
            for (int i = 0; i < 200 && written; ++i)
                written = writeLine(1, std::string(70, 'n'));
            // A locked folder refuses the first write; a full disk shows when the buffered
            // lines go out, at the latest when the file is closed.
            if (c.block != Block::SizeLimit) {
                EXPECT_FALSE(written);
            }
            closeChannel(1);
        }
        EXPECT_TRUE(runState().runFailed);
        if (c.existing)
            EXPECT_EQ(readFile(name), older);
        else
            EXPECT_FALSE(fs::exists(name));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()),
                  c.existing ? 1 : 0)
            << "no temporary file stays";
        // The lines of one message, each without its padding and further indent.
        std::string told;
        for (const std::string& e : host.errors) {
            const std::string_view line = trimRight(e);
            const auto first = told.empty() ? 0 : line.find_first_not_of(' ');
            told +=
                (told.empty() ? "" : " ") + std::string(line.substr(std::min(first, line.size())));
        }
        EXPECT_NE(told.find("ud.pkt"), std::string::npos) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
    }
}

// A text input with bytes no text has is not read on, nor is a catalogue whose last line
// the end of the file cut off where its record must have more: the error names the file
// (and the line where it can). A whole last line without its line end is read.
TEST_F(Files, InputThatIsNoTextOrCutOffIsRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        int kind;
        int goodLines;    // lines read before the refusal; -1: every line is read
        const char* told; // in the error line, or empty for none
    };
    const std::string good = " 6 1 K 6123456.789 589012.345 12.3\r\n";
    std::string longGood; // past the first block, which is looked at when the file opens
    for (int i = 0; i < 200; ++i)
        longGood += good;
    const std::vector<Case> cases = {
        {"NUL bytes at the start", good + std::string("ab\0cd", 5) + "\r\n", 8, 0,
         "er ikke en tekstfil - intet"},
        {"NUL bytes further on", longGood + std::string("ab\0cd", 5) + "\r\n", 8, 200,
         "er ikke en tekstfil (linie 201)"},
        // A NUL among the first sixteen bytes of a line, behind them, just before the
        // line end, in a last line without its end; a raw-data file's line takes three.
        {"a NUL just before the line end", longGood + std::string(21, 'x') + '\0' + "\r\n", 8, 200,
         "er ikke en tekstfil (linie 201)"},
        {"a NUL in a last line without its end", longGood + std::string(" 6 2 FIKS\0", 10), 8, 200,
         "er ikke en tekstfil (linie 201)"},
        {"a NUL behind a line end of CR alone", longGood + std::string("x\r\0y\r\n", 6), 8, 201,
         "er ikke en tekstfil (linie 202)"},
        {"three NUL bytes in a raw-data line",
         longGood + std::string("ab\0cd\0\0", 7) + "\r\n" + good, kKindRawData, -1, ""},
        {"four NUL bytes in a raw-data line", longGood + std::string("\0ab\0cd\0\0", 8) + "\r\n",
         kKindRawData, 200, "er ikke en tekstfil (linie 201)"},
        {"a program file",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0",
                     9),
         0, 0, "er ikke en tekstfil"},
        {"random bytes whose first line holds no NUL",
         std::string("\xc3\x91\x7f\xa0 x\r", 7) + std::string("\x01\0\x02\0\0\xff", 6), 0, 0,
         "er ikke en tekstfil"},
        {"TAB, form feed, the DOS end mark and an instrument's STX and ETX are text",
         good + "\x02"
                "a\tb\fc\x1a\x03\r\n",
         8, -1, ""},
        {"a whole point line without its line end",
         good + " 6 2  FIKS  575001.000  6123457.000  12.500", 8, -1, ""},
        {"a point line with both coordinates", good + " 6 2 FIKS 575001.000  6123", 8, -1, ""},
        {"a point line cut inside its first coordinate", good + " 6 2 FIKS 5750", 8, 1,
         "er afkortet: linie 2"},
        {"a point line cut at its decimal point", good + " 6 2 FIKS 575001.", 9, 1,
         "er afkortet: linie 2"},
        {"a point line that ends with its code", good + " 6 2 FIKS", 8, 1, "er afkortet: linie 2"},
        {"a station line that ends with its number", good + " 2 ST1", 7, 1, "er afkortet: linie 2"},
        {"a whole station line", good + " 2 ST1 STAT 1.56", 7, -1, ""},
        {"an observation line with its direction", good + " 3 A P 0.0000", 7, -1, ""},
        {"an observation line without its direction", good + " 3 A P", 7, 1,
         "er afkortet: linie 2"},
        {"a comment without its line end", good + " 8 Slut 2026", 8, -1, ""},
        {"the same cut in a file that is no catalogue", good + " 6 2 FIKS 5750", 0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool blocks : {false, true}) {
            freshRunState();
            HostCapture host;
            const std::string name = folder / "ind.pkt";
            writeFile(name, c.bytes);
            ASSERT_EQ(open(2, name, kModeExisting, c.kind), kOpened);
            int read = 0, status = kLineRead;
            if (blocks) {
                LineBlockReader reader(2);
                std::string_view line;
                while ((status = reader.next(line)) == kLineRead)
                    ++read;
            } else {
                std::string line;
                while ((status = readLine(2, line)) == kLineRead)
                    ++read;
            }
            closeChannel(2);
            std::string told;
            for (const std::string& e : host.errors)
                told += e;
            if (c.goodLines < 0) {
                EXPECT_EQ(status, kLineEnd);
                EXPECT_TRUE(host.errors.empty()) << told;
                continue;
            }
            EXPECT_EQ(status, kLineError);
            EXPECT_EQ(read, c.goodLines);
            EXPECT_NE(told.find("ind.pkt"), std::string::npos) << told;
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
            EXPECT_TRUE(runState().runFailed);
        }
    }
}

// An error line longer than the host's 80 columns goes out in lines, none cut off.
TEST_F(Files, ALongErrorLineIsSentWhole) {
    HostCapture host;
    const std::string path = "/" + std::string(40, 'a') + "/" + std::string(50, 'b') + "/in.dxf";
    const std::string text = " Filen " + path + " slutter før ENTITIES-sektionen";
    sendErrorLines(text);
    ASSERT_GE(host.errors.size(), 2u);
    std::string joined;
    for (const std::string& e : host.errors) {
        EXPECT_EQ(e.size(), 80u);
        joined += std::string(trimRight(e)) + " ";
    }
    EXPECT_NE(joined.find("in.dxf"), std::string::npos) << joined;
    EXPECT_NE(joined.find("ENTITIES-sektionen"), std::string::npos) << joined;
    host.errors.clear();
    sendErrorLines(" kort");
    EXPECT_EQ(host.errors, std::vector<std::string>{fixedText(" kort", 80)});

    // The plain error line sends a long text the same way; a text of 80 characters, or
    // one whose characters past 80 are only the blanks of its padding, stays one line.
    const std::vector<std::string> whole = [&] {
        host.errors.clear();
        sendErrorLines(text);
        return host.errors;
    }();
    host.errors.clear();
    _wrerr_(text);
    EXPECT_EQ(host.errors, whole);
    const std::string full(80, 'x');
    for (const std::string& line : {full, " kort" + std::string(127, ' '), full + "   "}) {
        host.errors.clear();
        _wrerr_(line);
        EXPECT_EQ(host.errors, std::vector<std::string>{fixedText(line, 80)}) << line.size();
    }
}

TEST_F(Files, ReadersAcceptEveryLineEnd) {
    writeFile(folder / "ends.txt", "a\r\nb\nc\rd");
    open(1, folder / "ends.txt", kModeExisting, 0);
    std::string line;
    std::string all;
    while (readLine(1, line) == kLineRead)
        all += "[" + line + "]";
    EXPECT_EQ(all, "[a][b][c][d]");
}

TEST_F(Files, ChannelFileSizeIsTheOpenFilesSize) {
    writeFile(folder / "size.txt", "a\r\nb\n");
    open(1, folder / "size.txt", kModeExisting, 0);
    EXPECT_EQ(channelFileSize(1), 5U);
    std::string line;
    readLine(1, line); // reading does not change it
    EXPECT_EQ(channelFileSize(1), 5U);
    EXPECT_EQ(channelFileSize(77), 0U); // not open
}

TEST_F(Files, CarriageControlAndBinary) {
    open(1, folder / "asa.lst", kModeCarriageControl, 4);
    writeLine(1, "1Side 1");
    writeLine(1, " linje");
    writeLine(1, "0efter tom");
    writeLine(1, "+over");
    closeChannel(1);
    EXPECT_EQ(readFile(folder / "asa.lst"), "\fSide 1\r\nlinje\r\n\r\nefter tom\rover\r\n");

    open(2, folder / "b.dgn", kModeBinary, 10);
    const char bytes[] = {0x08, 0x09, 0x00, '\n'};
    EXPECT_TRUE(writeBytes(2, bytes, sizeof bytes));
    seekChannel(2, 0);
    char back[4] = {};
    EXPECT_EQ(readBytes(2, back, 4), 4u);
    EXPECT_EQ(std::string(back, 4), std::string(bytes, 4));
    closeChannel(2);
    EXPECT_EQ(fs::file_size(folder.path / "b.dgn"), 4u);
}

} // namespace

// A Windows-1252 name with '?' means no file whose name holds a letter Windows-1252 lacks:
// "måling ?.pkt" is a new file beside "måling ő.pkt", never that one; the case-insensitive
// lookup still finds the names it can spell.
TEST_F(Files, ANameWindows1252CannotSpellIsNeverTheOneMeant) {
    writeFile(folder / "m\xc3\xa5ling \xc5\x91.pkt", "ő\r\n");
    writeFile(folder / "m\xc3\xa5ling \xc3\xa6.pkt", "æ\r\n");
    const std::string base = folder.path.string() + "/"; // plain letters: the same in both
    const struct {
        std::string name;  // Windows-1252
        std::string found; // UTF-8, in the folder
    } cases[] = {
        {"m\xe5ling ?.pkt", "m\xc3\xa5ling ?.pkt"},
        {"M\xc5LING ?.PKT", "M\xc3\x85LING ?.PKT"},
        {"M\xc5LING \xc6.PKT", "m\xc3\xa5ling \xc3\xa6.pkt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolvePath(base + c.name), base + c.found) << c.name;
}
