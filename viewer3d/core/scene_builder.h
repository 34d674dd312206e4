#pragma once
// GetPntFile: the catalogue lines become the 3D objects of the scene. Every point and
// text record is placed in scene coordinates, its code looked up in the 3D code table
// (a code missing there gets a red CUBE entry), consecutive points are grouped into lines
// and areas by the geometry digit of their codes, and each finished group or single point
// becomes one object of the type its entry names.

#include "viewer3d/core/code_table_3d.h"
#include "viewer3d/core/materials.h"
#include "viewer3d/core/scene_geometry.h"
#include "viewer3d/core/scene_objects.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zov::viewer3d {

// One distinct code met while building (usedCodes).
struct code_type {
    std::string code;
    bool vis = true;
    bool pickable = true;
    int codeIdx = 0;
};
inline constexpr int maxUsedCodes = 1024;

// QuickSortUsedCodes(first, last): sorts slots first..last (1-based) by their trimmed
// codes, ordinal comparison.
void QuickSortUsedCodes(std::vector<code_type>& usedCodes, int first, int last);

// An eye point (VPO) or target point (TPO): its point number and the cube that shows it.
struct ListPoint {
    std::string number;
    int cubeIndex = 0; // index into the cube table, from 0
};

struct BuildSettings {
    double pointSize = 0.3;
    int lineWidthScale = 2;
    bool showEdges = false;       // outline lines of polygons
    bool showObjectCodes = false; // code labels at planes and polygons
    bool showSnapPoints = false;  // "Vis snap-punkter"
    // The height of a record without one when no grid is loaded, and of every text of
    // record 10: the scene's zero level.
    double defaultHeight = 0;
};

struct BuildResult {
    SceneBounds bounds; // over every point read; undefined heights left out of the heights
    bool circleSkipped = false;
    std::vector<ListPoint> eyePoints;
    std::vector<ListPoint> targetPoints;
    std::array<std::optional<Vec3>, 3> lights; // LS1, LS2, LS3
    std::vector<std::string> messages;         // what the caller shows, in order
    bool stopped = false;                      // a limit or an error ended the reading
    int linesRead = 0;
    std::array<int, objectKindCount> counts{};
};

class SceneBuilder {
public:
    SceneBuilder(CodeTable3D& table, Materials& materials, SceneObjects& objects,
                 const SceneGeometry& geometry)
        : m_table(table), m_materials(materials), m_objects(objects), m_geometry(geometry) {}

    BuildSettings settings;
    bool gridLoaded = false;
    // The coarse terrain surface's height at scene (x, z), already in scene units; used
    // for points without a height inside the grid.
    std::function<double(double x, double z)> terrainHeight;

    BuildResult GetPntFile(const std::vector<std::string>& inputList);
    const std::vector<code_type>& usedCodes() const { return m_usedCodes; }

    // addPoint: one cube (also the snap cubes of lines and polygons); nothing once 99999
    // cubes exist. Returns the cube's index or -1.
    int addPoint(const std::string& pnr, const std::string& objkode, const Vec3& p,
                 const std::string& opr, BuildResult* lists);

private:
    struct GroupPoint {
        std::string number;
        std::string code;
        Vec3 p;
        bool heightDefined = true;
        int group = 0;
        std::string origin;
        char digit = '0';
        bool isText = false;
        std::string text;
        double rotation = 0;
        double size = 100;
        int justification = -999;
    };
    struct Context; // the record being dispatched

    bool processLine(const std::string& line, int index, BuildResult& result);
    bool usedCode(const std::string& key, int& slot, BuildResult& result);
    bool areaEnd(const MaterialLookup& m, const std::string& key, BuildResult& result);
    // The area kinds of areaEnd: a plane of five points, and a polygon with its rings,
    // edges, snap points and code label.
    bool planeEnd(const MaterialLookup& m, const std::string& key, BuildResult& result);
    bool polygonEnd(const MaterialLookup& m, const std::string& key, BuildResult& result);
    bool singlePoint(const MaterialLookup& m, const std::string& key, const GroupPoint& point,
                     BuildResult& result);
    bool lineEnd(const MaterialLookup& m, const std::string& key, BuildResult& result);
    SceneObject* make(ObjectKind kind, BuildResult& result, int limit = -1);
    void snapCubes(int slot, BuildResult& result);
    void codeLabel(const std::string& key, int slot, BuildResult& result);

    CodeTable3D& m_table;
    Materials& m_materials;
    SceneObjects& m_objects;
    const SceneGeometry& m_geometry;
    std::vector<GroupPoint> m_group; // points 1..n at 0..n-1
    std::vector<code_type> m_usedCodes;
    std::vector<int> m_cloudOfSlot;     // point cloud index per slot, -1 none
    std::vector<int> m_meshGroupOfSlot; // group mesh index per slot, -1 none
};

inline constexpr int maxGroupPoints = 199999;

} // namespace zov::viewer3d
