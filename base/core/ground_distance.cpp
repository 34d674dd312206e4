#include "base/core/ground_distance.h"

#include "base/core/danish_area_route.h"

#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "platform/paths.h"

#include <proj.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace zov::base {

namespace {

struct ProjectionConstants {
    std::string_view name;
    double falseEasting;
    double scaleFactor;
};

constexpr double kEarthRadius = 6378137.0;

constexpr std::array<ProjectionConstants, 12> kProjectionConstants{{
    {"UTM", 500000, 0.9996},
    {"SBF", 500000, 0.999999},
    {"KP2000J", 200000, 0.99995},
    {"KP2000S", 500000, 0.99995},
    {"KP2000B", 900000, 1.0},
    {"DKTM1", 200000, 0.99998},
    {"DKTM2", 400000, 0.99998},
    {"DKTM3", 600000, 0.99998},
    {"DKTM4", 800000, 1.0},
    {"NTM", 100000, 1.0},
    {"SWEREF99", 150000, 1.0},
    {"SBBKP", 0, 1.0},
}};

struct ScaleModelConstants {
    std::string_view name;
    double falseEasting;
    double q;
    double c0;
};

constexpr std::array<ScaleModelConstants, 3> kScaleModelConstants{{
    {"S34J", 265000, 1.226e-14, 5e-05},
    {"S34S", 119000, 1.226e-14, 2.2e-05},
    {"S45B", 50000, 1.226e-14, 0},
}};

double axisSign(std::string_view axisOrder) {
    return (axisOrder == "NE" || axisOrder == "EN") ? -1.0 : 1.0;
}

const ScaleModelConstants* scaleModel(std::string_view name) {
    for (const auto& row : kScaleModelConstants)
        if (row.name == name)
            return &row;
    return nullptr;
}

} // namespace

double meanScaleFactor(double e1, double e2, std::string_view systemName,
                       std::string_view axisOrder) {
    const ScaleModelConstants* row = scaleModel(systemName);
    if (!row)
        return 1.0;
    const double o = axisSign(axisOrder);
    const double a = row->falseEasting - o * e1;
    const double b = row->falseEasting - o * e2;
    const double g = (a * a + a * b + b * b) / 3;
    return 1 - row->c0 + row->q * g;
}

double meanScaleFactor(double e1, double e2) {
    return meanScaleFactor(e1, e2, settings().coordinateSystemName, settings().axisOrder);
}

double groundDistance(double x1, double y1, double x2, double y2, std::string_view systemName,
                      std::string_view axisOrder) {
    const double grid = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (scaleModel(systemName))
        return grid / meanScaleFactor(x1, x2, systemName, axisOrder);
    if (systemName == "LOK" || systemName == "LOKXY")
        return grid;
    for (const auto& row : kProjectionConstants) {
        if (row.name != systemName)
            continue;
        const double o = axisSign(axisOrder);
        const auto m = [&](double e) {
            return row.scaleFactor / std::cos((o * e - row.falseEasting) / kEarthRadius);
        };
        return grid * 6 / (m(x1) + 4 * m((x1 + x2) / 2) + m(x2));
    }
    return grid;
}

double groundDistance(double x1, double y1, double x2, double y2) {
    return groundDistance(x1, y1, x2, y2, settings().coordinateSystemName, settings().axisOrder);
}

bool evaluateConversionTable(const std::vector<double>& t, double first, double second,
                             double& firstOut, double& secondOut) {
    if (t.empty() || !(t[0] >= 0) || t[0] > 30 || t[0] != std::floor(t[0]))
        return false;
    const int n = static_cast<int>(t[0]);
    const std::size_t k = static_cast<std::size_t>((n + 1) * (n + 2) / 2);
    if (t.size() < 2 * k + 3)
        return false;
    const double u = first - t[k + 1];
    const double v = second - t[2 * k + 2];
    // Horner over the packed coefficients, read downward from the highest index:
    // the inner sums run over `inner`, the outer over `outer`.
    const auto horner = [&](std::size_t top, double inner, double outer) {
        std::size_t index = top;
        double r = t[index];
        for (int i = n; i >= 1; --i) {
            double a = t[--index];
            for (int j = 0; j < n - i + 1; ++j)
                a = inner * a + t[--index];
            r = outer * r + a;
        }
        return r;
    };
    const double out1 = horner(k, u, v);
    const double out2 = horner(2 * k + 1, v, u);
    firstOut = out1;
    secondOut = out2;
    return true;
}

