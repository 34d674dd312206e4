#pragma once
// The PROJ pipelines behind the system labels. Every system is defined by the steps that take
// ETRS89 geographic coordinates (radians, ellipsoidal height) into it, from the Danish
// definitions (the DK init file and its Horner polynomials, shipped in data/proj/); a pair of
// labels becomes one pipeline: the inverse of the first system's steps, then the second's,
// with the heights taken through the geoid of their height systems or kept as they are.
//
// The ED50-based and legacy systems run polynomials that are valid only within their range,
// and PROJ does not refuse a point outside it (a Bornholm point in Jutland's polynomials comes
// out thousands of kilometres away). So each region carries its area (danish_areas.h) in
// ETRS89 geographic coordinates; ED50 has two regions, Denmark west of Bornholm and Bornholm,
// and a point takes the first region whose area holds it.

#include "base/core/danish_areas.h"
#include "transform/core/system_label.h"

#include <string>
#include <vector>

namespace zov::transform {

using base::DanishArea;
using base::danishArea;
using base::GeographicArea;

// One step of a pipeline: a PROJ definition ("init=DK:S34J", "proj=utm zone=32 ellps=intl")
// and whether it runs inverted.
struct PipelineStep {
    std::string definition;
    bool inverse = false;
};

// A region's steps from ETRS89 geographic coordinates into a system.
using StepList = std::vector<PipelineStep>;

struct Region {
    StepList steps;
    GeographicArea area;
};

struct SystemDefinition {
    // One per region; empty when the label names a combination the definitions do not cover
    // (crt on ED50, dktm on ED50, a legacy system with a datum).
    std::vector<Region> regions;
    // Whether the steps change the ellipsoidal height (the ED50-based systems, whose datum
    // shift is a 3D Helmert step onto the International ellipsoid).
    bool changesEllipsoidalHeight = false;
};

SystemDefinition systemDefinition(const SystemLabel& label);

// The PROJ grid of a height system ("dvr90.gtx"), or empty for none.
std::string heightGrid(HeightSystem system);

// The pipelines of a pair of labels; all empty when either label cannot be served.
struct PairPipelines {
    // One per combination of regions: from-region i with to-region j at i * to-regions + j.
    std::vector<std::string> combined;
    // The two halves, through ETRS89 geographic coordinates, one per region of each side: a
    // pair with areas is run in halves, so that the position between them picks the regions.
    std::vector<std::string> fromHalves, toHalves;
    // From the hub back into the from-system, per from-region: a point the polynomials do
    // not take back to where it came from was outside them, whatever position it reached.
    std::vector<std::string> fromReturns;
    std::vector<GeographicArea> fromAreas, toAreas;
    bool hasAreas() const;
};

PairPipelines pairPipelines(const SystemLabel& from, const SystemLabel& to);

} // namespace zov::transform
