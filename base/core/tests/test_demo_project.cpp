// The demo project's parameter files are those the writers make from the defaults, with the
// coordinate system UTM (zone 32, hemisphere n by default) and its code table demo.kod.
// ZOV_WRITE_DEMO=1 rewrites them. The catalogues agree with them: UTM is north-first, so
// every point holds its northing first, and every code finds its entry of the code table
// under the project's code system.
#include "base/core/admin_lines.h"
#include "base/core/code_table.h"
#include "base/core/editor_parameters.h"
#include "base/core/instrument_table.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/core/tool_menu.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace zov::base;

namespace {

std::string demoFolder() {
    return (zov::test_support::sourceDir() / "data/demo").string();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

ProjectParameters demoParameters() {
    ProjectParameters p;
    p.setValue(2, "UTM");
    p.setValue(161, "demo.kod"); // the project's code table, beside the catalogues
    // The listings' column titles of the first and second coordinate: north-first.
    p.setValue(39, "   N");
    p.setValue(40, "   E");
    // The geoid table of the transformation program: the installation's proj folder (a
    // relative folder the project does not hold is taken from there), which holds dvr90.gtx.
    p.setValue(140, "proj\\dvr90.gtx");
    defaultProjectParameters(p);
    return p;
}

ProjectAdminLines demoAdmin() {
    ProjectAdminLines a;
    a.lines[1] = "ZOV demoprojekt";
    a.lines[6] = "Demo";
    a.lines[7] = "1";
    a.lines[8] = "ZOV";
    return a;
}

// The editor's settings: its defaults on a white map (the labels' background and the
// cross-hair follow it), and a code of demo.kod as the code of new points.
EditorParameters demoEditorParameters() {
    EditorSettings s = editorSettingsFrom(EditorParameters{});
    s.backgroundColorIndex = 15;
    s.textBackgroundColorIndex = 15;
    s.crossHairColorIndex = 15;
    s.activeCode = "KOTE";
    EditorParameters p;
    storeEditorSettings(s, p);
    return p;
}

InstrumentTable demoInstruments() {
    InstrumentTable t;
    defaultInstrumentTable(t);
    return t;
}

} // namespace

TEST(DemoProject, ParameterFilesAreTheWritersOutput) {
    const std::string folder = demoFolder();
    if (const char* w = std::getenv("ZOV_WRITE_DEMO"); w && std::string(w) == "1") {
        ASSERT_TRUE(writeProjectParametersTo(folder + "/kelu.par", demoParameters()));
        ASSERT_TRUE(writeProjectAdminTo(folder + "/kelu.adm", demoAdmin()));
        std::ofstream(folder + "/kuz.par", std::ios::binary)
            << joined(formatEditorParameterLines(demoEditorParameters()));
        std::ofstream(folder + "/kelu2.par", std::ios::binary)
            << joined(formatInstrumentLines(demoInstruments()));
        std::ofstream(folder + "/kelu3.par", std::ios::binary)
            << joined(formatToolMenuLines(ToolMenu{}));
    }
    EXPECT_EQ(readBytes(folder + "/kelu.par"),
              joined(formatProjectParameterLines(demoParameters())));
    EXPECT_EQ(readBytes(folder + "/kelu.adm"), joined(formatAdminLines(demoAdmin())));
    EXPECT_EQ(readBytes(folder + "/kuz.par"),
              joined(formatEditorParameterLines(demoEditorParameters())));
    EXPECT_EQ(readBytes(folder + "/kelu2.par"), joined(formatInstrumentLines(demoInstruments())));
    EXPECT_EQ(readBytes(folder + "/kelu3.par"), joined(formatToolMenuLines(ToolMenu{})));

    // And they read back as a valid project in UTM.
    const auto lines = readTextLines(folder + "/kelu.par");
    ASSERT_TRUE(lines);
    ProjectParameters back;
    ASSERT_TRUE(parseProjectParameterLines(*lines, back));
    EXPECT_EQ(back.value(2), "UTM");
    EXPECT_EQ(back.value(240), "32");
    EXPECT_EQ(back.value(37), "   Pktnr");
}

TEST(DemoProject, CataloguesAgreeWithTheirSystemAndCodeTable) {
    const std::string folder = demoFolder();
    const auto parameterLines = readTextLines(folder + "/kelu.par");
    ASSERT_TRUE(parameterLines);
    ProjectParameters project;
    ASSERT_TRUE(parseProjectParameterLines(*parameterLines, project));
    ASSERT_EQ(axisOrderOf(trimBlanks(project.value(2))), "NE");
    const int codeSystem = std::stoi(project.value(70));
    const int codeLength = std::stoi(project.value(11));

    const auto tableLines = readTextLines(folder + "/" + trimBlanks(project.value(161)));
    ASSERT_TRUE(tableLines) << project.value(161);
    CodeTable table;
    std::vector<std::size_t> bad;
    EXPECT_EQ(readCodeTableLines(*tableLines, table, &bad), 0);
    EXPECT_TRUE(bad.empty());
    for (int i = 1; i <= table.codeCount; ++i)
        EXPECT_LE(trimBlanks(table.entries[i].kode).size(), 6u) << table.entries[i].kode;

    // New points take a code of the table.
    const auto editorLines = readTextLines(folder + "/kuz.par");
    ASSERT_TRUE(editorLines);
    EditorParameters editor;
    ASSERT_TRUE(parseEditorParameterLines(*editorLines, editor));
    const std::string active = editorSettingsFrom(editor).activeCode;
    bool activeFound = false;
    findCode(codeTableKey(active, codeSystem, codeLength), activeFound, table);
    EXPECT_TRUE(activeFound) << active;

    for (const char* name : {"demo.pkt", "demo_stor.pkt"}) {
        const auto lines = readTextLines(folder + "/" + name);
        ASSERT_TRUE(lines) << name;
        int points = 0;
        for (std::size_t n = 0; n < lines->size(); ++n) {
            const std::string& line = (*lines)[n];
            const std::string where = std::string(name) + " line " + std::to_string(n + 1);
            std::string code;
            double first = 0, second = 0;
            PointRecord point;
            TextRecord text;
            if (line.starts_with(" 6 ") && parsePointRecord(line, point)) {
                ++points;
                code = point.code;
                first = point.first;
                second = point.second;
            } else if ((line.starts_with("10 ") || line.starts_with("12 ")) &&
                       parseTextRecord(line, text)) {
                code = text.code;
                first = text.first;
                second = text.second;
            } else {
                continue;
            }
            // Northing first (zone 32 in Aarhus), then easting.
            EXPECT_GT(first, 6200000) << where;
            EXPECT_LT(second, 1000000) << where;
            bool found = false;
            findCode(codeTableKey(code, codeSystem, codeLength), found, table);
            EXPECT_TRUE(found) << where << ": " << code;
        }
        EXPECT_GT(points, 20) << name;
    }
}

// Every program started on the demo reads its files without a message: the project's
// parameters and administration texts, the editor's settings, the instrument table of the
// terminal program and the tool menu (which "Åbn projekt" copies from a template).
TEST(DemoProject, EveryReaderFindsItsFile) {
    struct Reader {
        const char* file;
        int (*read)();
    };
    const Reader readers[] = {{"kelu.par", readProjectParameters},
                              {"kelu.adm", readProjectAdmin},
                              {"kuz.par", readEditorParameters},
                              {"kelu2.par", readInstrumentTable},
                              {"kelu3.par", readToolMenu}};
    const zov::platform::SystemPath before = settings().projectFolder;
    settings().projectFolder = zov::platform::SystemPath(demoFolder());
    for (const Reader& r : readers) {
        zov::platform::FakeUiPort ui;
        auto* previous = zov::platform::setUi(&ui);
        EXPECT_EQ(r.read(), 0) << r.file;
        zov::platform::setUi(previous);
        for (const std::string& shown : ui.errors())
            ADD_FAILURE() << r.file << ": " << shown;
    }
    settings().projectFolder = before;
}
