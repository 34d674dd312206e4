#include "base/core/project_parameters.h"

#include "base/core/admin_lines.h"
#include "base/core/editor_parameters.h"
#include "base/core/init_lines.h"
#include "base/core/instrument_table.h"
#include "base/core/number_format.h"
#include "base/core/text_file.h"
#include "base/core/tool_menu.h"
#include "base/core/web_service_lists.h"
#include "platform/cp1252.h"
#include "project_fixture.h"

using namespace zov::base;
using namespace zov::platform::literals;
using ParameterFiles = zov::base::testing::ProjectFixture;

TEST_F(ParameterFiles, OnlyEntryTwoGivesTheDefaultsAndDerivedSettings) {
    write("kelu.par", " 2 UTM\r\n");
    ASSERT_EQ(readProjectParameters(), 0);
    const ProjectParameters& p = projectParameters();
    EXPECT_EQ(p.value(1), "400 GON");
    EXPECT_EQ(p.value(2), "UTM");
    EXPECT_EQ(p.value(70), "3");
    EXPECT_EQ(p.value(37), "   Pktnr");
    EXPECT_EQ(p.value(142), " NEJ");
    EXPECT_EQ(p.value(222), "    Hor");
    EXPECT_EQ(p.value(51), "c:\\zov6\\");
    EXPECT_EQ(p.value(241), "n");
    EXPECT_EQ(p.value(52), ""); // no default
    EXPECT_EQ(p.value(250), "");
    EXPECT_EQ(settings().axisOrder, "NE");
    EXPECT_EQ(settings().coordinateSystemName, "UTM");
    EXPECT_EQ(settings().codeSystemType, 3);
    EXPECT_EQ(settings().codeLength, 3);
    EXPECT_EQ(settings().kindExtensions[8], "PKT");
    EXPECT_EQ(settings().kindExtensions[16], "PKT");
    EXPECT_EQ(settings().kindExtensions[19], "asc");
    EXPECT_EQ(settings().listingCaptions[0], "   Pktnr    ");
    EXPECT_EQ(settings().codeTableFileName, "QYV.KOD");
    EXPECT_TRUE(settings().useBuiltinEditor);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ParameterFiles, EveryDocumentedDefaultIsPresent) {
    const std::vector<int> withoutDefault{52,  53,  54,  55,  56,  57,  58,  59,  60,  76,
                                          77,  80,  84,  85,  150, 151, 163, 227, 228, 229,
                                          230, 232, 234, 235, 236, 237, 238, 239, 242, 243,
                                          244, 245, 246, 247, 248, 249, 250};
    int count = 0;
    for (int n = 1; n <= projectParameterCount; ++n) {
        const bool none =
            std::find(withoutDefault.begin(), withoutDefault.end(), n) != withoutDefault.end();
        EXPECT_EQ(defaultProjectParameter(n).empty(), none) << n;
        count += !none;
    }
    EXPECT_EQ(count, 213);
    EXPECT_EQ(defaultProjectParameter(100), "JA");
    EXPECT_EQ(defaultProjectParameter(132), "-");
    EXPECT_EQ(defaultProjectParameter(186), "1");
    EXPECT_EQ(defaultProjectParameter(215), "JA");
    EXPECT_EQ(defaultProjectParameter(65), "C:\\WINDOWS\\COMMAND\\NOTEPAD.EXE");
}

TEST_F(ParameterFiles, LeadingBlanksSurviveOnlyInTheCaptionEntries) {
    write("kelu.par", "37     Pkt\n36     NEJ\n222     Hz\n 1  360 GRAD  \n");
    ASSERT_EQ(readProjectParameters(), 0);
    EXPECT_EQ(projectParameters().value(37), "    Pkt");
    EXPECT_EQ(projectParameters().value(36), "NEJ");
    EXPECT_EQ(projectParameters().value(222), "    Hz");
    EXPECT_EQ(projectParameters().value(1), "360 GRAD");
}

TEST_F(ParameterFiles, OutOfRangeDuplicatesBlankLinesAndLineEnds) {
    write("kelu.par", "0 nul\r\n251 for meget\r\n\r\n2 LOK\r2 UTM\n  \n-5 minus\r\n");
    ASSERT_EQ(readProjectParameters(), 0);
    EXPECT_EQ(projectParameters().value(2), "UTM"); // the last of the two
    EXPECT_EQ(projectParameters().value(1), "400 GON");
}

