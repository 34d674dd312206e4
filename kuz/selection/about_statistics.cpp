#include "kuz/selection/about_statistics.h"

#include "base/core/number_format.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/model/view_extents.h"

namespace zov::kuz::selection {

namespace {

constexpr double sentinel = 99999999;

std::string coordinate(double v) {
    return base::trimBlanks(base::formatCoordinate(v));
}

std::string height(double v) {
    return base::trimBlanks(base::formatHeight(v));
}

} // namespace

AboutStatistics aboutStatistics(const Model& model, const std::string& projectFolder,
                                const std::string& terrainGridFile) {
    AboutStatistics s;
    s.projectFolder = projectFolder;
    s.catalogue = model.catalogueFile.text();
    s.points = std::to_string(model.pointCount);
    s.texts = std::to_string(model.textCount);
    s.infoLines = std::to_string(model.infoCount);
    s.selected = std::to_string(model.selectedCount);
    s.task = model.settings.task;
    const auto& captions = base::settings().listingCaptions;
    for (int i = 0; i < 3; ++i)
        s.axisLabels[i] = base::trimBlanks(captions[i + 2]);
    s.terrainGridFile = terrainGridFile;

    s.minimum.fill("-");
    s.maximum.fill("-");
    if (model.pointCount + model.textCount == 0)
        return s;
    const DataExtents e = getDataExtents(model);
    if (e.hasPlane()) {
        const std::string& order = model.settings.axisOrder;
        if (order == "NE") {
            s.minimum[0] = coordinate(e.ymin);
            s.maximum[0] = coordinate(e.ymax);
            s.minimum[1] = coordinate(-e.xmax);
            s.maximum[1] = coordinate(-e.xmin);
        } else if (order == "EN") {
            s.minimum[0] = coordinate(-e.xmax);
            s.maximum[0] = coordinate(-e.xmin);
            s.minimum[1] = coordinate(e.ymin);
            s.maximum[1] = coordinate(e.ymax);
        } else {
            s.minimum[0] = coordinate(e.ymin);
            s.maximum[0] = coordinate(e.ymax);
            s.minimum[1] = coordinate(e.xmin);
            s.maximum[1] = coordinate(e.xmax);
        }
    }
    // The extents start at +-99999999: with no defined height they are no heights.
    if (e.zmin <= e.zmax && e.zmin != sentinel && e.zmax != -sentinel) {
        s.minimum[2] = height(e.zmin);
        s.maximum[2] = height(e.zmax);
    }
    return s;
}

} // namespace zov::kuz::selection
