// Derives the areas of use of the Danish polynomial systems from the shipped definitions, as
// the latitude bands base/core/danish_areas.cpp holds. A position belongs to a system's area
// when it passes every check of the system and is connected, through passing positions, to
// the system's home (its seed):
// - PROJ takes it there and back within 0.5 mm (where the forward and the inverse
//   polynomials part, they are extrapolating);
// - an ED50 position lies within 3 m of the plain datum shift (the published ED50 agrees
//   with it within a metre or two all over Denmark);
// - where the definitions hold a formal route for the system (DKS: ED50 and its transverse
//   Mercator), the fitted polynomials lie within the tolerance the definitions' own tests
//   hold the system to: the fit's residuals decide its extent;
// - where a system's polynomials declare the range they were fitted on (System Storebælt),
//   the position lies within the declared range of the polynomial of one direction or the
//   other, each in its own input coordinates.
// Each band keeps the runs of connected passing longitudes that pass on five rows across it,
// less a margin on either side.
//
// Usage: zov_survey_areas <folder of the definitions> > base/core/danish_areas.cpp

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A polynomial's declared range: the input coordinates of one direction (`definition` takes
// ETRS89 geographic coordinates there) within `range` of `origin`.
struct DeclaredRange {
    const char* definition;
    double origin[2];
    double range[2];
};

struct Check {
    const char* definition;      // ETRS89 geographic into the system
    const char* shift = nullptr; // the plain datum shift into the same coordinates
    double shiftTolerance = 3.0;
    const char* formal = nullptr; // the formal route into the same coordinates
    double formalTolerance = 0.0;
    std::vector<DeclaredRange> ranges{}; // any one of them holds the position
};

struct Grid {
    double band = 0.02, step = 0.0025, margin = 0.01;
};

struct Area {
    const char* name;
    double lonMin, lonMax, latMin, latMax; // where to look
    double seedLon, seedLat;               // the system's home
    std::vector<Check> checks;
    Grid grid{};
};

PJ_CONTEXT* g_context = nullptr;

struct Compiled {
    PJ* definition = nullptr;
    PJ* shift = nullptr;
    PJ* formal = nullptr;
    std::vector<PJ*> ranges;
    const Check* check = nullptr;
};

bool forward(PJ* pj, const PJ_COORD& in, PJ_COORD& out) {
    proj_errno_reset(pj);
    out = proj_trans(pj, PJ_FWD, in);
    return proj_errno(pj) == 0 && std::isfinite(out.xy.x) && std::abs(out.xy.x) < 1e8;
}

bool passes(const Compiled& c, double lon, double lat) {
    const PJ_COORD in = proj_coord(proj_torad(lon), proj_torad(lat), 0, 0);
    PJ_COORD out;
    if (!forward(c.definition, in, out))
        return false;
    proj_errno_reset(c.definition);
    const PJ_COORD back = proj_trans(c.definition, PJ_INV, out);
    if (proj_errno(c.definition) || !std::isfinite(back.lp.lam))
        return false;
    const double dx = (back.lp.lam - in.lp.lam) * 6.4e6 * std::cos(in.lp.phi);
    const double dy = (back.lp.phi - in.lp.phi) * 6.4e6;
    if (std::hypot(dx, dy) > 5e-4)
        return false;
    PJ_COORD other;
    if (c.shift &&
        (!forward(c.shift, in, other) ||
         std::hypot(other.xy.x - out.xy.x, other.xy.y - out.xy.y) > c.check->shiftTolerance))
        return false;
    if (c.formal &&
        (!forward(c.formal, in, other) ||
         std::hypot(other.xy.x - out.xy.x, other.xy.y - out.xy.y) > c.check->formalTolerance))
        return false;
    if (c.ranges.empty())
        return true;
    for (std::size_t i = 0; i < c.ranges.size(); ++i) {
        const DeclaredRange& r = c.check->ranges[i];
        if (forward(c.ranges[i], in, other) && std::abs(other.xy.x - r.origin[0]) <= r.range[0] &&
            std::abs(other.xy.y - r.origin[1]) <= r.range[1])
            return true;
    }
    return false;
}

PJ* create(const char* definition) {
    PJ* pj = definition ? proj_create(g_context, definition) : nullptr;
    if (definition && !pj)
        std::fprintf(stderr, "cannot build %s\n", definition);
    return pj;
}

// The cells (band, column) that pass on all five rows of their band.
std::vector<std::vector<char>> passingCells(const Area& area, const std::vector<Compiled>& checks,
                                            int bands, int columns) {
    const Grid& g = area.grid;
    std::vector<std::vector<char>> ok(static_cast<std::size_t>(bands),
                                      std::vector<char>(static_cast<std::size_t>(columns), 1));
    for (int b = 0; b < bands; ++b)
        for (int row = 0; row <= 4; ++row) {
            const double y = area.latMin + g.band * (b + row / 4.0);
            for (int i = 0; i < columns; ++i) {
                char& cell = ok[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)];
                if (!cell)
                    continue;
                const double x = area.lonMin + i * g.step;
                for (const Compiled& c : checks)
                    if (!passes(c, x, y)) {
                        cell = 0;
                        break;
                    }
            }
        }
    return ok;
}

