// The class of each MapInfo object in the TAB import's "Type" lines, and the vertices'
// end digits, over a table holding an object of every kind (tests/data/tab_kinds, made by
// make_tab_kinds.py). ogrinfo first shows that GDAL reads each object as the kind its
// row names; then the import must give the class and digits of the row. The reader of
// the table's .ID and .MAP files must give nothing, never a wrong class, for a file that
// is missing, short or damaged.

#include "kuz/exchange/tab_files.h"
#include "kuz/exchange/tab_object_kinds.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "platform/classic_numbers.h"
#include "tests/support/peers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace zov::kuz {
namespace tab_kinds_test {

using namespace testing;
namespace fs = std::filesystem;

const fs::path& fixtureFolder() {
    static const fs::path folder = test_support::sourceDir() / "kuz/exchange/tests/data/tab_kinds";
    return folder;
}

// The fixture as `<folder>/<base>.<ext>` for each of its four files, the extensions in
// `upper` case when asked.
void copyFixture(const fs::path& folder, const std::string& base, bool upper = false) {
    fs::create_directories(folder);
    for (const char* ext : {"tab", "dat", "id", "map"}) {
        std::string e = ext;
        if (upper)
            for (char& c : e)
                c = static_cast<char>(c - 'a' + 'A');
        fs::copy_file(fixtureFolder() / (std::string("kinds.") + ext), folder / (base + "." + e),
                      fs::copy_options::overwrite_existing);
    }
}

// One feature as ogrinfo reads it: its style and its vertices, part by part.
struct PeerFeature {
    std::string style, geometry;
    std::vector<std::vector<std::pair<double, double>>> parts;
};

std::vector<std::vector<std::pair<double, double>>> wktParts(const std::string& wkt) {
    const platform::ClassicNumbers numbers; // ogrinfo's "." in any locale
    std::vector<std::vector<std::pair<double, double>>> parts;
    std::size_t at = wkt.find('(');
    while (at != std::string::npos) {
        while (at < wkt.size() && wkt[at] == '(')
            ++at;
        const std::size_t end = wkt.find(')', at);
        std::istringstream in(wkt.substr(at, end - at));
        std::vector<std::pair<double, double>> part;
        for (std::string pair; std::getline(in, pair, ',');) {
            std::istringstream xy(pair);
            double x = 0, y = 0;
            xy >> x >> y;
            part.emplace_back(x, y);
        }
        parts.push_back(part);
        at = wkt.find('(', end);
    }
    return parts;
}

std::vector<PeerFeature> peerFeatures(const std::string& file) {
    const auto run = test_support::runProgram({"ogrinfo", "-ro", "-al", "-q", file});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::vector<PeerFeature> out;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        const std::string t = base::trimBlanks(line);
        if (t.rfind("OGRFeature(", 0) == 0)
            out.emplace_back();
        else if (!out.empty() && t.rfind("Style = ", 0) == 0)
            out.back().style = t.substr(8);
        else if (!out.empty() && t.find(" (") != std::string::npos &&
                 t.find('=') == std::string::npos) {
            out.back().geometry = t.substr(0, t.find(' '));
            out.back().parts = wktParts(t);
        }
    }
    return out;
}

enum class Shape {
    Symbol,
    FontSymbol,
    CustomSymbol,
    Label,
    Line,
    MultiLine,
    Region,
    Arc,
    Rect,
    RoundRect,
    Ellipse,
    None
};

// Every vertex on the ellipse of centre (cx, cy) and half axes a, b.
bool onEllipse(const PeerFeature& f, double cx, double cy, double a, double b) {
    for (const auto& [x, y] : f.parts.at(0))
        if (std::abs(std::hypot((x - cx) / a, (y - cy) / b) - 1) > 0.02)
            return false;
    return f.parts[0].size() > 8;
}

bool withinBox(const PeerFeature& f, double x1, double y1) {
    for (const auto& [x, y] : f.parts.at(0))
        if (x < -0.05 || y < -0.05 || x > x1 + 0.05 || y > y1 + 0.05)
            return false;
    return true;
}