namespace {

struct ContextDeleter {
    void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
};
struct PjDeleter {
    void operator()(PJ* p) const { proj_destroy(p); }
};

struct Box {
    double firstMin, firstMax, secondMin, secondMax;
    bool contains(double first, double second) const {
        return first > firstMin && first < firstMax && second > secondMin && second < secondMax;
    }
};

// One side of a pair: its definition (the steps from ETRS89 geographic coordinates, the hub
// of the Danish definitions, into its coordinates) and the area of use it is held to.
struct SideDefinition {
    const char* name; // "DK:<name>"
    DanishArea area;
};

struct PairDefinition {
    Box utmBox;
    Box danishBox;
    SideDefinition utm;    // UTM on ED50, as the conversion's reference points are
    SideDefinition danish; // the Danish system
};

// The conversion's UTM is the ED50 one the systems' own tables were made for, so each pair
// goes through the definitions' ETRS89 to UTM on ED50 (its polynomials, not the plain datum
// shift, which is a metre off on Bornholm) and the Danish system's own steps, in two halves
// through the hub, and is held to the areas of both sides as the transformation library
// holds them (base/core/danish_area_route.h).
const std::array<PairDefinition, 3> kPairs{{
    {{5900000, 6500000, 300000, 900000},
     {-100000, 500000, -100000, 500000},
     {"UTM32_ED50_L", DanishArea::DenmarkWest},
     {"S34J", DanishArea::Jutland}},
    {{5900000, 6400000, 400000, 1000000},
     {-100000, 400000, -100000, 400000},
     {"UTM32_ED50_L", DanishArea::DenmarkWest},
     {"S34S", DanishArea::Zealand}},
    {{6000000, 6200000, 400000, 600000},
     {-50000, 150000, -50000, 150000},
     {"UTM33_ED50_B", DanishArea::BornholmEd50},
     {"S45B", DanishArea::S45B}},
}};

// The halves of a side. The ED50-based steps run at the fixed heights the library uses (-35 m
// on ED50, 0 on ETRS89): a plane position does not depend on them.
std::string toHub(const SideDefinition& side) {
    return std::string("+proj=pipeline +step +proj=set +v_3=-35 +step +inv +init=DK:") + side.name;
}
std::string fromHub(const SideDefinition& side) {
    return std::string("+proj=pipeline +step +proj=set +v_3=0 +step +init=DK:") + side.name;
}

// The shipped definitions: share/zov/proj beside the program's bin folder, as the
// transformation library finds them beside its lib folder.
std::string shippedDefinitionsFolder() {
    const std::string exe = executableFolder().native();
    if (exe.empty())
        return {};
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::path(exe).parent_path().parent_path() / "share" / "zov" / "proj";
    return std::filesystem::is_regular_file(folder / "DK", error) ? folder.string() : "";
}

// The PROJ objects of the three pairs, created on first use. Main thread only, like every
// caller of the conversion.
struct Conversions {
    std::vector<std::string> extraFolders;
    std::unique_ptr<PJ_CONTEXT, ContextDeleter> context;
    // Per pair: the UTM side's halves into and out of the hub, then the Danish side's.
    struct Halves {
        std::array<std::unique_ptr<PJ, PjDeleter>, 4> pj;
        std::array<AreaRegion, 2> utm, danish; // as the from-side and as the to-side
    };
    std::array<Halves, 3> pairs;
    std::array<bool, 3> built{};
    std::array<bool, 3> tried{};

    void reset() {
        pairs = {};
        built = {};
        tried = {};
        context.reset();
    }

