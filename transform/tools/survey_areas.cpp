// Derives the areas of use of the Danish polynomial systems from the shipped definitions, as
// the latitude bands transform/core/danish_areas.cpp holds. A position belongs to a system's
// area when PROJ takes it there and back within 0.5 mm (where the forward and the inverse
// polynomials part, they are extrapolating), when an ED50 position lies within 3 m of the
// plain datum shift (the published ED50 agrees with it within a metre or two all over
// Denmark), and for the bridge systems when it lies inside their polynomials' declared range.
// Each band of 0.02 degrees of latitude keeps the longitudes that pass on five rows across
// it, less 0.01 degrees on either side.
//
// Usage: zov_survey_areas <folder of the definitions>   (prints the tables)

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Check {
    const char* definition;      // ETRS89 geographic into the system
    const char* shift = nullptr; // the plain datum shift into the same coordinates
    double origin[2] = {0, 0};   // a declared range in the system's own coordinates
    double range[2] = {0, 0};
};

struct Area {
    const char* name;
    double lonMin, lonMax, latMin, latMax; // where to look
    std::vector<Check> checks;
};

PJ_CONTEXT* g_context = nullptr;

struct Compiled {
    PJ* definition;
    PJ* shift;
    const Check* check;
};

bool passes(const Compiled& c, double lon, double lat) {
    const PJ_COORD in = proj_coord(proj_torad(lon), proj_torad(lat), 0, 0);
    proj_errno_reset(c.definition);
    const PJ_COORD out = proj_trans(c.definition, PJ_FWD, in);
    if (proj_errno(c.definition) || !std::isfinite(out.xy.x) || std::abs(out.xy.x) > 1e8)
        return false;
    const PJ_COORD back = proj_trans(c.definition, PJ_INV, out);
    if (proj_errno(c.definition) || !std::isfinite(back.lp.lam))
        return false;
    const double dx = (back.lp.lam - in.lp.lam) * 6.4e6 * std::cos(in.lp.phi);
    const double dy = (back.lp.phi - in.lp.phi) * 6.4e6;
    if (std::hypot(dx, dy) > 5e-4)
        return false;
    if (c.shift) {
        const PJ_COORD plain = proj_trans(c.shift, PJ_FWD, in);
        if (std::hypot(plain.xy.x - out.xy.x, plain.xy.y - out.xy.y) > 3.0)
            return false;
    }
    if (c.check->range[0] > 0 && (std::abs(out.xy.x - c.check->origin[0]) > c.check->range[0] ||
                                  std::abs(out.xy.y - c.check->origin[1]) > c.check->range[1]))
        return false;
    return true;
}

void survey(const Area& area) {
    std::vector<Compiled> compiled;
    for (const Check& c : area.checks) {
        Compiled k{proj_create(g_context, c.definition),
                   c.shift ? proj_create(g_context, c.shift) : nullptr, &c};
        if (!k.definition || (c.shift && !k.shift)) {
            std::fprintf(stderr, "cannot build %s\n", c.definition);
            return;
        }
        compiled.push_back(k);
    }
    constexpr double band = 0.02, step = 0.0025, margin = 0.01;
    const int columns = static_cast<int>(std::lround((area.lonMax - area.lonMin) / step)) + 1;
    struct Band {
        double lat, lo, hi;
        bool empty;
    };
    std::vector<Band> bands;
    for (double lat = area.latMin; lat < area.latMax - 1e-9; lat += band) {
        std::vector<char> ok(static_cast<std::size_t>(columns), 1);
        for (int row = 0; row <= 4; ++row) {
            const double y = lat + band * row / 4;
            for (int i = 0; i < columns; ++i) {
                if (!ok[i])
                    continue;
                const double x = area.lonMin + i * step;
                for (const Compiled& c : compiled)
                    if (!passes(c, x, y)) {
                        ok[i] = 0;
                        break;
                    }
            }
        }
        // The longest run of passing longitudes.
        int best = -1, bestLength = 0;
        for (int i = 0; i < columns;) {
            if (!ok[i]) {
                ++i;
                continue;
            }
            int j = i;
            while (j < columns && ok[j])
                ++j;
            if (j - i > bestLength) {
                best = i;
                bestLength = j - i;
            }
            i = j;
        }
        const double lo = area.lonMin + best * step + margin;
        const double hi = area.lonMin + (best + bestLength - 1) * step - margin;
        bands.push_back({lat, lo, hi, best < 0 || hi <= lo});
    }
    while (!bands.empty() && bands.back().empty)
        bands.pop_back();
    std::size_t first = 0;
    while (first < bands.size() && bands[first].empty)
        ++first;
    std::printf("// %s\nconstexpr LongitudeRange k%sBands[] = {\n", area.name, area.name);
    int written = 0;
    for (std::size_t i = first; i < bands.size(); ++i, ++written) {
        if (written % 4 == 0)
            std::printf("   ");
        if (bands[i].empty)
            std::printf(" {1, 0},");
        else
            std::printf(" {%.4f, %.4f},", bands[i].lo, bands[i].hi);
        if (written % 4 == 3 || i + 1 == bands.size())
            std::printf("\n");
    }
    std::printf("};\nconstexpr double k%sFirstLatitude = %.2f;\n", area.name,
                first < bands.size() ? bands[first].lat : 0.0);
    std::fprintf(stderr, "%s: %d bands\n", area.name, written);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Brug: zov_survey_areas <mappe med DK>\n");
        return 2;
    }
    g_context = proj_context_create();
    proj_log_level(g_context, PJ_LOG_NONE);
    // The definitions first, then PROJ's own search path (proj.db lives there).
    std::vector<std::string> folders{argv[1]};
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
    const char* td32 = "init=DK:_TC32_TD32";
    const std::vector<Area> areas{
        {"DenmarkWest", 6.0, 14.5, 53.8, 58.2, {{"init=DK:UTM32_ED50_L", td32}}},
        {"BornholmEd50", 13.5, 16.5, 54.4, 56.0, {{"init=DK:UTM32_ED50_B", td32}}},
        {"S45B", 13.5, 16.5, 54.4, 56.0, {{"init=DK:S45B"}}},
        {"Gsb", 13.5, 16.5, 54.4, 56.0, {{"init=DK:GSB"}, {"init=DK:UTM32_ED50_B", td32}}},
        {"Jutland", 6.0, 14.5, 53.8, 58.2, {{"init=DK:S34J"}}},
        {"Zealand", 9.0, 14.5, 54.0, 56.6, {{"init=DK:S34S"}}},
        {"Copenhagen", 11.0, 14.0, 55.0, 56.3, {{"init=DK:KK"}, {"init=DK:S34S"}}},
        {"GeneralStaff", 6.0, 14.5, 53.8, 58.2, {{"init=DK:GS"}, {"init=DK:UTM32_ED50_L", td32}}},
    };
    for (const Area& a : areas)
        survey(a);
    proj_context_destroy(g_context);
    return 0;
}
