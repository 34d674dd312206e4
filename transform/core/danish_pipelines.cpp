#include "transform/core/danish_pipelines.h"

#include "base/core/danish_height_grids.h"

namespace zov::transform {

namespace {

const GeographicArea& kDenmarkWest = danishArea(DanishArea::DenmarkWest);
const GeographicArea& kBornholm = danishArea(DanishArea::BornholmEd50);
constexpr GeographicArea kEverywhere{};

Region region(StepList steps, const GeographicArea& area = kEverywhere) {
    return {std::move(steps), area};
}

StepList steps(std::initializer_list<PipelineStep> list) {
    return StepList(list);
}

StepList init(const char* name) {
    return {{std::string("init=DK:") + name, false}};
}

StepList utmEtrs89(int zone) {
    return {{"proj=utm zone=" + std::to_string(zone) + " ellps=GRS80", false}};
}

// ED50 UTM in another zone than 32: through UTM32 on ED50, as the definitions do for zone 33.
StepList utmEd50FromZone32(StepList zone32, int zone) {
    zone32.push_back({"proj=utm zone=32 ellps=intl", true});
    zone32.push_back({"proj=utm zone=" + std::to_string(zone) + " ellps=intl", false});
    return zone32;
}

bool isEtrs89(Datum datum) {
    return datum != Datum::Ed50;
}

// Systems whose datum is fixed: they take no datum but their own, which may also be named
// (ETRS89 for the ETRS89 projections, ED50 for the bridge systems defined on it).
SystemDefinition fixedDatum(const SystemLabel& label, Datum own, StepList list, bool changesHeight,
                            const GeographicArea& area = kEverywhere) {
    SystemDefinition d;
    const bool datumFits =
        label.datum == Datum::Unnamed || (own != Datum::Unnamed && label.datum == own);
    if (datumFits)
        d.regions.push_back(region(std::move(list), area));
    d.changesEllipsoidalHeight = changesHeight;
    return d;
}

} // namespace

SystemDefinition systemDefinition(const SystemLabel& label) {
    using S = CoordinateSystem;
    SystemDefinition d;
    const bool ed50 = label.datum == Datum::Ed50;
    switch (label.system) {
    case S::Geographic:
        if (ed50) {
            d.regions = {region(init("GEO_ED50_L"), kDenmarkWest),
                         region(init("GEO_ED50_B"), kBornholm)};
            d.changesEllipsoidalHeight = true;
        } else {
            d.regions = {region(StepList{})};
        }
        return d;
    case S::Cartesian:
        // The ED50 shift of the definitions is two-dimensional (plane polynomials): there
        // is no geocentric ED50 to give.
        if (isEtrs89(label.datum))
            d.regions = {region(steps({{"proj=cart ellps=GRS80", false}}))};
        return d;
    case S::Utm31:
    case S::Utm32:
    case S::Utm33: {
        const int zone = label.system == S::Utm31 ? 31 : label.system == S::Utm32 ? 32 : 33;
        if (!ed50) {
            d.regions = {region(utmEtrs89(zone))};
            return d;
        }
        d.changesEllipsoidalHeight = true;
        if (zone == 32)
            d.regions = {region(init("UTM32_ED50_L"), kDenmarkWest),
                         region(init("UTM32_ED50_B"), kBornholm)};
        else if (zone == 33)
            d.regions = {region(utmEd50FromZone32(init("UTM32_ED50_L"), 33), kDenmarkWest),
                         region(init("UTM33_ED50_B"), kBornholm)};
        else
            d.regions = {region(utmEd50FromZone32(init("UTM32_ED50_L"), 31), kDenmarkWest)};
        return d;
    }
    case S::Dktm1:
        return fixedDatum(label, Datum::Etrs89, init("DKTM1"), false);
    case S::Dktm2:
        return fixedDatum(label, Datum::Etrs89, init("DKTM2"), false);
    case S::Dktm3:
        return fixedDatum(label, Datum::Etrs89, init("DKTM3"), false);
    case S::Dktm4:
        return fixedDatum(label, Datum::Etrs89, init("DKTM4"), false);
    case S::Kp2000J:
        return fixedDatum(label, Datum::Etrs89, init("KP2000J"), false);
    case S::Kp2000S:
        return fixedDatum(label, Datum::Etrs89, init("KP2000S"), false);
    case S::Kp2000B:
        return fixedDatum(label, Datum::Etrs89, init("KP2000B"), false);
    case S::StorstromBridge:
        return fixedDatum(label, Datum::Etrs89, init("SSBKP"), false);
    case S::S34J:
        return fixedDatum(label, Datum::Unnamed, init("S34J"), true,
                          danishArea(DanishArea::Jutland));
    case S::S34S:
        return fixedDatum(label, Datum::Unnamed, init("S34S"), true,
                          danishArea(DanishArea::Zealand));
    case S::S45B:
        return fixedDatum(label, Datum::Unnamed, init("S45B"), true, danishArea(DanishArea::S45B));
    case S::StoreBaelt:
        return fixedDatum(label, Datum::Ed50, init("SB"), true, danishArea(DanishArea::StoreBaelt));
    case S::OresundBridge:
        return fixedDatum(label, Datum::Ed50, init("DKS"), true, danishArea(DanishArea::Oresund));
    case S::GeneralStaff:
        return fixedDatum(label, Datum::Unnamed, init("GS"), true,
                          danishArea(DanishArea::GeneralStaff));
    case S::GeneralStaffBornholm:
        return fixedDatum(label, Datum::Unnamed, init("GSB"), true, danishArea(DanishArea::Gsb));
    case S::CopenhagenMunicipality:
        return fixedDatum(label, Datum::Unnamed, init("KK"), true,
                          danishArea(DanishArea::Copenhagen));
    }
    return d;
}

std::string heightGrid(HeightSystem system) {
    switch (system) {
    case HeightSystem::Dvr90:
        return std::string(base::dvr90Grid);
    case HeightSystem::Dnn:
        // Not among the shipped definitions: found when the user puts it in the geoid folder.
        return std::string(base::dnnGrid);
    case HeightSystem::MeanSeaLevel:
        // Mean sea level as the global geoid gives it (PROJ's own data).
        return std::string(base::meanSeaLevelGrid);
    case HeightSystem::None:
        break;
    }
    return {};
}

namespace {

void append(std::string& out, const PipelineStep& step) {
    out += " step";
    if (step.inverse)
        out += " inv";
    out += ' ';
    out += step.definition;
}

void appendForward(std::string& out, const StepList& list) {
    for (const PipelineStep& s : list)
        append(out, s);
}

void appendInverse(std::string& out, const StepList& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        append(out, {it->definition, !it->inverse});
}

// A plane position must not depend on the height number that comes with it (a DVR90 height,
// or none at all) and must come back to where it was: where the height is only carried, the
// ED50-based steps run at a fixed height, 0 on ETRS89 and the ED50 ellipsoid's -35 m under
// Denmark (-33 to -38 m; the 3 m left move a position by less than 0.1 mm).
constexpr const char* kEtrs89Nominal = " step proj=set v_3=0";
constexpr const char* kEd50Nominal = " step proj=set v_3=-35";

void appendInverseKeepingHeight(std::string& out, const StepList& list, bool changesHeight) {
    if (list.empty())
        return;
    out += " step proj=push v_3";
    if (changesHeight)
        out += kEd50Nominal;
    appendInverse(out, list);
    out += " step proj=pop v_3";
}

void appendForwardKeepingHeight(std::string& out, const StepList& list, bool changesHeight) {
    if (list.empty())
        return;
    out += " step proj=push v_3";
    if (changesHeight)
        out += kEtrs89Nominal;
    appendForward(out, list);
    out += " step proj=pop v_3";
}

// How a height relates to the ETRS89 ellipsoidal height of the hub; equal kinds on both sides
// carry a height through unchanged (a DVR90 height does not depend on the plane system).
enum class HeightFamily { None, Etrs89Ellipsoidal, Ed50Ellipsoidal, Dvr90, Dnn, MeanSeaLevel };

HeightFamily heightFamily(const SystemLabel& label, const SystemDefinition& definition) {
    // Geocentric coordinates hold their height in all three: never a height of their own.
    if (label.system == CoordinateSystem::Cartesian)
        return HeightFamily::Etrs89Ellipsoidal;
    switch (label.heightKind) {
    case HeightKind::None:
        return HeightFamily::None;
    case HeightKind::Ellipsoidal:
        return definition.changesEllipsoidalHeight ? HeightFamily::Ed50Ellipsoidal
                                                   : HeightFamily::Etrs89Ellipsoidal;
    case HeightKind::Orthometric:
        break;
    }
    switch (label.heightSystem) {
    case HeightSystem::Dvr90:
        return HeightFamily::Dvr90;
    case HeightSystem::Dnn:
        return HeightFamily::Dnn;
    case HeightSystem::MeanSeaLevel:
        return HeightFamily::MeanSeaLevel;
    case HeightSystem::None:
        break;
    }
    return HeightFamily::None;
}

bool isCartesian(const SystemLabel& label) {
    return label.system == CoordinateSystem::Cartesian;
}

} // namespace

bool PairPipelines::hasAreas() const {
    for (const GeographicArea& a : fromAreas)
        if (a.active)
            return true;
    for (const GeographicArea& a : toAreas)
        if (a.active)
            return true;
    return false;
}

PairPipelines pairPipelines(const SystemLabel& from, const SystemLabel& to) {
    const SystemDefinition fromDefinition = systemDefinition(from);
    const SystemDefinition toDefinition = systemDefinition(to);
    PairPipelines result;
    if (fromDefinition.regions.empty() || toDefinition.regions.empty())
        return result;

    const HeightFamily fromHeight = heightFamily(from, fromDefinition);
    const HeightFamily toHeight = heightFamily(to, toDefinition);
    // No height on one side, or the same height system on both: the height passes unchanged.
    // A geocentric side always needs a real ellipsoidal height, so "no height" on the other
    // side then counts as ellipsoidal.
    const bool keepHeight = !isCartesian(from) && !isCartesian(to) &&
                            (fromHeight == HeightFamily::None || toHeight == HeightFamily::None ||
                             fromHeight == toHeight);
    // A geocentric side has no height system of its own, whatever its label's suffix.
    const std::string fromGrid =
        !keepHeight && !isCartesian(from) && from.heightKind == HeightKind::Orthometric
            ? heightGrid(from.heightSystem)
            : "";
    const std::string toGrid =
        !keepHeight && !isCartesian(to) && to.heightKind == HeightKind::Orthometric
            ? heightGrid(to.heightSystem)
            : "";

    // Into the hub, ETRS89 geographic with the ellipsoidal height (or the height kept).
    const auto fromHalf = [&](const StepList& steps) {
        std::string p;
        if (keepHeight || !fromGrid.empty())
            appendInverseKeepingHeight(p, steps, fromDefinition.changesEllipsoidalHeight);
        else
            appendInverse(p, steps);
        if (!fromGrid.empty())
            p += " step inv proj=vgridshift grids=" + fromGrid;
        return p;
    };
    // Out of the hub.
    const auto toHalf = [&](const StepList& steps) {
        std::string p;
        if (!toGrid.empty())
            p += " step proj=vgridshift grids=" + toGrid;
        if (keepHeight || !toGrid.empty())
            appendForwardKeepingHeight(p, steps, toDefinition.changesEllipsoidalHeight);
        else
            appendForward(p, steps);
        return p;
    };
    const auto pipeline = [](const std::string& steps) {
        return steps.empty() ? std::string("proj=noop") : "proj=pipeline" + steps;
    };

    for (const Region& fromRegion : fromDefinition.regions) {
        result.fromHalves.push_back(pipeline(fromHalf(fromRegion.steps)));
        std::string back;
        appendForwardKeepingHeight(back, fromRegion.steps, fromDefinition.changesEllipsoidalHeight);
        result.fromReturns.push_back(pipeline(back));
        result.fromAreas.push_back(fromRegion.area);
        for (const Region& toRegion : toDefinition.regions) {
            std::string steps;
            if (keepHeight) {
                // One push and pop around both halves.
                if (fromDefinition.changesEllipsoidalHeight && !fromRegion.steps.empty())
                    steps += kEd50Nominal;
                appendInverse(steps, fromRegion.steps);
                if (toDefinition.changesEllipsoidalHeight && !toRegion.steps.empty())
                    steps += kEtrs89Nominal;
                appendForward(steps, toRegion.steps);
                if (!steps.empty())
                    steps = " step proj=push v_3" + steps + " step proj=pop v_3";
            } else {
                steps = fromHalf(fromRegion.steps) + toHalf(toRegion.steps);
            }
            result.combined.push_back(pipeline(steps));
        }
    }
    for (const Region& toRegion : toDefinition.regions) {
        result.toHalves.push_back(pipeline(toHalf(toRegion.steps)));
        result.toAreas.push_back(toRegion.area);
    }
    return result;
}

} // namespace zov::transform