TEST_F(ParameterFiles, GarbageLineFailsTheReadAndTheSetIsNeverWrittenBack) {
    const std::string original = " 2 UTM\r\nxyz garbage\r\n";
    write("kelu.par", original);
    EXPECT_EQ(readProjectParameters(), 1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Filen " + path("kelu.par") + std::string(" kan ikke åbnes !"_cp));
    EXPECT_EQ(projectParameters().value(1), ""); // no defaults after a failed read
    EXPECT_EQ(writeProjectParameters(), WriteResult::RefusedAfterFailedRead);
    EXPECT_EQ(read("kelu.par"), original);
}

TEST_F(ParameterFiles, MissingFileIsReported) {
    EXPECT_EQ(readProjectParameters(), 1);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_FALSE(projectFilesExist());
}

TEST_F(ParameterFiles, UpperCaseWindowsNamesAreFoundAndKeptOnWrite) {
    write("KELU.PAR", " 2 UTM\r\n 1 360 GRAD\r\n");
    write("KELU.ADM", " 8  a\r\n");
    EXPECT_TRUE(projectFilesExist());
    ASSERT_EQ(readProjectParameters(), 0);
    EXPECT_EQ(settings().angleUnitName, "360 GRAD");
    EXPECT_EQ(writeProjectParameters(), WriteResult::Written);
    EXPECT_FALSE(std::filesystem::exists(path("kelu.par"))); // no second file beside it
    EXPECT_EQ(read("KELU.PAR").substr(0, 13), " 1 360 GRAD\r\n");
}

TEST_F(ParameterFiles, WrittenFileIsByteStable) {
    write("kelu.par", "2 UTM\n37      Num.\n");
    ASSERT_EQ(readProjectParameters(), 0);
    ASSERT_EQ(writeProjectParameters(), WriteResult::Written);
    const std::string first = read("kelu.par");
    // 250 CRLF lines, numbers in 2 or 3 columns.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 250);
    EXPECT_EQ(first.substr(0, 12), " 1 400 GON\r\n");
    EXPECT_NE(first.find("\r\n37      Num.\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\n142  NEJ\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\n222     Hor\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\n250 \r\n"), std::string::npos);
    ASSERT_EQ(readProjectParameters(), 0);
    ASSERT_EQ(writeProjectParameters(), WriteResult::Written);
    EXPECT_EQ(read("kelu.par"), first);
}

TEST_F(ParameterFiles, DanishLettersPassThroughUnchanged) {
    const std::string task = std::string("Opgave på Æbelø"_cp);
    write("kelu.par", "3 " + task + "\r\n");
    ASSERT_EQ(readProjectParameters(), 0);
    EXPECT_EQ(projectParameters().value(3), task);
}

TEST_F(ParameterFiles, DecimalsReachTheFormattersOnlyAsNumbers) {
    write("kelu.par", "49 %n%s\r\n124 5\r\n");
    ASSERT_EQ(readProjectParameters(), 0);
    EXPECT_EQ(settings().coordinateDecimals, 0); // not a number: 0
    EXPECT_EQ(formatDecimals().coordinate, 3);   // the formatter keeps its default
    EXPECT_EQ(formatDecimals().height, 5);
    setFormatDecimals(FormatDecimals{});
}

// Degrees at entry 49's default 3 decimals would round to 60-110 m: a geographic project
// writes at least 8 (at most 0.56 mm of latitude), other systems as entry 49 says.
TEST_F(ParameterFiles, GeographicProjectsKeepAMillimetre) {
    const struct {
        const char* lines;
        int coordinate;
    } rows[] = {
        {"2 GEO\r\n49 3\r\n", 8}, {"2 GEO\r\n", 8},          {"2 GEO\r\n49 10\r\n", 10},
        {"2 UTM\r\n49 3\r\n", 3}, {"2 S34J\r\n49 2\r\n", 2}, {"2 LOK\r\n49 4\r\n", 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lines);
        write("kelu.par", r.lines);
        ASSERT_EQ(readProjectParameters(), 0);
        EXPECT_EQ(formatDecimals().coordinate, r.coordinate);
        EXPECT_EQ(formatDecimals().height, 3); // heights are metres in every system
    }
    setFormatDecimals(FormatDecimals{});
}

TEST_F(ParameterFiles, EditorParametersDefaultsClampAndWriteBack) {
    write("kuz.par", " 34 9\r\n  8 15\r\n  1 NEJ\r\n  4 JA\r\n  5 0\r\n 19 12.5\r\n 38 7\r\n");
    ASSERT_EQ(readEditorParameters(), 0);
    const EditorSettings& s = editorSettings();
    EXPECT_EQ(s.lineWidthFactor, 6);
    EXPECT_EQ(s.backgroundColorIndex, 15);
    EXPECT_EQ(s.textBackgroundColorIndex, 15); // defaults to the background
    EXPECT_EQ(s.showLines, "N");
    EXPECT_EQ(s.showAreas, "J");
    EXPECT_EQ(s.gridSnap, "J");
    EXPECT_FALSE(s.showGrid);
    EXPECT_TRUE(s.snapToPoints);
    EXPECT_NEAR(s.activeHeight, 12.5, 1e-9);
    EXPECT_EQ(s.highlightColorIndex, 7);
    EXPECT_EQ(s.symbolFontName, "Wingdings");
    ASSERT_EQ(writeEditorParameters(), WriteResult::Written);
    const std::string written = read("kuz.par");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 60);
    EXPECT_NE(written.find("  5 0\r\n"), std::string::npos);
    EXPECT_NE(written.find("  6       10.000\r\n"), std::string::npos);
    EXPECT_NE(written.find(" 19      12.5000\r\n"), std::string::npos);
    EXPECT_NE(written.find(" 20 7\r\n"), std::string::npos);
    EXPECT_NE(written.find(" 32 180\r\n"), std::string::npos);
    EXPECT_NE(written.find(" 34 6\r\n"), std::string::npos);
    ASSERT_EQ(readEditorParameters(), 0);
    ASSERT_EQ(writeEditorParameters(), WriteResult::Written);
    EXPECT_EQ(read("kuz.par"), written);

    write("kuz.par", " 34 0\r\n");
    ASSERT_EQ(readEditorParameters(), 0);
    EXPECT_EQ(editorSettings().lineWidthFactor, 1);
}

