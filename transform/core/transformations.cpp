#include "transform/core/transformations.h"

#include "base/core/danish_area_route.h"
#include "transform/core/danish_pipelines.h"

#include <proj.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

namespace zov::transform {

namespace {

constexpr std::size_t kMaximumPairs = 256;

struct PjDeleter {
    void operator()(PJ* p) const { proj_destroy(p); }
};
using PjPointer = std::unique_ptr<PJ, PjDeleter>;

std::vector<std::string> splitSearchPath(const char* path) {
    std::vector<std::string> parts;
    const std::string text = path ? path : "";
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(':', start);
        std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            parts.push_back(std::move(part));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// The plane box within which a projected system is meaningful: generous around Denmark
// for the Danish projections, the zone's width of validity for UTM. The legacy systems are
// held to their areas (base/core/danish_areas.h).
struct PlaneBox {
    bool active = false;
    double eastMin = 0, eastMax = 0, northMin = 0, northMax = 0;
};

PlaneBox danishProjection(double falseEasting, double falseNorthing) {
    // Denmark lies between 6 050 and 6 420 km north on these ellipsoids; +-800 km around the
    // central meridian and some 600 km north and south is far beyond any Danish use.
    return {true, falseEasting - 800000, falseEasting + 800000, 5400000 + falseNorthing,
            7000000 + falseNorthing};
}

PlaneBox planeBox(CoordinateSystem system) {
    using S = CoordinateSystem;
    switch (system) {
    case S::Utm31:
    case S::Utm32:
    case S::Utm33:
        return {true, -300000, 1300000, 0, 9400000};
    case S::Dktm1:
        return danishProjection(200000, -5000000);
    case S::Dktm2:
        return danishProjection(400000, -5000000);
    case S::Dktm3:
        return danishProjection(600000, -5000000);
    case S::Dktm4:
        return danishProjection(800000, -5000000);
    case S::Kp2000J:
        return danishProjection(200000, 0);
    case S::Kp2000S:
        return danishProjection(500000, 0);
    case S::Kp2000B:
        return danishProjection(900000, 0);
    case S::StorstromBridge:
        return danishProjection(40000, -6013000);
    default:
        return {};
    }
}

// HUGE_VAL, PROJ's mark of a failed point, is an infinity.
inline bool finite(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Whether a point given in (or computed for) a system is one of that system.
inline std::int32_t checkPoint(const SystemLabel& label, const PlaneBox& box, const Point3& p) {
    if (!finite(p))
        return statusInvalidInput;
    if (label.system == CoordinateSystem::Geographic) {
        if (std::abs(p.y) > std::numbers::pi / 2 || std::abs(p.x) > 2 * std::numbers::pi)
            return statusInvalidInput;
        return statusOk;
    }
    if (label.system == CoordinateSystem::Cartesian) {
        const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return r > 5.0e6 && r < 8.0e6 ? statusOk : statusOutsideArea;
    }
    if (box.active &&
        (p.x < box.eastMin || p.x > box.eastMax || p.y < box.northMin || p.y > box.northMax))
        return statusOutsideArea;
    return statusOk;
}

} // namespace

struct Transformations::Context {
    PJ_CONTEXT* context = nullptr;
    ~Context() {
        if (context)
            proj_context_destroy(context);
    }
};

struct Transformations::Pair {
    std::int32_t status = statusOk; // statusOk when the pipelines were built
    SystemLabel from, to;
    PlaneBox fromBox, toBox;
    // Without areas: the one pipeline of the pair. With areas: the halves of each region
    // (null where PROJ could not build one) with the areas they serve, run by the rule of
    // base/core/danish_area_route.h.
    bool hasAreas = false;
    PjPointer pipeline;
    std::vector<PjPointer> owned;
    std::vector<base::AreaRegion> fromRegions, toRegions;
    bool fromGeographic = false;

    PJ* own(PJ* pj) {
        owned.emplace_back(pj);
        return pj;
    }
    bool throughAreas(const PJ_COORD& in, PJ_COORD& out) const {
        const base::AreaRoute route{fromRegions.data(), fromRegions.size(), toRegions.data(),
                                    toRegions.size(), fromGeographic};
        return base::transformThroughAreas(route, in, out);
    }
};

Transformations::Transformations() = default;

Transformations::~Transformations() {
    terminate();
}

void Transformations::resetContext() {
    m_lastPair = nullptr;
    m_errorMayBeLeft = true;
    m_lastFrom.clear();
    m_lastTo.clear();
    m_pairs.clear(); // before the context the pipelines were made in
    m_context.reset();
    if (m_definitionsFolder.empty())
        return;
    auto context = std::make_unique<Context>();
    context->context = proj_context_create();
    if (!context->context)
        return;
    proj_log_level(context->context, PJ_LOG_NONE);
    // Everything the definitions need is on this machine: PROJ never fetches grids here.
    proj_context_set_enable_network(context->context, 0);
    // The user's geoid folder first (a grid there wins), then the shipped definitions, then
    // PROJ's own search path (its data and the user's PROJ folder).
    std::vector<std::string> paths;
    if (isFolder(m_geoidFolder))
        paths.push_back(m_geoidFolder);
    paths.push_back(m_definitionsFolder);
    for (std::string& p : splitSearchPath(proj_info().searchpath))
        paths.push_back(std::move(p));
    std::vector<const char*> pointers;
    for (const std::string& p : paths)
        pointers.push_back(p.c_str());
    proj_context_set_search_paths(context->context, static_cast<int>(pointers.size()),
                                  pointers.data());
    m_context = std::move(context);
}

std::int32_t Transformations::initialise(const std::string& definitionsFolder,
                                         const std::string& geoidFolder) {
    std::lock_guard lock(m_lock);
    std::error_code error;
    const bool haveDefinitions =
        !definitionsFolder.empty() &&
        std::filesystem::is_regular_file(std::filesystem::path(definitionsFolder) / "DK", error);
    m_definitionsFolder = haveDefinitions ? definitionsFolder : std::string();
    m_geoidFolder = geoidFolder;
    resetContext();
    if (!m_context)
        return statusNotInitialised;
    return geoidFolder.empty() || isFolder(geoidFolder) ? statusOk : statusBadFolder;
}

std::int32_t Transformations::setGeoidFolder(const std::string& geoidFolder) {
    std::lock_guard lock(m_lock);
    m_geoidFolder = geoidFolder;
    resetContext();
    if (!m_context)
        return statusNotInitialised;
    return geoidFolder.empty() || isFolder(geoidFolder) ? statusOk : statusBadFolder;
}

void Transformations::terminate() {
    std::lock_guard lock(m_lock);
    m_lastPair = nullptr;
    m_pairs.clear();
    m_context.reset();
}

bool Transformations::isInitialised() const {
    std::lock_guard lock(m_lock);
    return m_context != nullptr;
}

std::size_t Transformations::cachedPairCount() const {
    std::lock_guard lock(m_lock);
    return m_pairs.size();
}

Transformations::Pair* Transformations::pairFor(std::string_view from, std::string_view to,
                                                std::int32_t& status) {
    if (m_lastPair && m_lastFrom == from && m_lastTo == to) {
        status = m_lastPair->status;
        return m_lastPair;
    }
    const std::optional<SystemLabel> fromLabel = parseSystemLabel(from);
    const std::optional<SystemLabel> toLabel = parseSystemLabel(to);
    if (!fromLabel || !toLabel) {
        // Not kept: only labels of the syntax take a place in the cache.
        status = statusUnknownLabel;
        return nullptr;
    }
    std::string key;
    key.reserve(from.size() + to.size() + 1);
    key.append(from).push_back('\0');
    key.append(to);
    auto found = m_pairs.find(key);
    if (found == m_pairs.end()) {
        // A caller cycling through ever new labels cannot make the cache grow without bound.
        if (m_pairs.size() >= kMaximumPairs) {
            m_pairs.clear();
            m_lastPair = nullptr;
        }
        m_errorMayBeLeft = true; // by a pipeline PROJ cannot build
        auto pair = std::make_unique<Pair>();
        pair->from = *fromLabel;
        pair->to = *toLabel;
        pair->fromBox = planeBox(fromLabel->system);
        pair->toBox = planeBox(toLabel->system);
        const PairPipelines definitions = pairPipelines(*fromLabel, *toLabel);
        PJ_CONTEXT* ctx = m_context->context;
        bool built = false;
        pair->hasAreas = definitions.hasAreas();
        if (!pair->hasAreas && definitions.combined.size() == 1) {
            pair->pipeline.reset(proj_create(ctx, definitions.combined.front().c_str()));
            built = pair->pipeline != nullptr;
        } else if (pair->hasAreas) {
            // Only a from-region with an area can be left by a point it does not serve.
            for (std::size_t i = 0; i < definitions.fromHalves.size(); ++i) {
                base::AreaRegion& r = pair->fromRegions.emplace_back();
                r.half = pair->own(proj_create(ctx, definitions.fromHalves[i].c_str()));
                r.back = definitions.fromAreas[i].active
                             ? pair->own(proj_create(ctx, definitions.fromReturns[i].c_str()))
                             : nullptr;
                r.area = definitions.fromAreas[i];
                built = built || r.half;
            }
            pair->fromGeographic = fromLabel->system == CoordinateSystem::Geographic;
            bool toBuilt = false;
            for (std::size_t i = 0; i < definitions.toHalves.size(); ++i) {
                base::AreaRegion& r = pair->toRegions.emplace_back();
                r.half = pair->own(proj_create(ctx, definitions.toHalves[i].c_str()));
                r.area = definitions.toAreas[i];
                toBuilt = toBuilt || r.half;
            }
            built = built && toBuilt;
        }
        if (!built)
            pair->status = statusNotAvailable;
        found = m_pairs.emplace(std::move(key), std::move(pair)).first;
    }
    m_lastPair = found->second.get();
    m_lastFrom.assign(from);
    m_lastTo.assign(to);
    status = m_lastPair->status;
    return m_lastPair;
}

// The point through the pair found under the lock (null with the status when none); in the
// body of both calls, which a catalogue's every point takes.
[[gnu::always_inline]] inline std::int32_t
Transformations::transformOnPair(Pair* pair, std::int32_t status, const Point3& in, Point3& out) {
    if (!pair)
        return status;
    if (pair->status != statusOk)
        return pair->status;
    if ((status = checkPoint(pair->from, pair->fromBox, in)) != statusOk)
        return status;
    PJ_COORD input;
    input.v[0] = in.x;
    input.v[1] = in.y;
    input.v[2] = in.z;
    input.v[3] = 0;
    PJ_COORD c;
    bool done = false;
    if (pair->hasAreas) {
        done = pair->throughAreas(input, c);
        m_errorMayBeLeft = true; // by a region that did not take the point
    } else if (PJ* const pj = pair->pipeline.get()) {
        if (m_errorMayBeLeft) {
            proj_errno_reset(pj);
            m_errorMayBeLeft = false;
        }
        c = proj_trans(pj, PJ_FWD, input);
        done = proj_errno(pj) == 0 && finite({c.xyz.x, c.xyz.y, c.xyz.z});
        m_errorMayBeLeft = !done;
    }
    if (!done)
        return statusOutsideArea;
    const Point3 result{c.xyz.x, c.xyz.y, c.xyz.z};
    status = checkPoint(pair->to, pair->toBox, result);
    if (status != statusOk)
        return statusOutsideArea;
    out = result;
    return statusOk;
}

std::int32_t Transformations::transform(std::string_view from, std::string_view to,
                                        const Point3& in, Point3& out) {
    std::lock_guard lock(m_lock);
    if (!m_context)
        return statusNotInitialised;
    std::int32_t status = statusOk;
    // A run of points between the same two labels finds its pair without a call.
    Pair* pair =
        m_lastPair && from == m_lastFrom && to == m_lastTo ? m_lastPair : pairFor(from, to, status);
    return transformOnPair(pair, status, in, out);
}

std::int32_t Transformations::transform(const char* from, const char* to, const Point3& in,
                                        Point3& out) {
    if (!from || !to)
        return statusBadArgument;
    std::lock_guard lock(m_lock);
    if (!m_context)
        return statusNotInitialised;
    std::int32_t status = statusOk;
    // The labels kept hold no NUL (only labels of the syntax are kept).
    Pair* pair = m_lastPair && std::strcmp(from, m_lastFrom.c_str()) == 0 &&
                         std::strcmp(to, m_lastTo.c_str()) == 0
                     ? m_lastPair
                     : pairFor(from, to, status);
    return transformOnPair(pair, status, in, out);
}

std::int32_t Transformations::localGeometry(std::string_view label, double x, double y,
                                            double& scale, double& convergence) {
    std::lock_guard lock(m_lock);
    if (!m_context)
        return statusNotInitialised;
    m_errorMayBeLeft = true; // by a point it refuses
    const std::optional<SystemLabel> parsed = parseSystemLabel(label);
    if (!parsed)
        return statusUnknownLabel;
    const SystemDefinition definition = systemDefinition(*parsed);
    // A plain projection of ETRS89: one step that PROJ can give factors for.
    if (definition.regions.size() != 1 || definition.regions.front().steps.size() != 1 ||
        definition.changesEllipsoidalHeight || parsed->system == CoordinateSystem::Cartesian)
        return statusNotAvailable;
    const Point3 in{x, y, 0};
    if (const std::int32_t status = checkPoint(*parsed, planeBox(parsed->system), in);
        status != statusOk)
        return status;
    const PipelineStep& step = definition.regions.front().steps.front();
    PjPointer projection(proj_create(m_context->context, step.definition.c_str()));
    if (!projection)
        return statusNotAvailable;
    proj_errno_reset(projection.get());
    const PJ_COORD geographic = proj_trans(projection.get(), PJ_INV, proj_coord(x, y, 0, 0));
    if (proj_errno(projection.get()) != 0 || !std::isfinite(geographic.lp.lam))
        return statusOutsideArea;
    const PJ_FACTORS factors = proj_factors(projection.get(), geographic);
    if (proj_errno(projection.get()) != 0 || !std::isfinite(factors.meridional_scale))
        return statusOutsideArea;
    scale = factors.meridional_scale;
    convergence = factors.meridian_convergence;
    return statusOk;
}

} // namespace zov::transform
