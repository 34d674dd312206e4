/*
 * Changes the objects of a built scene in place, without building it again. The scale commands
 * divide by the scale an object now carries and multiply by the new one, so the caller must hand
 * back the value returned last time, or the object must hold it in dataScale. withBuiltHeights
 * undoes the data height scale on a copy, using the factors of catalogueHeightFactor. The
 * remaining functions read slots from hints, mark objects deleted, raise heights and step a motion
 * along a point cloud.
 */
#include "viewer3d/core/object_commands.h"

#include <cctype>
#include <cmath>

namespace zov::viewer3d {

// The returned scale must be the oldScale of the next call, since widths hold the product and not
// the factor. A width of 6 at scale 2 with value 3.4 becomes 6 / 2 x 3 = 9.
double setLineWidthScale(SceneObjects& objects, double oldScale, double value) {
    const double scale = std::nearbyint(value);
    // Tested after rounding, so 0.4 is refused as 0. The negated form also refuses NaN, and
    // oldScale is checked because it is divided by.
    if (!(scale > 0) || !(oldScale > 0))
        return oldScale;
    for (ObjectKind kind : {ObjectKind::Line, ObjectKind::EdgeLine})
        for (SceneObject& line : objects.table(kind))
            line.size = line.size / oldScale * scale;
    return scale;
}

double setPointSize(SceneObjects& objects, double oldPointSize, double value) {
    // Value 7 gives point size 0.7; a value that rounds to 0 is refused below and no object is
    // changed.
    const double size = std::nearbyint(value) * 0.1;
    if (!(size > 0) || !(oldPointSize > 0))
        return oldPointSize;
    for (ObjectKind kind : {ObjectKind::Cube, ObjectKind::Sphere})
        for (SceneObject& o : objects.table(kind))
            o.size = o.size / oldPointSize * size;
    return size;
}

// Reads the digits after the first plus: "SNP+12" gives 12. No plus, or no digit right after it,
// gives 0, which showSnapCubes treats as not visible.
int snapCubeSlot(const std::string& hint) {
    const std::size_t plus = hint.find('+');
    if (plus == std::string::npos)
        return 0;
    int slot = 0;
    for (std::size_t i = plus + 1;
         i < hint.size() && std::isdigit(static_cast<unsigned char>(hint[i])) && slot < 100000000;
         ++i)
        slot = slot * 10 + (hint[i] - '0');
    return slot;
}

// The object keeps its place in the table, so the indices of the others do not move; Tag -1 is
// what isDeleted tests.
void deleteObject(SceneObject& object, const Look& savedLook, const Colour& savedLineColour) {
    if (object.kind == ObjectKind::Line || object.kind == ObjectKind::EdgeLine) {
        object.lineColour = savedLineColour;
        object.nodesDrawn = false;
    } else {
        object.look = savedLook;
    }
    object.visible = false;
    object.Tag = -1;
}

void raiseAllData(SceneObjects& objects, double value) {
    for (ObjectKind kind : {ObjectKind::Polygon, ObjectKind::Line, ObjectKind::EdgeLine,
                            ObjectKind::Mesh, ObjectKind::MeshGroup})
        for (SceneObject& o : objects.table(kind))
            for (Vec3& node : o.nodes)
                node.y += value;
    for (ObjectKind kind :
         {ObjectKind::Cube, ObjectKind::Plane, ObjectKind::Sphere, ObjectKind::Fire})
        for (SceneObject& o : objects.table(kind))
            o.position.y += value;
}

void setDataHeightScale(SceneObject& o, double value) {
    switch (o.kind) {
    case ObjectKind::Sphere:
    case ObjectKind::Fire:
    case ObjectKind::Arrow:
        o.scaleY = value;
        break;
    case ObjectKind::Plane:
    case ObjectKind::Mesh:
    case ObjectKind::MeshGroup:
        // Position and nodes both carry the scale for these kinds, so the case goes on into the
        // node loop.
        o.position.y = o.position.y / o.dataScale * value;
        [[fallthrough]];
    case ObjectKind::Polygon:
    case ObjectKind::MultiPolygon:
    case ObjectKind::Line:
    case ObjectKind::EdgeLine:
    case ObjectKind::Pipe:
    case ObjectKind::PointCloud:
        // Dividing by the scale carried gives the built height back first. A node at 10 goes to 20
        // for value 2, stays 20 for 2 again, and returns to 10 for 1.
        for (Vec3& node : o.nodes)
            node.y = node.y / o.dataScale * value;
        break;
    default:
        return; // cubes, symbols, texts and the drawing tool's markers keep their heights
    }
    // Stored last, because the divisions above need the old scale. It must stay above 0 or the
    // next call divides by zero.
    o.dataScale = value;
}

bool setDataHeightScale(SceneObjects& objects, double value) {
    if (!(value > 0))
        return false;
    for (int k = 0; k < objectKindCount; ++k)
        for (SceneObject& o : objects.table(static_cast<ObjectKind>(k)))
            setDataHeightScale(o, value);
    return true;
}

namespace {

// Kinds whose heights the "Data" height scale changes: the nodes, and the position of
// planes and meshes.
bool dataScaledNodes(ObjectKind kind) {
    // These must be the kinds whose nodes setDataHeightScale scales; a kind added only there would
    // keep its scale in withBuiltHeights.
    switch (kind) {
    case ObjectKind::Polygon:
    case ObjectKind::MultiPolygon:
    case ObjectKind::Line:
    case ObjectKind::EdgeLine:
    case ObjectKind::Pipe:
    case ObjectKind::PointCloud:
    case ObjectKind::Mesh:
    case ObjectKind::MeshGroup:
    case ObjectKind::Plane:
        return true;
    default:
        return false;
    }
}
bool dataScaledPosition(ObjectKind kind) {
    return kind == ObjectKind::Plane || kind == ObjectKind::Mesh || kind == ObjectKind::MeshGroup;
}

} // namespace

// Removes the data scale where the kind has it, then converts between height scales. With
// dataScale 2, built at 1 and heightScale now 3, the factor is 1 / 2 x 3 / 1 = 1.5. An unset
// builtHeightScale counts as the present one, so it converts nothing.
double catalogueHeightFactor(const SceneObject& o, double heightScale, bool nodes) {
    const bool scaled = nodes ? dataScaledNodes(o.kind) : dataScaledPosition(o.kind);
    const double built = o.builtHeightScale > 0 ? o.builtHeightScale : heightScale;
    return (scaled ? 1 / o.dataScale : 1.0) * heightScale / built;
}

SceneObjects withBuiltHeights(const SceneObjects& objects, double heightScale) {
    SceneObjects built = objects;
    for (int k = 0; k < objectKindCount; ++k)
        for (SceneObject& o : built.table(static_cast<ObjectKind>(k))) {
            // Both factors are taken before dataScale and builtHeightScale are overwritten below.
            // After that reset, a second pass with the same heightScale has factor 1 and changes
            // nothing.
            const double nodes = catalogueHeightFactor(o, heightScale, true);
            const double position = catalogueHeightFactor(o, heightScale, false);
            for (Vec3& node : o.nodes)
                node.y *= nodes;
            o.position.y *= position;
            if (o.kind == ObjectKind::Sphere || o.kind == ObjectKind::Fire ||
                o.kind == ObjectKind::Arrow)
                o.scaleY = 1;
            o.dataScale = 1;
            o.builtHeightScale = heightScale;
        }
    return built;
}

// With 3 points the ticks give 1, 2, then -1 as the counter returns to 0. With repeat the next
// tick gives 1 again; otherwise the run stops there. Point 0 is never returned.
int PathMotion::tick(int pointCount) {
    if (!running || pointCount <= 0)
        return -1;
    ++counter;
    if (counter < pointCount)
        return counter;
    counter = 0;
    if (!repeat)
        running = false;
    return -1;
}

int pathCloudOf(const SceneObjects& objects, const std::string& code) {
    const auto& clouds = objects.table(ObjectKind::PointCloud);
    // Searched from the end, so of several clouds with the same code the one added last wins.
    for (int i = static_cast<int>(clouds.size()) - 1; i >= 0; --i)
        if (clouds[i].Hint == code)
            return i;
    return -1;
}

} // namespace zov::viewer3d