TEST_F(ParameterFiles, EditorParametersAbsentOrBroken) {
    EXPECT_EQ(readEditorParameters(), 0); // no kuz.par: defaults, no message
    EXPECT_EQ(editorSettings().labelKind, "I");
    EXPECT_EQ(editorSettings().activeCode, "100");
    write("kuz.par", " 1 J\r\nbroken\r\n");
    EXPECT_EQ(readEditorParameters(), 1);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(writeEditorParameters(), WriteResult::RefusedAfterFailedRead);
    EXPECT_EQ(read("kuz.par"), " 1 J\r\nbroken\r\n");
}

TEST_F(ParameterFiles, EditorParametersFromTheAlternativeFolderOnlyWhenThere) {
    write("alt/kuz.par", " 3 P\r\n");
    write("kuz.par", " 3 K\r\n");
    settings().editorParametersFolder = path("alt") + "\\";
    ASSERT_EQ(readEditorParameters(), 0);
    EXPECT_EQ(editorSettings().labelKind, "P");
    settings().editorParametersFolder = path("elsewhere") + "/";
    ASSERT_EQ(readEditorParameters(), 0);
    EXPECT_EQ(editorSettings().labelKind, "K");
}

TEST_F(ParameterFiles, AdminLinesRoundTrip) {
    write("kelu.adm", " 8  Linie 1\r\n 8\r\n8 tre  \r\n\r\n 8  fem\r\n 8  Opgave 17\r\n 8  J.nr. "
                      "4\r\n 8  ABC\r\n");
    ASSERT_EQ(readProjectAdmin(), 0);
    EXPECT_EQ(projectAdminLines().lines[1], "Linie 1");
    EXPECT_EQ(projectAdminLines().lines[3], "tre");
    EXPECT_EQ(projectAdminLines().lines[6], "Opgave 17");
    EXPECT_EQ(settings().currentTaskText, "Opgave 17");
    ASSERT_TRUE(writeProjectAdmin());
    const std::string written = read("kelu.adm");
    EXPECT_EQ(written.substr(0, 13), " 8  Linie 1\r\n");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 10);
    const auto before = projectAdminLines().lines;
    ASSERT_EQ(readProjectAdmin(), 0);
    EXPECT_EQ(projectAdminLines().lines, before);
    EXPECT_EQ(read("kelu.adm"), written);
}

TEST_F(ParameterFiles, InstrumentDescriptionsWithBlanksSurvive) {
    ASSERT_EQ(readInstrumentTable(), 1); // no file: the defaults and the message
    EXPECT_EQ(instrumentTable().rows[1].active, "2");
    EXPECT_EQ(instrumentTable().rows[2].besk, "Standard");
    instrumentTable().rows[2].besk = "Leica TC 1700";
    instrumentTable().rows[2].baud = "9600";
    ASSERT_TRUE(writeInstrumentTable());
    const std::string written = read("kelu2.par");
    EXPECT_NE(
        written.find(
            " 2 Standard                                 7 E 1 1   1200 N   0   0 GEO J 0   0\r\n"),
        std::string::npos)
        << written;
    ASSERT_EQ(readInstrumentTable(), 0);
    EXPECT_EQ(instrumentTable().rows[2].besk, "Leica TC 1700");
    EXPECT_EQ(instrumentTable().rows[2].baud, "9600");
    EXPECT_EQ(instrumentTable().rows[2].defext, "GEO");
    EXPECT_EQ(instrumentTable().rowsRead, 10);
    ASSERT_TRUE(writeInstrumentTable());
    EXPECT_EQ(read("kelu2.par"), written);
}

