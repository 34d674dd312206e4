#pragma once
// The OpenSceneGraph nodes of the scene model: every visible object of the object
// tables drawn with its look, and the terrain surface.
//
// Objects of the same kind and look share one geometry (a catalogue may hold a hundred
// thousand cubes; one node each would make every frame crawl). A picture or model file
// that cannot be read gives its message once and a placeholder (a checker texture, a
// cube for a model) instead of the object's look; nothing stops the build.

#include "viewer3d/core/materials.h"
#include "viewer3d/core/scene_objects.h"

#include <osg/Group>
#include <osg/ref_ptr>

#include <string>
#include <vector>

namespace zov::base {
class TGrd;
}

namespace zov::viewer3d {

struct SceneGraphResult {
    osg::ref_ptr<osg::Group> root;
    std::vector<std::string> messages; // files that could not be read (Windows-1252)
};

SceneGraphResult buildSceneGraph(const SceneObjects& objects, const Materials& materials);

// The terrain as a surface of rows x columns cells centred on the scene origin, heights
// times dataHeightScale, every `sampling`-th sample; no-data cells lie at 0.
osg::ref_ptr<osg::Node> buildTerrainNode(const zov::base::TGrd& grid, double dataHeightScale,
                                         int sampling);

} // namespace zov::viewer3d
