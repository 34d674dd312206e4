// shp2zov appends a shapefile's vertices to a catalogue with the sub-codes of their place
// in the shape, the attribute records beside their own shape only, and never leaves a
// half-written catalogue: every failure keeps the old catalogue byte for byte. Fixtures are
// made by shapelib's own tools and by ogr2ogr, so the files are those other programs write.
#include "companions/core/shape_catalogue.h"
#include "platform/cp1252.h"
#include "platform/tests/scratch_folder.h"
#include "tests/support/locked_folder.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

using namespace zov::companions;
using zov::platform::testing::ScratchFolder;
using zov::test_support::onPath;
using zov::test_support::runProgram;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at));
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// The fields of the point lines: running number, code, x, y, z, shape number, measure.
struct Vertex {
    long number;
    std::string code;
    double x, y, z;
    int shape;
    std::string measure;
};

std::vector<Vertex> vertices(const std::string& catalogue) {
    std::vector<Vertex> out;
    for (const std::string& line : lines(catalogue)) {
        if (line.rfind(" 6 ", 0) != 0)
            continue;
        std::istringstream in(line.substr(3));
        Vertex v{};
        in >> v.number >> v.code >> v.x >> v.y >> v.z >> v.shape >> v.measure;
        out.push_back(v);
    }
    return out;
}

std::set<std::string> names(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        out.insert(entry.path().filename().string());
    return out;
}

std::vector<std::string> codes(const std::string& catalogue) {
    std::vector<std::string> out;
    for (const Vertex& v : vertices(catalogue))
        out.push_back(v.code);
    return out;
}

std::tm fixedTime() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 16;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
}

class Shp2Zov : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"shpcreate", "shpadd", "dbfcreate", "dbfadd"})
            if (!onPath(tool))
                GTEST_SKIP() << tool << " is not installed (shapelib)";
    }

    std::string base(const std::string& name) const { return folder.file(name); }

    void run(std::vector<std::string> arguments) {
        const auto r = runProgram(std::move(arguments));
        ASSERT_TRUE(r.started);
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    void shapes(const std::string& name, const std::string& type,
                const std::vector<std::vector<std::string>>& objects) {
        run({"shpcreate", base(name), type});
        for (const auto& coordinates : objects) {
            std::vector<std::string> arguments{"shpadd", base(name)};
            arguments.insert(arguments.end(), coordinates.begin(), coordinates.end());
            run(arguments);
        }
    }
    void table(const std::string& name, const std::vector<std::string>& fields,
               const std::vector<std::vector<std::string>>& records) {
        std::vector<std::string> arguments{"dbfcreate", base(name)};
        arguments.insert(arguments.end(), fields.begin(), fields.end());
        run(arguments);
        for (const auto& record : records) {
            std::vector<std::string> add{"dbfadd", base(name)};
            add.insert(add.end(), record.begin(), record.end());
            run(add);
        }
    }

    ShapeConversionResult convert(const std::string& name, const std::string& kode,
                                  std::vector<std::string> flags = {}) {
        std::vector<std::string> arguments{base(name), catalogue(), kode};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        ShapeConversionOptions options;
        EXPECT_TRUE(parseShapeConversionArguments(arguments, options));
        return convertShapefile(options, fixedTime());
    }
    std::string catalogue() const { return folder.file("ud.pkt"); }
    std::string output() const { return ScratchFolder::read(catalogue()); }

    ScratchFolder folder;
};

TEST_F(Shp2Zov, TwoRingsWithTheirRecordAndCodeField) {
    shapes("hus", "polygon",
           {{"0", "0", "0", "10", "10", "10", "10", "0", "+", "2", "2", "2", "4", "4", "4", "4",
             "2"}});
    table("hus", {"-s", "NAVN", "10", "-n", "KODE", "5", "0", "-n", "AREAL", "10", "2"},
          {{"Garage", "12", "3.5"}});
    const auto result = convert("hus", "KODE");
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(codes(output()), (std::vector<std::string>{"12.1", "12.1", "12.1", "12.6", "12.1",
                                                         "12.1", "12.1", "12.8"}));
    const auto l = lines(output());
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[0], " 8 20261216-090507");
    EXPECT_EQ(l[1], " 8 Shapefile Type: Polygon   # of Shapes: 1");
    EXPECT_EQ(l[2], " 8 File Bounds: (       0.000,       0.000,0,0)");
    EXPECT_EQ(l[3], " 8          to  (      10.000,      10.000,0,0)");
    EXPECT_EQ(l[4], " 8 Shape:0 (Polygon)  nVertices=8, nParts=2");
    EXPECT_EQ(l[5], " 8 Record: 0");
    EXPECT_EQ(l[6], " 8 NAVN                : Garage" + std::string(34, ' '));
    EXPECT_EQ(l[7], " 8 KODE                : 12" + std::string(38, ' '));
    EXPECT_EQ(l[8], " 8 AREAL               : 3.50" + std::string(36, ' '));
    EXPECT_EQ(
        l[9],
        " 6 1                  12.1        0.000000         0.000000         0.000        0 0");
    EXPECT_EQ(output().substr(output().size() - 2), "\r\n");
}