// The passing cells connected to the seed's cell (neighbours along a band and across bands).
void keepConnected(std::vector<std::vector<char>>& ok, int seedBand, int seedColumn) {
    const int bands = static_cast<int>(ok.size());
    const int columns = bands > 0 ? static_cast<int>(ok[0].size()) : 0;
    std::vector<std::vector<char>> kept(ok.size(), std::vector<char>(ok[0].size(), 0));
    std::vector<std::pair<int, int>> todo;
    const auto visit = [&](int b, int i) {
        if (b < 0 || b >= bands || i < 0 || i >= columns)
            return;
        const auto ub = static_cast<std::size_t>(b), ui = static_cast<std::size_t>(i);
        if (ok[ub][ui] && !kept[ub][ui]) {
            kept[ub][ui] = 1;
            todo.emplace_back(b, i);
        }
    };
    visit(seedBand, seedColumn);
    if (todo.empty())
        std::fprintf(stderr, "the seed does not pass\n");
    while (!todo.empty()) {
        const auto [b, i] = todo.back();
        todo.pop_back();
        visit(b, i - 1);
        visit(b, i + 1);
        visit(b - 1, i);
        visit(b + 1, i);
    }
    ok.swap(kept);
}

void survey(const Area& area) {
    std::vector<Compiled> compiled;
    for (const Check& c : area.checks) {
        Compiled k{create(c.definition), create(c.shift), create(c.formal), {}, &c};
        for (const DeclaredRange& r : c.ranges)
            k.ranges.push_back(create(r.definition));
        if (!k.definition || (c.shift && !k.shift) || (c.formal && !k.formal))
            return;
        compiled.push_back(k);
    }
    const Grid& g = area.grid;
    const int columns = static_cast<int>(std::lround((area.lonMax - area.lonMin) / g.step)) + 1;
    const int bands = static_cast<int>(std::lround((area.latMax - area.latMin) / g.band));
    std::vector<std::vector<char>> ok = passingCells(area, compiled, bands, columns);
    keepConnected(ok, static_cast<int>(std::floor((area.seedLat - area.latMin) / g.band)),
                  static_cast<int>(std::lround((area.seedLon - area.lonMin) / g.step)));

    struct Band {
        double lat;
        std::vector<std::pair<double, double>> runs;
    };
    std::vector<Band> kept;
    for (int b = 0; b < bands; ++b) {
        Band band{area.latMin + b * g.band, {}};
        const std::vector<char>& row = ok[static_cast<std::size_t>(b)];
        for (int i = 0; i < columns;) {
            if (!row[static_cast<std::size_t>(i)]) {
                ++i;
                continue;
            }
            int j = i;
            while (j < columns && row[static_cast<std::size_t>(j)])
                ++j;
            const double lo = area.lonMin + i * g.step + g.margin;
            const double hi = area.lonMin + (j - 1) * g.step - g.margin;
            if (hi > lo)
                band.runs.emplace_back(lo, hi);
            i = j;
        }
        kept.push_back(std::move(band));
    }
    while (!kept.empty() && kept.back().runs.empty())
        kept.pop_back();
    std::size_t first = 0;
    while (first < kept.size() && kept[first].runs.empty())
        ++first;

    std::printf("// %s\nconstexpr LongitudeRange k%sRuns[] = {\n", area.name, area.name);
    std::string ends;
    std::size_t total = 0;
    int written = 0;
    for (std::size_t b = first; b < kept.size(); ++b) {
        for (const auto& [lo, hi] : kept[b].runs) {
            std::printf("%s{%.4f, %.4f},", written % 4 == 0 ? "    " : " ", lo, hi);
            if (++written % 4 == 0)
                std::printf("\n");
        }
        total += kept[b].runs.size();
        ends += (b == first ? "" : ", ") + std::to_string(total);
    }
    if (written % 4 != 0)
        std::printf("\n");
    std::printf("};\nconstexpr std::uint16_t k%sBandEnds[] = {%s};\n", area.name, ends.c_str());
    std::printf("constexpr double k%sFirstLatitude = %.4f, k%sBandHeight = %.4f;\n", area.name,
                first < kept.size() ? kept[first].lat : 0.0, area.name, g.band);
    std::fprintf(stderr, "%s: %zu bands, %zu runs\n", area.name, kept.size() - first, total);
}