TEST_F(ParameterFiles, InstrumentRowsBeyondTheTenthAreIgnored) {
    std::string lines;
    for (int i = 0; i < 12; ++i)
        lines += " 1 Row" + std::to_string(i) + " 8 n 1 2 4800 N 0 0 sdr J 0 0\r\n";
    write("kelu2.par", lines);
    ASSERT_EQ(readInstrumentTable(), 0);
    EXPECT_EQ(instrumentTable().rows[10].besk, "Row9");
    EXPECT_EQ(instrumentTable().rows[10].parity, "N"); // the token reader upper-cases
    EXPECT_EQ(instrumentTable().rows[10].defext, "SDR");
}

TEST_F(ParameterFiles, ToolMenuItemsAndCaptions) {
    write("kelu3.par",
          " 1 /usr/bin/gedit\r\n10 Editor\r\n 5   spaced cmd  \r\n19 ignored\r\nnot a line\r\n");
    ASSERT_EQ(readToolMenu(), 0);
    EXPECT_EQ(toolMenuEntries().entries[1].exe, "/usr/bin/gedit");
    EXPECT_EQ(toolMenuEntries().entries[1].txt, "Editor");
    EXPECT_EQ(toolMenuEntries().entries[5].exe, "spaced cmd");
    ASSERT_TRUE(writeToolMenu());
    const std::string written = read("kelu3.par");
    EXPECT_EQ(written.substr(0, 19), " 1 /usr/bin/gedit\r\n");
    EXPECT_NE(written.find("\r\n10 Editor\r\n"), std::string::npos);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 18);
    ASSERT_EQ(readToolMenu(), 0);
    ASSERT_TRUE(writeToolMenu());
    EXPECT_EQ(read("kelu3.par"), written);
}

TEST_F(ParameterFiles, InitLinesSkipTheHeader) {
    write("zovinit.par", "kort lang sti\r\nvej Vejprojekt \"/data/mine projekter\"\r\n\r\nskel "
                         "Skel c:\\zov\\skel\r\n");
    ASSERT_EQ(readInitLines(), 0);
    ASSERT_EQ(initLines().size(), 2u);
    EXPECT_EQ(initLines()[0].kort, "VEJ");
    EXPECT_EQ(initLines()[0].lang, "Vejprojekt");
    EXPECT_EQ(initLines()[0].sti, "/data/mine projekter");
    EXPECT_EQ(initLines()[1].sti, "c:\\zov\\skel");
}

TEST_F(ParameterFiles, WmsListKeepsLoginAndBoxOfTheLastLine) {
    write("kuzwms.par", "Ortofoto; https://a.example/wms; EPSG:25832; ; orto; 1.1.1; 2000; 2000; "
                        "1; 0; image/png; ; ; ; ; 0; 1; 2; "
                        "3; 4; 0\r\n"
                        "Kort; https://b.example/wms; EPSG:25832; svc; lag; 1.3.0; 1024; 768; 0; "
                        "1; image/jpeg; 100; 5000; bruger; "
                        "c2VjcmV0; 1; 440000.5; 6100000; 450000; 6110000.25; 1");
    ASSERT_TRUE(readWmsServers());
    const auto& list = wmsServices();
    EXPECT_EQ(list.lastIndex, 1);
    EXPECT_TRUE(list.loaded);
    EXPECT_EQ(list.services[0].minScale, "0");
    EXPECT_EQ(list.services[0].ServiceName, "");
    EXPECT_TRUE(list.services[0].Transparent);
    const WMS_Type& last = list.services[1];
    EXPECT_EQ(last.loginString, "bruger");
    EXPECT_EQ(last.passwordString, "c2VjcmV0");
    EXPECT_TRUE(last.useTiles);
    EXPECT_NEAR(last.minx, 440000.5, 1e-9);
    EXPECT_NEAR(last.maxy, 6110000.25, 1e-9);
    EXPECT_TRUE(last.sepLayers);
}

TEST_F(ParameterFiles, WebListsMissingEmptyAndDefaults) {
    wfsServices().lastIndex = 5;
    EXPECT_FALSE(readWfsServers());
    EXPECT_EQ(wfsServices().lastIndex, 5);
    write("kuzwfs.par", "\r\nignored; x\r\n");
    ASSERT_TRUE(readWfsServers());
    EXPECT_EQ(wfsServices().lastIndex, -1);
    write("kuzwcs.par", "Hoejde; https://c.example/wcs; EPSG:25832; s; dhm; 1.0.0; 500; 500; 1; "
                        "GTiff; ; ; ; ; ; 1; 2; 3; 4\r\n");
    ASSERT_TRUE(readWcsServers());
    EXPECT_EQ(wcsServices().services[0].CellSize, "0.40");
    EXPECT_TRUE(wcsServices().services[0].Aktiv);
    EXPECT_NEAR(wcsServices().services[0].maxy, 4, 1e-9);
}