// Sub-codes by shape type; kode as number or field name; running numbers and shape
// numbers; exchanged and negated coordinates.
TEST_F(Shp2Zov, SubCodesByType) {
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::vector<std::string>> objects;
        std::vector<std::string> codes;
    } cases[] = {
        {"line", "arc", {{"1", "1", "2", "2", "3", "1"}}, {"7.1", "7.1", "7.9"}},
        {"lines2",
         "arc",
         {{"1", "1", "2", "2", "+", "5", "5", "6", "6"}},
         {"7.1", "7.6", "7.1", "7.9"}},
        {"point", "point", {{"1", "2"}, {"3", "4"}}, {"7.0", "7.0"}},
        {"multi", "multipoint", {{"1", "2", "3", "4", "5", "6"}}, {"7.0", "7.0", "7.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(catalogue());
        shapes(c.name, c.type, c.objects);
        ASSERT_EQ(convert(c.name, "7", {"0", "0"}).exitCode, 0);
        EXPECT_EQ(codes(output()), c.codes);
    }
    const auto v = vertices(output());
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].number, 3);
}

TEST_F(Shp2Zov, KodeArgument) {
    int n = -1;
    EXPECT_TRUE(kodeIsNumber("5", n));
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(kodeIsNumber(" 12 ", n));
    EXPECT_EQ(n, 12);
    EXPECT_FALSE(kodeIsNumber("K2", n));
    EXPECT_FALSE(kodeIsNumber("1A", n));
    EXPECT_FALSE(kodeIsNumber("", n));

    shapes("p", "point", {{"1", "2"}, {"3", "4"}, {"5", "6"}});
    table("p", {"-n", "K2", "4", "0", "-s", "NAVN", "8"}, {{"40", "a"}, {"41", "b"}, {"", "c"}});
    struct Case {
        const char* kode;
        std::vector<std::string> codes;
    } cases[] = {
        {"5", {"5.0", "5.0", "5.0"}}, // a one-digit number is a number
        {"1234", {"1234.0", "1234.0", "1234.0"}},
        {"K2", {"40.0", "41.0", "0.0"}},  // a blank number field gives 0
        {"NAVN", {"0.0", "0.0", "0.0"}},  // a text that is no number gives 0
        {"INGEN", {"0.0", "0.0", "0.0"}}, // no such field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kode);
        std::filesystem::remove(catalogue());
        ASSERT_EQ(convert("p", c.kode).exitCode, 0);
        EXPECT_EQ(codes(output()), c.codes);
    }
}

TEST_F(Shp2Zov, RunningNumbersExchangeAndNegation) {
    shapes("l", "arc", {{"10", "20", "11", "21"}, {"12", "22", "13", "23"}});
    ASSERT_EQ(convert("l", "99", {"1", "0", "1", "0"}).exitCode, 0);
    auto v = vertices(output());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_DOUBLE_EQ(v[0].x, -20); // ombytXY then NegativX: the first written is -y
    EXPECT_DOUBLE_EQ(v[0].y, 10);
    EXPECT_EQ(v[3].number, 4);
    EXPECT_EQ(v[3].shape, 1);
    std::filesystem::remove(catalogue());
    ASSERT_EQ(convert("l", "99", {"0", "0", "0", "1"}).exitCode, 0);
    v = vertices(output());
    EXPECT_DOUBLE_EQ(v[0].x, 10);
    EXPECT_DOUBLE_EQ(v[0].y, -20);
}