// Whether ogrinfo reads the feature as the object of `shape` the fixture meant.
bool peerReadsAs(const PeerFeature& f, Shape shape) {
    const auto style = [&](const char* s) { return f.style.find(s) != std::string::npos; };
    const bool point = f.geometry == "POINT";
    const std::size_t parts = f.parts.size();
    const std::size_t vertices = parts ? f.parts[0].size() : 0;
    switch (shape) {
    case Shape::Symbol:
        return point && style("mapinfo-sym-");
    case Shape::FontSymbol:
        return point && style("font-sym-");
    case Shape::CustomSymbol:
        return point && style("custom-sym-");
    case Shape::Label:
        return point && f.style.rfind("LABEL(", 0) == 0;
    case Shape::Line:
        return f.geometry == "LINESTRING" && vertices <= 3;
    case Shape::MultiLine:
        return f.geometry == "MULTILINESTRING" && parts == 2;
    case Shape::Region:
        return f.geometry == "POLYGON" && parts == 2;
    case Shape::Arc: // the quarter from 0 to 90 degrees of the circle in (0 0) (10 10)
        return f.geometry == "LINESTRING" && onEllipse(f, 5, 5, 5, 5) &&
               f.parts[0].front().second < 5.1 && f.parts[0].back().first < 5.1;
    case Shape::Rect:
        return f.geometry == "POLYGON" && vertices == 5 && withinBox(f, 10, 10);
    case Shape::RoundRect: {
        if (f.geometry != "POLYGON" || vertices <= 8 || !withinBox(f, 10, 5))
            return false;
        for (const auto& [x, y] : f.parts[0]) // the corners are rounded off
            if ((x < 0.05 || x > 9.94) && (y < 0.05 || y > 4.94))
                return false;
        return true;
    }
    case Shape::Ellipse:
        return f.geometry == "POLYGON" && onEllipse(f, 5, 2.5, 5, 2.5);
    case Shape::None:
        return f.geometry.empty();
    }
    return false;
}

struct Kind {
    const char* name; // the feature's N, in feature order from 1
    Shape shape;
    int cls;            // its "Type" line
    std::string digits; // "*9": a 1 per vertex ogrinfo reads and 9 at the last
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> rows{
        {"symbol", Shape::Symbol, 1, "0"},
        {"symbol_c", Shape::Symbol, 1, "0"},
        {"fontsymbol", Shape::FontSymbol, 2, "0"},
        {"customsym", Shape::CustomSymbol, 3, "0"},
        {"text", Shape::Label, 4, ""},
        {"pline_c", Shape::Line, 5, "119"},
        {"region_c", Shape::Region, 7, "1111611118"},
        {"arc_c", Shape::Arc, 6, "*9"},
        {"rect_c", Shape::Rect, 8, "11118"},
        {"roundrect_c", Shape::RoundRect, 8, "*8"},
        {"ellipse_c", Shape::Ellipse, 9, "*8"},
        {"line", Shape::Line, 5, "19"},
        {"multipline_c", Shape::MultiLine, 5, "16119"},
        {"arc", Shape::Arc, 6, "*9"},
        {"rect", Shape::Rect, 8, "11118"},
        {"roundrect", Shape::RoundRect, 8, "*8"},
        {"ellipse", Shape::Ellipse, 9, "*8"},
        {"ingen", Shape::None, 0, ""},
    };
    return rows;
}

// The class of the "Type" line in the info block that opens at `first`; -1 without one.
int typeOfBlock(const infotype* first) {
    for (const infotype* i = first; i; i = i->next) {
        if (i != first && i->seqStart)
            break;
        if (const std::size_t at = i->info.find("Type "); at != std::string::npos)
            return std::stoi(i->info.substr(at + 5));
    }
    return -1;
}

class TabKinds : public ImportTest {};

