#pragma once
// The project statistics of the about box "Om KUZ...": folders, counts, the data
// extents in the user's axis order and the terrain grid in use, as the texts its
// fields show. Without data, and for heights when no point has one, an extent shows
// "-" rather than the ±99999999 the extents start from.

#include "kuz/model/model.h"

#include <array>
#include <string>

namespace zov::kuz::selection {

struct AboutStatistics {
    std::string projectFolder;
    std::string catalogue;
    std::string points, texts, infoLines, selected;
    std::string task;
    std::array<std::string, 3> axisLabels; // kelu.par entries 39, 40, 41
    std::array<std::string, 3> minimum;    // first and second shown coordinate, height
    std::array<std::string, 3> maximum;
    std::string terrainGridFile; // empty: no grid loaded
};

// The statistics of `model`; `projectFolder` is the folder of file kind 1,
// `terrainGridFile` the loaded grid's file name (empty when none).
AboutStatistics aboutStatistics(const Model& model, const std::string& projectFolder,
                                const std::string& terrainGridFile);

} // namespace zov::kuz::selection
