#pragma once
// The commands of the "Objekter" tab on the scene's object tables: line width and point
// size scaling, the snap cubes, deleting a picked object, raising all data, and the
// motion of a sphere along a path cloud. No Qt and no 3D kit.

#include "viewer3d/core/scene_objects.h"

#include <string>

namespace zov::viewer3d {

// "Linjebrd.": every line and face edge gets width / old scale x new; returns the new scale
// (the value rounded). A scale of 0 or less is refused (the old scale stays).
double setLineWidthScale(SceneObjects& objects, double oldScale, double value);
// "Punktstr.": pointSize = Round(value) x 0.1; cube edges and sphere radii scaled from their
// previous size; returns the new point size.
double setPointSize(SceneObjects& objects, double oldPointSize, double value);

// "Vis snap-punkter": cubes whose Hint holds "SNP" are shown only when ticked and the slot
// after "+" in the Hint is above 0 and visible by codeVisible.
template <class CodeVisible>
void showSnapCubes(SceneObjects& objects, bool ticked, CodeVisible codeVisible);
int snapCubeSlot(const std::string& hint);

// "Slet": the picked object takes back its saved look (a line its saved line colour, its
// nodes no longer drawn), is hidden and gets Tag -1. Deleted objects are left out of
// "Gem data".
void deleteObject(SceneObject& object, const Look& savedLook, const Colour& savedLineColour);
inline bool isDeleted(const SceneObject& object) {
    return object.Tag == -1;
}

// "Flyt data i højde": areas, lines, edges, cubes, planes, meshes, mesh groups, spheres and
// fires move up by value; rings, pipes, arrows, symbols, texts and point clouds stay.
void raiseAllData(SceneObjects& objects, double value);

// "Data" height scale: areas, lines, face edges, pipes, point clouds and meshes have their
// heights, planes their centre's height, scaled by value from the heights they were built
// with (each object keeps the scale it carries, so leaving the field twice with 2 scales
// once, and 1 gives the built heights back); spheres, fires and arrows are stretched by
// it (their Y scale). Cubes, symbols and texts stay. A value of 0 or less is refused.
bool setDataHeightScale(SceneObjects& objects, double value);
// The same for one object (value above 0).
void setDataHeightScale(SceneObject& object, double value);
// The objects with their catalogue heights in scene units of heightScale (the scene's
// dataHeightScale now), as "Gem data" writes them: without the "Data" height scale, and
// converted from the height scale each object was made with.
SceneObjects withBuiltHeights(const SceneObjects& objects, double heightScale);
// The factor from an object's scene heights to its catalogue heights in scene units of
// heightScale (for its nodes, or its position).
double catalogueHeightFactor(const SceneObject& object, double heightScale, bool nodes);

// The sphere's run along a path cloud: each tick takes the next point, from the second.
struct PathMotion {
    int counter = 0;
    bool running = false;
    bool repeat = false;
    // One tick over a cloud of pointCount points; returns the point to move to, or -1 when
    // the sphere does not move (the run ended, or no path).
    int tick(int pointCount);
};
// The last point cloud whose Hint equals code, or -1.
int pathCloudOf(const SceneObjects& objects, const std::string& code);

template <class CodeVisible>
void showSnapCubes(SceneObjects& objects, bool ticked, CodeVisible codeVisible) {
    for (SceneObject& cube : objects.table(ObjectKind::Cube)) {
        if (cube.Hint.find("SNP") == std::string::npos)
            continue;
        const int slot = snapCubeSlot(cube.Hint);
        cube.visible = ticked && slot > 0 && codeVisible(slot);
    }
}

} // namespace zov::viewer3d