    PJ_CONTEXT* ensureContext() {
        if (context)
            return context.get();
        context.reset(proj_context_create());
        if (!context)
            return nullptr;
        proj_log_level(context.get(), PJ_LOG_NONE);
        std::vector<std::string> folders = extraFolders;
        if (folders.empty())
            if (std::string shipped = shippedDefinitionsFolder(); !shipped.empty())
                folders.push_back(std::move(shipped));
        if (!folders.empty()) {
            // The given (or shipped) folders first, then PROJ's own search path (proj.db
            // lives there).
            std::vector<std::string> paths = folders;
            const std::string own = proj_info().searchpath ? proj_info().searchpath : "";
            std::size_t start = 0;
            while (start <= own.size()) {
                const std::size_t end = own.find(':', start);
                const std::string part =
                    own.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (!part.empty())
                    paths.push_back(part);
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            std::vector<const char*> pointers;
            for (const auto& p : paths)
                pointers.push_back(p.c_str());
            proj_context_set_search_paths(context.get(), static_cast<int>(pointers.size()),
                                          pointers.data());
        }
        return context.get();
    }

    bool ensure(int index) {
        if (built[index])
            return true;
        if (tried[index])
            return false;
        tried[index] = true;
        PJ_CONTEXT* ctx = ensureContext();
        if (!ctx)
            return false;
        const PairDefinition& d = kPairs[index];
        Halves& h = pairs[index];
        const std::string steps[4] = {toHub(d.utm), fromHub(d.utm), toHub(d.danish),
                                      fromHub(d.danish)};
        for (int i = 0; i < 4; ++i) {
            h.pj[i].reset(proj_create(ctx, steps[i].c_str()));
            if (!h.pj[i])
                return false;
        }
        const GeographicArea& utmArea = danishArea(d.utm.area);
        const GeographicArea& systemArea = danishArea(d.danish.area);
        h.utm = {AreaRegion{h.pj[0].get(), h.pj[1].get(), utmArea},
                 AreaRegion{h.pj[1].get(), nullptr, utmArea}};
        h.danish = {AreaRegion{h.pj[2].get(), h.pj[3].get(), systemArea},
                    AreaRegion{h.pj[3].get(), nullptr, systemArea}};
        built[index] = true;
        return true;
    }
};

Conversions& conversions() {
    static Conversions instance;
    return instance;
}

} // namespace

void setDanishDefinitionFolders(const std::vector<std::string>& folders) {
    Conversions& c = conversions();
    c.reset();
    c.extraFolders = folders;
}

bool danishDefinitionsAvailable() {
    Conversions& c = conversions();
    for (int i = 0; i < 3; ++i)
        if (!c.ensure(i))
            return false;
    return true;
}

int convertUtmS34(double& firstOut, double& secondOut, int pair, double first, double second,
                  int direction) {
    if (pair < 1 || pair > 3 || direction == 0)
        return conversionOutsideArea;
    const PairDefinition& definition = kPairs[pair - 1];
    const Box& box = direction > 0 ? definition.utmBox : definition.danishBox;
    if (!box.contains(first, second))
        return conversionOutsideArea;
    Conversions& c = conversions();
    if (!c.ensure(pair - 1))
        return conversionNotAvailable;
    // The same rule as the transformation library's: the position between the two halves
    // must lie in the areas of both systems, and the from-side must take it back.
    const Conversions::Halves& h = c.pairs[static_cast<std::size_t>(pair - 1)];
    const AreaRegion& from = direction > 0 ? h.utm[0] : h.danish[0];
    const AreaRegion& to = direction > 0 ? h.danish[1] : h.utm[1];
    const AreaRoute route{&from, 1, &to, 1, false};
    // PROJ takes and gives (easting-like, northing-like).
    PJ_COORD out;
    if (!transformThroughAreas(route, proj_coord(second, first, 0, 0), out))
        return conversionOutsideArea;
    firstOut = out.xy.y;
    secondOut = out.xy.x;
    return conversionOk;
}

} // namespace zov::base