// Appending: a second run adds a block with its own header; the first stays as it was,
// and an old catalogue without a final line end gets one before the new block.
TEST_F(Shp2Zov, AppendsBlocks) {
    shapes("p", "point", {{"1", "2"}});
    folder.write("ud.pkt", " 6 1 K 1.0 2.0 3.0");
    ASSERT_EQ(convert("p", "12", {"0", "0"}).exitCode, 0);
    const std::string first = output();
    EXPECT_EQ(first.rfind(" 6 1 K 1.0 2.0 3.0\r\n 8 2026", 0), 0u);
    ASSERT_EQ(convert("p", "12", {"0", "0"}).exitCode, 0);
    const std::string second = output();
    EXPECT_EQ(second.substr(0, first.size()), first);
    EXPECT_EQ(lines(second.substr(first.size()))[1], " 8 Shapefile Type: Point   # of Shapes: 1");
    // The shape number restarts with the new file, so does the running number.
    EXPECT_EQ(vertices(second).back().number, 1);
}

// The program's own exits: the usage text, a missing shapefile, an output folder that
// cannot be written.
TEST_F(Shp2Zov, ProgramExits) {
    const std::string program = (zov::test_support::buildDir() / "bin" / "shp2zov").string();
    auto r = runProgram({program, "a", "b"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, std::string(shp2zovUsage) + "\n");

    r = runProgram({program, base("mangler"), catalogue(), "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Unable to open:" + base("mangler") + "\n");
    EXPECT_FALSE(std::filesystem::exists(catalogue()));

    shapes("p", "point", {{"1", "2"}});
    const std::string blocked = folder.write("fil", "x") + "/ud.pkt";
    r = runProgram({program, base("p"), blocked, "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.rfind("Unable to open:" + blocked + "\n", 0), 0u) << r.out;

    {
        // Immutable, so that root (as in CI) may not write into it either.
        const std::string locked = folder.path() + "/laast";
        std::filesystem::create_directory(locked);
        const zov::test_support::LockedFolder lock(locked);
        r = runProgram({program, base("p"), locked + "/ud.pkt", "1"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.out.find("kan ikke gemmes"), std::string::npos) << r.out;
        EXPECT_TRUE(std::filesystem::is_empty(locked));
    }

    r = runProgram({program, base("p"), catalogue(), "1", "0", "0"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

// A table that does not pair with the shapes, or does not read, stops the run before
// anything is written; without a table the run goes on, and with dbf 0 it is not read.
TEST_F(Shp2Zov, TablesThatDoNotPair) {
    shapes("p", "point", {{"1", "2"}, {"3", "4"}, {"5", "6"}});
    table("p", {"-n", "KODE", "4", "0"}, {{"1"}, {"2"}});
    folder.write("ud.pkt", " 8 gammel\r\n");
    auto result = convert("p", "KODE");
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_NE(result.messages[0].find("har 2 poster, men shapefilen har 3 figurer"),
              std::string::npos);
    EXPECT_EQ(output(), " 8 gammel\r\n");

    result = convert("p", "KODE", {"0", "0"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(vertices(output()).size(), 3u);

    // A table that does not open: said, and the run goes on without attributes.
    std::filesystem::remove(catalogue());
    std::filesystem::resize_file(base("p") + ".dbf", 10);
    result = convert("p", "KODE");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.messages,
              (std::vector<std::string>{"Advarsel: " + base("p") +
                                        ".dbf kan ikke åbnes; attributterne udelades"}));
    EXPECT_EQ(output().find("Record:"), std::string::npos);

    // No table at all is no fault, but it is said when the table was asked for.
    std::filesystem::remove(base("p") + ".dbf");
    std::filesystem::remove(catalogue());
    result = convert("p", "KODE");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.messages,
              (std::vector<std::string>{"Advarsel: " + base("p") +
                                        ".dbf findes ikke; attributterne udelades"}));
    EXPECT_EQ(output().find("Record:"), std::string::npos);
    EXPECT_EQ(vertices(output()).size(), 3u);
    result = convert("p", "KODE", {"0", "0"});
    EXPECT_TRUE(result.messages.empty());
}

// Under a file-size limit (`ulimit -f`) the write fails: the program says so and exits
// with 1, the catalogue stays as it was and no temporary file is left beside it.
TEST_F(Shp2Zov, FileSizeLimit) {
    ZOV_REQUIRE_PEER(onPath("prlimit"), "prlimit (util-linux)");
    std::vector<std::vector<std::string>> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({std::to_string(i), std::to_string(2 * i)});
    shapes("p", "point", many);
    folder.write("ud.pkt", " 8 gammel\r\n");
    const auto before = names(folder.path());
    const std::string program = (zov::test_support::buildDir() / "bin" / "shp2zov").string();
    const auto r =
        runProgram({"prlimit", "--fsize=4096", program, base("p"), catalogue(), "1", "0"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("kan ikke gemmes"), std::string::npos) << r.out;
    EXPECT_EQ(output(), " 8 gammel\r\n");
    EXPECT_EQ(names(folder.path()), before);
}

TEST_F(Shp2Zov, TableWithoutFields) {
    shapes("p", "point", {{"1", "2"}});
    run({"dbfcreate", base("p")});
    const auto result = convert("p", "1");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.messages, (std::vector<std::string>{"There are no fields in dbf-table!"}));
    EXPECT_FALSE(std::filesystem::exists(catalogue()));
}

// Truncated files: the .shx is the index shapelib opens by, so it fails the open; a short
// .shp or .dbf fails at the shape or record that lies past the end.
TEST_F(Shp2Zov, TruncatedFiles) {
    shapes("p", "arc", {{"1", "1", "2", "2"}, {"3", "3", "4", "4"}, {"5", "5", "6", "6"}});
    table("p", {"-s", "NAVN", "20"}, {{"a"}, {"b"}, {"c"}});
    folder.write("ud.pkt", " 8 gammel\r\n");
    struct Case {
        const char* extension;
        std::uintmax_t keep;
        const char* message;
    } cases[] = {
        {".shp", 100 + 2 * 56, "Figur "},
        {".dbf", 0, "Post 2 i "},
        {".shx", 60, "Unable to open:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string file = base("p") + c.extension;
        const std::string saved = ScratchFolder::read(file);
        const std::uintmax_t size = std::filesystem::file_size(file);
        std::filesystem::resize_file(file, c.keep ? c.keep : size - 10);
        const auto result = convert("p", "1");
        EXPECT_EQ(result.exitCode, 1);
        ASSERT_FALSE(result.messages.empty());
        EXPECT_EQ(result.messages[0].rfind(c.message, 0), 0u) << result.messages[0];
        EXPECT_EQ(output(), " 8 gammel\r\n");
        folder.write(std::string("p") + c.extension, saved);
    }
}

// Files as GDAL writes them: null shapes, Z and M values, and tables in UTF-8 or in the
// DOS Nordic code page, whose Danish letters reach the catalogue in Windows-1252.
class Shp2ZovFromGdal : public Shp2Zov {
protected:
    void ogr(const std::string& name, const std::string& source, std::vector<std::string> options) {
        ZOV_REQUIRE_PEER(onPath("ogr2ogr"), "ogr2ogr (gdal-bin)");
        const std::string extension = source.front() == '{' ? ".geojson" : ".csv";
        const std::string input = folder.write(name + extension, source);
        std::vector<std::string> arguments{"ogr2ogr", "-f", "ESRI Shapefile", base(name) + ".shp",
                                           input};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto r = runProgram(arguments);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
};

TEST_F(Shp2ZovFromGdal, NullShapesAndHeights) {
    ogr("z",
        R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"KODE":3},"geometry":{"type":"Polygon","coordinates":[[[0,0,5],[0,4,6],[4,4,7],[0,0,5]],[[1,1,1],[1,2,2],[2,2,3],[1,1,1]]]}},
{"type":"Feature","properties":{"KODE":4},"geometry":null}]})",
        {});
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_EQ(convert("z", "KODE").exitCode, 0);
    const std::string out = output();
    EXPECT_NE(out.find(" 8 Shapefile Type: PolygonZ   # of Shapes: 2"), std::string::npos);
    EXPECT_NE(out.find(" 8 Shape:1 (NullShape)  nVertices=0, nParts=0"), std::string::npos);
    const auto v = vertices(out);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(codes(out),
              (std::vector<std::string>{"3.1", "3.1", "3.1", "3.6", "3.1", "3.1", "3.1", "3.8"}));
    // GDAL writes the outer ring clockwise, as the format wants it: its heights stay with
    // their vertices whatever the order.
    for (const Vertex& vertex : v)
        EXPECT_DOUBLE_EQ(vertex.z, vertex.x < 1 && vertex.y < 1     ? 5
                                   : vertex.y == 4 && vertex.x == 0 ? 6
                                   : vertex.y == 4                  ? 7
                                                                    : vertex.x + vertex.y - 1);
}

TEST_F(Shp2ZovFromGdal, MeasuresAreWritten) {
    ogr("m", "WKT,KODE\n\"POINT M (10 20 7.25)\",5\n\"POINT M (11 21 -1.5)\",5\n",
        {"-oo", "GEOM_POSSIBLE_NAMES=WKT", "-oo", "KEEP_GEOM_COLUMNS=NO", "-dim", "XYM"});
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_EQ(convert("m", "KODE").exitCode, 0);
    const auto v = vertices(output());
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].measure, "7.25");
    EXPECT_EQ(v[1].measure, "-1.5");
    EXPECT_NE(output().find("(PointM)"), std::string::npos);
}

// 3D and measured lines keep their line sub-codes (shapelib names them ArcZ and ArcM).
TEST_F(Shp2ZovFromGdal, LinesWithHeightsOrMeasures) {
    const struct {
        const char* name;
        const char* wkt;
        const char* dim;
    } cases[] = {
        {"lz", "\"LINESTRING Z (576000 6225000 1,576010 6225000 2,576010 6225010 3)\"", "XYZ"},
        {"lm", "\"LINESTRING M (576000 6225000 1,576010 6225000 2,576010 6225010 3)\"", "XYM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(catalogue());
        ogr(c.name, std::string("WKT,KODE\n") + c.wkt + ",5\n",
            {"-oo", "GEOM_POSSIBLE_NAMES=WKT", "-oo", "KEEP_GEOM_COLUMNS=NO", "-dim", c.dim});
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_EQ(convert(c.name, "KODE").exitCode, 0);
        EXPECT_EQ(codes(output()), (std::vector<std::string>{"5.1", "5.1", "5.9"}));
    }
}

TEST_F(Shp2ZovFromGdal, CodePagesOfTheTable) {
    for (const char* encoding : {"UTF-8", "CP865", "CP1252"}) {
        SCOPED_TRACE(encoding);
        std::filesystem::remove(catalogue());
        const std::string name = std::string("t") + (encoding[2] == '8'   ? "865"
                                                     : encoding[2] == '1' ? "1252"
                                                                          : "utf8");
        ogr(name,
            R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"NAVN":"Æblegården på Øen"},"geometry":{"type":"Point","coordinates":[1,2]}}]})",
            {"-lco", std::string("ENCODING=") + encoding});
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto result = convert(name, "1");
        ASSERT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.messages.empty()) << result.messages[0];
        EXPECT_NE(output().find(" 8 NAVN                : " +
                                zov::platform::utf8ToCp1252("Æblegården på Øen")),
                  std::string::npos)
            << output();
    }
}

} // namespace