TEST_F(TabKinds, EveryObjectKindGivesItsClassAndDigits) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    // In a project folder with Danish letters (the name handed over in Windows-1252).
    copyFixture(fs::path(dir.file("Sag 2026 \xC3\x85"
                                  "byh\xC3\xB8j")),
                "kinds");
    const std::string file = dir.file("Sag 2026 \xC5"
                                      "byh\xF8j/kinds.tab");
    const std::vector<PeerFeature> peer = peerFeatures(dir.file("Sag 2026 \xC3\x85"
                                                                "byh\xC3\xB8j/kinds.tab"));
    ASSERT_EQ(peer.size(), kinds().size());
    ASSERT_TRUE(readTabFile(m, file, "100", {}));
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
    // The digits and the class of each feature, by the origin its points carry.
    std::map<std::string, std::string> digits;
    std::map<std::string, int> classes;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        const std::string fid = base::trimBlanks(p->oprind);
        if (!digits.count(fid))
            classes[fid] = typeOfBlock(p->info);
        digits[fid] += std::to_string(p->gkod);
    }
    for (std::size_t i = 0; i < kinds().size(); ++i) {
        const Kind& k = kinds()[i];
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(peerReadsAs(peer[i], k.shape)) << peer[i].geometry << " " << peer[i].style;
        std::string want = k.digits;
        if (!want.empty() && want[0] == '*')
            want = std::string(peer[i].parts.at(0).size() - 1, '1') + want[1];
        const std::string fid = std::to_string(i + 1);
        EXPECT_EQ(digits[fid], want);
        if (k.shape == Shape::Label) {
            ASSERT_NE(m.textTail, nullptr);
            EXPECT_EQ(m.textTail->txt, "Hej");
            EXPECT_EQ(typeOfBlock(m.textTail->info), k.cls);
        } else if (k.shape != Shape::None) {
            EXPECT_EQ(classes[fid], k.cls);
        }
    }
    int typeLines = 0;
    for (const infotype* i = m.infoHead; i; i = i->next)
        typeLines += i->info.find("Type ") != std::string::npos;
    EXPECT_EQ(typeLines, static_cast<int>(kinds().size()) - 1); // none for "ingen"
}

// `bytes` written over `file` from byte `at` on.
void patch(const std::string& file, std::uint64_t at, const std::string& bytes) {
    std::string data = readBytes(file);
    data.replace(at, bytes.size(), bytes);
    writeBytes(file, data);
}

