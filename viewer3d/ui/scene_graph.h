#pragma once
// The OpenSceneGraph nodes of the scene model: every visible object of the object
// tables drawn with its look, and the terrain surface.
//
// Objects of the same kind and look share one geometry (a catalogue may hold a hundred
// thousand cubes; one node each would make every frame crawl). A picture or model file
// that cannot be read gives its message once and a placeholder (a checker texture, a
// cube for a model) instead of the object's look; nothing stops the build.

#include "viewer3d/core/environment.h"
#include "viewer3d/core/materials.h"
#include "viewer3d/core/scene_objects.h"
#include "viewer3d/core/terrain_surface.h"

#include <osg/Group>
#include <osg/Image>
#include <osg/ref_ptr>

#include <optional>
#include <string>
#include <vector>

class QImage;

namespace zov::base {
class TGrd;
}

namespace zov::viewer3d {

struct SceneGraphResult {
    osg::ref_ptr<osg::Group> root;
    std::vector<std::string> messages; // files that could not be read (Windows-1252)
};

SceneGraphResult buildSceneGraph(const SceneObjects& objects, const Materials& materials);

// How the terrain is drawn: white with the edited (editMarks) and analysed (cellColours)
// cells in their colours, or with a texture: the drape picture over the whole grid or the
// colour scale of heights. The texture is modulated by the vertex colours.
struct TerrainLook {
    SurfaceMode mode = SurfaceMode::Plain; // Plain: no texture shown
    const CellColours* editMarks = nullptr;
    const CellColours* cellColours = nullptr;
    ColourScale scale;
    osg::ref_ptr<osg::Image> texture; // the drape picture or the scale image
    bool twoSided = false;            // "2-sidet": the underside lit as well
    bool transparentCorner = false;   // "Transparent": the top-left colour see-through
    float gamma = 1;                  // "Farvemætning" / 100
    // Where the cells lie; without it cell (row, column) lies at X = row - rows/2 and
    // Z = columns/2 - column.
    std::optional<CellPlacement> placement;
};

// The terrain as a surface of rows x columns cells centred on the scene origin, heights
// times dataHeightScale, every `sampling`-th sample; no-data cells lie at 0. With `only`
// the surface is every cell of that block (the detail surface of "Vis detaljer"); with
// `hole` the coarse surface leaves out the faces inside that block.
osg::ref_ptr<osg::Node> buildTerrainNode(const zov::base::TGrd& grid, double dataHeightScale,
                                         int sampling, const TerrainLook& look = {},
                                         const CellRange* only = nullptr,
                                         const CellRange* hole = nullptr);

// The sky dome around the eye, `radius` scene units away: drawn before everything else,
// without depth, light or fog, so that the scene (and the background picture) lie in
// front of it; the stars as points on the dome.
osg::ref_ptr<osg::Node> buildSkyNode(const SkyDome& sky, double radius);
// One twinkle of the sky node's stars: each star shines between 40 % and 100 % of its
// colour, by the tick. False when the node has no stars.
bool twinkleStars(osg::Node* skyNode, const SkyDome& sky, unsigned tick);

// The target's sprite: a flare picture facing the eye, `size` scene units wide, grey, or
// red while the pointer is on it; drawn over the scene.
osg::ref_ptr<osg::Node> buildTargetSprite(const Vec3& at, double size, bool red);

// Lines between the pairs of points, unlit, in one colour and width: the helper lines of
// the tools (measuring, the drawing so far, the grid net, the sun's place).
osg::ref_ptr<osg::Geode> linesNode(const std::vector<std::pair<Vec3, Vec3>>& segments,
                                   const osg::Vec4& colour, float width);

// A picture as the 3D kit's image, top row first, so that texture row t = 0 is the
// picture's top (the north edge of a drape picture). Null for a null picture.
osg::ref_ptr<osg::Image> imageOfPicture(const QImage& picture);
// The colour scale's image (column 0 the missing colour).
osg::ref_ptr<osg::Image> imageOfScale(const ColourScale& scale);

} // namespace zov::viewer3d