void setSearchPath(const char* definitions) {
    // The definitions first, then PROJ's own search path (proj.db lives there).
    std::vector<std::string> folders{definitions};
    const std::string own = proj_info().searchpath ? proj_info().searchpath : "";
    for (std::size_t start = 0; start <= own.size();) {
        const std::size_t end = std::min(own.find(':', start), own.size());
        if (end > start)
            folders.push_back(own.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> paths;
    for (const std::string& f : folders)
        paths.push_back(f.c_str());
    proj_context_set_search_paths(g_context, static_cast<int>(paths.size()), paths.data());
}

constexpr const char* kHead =
    "// The areas of use of the Danish polynomial systems in ETRS89 geographic degrees, as\n"
    "// transform/tools/survey_areas.cpp derives them from the shipped definitions: the positions\n"
    "// the definitions take there and back within 0.5 mm, for ED50 also within 3 m of the plain\n"
    "// datum shift, for DKS within 30 mm of its formal route, for System Storebælt within the\n"
    "// declared range of its polynomials, connected to the system's home; kept in bands of\n"
    "// latitude, each with its runs of longitude, a margin inside on either side.\n"
    "// Generated; run the tool again when the definitions change.\n\n"
    "#include \"base/core/danish_areas.h\"\n\n"
    "namespace zov::base {\n\nnamespace {\n\n";
constexpr const char* kBanded =
    "\ntemplate <std::size_t R, std::size_t B>\n"
    "constexpr GeographicArea banded(const LongitudeRange (&runs)[R], const std::uint16_t "
    "(&ends)[B],\n"
    "                                double firstLatitude, double bandHeight) {\n"
    "    return GeographicArea{true, firstLatitude, bandHeight, runs, ends, B};\n}\n\n"
    "} // namespace\n\n"
    "const GeographicArea& danishArea(DanishArea area) {\n"
    "    // In the order of DanishArea.\n"
    "    static const GeographicArea areas[] = {\n";
constexpr const char* kFoot = "    };\n    return areas[static_cast<int>(area)];\n}\n\n"
                              "} // namespace zov::base\n";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Brug: zov_survey_areas <mappe med DK>\n");
        return 2;
    }
    g_context = proj_context_create();
    proj_log_level(g_context, PJ_LOG_NONE);
    setSearchPath(argv[1]);
    const char* td32 = "init=DK:_TC32_TD32";
    const Check ed50West{"init=DK:UTM32_ED50_L", td32};
    // The bridges' areas are narrow: finer bands and a smaller margin.
    const Grid land{0.02, 0.0025, 0.01}, bridge{0.001, 0.0005, 0.001}, sound{0.005, 0.001, 0.002};
    // System Storebælt: its polynomials' declared range (23 312 m, 8 581 m) around the origin
    // of each direction, in UTM 32 on ED50 and in the system's own coordinates.
    const Check storebaelt{
        "init=DK:SB",
        nullptr,
        3.0,
        nullptr,
        0.0,
        {{"init=DK:UTM32_ED50_L", {619480.258923588, 6132585.68148837}, {23312, 8581}},
         {"init=DK:SB", {494690.026817276, 6133421.13183056}, {23312, 8581}}}};
    // DKS: the formal route is ED50 in the system's transverse Mercator; the definitions' own
    // test holds DKS to 30 mm. Its declared range is System Storebælt's, copied.
    const Check oresund{"init=DK:DKS", nullptr, 3.0,
                        "proj=pipeline step init=DK:GEO_ED50_L step init=DK:_DKS_FORMAL", 0.030};
    const std::vector<Area> areas{
        {"DenmarkWest", 6.0, 14.5, 53.8, 58.2, 10.4, 55.4, {ed50West}, land},
        {"BornholmEd50",
         13.5,
         16.5,
         54.4,
         56.0,
         14.9,
         55.1,
         {{"init=DK:UTM32_ED50_B", td32}},
         land},
        {"S45B", 13.5, 16.5, 54.4, 56.0, 14.9, 55.1, {{"init=DK:S45B"}}, land},
        {"Gsb",
         13.5,
         16.5,
         54.4,
         56.0,
         14.9,
         55.1,
         {{"init=DK:GSB"}, {"init=DK:UTM32_ED50_B", td32}},
         land},
        {"Jutland", 6.0, 14.5, 53.8, 58.2, 9.3, 56.2, {{"init=DK:S34J"}}, land},
        {"Zealand", 9.0, 14.5, 54.0, 56.6, 11.8, 55.5, {{"init=DK:S34S"}}, land},
        {"Copenhagen",
         11.0,
         14.0,
         55.0,
         56.3,
         12.57,
         55.68,
         {{"init=DK:KK"}, {"init=DK:S34S"}},
         land},
        {"GeneralStaff", 6.0, 14.5, 53.8, 58.2, 9.3, 56.2, {{"init=DK:GS"}, ed50West}, land},
        {"StoreBaelt", 10.2, 11.6, 55.1, 55.5, 10.97, 55.33, {storebaelt, ed50West}, bridge},
        {"Oresund", 11.6, 13.6, 55.2, 56.4, 12.745, 55.595, {oresund, ed50West}, sound},
    };
    std::printf("%s", kHead);
    for (const Area& a : areas)
        survey(a);
    std::printf("%s", kBanded);
    for (const Area& a : areas)
        std::printf("        banded(k%sRuns, k%sBandEnds, k%sFirstLatitude, k%sBandHeight),\n",
                    a.name, a.name, a.name, a.name);
    std::printf("%s", kFoot);
    proj_context_destroy(g_context);
    return 0;
}