std::string le32(std::uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

TEST_F(TabKinds, DamagedIdOrMapGivesNoClassNeverAWrongOne) {
    std::vector<int> intact;
    for (const Kind& k : kinds())
        intact.push_back(k.cls);
    const std::string map = (fixtureFolder() / "kinds.map").string();
    const std::string id = (fixtureFolder() / "kinds.id").string();
    const std::uint32_t mapSize = static_cast<std::uint32_t>(fs::file_size(map));
    const std::string ptr8 = readBytes(id).substr(7 * 4, 4), ptr9 = readBytes(id).substr(8 * 4, 4);
    const auto at = [&](const std::string& p) {
        return std::uint64_t(std::uint8_t(p[0])) | std::uint64_t(std::uint8_t(p[1])) << 8 |
               std::uint64_t(std::uint8_t(p[2])) << 16 | std::uint64_t(std::uint8_t(p[3])) << 24;
    };
    const std::vector<int> every{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    struct Case {
        const char* name;
        std::function<void(const std::string& base)> damage; // base: the path without ".xx"
        std::vector<int> gone;                               // features that get no class
        bool upper = false;
    };
    const std::vector<Case> cases{
        {"intact", [](const std::string&) {}, {}},
        {"upper-case names", [](const std::string&) {}, {}, true},
        {"no .map", [](const std::string& b) { fs::remove(b + ".map"); }, every},
        {"no .id", [](const std::string& b) { fs::remove(b + ".id"); }, every},
        {"no header mark", [](const std::string& b) { patch(b + ".map", 256, le32(0)); }, every},
        {"offset past the end",
         [&](const std::string& b) { patch(b + ".id", 28, le32(mapSize + 4)); },
         {8}},
        {"object cut by the end",
         [&](const std::string& b) { patch(b + ".id", 28, le32(mapSize - 3)); },
         {8}},
        {"offset in the header",
         [&](const std::string& b) { patch(b + ".id", 28, le32(300)); },
         {8}},
        {"offsets swapped",
         [&](const std::string& b) { patch(b + ".id", 28, ptr9 + ptr8); },
         {8, 9}},
        {"unknown object code",
         [&](const std::string& b) { patch(b + ".map", at(ptr8), std::string(1, '\x3B')); },
         {8}},
        {"no object code",
         [&](const std::string& b) { patch(b + ".map", at(ptr8), std::string(1, '\0')); },
         {8}},
        {".id cut in an entry",
         [](const std::string& b) { fs::resize_file(b + ".id", 30); },
         {8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"empty .map", [](const std::string& b) { fs::resize_file(b + ".map", 0); }, every},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fs::path(dir.file(c.name));
        copyFixture(folder, "kinds", c.upper);
        c.damage((folder / "kinds").string());
        TabObjectKinds objects((folder / (c.upper ? "kinds.TAB" : "kinds.tab")).string());
        for (long long fid : {-1LL, 0LL, 19LL, 1LL << 40})
            EXPECT_FALSE(objects.classOf(fid).has_value()) << fid;
        for (std::size_t i = 0; i < intact.size(); ++i) {
            const int fid = static_cast<int>(i) + 1;
            const bool gone = std::find(c.gone.begin(), c.gone.end(), fid) != c.gone.end();
            const std::optional<int> cls = objects.classOf(fid);
            if (gone || intact[i] == 0)
                EXPECT_FALSE(cls.has_value()) << fid;
            else
                EXPECT_EQ(cls, intact[i]) << fid;
        }
    }
    // A file that is no .tab is not looked into, even beside a table of its name.
    copyFixture(fs::path(dir.file("mif")), "kinds");
    writeBytes(dir.file("mif/kinds.mif"), "Version 300\n");
    EXPECT_FALSE(TabObjectKinds(dir.file("mif/kinds.mif")).classOf(1).has_value());
}

// Every object type code of the .MAP format, plain and compressed (one less), against its
// published kind; and the class a feature gets when the stored kind and OGR's geometry
// meet: the stored one only where OGR makes that geometry of it.
TEST(TabObjectCodes, EveryCodeAndEveryMeetingOfKindAndGeometry) {
    const std::map<unsigned, int> plain{{0x02, 1}, {0x29, 2},  {0x2C, 3},  {0x11, 4},  {0x05, 5},
                                        {0x08, 5}, {0x26, 5},  {0x32, 5},  {0x41, 5},  {0x0B, 6},
                                        {0x0E, 7}, {0x2F, 7},  {0x3E, 7},  {0x14, 8},  {0x17, 8},
                                        {0x1A, 9}, {0x35, 10}, {0x44, 10}, {0x38, 11}, {0x47, 11}};
    for (unsigned code = 0; code < 256; ++code) {
        std::optional<int> want;
        if (const auto p = plain.find(code); p != plain.end())
            want = p->second;
        else if (const auto c = plain.find(code + 1); c != plain.end())
            want = c->second;
        EXPECT_EQ(tabClassOfObjectCode(code), want) << std::hex << code;
    }
    // What OGR gives of each stored class: 1 point, 4 text, 5 line, 7 region, 10, 11.
    const std::map<int, int> ogrGives{{1, 1}, {2, 1}, {3, 1}, {4, 4},   {5, 5},  {6, 5},
                                      {7, 7}, {8, 7}, {9, 7}, {10, 10}, {11, 11}};
    for (const int geometry : {0, 1, 4, 5, 7, 10, 11}) {
        EXPECT_EQ(agreedTabClass(std::nullopt, geometry), geometry);
        for (const auto& [stored, gives] : ogrGives)
            EXPECT_EQ(agreedTabClass(stored, geometry), gives == geometry ? stored : geometry)
                << stored << " " << geometry;
    }
}

} // namespace tab_kinds_test
} // namespace zov::kuz