// Degrees (a .prj that is geographic, in ESRI's words or WKT2's) keep 1 mm: eight decimals;
// metres keep the six of the line.
TEST_F(Shp2ZovFromGdal, DegreesKeepAMillimetre) {
    const char* point =
        R"({"type":"Feature","properties":{"N":"a"},"geometry":{"type":"Point","coordinates":[10.2071234567,56.1567891234]}})";
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string prj; // written over GDAL's when not empty; "-" removes it
        int decimals;
    } rows[] = {
        {"wgs", {"-a_srs", "EPSG:4326"}, "", 8},
        {"wkt2", {}, "GEOGCRS[\"WGS 84\",DATUM[\"World Geodetic System 1984\"]]", 8},
        {"utm", {"-a_srs", "EPSG:25832"}, "", 6},
        {"ingen", {}, "-", 6},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ogr(r.name, point, r.options);
        if (HasFatalFailure() || IsSkipped())
            return;
        if (r.prj == "-")
            std::filesystem::remove(base(r.name) + ".prj");
        else if (!r.prj.empty())
            folder.write(std::string(r.name) + ".prj", r.prj);
        std::filesystem::remove(catalogue());
        ASSERT_EQ(convert(r.name, "1", {"0", "0"}).exitCode, 0);
        const auto v = vertices(output());
        ASSERT_EQ(v.size(), 1u);
        const double step = r.decimals == 8 ? 1e-8 : 1e-6;
        EXPECT_NEAR(v[0].x, 10.2071234567, step / 2 + 1e-12);
        EXPECT_NEAR(v[0].y, 56.1567891234, step / 2 + 1e-12);
        const std::string x = r.decimals == 8 ? "10.20712346" : "10.207123";
        EXPECT_NE(output().find(" " + x + "  "), std::string::npos) << output();
    }
}
