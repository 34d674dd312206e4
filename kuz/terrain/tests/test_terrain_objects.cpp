// The parametric object's counts and geometry digits with its default formulas, the
// formula file round trip and its refusals; the 3D code table line as the viewer reads
// it; the 3D viewer's argument list and its start through the runner with an argument
// list.
#include "base/core/project_settings.h"
#include "base/core/tests/project_fixture.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/terrain/code_table_3d_writer.h"
#include "kuz/terrain/parametric_object.h"
#include "kuz/terrain/viewer_start.h"
#include "platform/cp1252.h"
#include "platform/process/process_runner.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace zov::kuz {
namespace {

using namespace platform::literals;
using Terrain = base::testing::ProjectFixture;

std::string digits(const Model& m) {
    std::string d;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        d.push_back(char('0' + p->gkod));
    return d;
}

TEST_F(Terrain, ParametricDefaultsGive2205Points) {
    Model m;
    m.activeCode = "100";
    ParametricObject object;
    EXPECT_EQ(CalculateExp(m, object, 1000, 2000, 10), 2205);
    EXPECT_EQ(m.pointCount, 2205);
    const std::string d = digits(m);
    for (std::size_t i = 0; i < d.size(); i += 5)
        ASSERT_EQ(d.substr(i, 5), "11118") << i;
    // The first corner at (u, v) = (0, 0): x = 0.5, y = 0, z = 0.
    EXPECT_NEAR(m.pointHead->xp, 1000.5, 1e-12);
    EXPECT_NEAR(m.pointHead->yp, 2000, 1e-12);
    EXPECT_NEAR(m.pointHead->zp, 10, 1e-12);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Terrain, ParametricLineAndPoints) {
    Model line;
    line.activeCode = "100";
    ParametricObject object;
    object.type = ParametricType::line;
    EXPECT_EQ(CalculateExp(line, object, 0, 0, 0), 441);
    const std::string d = digits(line);
    EXPECT_EQ(d.find('9'), d.size() - 1) << "one line, ended only by its last point";

    Model points;
    points.activeCode = "100";
    object.type = ParametricType::points;
    object.minima[0] = object.maxima[0] = "1.5"; // one value of u: one row
    EXPECT_EQ(CalculateExp(points, object, 0, 0, 0), 21);
    EXPECT_EQ(digits(points), std::string(21, '0'));
}

TEST_F(Terrain, ParametricRefusals) {
    struct Case {
        const char* name;
        void (*change)(ParametricObject&);
        std::string message;
    };
    const Case cases[] = {
        {"three variables", [](ParametricObject& o) { o.variables.push_back("w"); }, "Fejl."},
        {"step 0 would never end", [](ParametricObject& o) { o.steps[1] = "0"; },
         std::string("Variable delta skal være større end 0 !"_cp)},
        {"negative step", [](ParametricObject& o) { o.steps[0] = "-0.1"; },
         std::string("Variable delta skal være større end 0 !"_cp)},
        {"limit no number", [](ParametricObject& o) { o.maxima[0] = "6,28"; }, "Wrong number."},
        {"bad formula", [](ParametricObject& o) { o.zFormula = "sin(u"; }, "Error in formula."},
        {"unknown variable", [](ParametricObject& o) { o.xFormula = "w * 2"; },
         "Error in formula."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        Model m;
        ParametricObject object;
        c.change(object);
        EXPECT_EQ(CalculateExp(m, object, 0, 0, 0), 0);
        EXPECT_EQ(m.pointCount, 0);
        std::vector<std::string> shown = errors();
        for (const std::string& info : ui.texts(platform::UiCallKind::ShowInfo))
            shown.push_back(info);
        EXPECT_EQ(shown, std::vector<std::string>{c.message});
    }
    // The functions of the original evaluator.
    Model m;
    ParametricObject object;
    object.xFormula =
        "tg(u) + ctg(1) + arctg(1) + arcctg(1) + sh(0) + ch(0) + th(0) + sgn(-2) + heaviside(u)";
    object.yFormula =
        "arcsin(1) + arccos(1) + ln(exp(1)) + sqrt(4) + abs(-1) + sign(-3) + cth(1) + coth(1)";
    object.minima = {"0", "0"};
    object.maxima = {"0", "0"};
    object.type = ParametricType::points;
    ASSERT_EQ(CalculateExp(m, object, 0, 0, 0), 1);
    EXPECT_NEAR(m.pointHead->xp, 1 / std::tan(1.0) + M_PI / 4 + M_PI / 4 + 1 - 1 + 1, 1e-12);
    EXPECT_NEAR(m.pointHead->yp, M_PI / 2 + 1 + 2 + 1 - 1 + 2 / std::tanh(1.0), 1e-12);
}

TEST_F(Terrain, FormulaFileRoundTrip) {
    ParametricObject object;
    object.description = "Spiral";
    object.xFormula = "u * cos(v)";
    object.variables = {"u", "v"};
    object.minima = {"1", "2"};
    object.maxima = {"3", "4"};
    object.steps = {"0.5", "0.25"};
    object.type = ParametricType::line;
    const std::string file = path("spiral.frm");
    ASSERT_TRUE(saveFormulaFile(file, object));
    EXPECT_EQ(
        read("spiral.frm"),
        "Spiral\r\nu * cos(v)\r\n(1 - 0.5 * cos(v)) * sin(u)\r\n"
        "0.5 * (sin(v) + 1.5 * u / 3.14)\r\nu\r\n1\r\n3\r\n0.5\r\nv\r\n2\r\n4\r\n0.25\r\n1\r\n");
    ParametricObject back;
    ASSERT_TRUE(loadFormulaFile(file, back));
    EXPECT_EQ(back.description, object.description);
    EXPECT_EQ(back.xFormula, object.xFormula);
    EXPECT_EQ(back.minima, object.minima);
    EXPECT_EQ(back.steps, object.steps);
    EXPECT_EQ(back.type, ParametricType::line);

    write("short.frm", "a\r\nb\r\nc\r\n");
    EXPECT_FALSE(loadFormulaFile(path("short.frm"), back));
    write("type.frm", "d\nx\ny\nz\nu\n0\n1\n0.1\nv\n0\n1\n0.1\nFlade\n");
    EXPECT_FALSE(loadFormulaFile(path("type.frm"), back));
    EXPECT_EQ(errors(), (std::vector<std::string>{"Fejl ved filen: " + path("short.frm"),
                                                  "Fejl ved filen: " + path("type.frm")}));
}

TEST_F(Terrain, CodeTableLinesKeepTheTextureCase) {
    MaterialList list;
    base::table_data_3d plain;
    plain.mat_type = "PLANE";
    list.materials.push_back(plain);
    base::table_data_3d textured = plain;
    textured.mat_code = "101";
    textured.mat_color = 0xFF8040;
    textured.mat_filename = "/data/Facader/Mur Nord.JPG";
    list.materials.push_back(textured);
    base::table_data_3d library = textured;
    library.mat_code = "102";
    library.mat_filename = "/lib/3D/Tag.png";
    list.materials.push_back(library);
    const std::string file = path("tekstur.txt");
    ASSERT_TRUE(write3DCodeTable(file, list, "/lib/3d/"));
    EXPECT_EQ(read("tekstur.txt"), "   PLANE      100 $00000000 - 1.00 1.00 0.00 0.00 0.00 0.00 "
                                   "1.00 0.00 1.00 1.00 0.00 1.00\r\n"
                                   "   PLANE      101 $00FF8040 /data/Facader/Mur#Nord.JPG 1.00 "
                                   "1.00 0.00 0.00 0.00 0.00 1.00 0.00 "
                                   "1.00 1.00 0.00 1.00\r\n"
                                   "   PLANE      102 $00FF8040 Tag.png 1.00 1.00 0.00 0.00 0.00 "
                                   "0.00 1.00 0.00 1.00 1.00 0.00 1.00\r\n");
    EXPECT_EQ(ui.texts(platform::UiCallKind::ShowInfo),
              std::vector<std::string>{"\"" + file + "\" gemt !"});
    // No materials: an empty file and the message.
    ASSERT_TRUE(write3DCodeTable(path("tom.txt"), MaterialList{}, ""));
    EXPECT_EQ(read("tom.txt"), "");
    // A folder that does not exist: the message, nothing claimed.
    EXPECT_FALSE(write3DCodeTable(path("mangler/x.txt"), list, ""));
    EXPECT_EQ(errors(),
              std::vector<std::string>{"Filen " + path("mangler/x.txt") + " kan ikke gemmes !"});
}

// Names on disk go to the viewer as they are, Danish letters and blanks inside kept.
TEST_F(Terrain, ViewerArguments) {
    ViewerRequest request;
    request.projectFolder = "/home/landinspektør/sag 17";
    request.gridFile = " /dtm/kote Å1.tif ";
    request.pictureFile = "";
    request.catalogueFile = "  ";
    request.centreXp = -512345.6789;
    request.centreYp = 6123456.5;
    EXPECT_EQ(viewerArguments(request),
              (std::vector<std::string>{"/home/landinspektør/sag 17", "/dtm/kote Å1.tif", "-", "-",
                                        "6123456.500", "-512345.679", "------------"}));
    request.currentExtent = true;
    request.extentXp = 250;
    request.extentYp = 125.25;
    request.activeHeight = 12.5;
    const std::vector<std::string> nine = viewerArguments(request);
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_EQ(nine[6], "12.500");
    EXPECT_EQ(nine[7], "125.250");
    EXPECT_EQ(nine[8], "250.000");

    ViewerRequest model;
    model.kind = ViewerStart::model;
    model.projectFolder = "/p";
    model.gridFile = "/ignored.asc";
    model.catalogueFile = "/run/zov/ZOV1.PAR";
    model.currentExtent = true;
    EXPECT_EQ(viewerArguments(model), (std::vector<std::string>{"/p", "-", "-", "/run/zov/ZOV1.PAR",
                                                                "0.000", "0.000", "0.000"}));
}

class RecordingRunner : public platform::ProcessRunner {
public:
    std::vector<platform::ProcessRequest> requests;
    bool run(const platform::ProcessRequest& request, std::string*) override {
        requests.push_back(request);
        return true;
    }
};

TEST_F(Terrain, ViewerModelStartWritesTheSelectionAndPassesAnArgumentList) {
    Model m;
    m.activeCode = "100";
    addCodedPoint(m, '0', "100", 5, 6100000, -500000);
    ui.answerAccept(true); // "Der er ikke valgt data. Vælg alle J/N ?"
    RecordingRunner runner;
    platform::setProcessRunner(&runner);
    const bool started =
        Vis3D1Click(m, "/opt/zov/bin/", base::settings().projectFolder, -500000, 6100000);
    platform::setProcessRunner(nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(m.selectedCount, 1);
    ASSERT_EQ(runner.requests.size(), 1u);
    const platform::ProcessRequest& r = runner.requests[0];
    EXPECT_EQ(r.program, "/opt/zov/bin/zov3d");
    ASSERT_EQ(r.arguments.size(), 7u);
    const std::optional<std::string> selection = platform::tempFilePath("ZOV1.PAR");
    ASSERT_TRUE(selection);
    EXPECT_EQ(r.arguments[3], *selection);
    EXPECT_TRUE(r.wait);
    EXPECT_TRUE(platform::tempFileExists("ZOV1.PAR"));
    std::filesystem::remove(*selection);
    EXPECT_EQ(ui.texts(platform::UiCallKind::Accept),
              std::vector<std::string>{std::string("Der er ikke valgt data. Vælg alle J/N ?"_cp)});
}

TEST_F(Terrain, MissingViewerIsReported) {
    ViewerRequest request;
    request.projectFolder = base::settings().projectFolder;
    // The default runner of a program without Qt starts nothing; a real missing program
    // gives the same message through the QProcess runner.
    EXPECT_FALSE(startViewer("/nowhere/", request));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Kan ikke starte program: /nowhere/zov3d " +
                               base::settings().projectFolder.text() +
                               " - - - 0.000 0.000 ------------");
}

} // namespace
} // namespace zov::kuz
