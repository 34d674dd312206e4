#pragma once
// The scene objects of the 3D viewer, kept in one table per kind so that commands can
// find, recolour, resize, move, hide and free them, and that the 3D view can draw them.
//
// An object holds what the view needs to draw it (kind, vertices, size, look) and the
// conventions of the viewer: Tag, the slot of its code-table entry (-1 once deleted);
// Hint, the code it was built for; TagFloat, the group number of a polygon's first point
// or a symbol's table index. Objects are created hidden and shown once complete.
//
// Every table has its capacity. A constructor that finds its table full creates nothing
// and records the kind in capacityReached(), so the caller can tell the user once.

#include "viewer3d/core/scene_geometry.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zov::viewer3d {

enum class ObjectKind {
    Polygon,
    MultiPolygon,
    Line,
    TempLine,
    TempPoint,
    EdgeLine,
    Cube,
    PointCloud,
    Sphere,
    Fire,
    Plane,
    Mesh,
    MeshGroup,
    Pipe,
    Symbol,
    Arrow,
    FlatText,
    SpaceText,
};
inline constexpr int objectKindCount = 18;

// The table's capacity and the kit class name of the objects ("TGLCube" ...).
int objectCapacity(ObjectKind kind);
const char* objectClassName(ObjectKind kind);
// The Danish name used in messages ("kasser", "linjer" ...).
const char* objectKindText(ObjectKind kind);

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Colour&) const = default;
};
// A Windows colour value (0x00BBGGRR) with alpha 1.
Colour colourOfWindows(unsigned value);

inline constexpr Colour defaultDiffuse{0.557f, 0.420f, 0.137f, 1.0f};
inline constexpr Colour defaultEmission{0.2f, 0.2f, 0.2f, 1.0f};

// How a surface looks: a colour material, a texture of the texture library ("IMG<n>"),
// or a cube map from six face pictures.
struct Look {
    enum class Kind { Colour, Texture, CubeMap, Model };
    Kind kind = Kind::Colour;
    Colour diffuse = defaultDiffuse;
    Colour ambient = defaultDiffuse;
    Colour specular{0, 0, 0, 1};
    Colour emission = defaultEmission;
    float shininess = 5;
    bool blending = false;                // transparent blending
    std::string textureName;              // "IMG<n>" for Kind::Texture
    std::array<std::string, 6> cubeFaces; // files of _PX _NX _PY _NY _PZ _NZ
    bool textureOn = false;
    float repeatU = 1, repeatV = 1; // picture repetitions across and up (planes)
    bool operator==(const Look&) const = default;
};

struct SceneObject {
    ObjectKind kind = ObjectKind::Cube;
    int Tag = 0;
    std::string Hint;
    double TagFloat = 0;
    bool Pickable = true;
    bool visible = false;
    Vec3 position;                   // cube, sphere, symbol, text, plane centre, arrow centre
    double scaleY = 1;               // vertical scale (Y of Scale)
    double dataScale = 1;            // the "Data" height scale its heights now carry
    double builtHeightScale = 1;     // the scene's dataHeightScale when it was made
    std::vector<Vec3> nodes;         // lines, pipes, polygons, point clouds, meshes (vertices)
    std::vector<int> ringStarts;     // MultiPolygon: index of each ring's first node
    std::vector<float> texCoords;    // mesh: (s, t) per node
    std::vector<Colour> nodeColours; // mesh group: vertex colours
    double size = 1;                 // cube edge, sphere or pipe radius, line width, point size
    double width = 1, height = 1;    // plane
    Vec3 direction{0, 0, 1};
    Vec3 up{0, 1, 0};
    double rollAngle = 0; // texts, degrees
    bool spline = false;  // SLINE, SPIPE
    bool nodesDrawn = false;
    bool smoothPoints = false; // path clouds
    bool twoSided = false;
    Look look;
    Colour lineColour = defaultDiffuse;
    std::string text;                // texts
    int alignment = -1, layout = -1; // flat texts: 0 left/top, 1 centre, 2 right/bottom
    std::string modelFile;           // symbols
    int meshMode = 0;                // 3 triangles, 4 quads, 5 polygon
};

class SceneObjects {
public:
    SceneObjects();
    // A new object at the end of its table, or nullptr (and capacityReached() set)
    // when the table is full. `limit` below the table's capacity is a builder's own.
    SceneObject* add(ObjectKind kind, int limit = -1);
    // The scene's dataHeightScale, stamped on every object made (builtHeightScale), so
    // that its heights read back in metres after the terrain's scale has changed.
    double heightScale = 1;
    std::vector<SceneObject>& table(ObjectKind kind) { return m_tables[index(kind)]; }
    const std::vector<SceneObject>& table(ObjectKind kind) const { return m_tables[index(kind)]; }
    int count(ObjectKind kind) const { return static_cast<int>(table(kind).size()); }
    // freeObjects: every catalogue table; the drawing tool's temporary lines and markers stay.
    void freeObjects();
    void freeAll();

    std::optional<ObjectKind> capacityReached() const { return m_capacityReached; }
    void clearCapacityReached() { m_capacityReached.reset(); }

private:
    static std::size_t index(ObjectKind kind) { return static_cast<std::size_t>(kind); }
    std::array<std::vector<SceneObject>, objectKindCount> m_tables;
    std::optional<ObjectKind> m_capacityReached;
};

// The message once a table is full: "Der er ikke plads til flere <kind> i 3D-scenen (højst
// <capacity>)." in Windows-1252.
std::string capacityReachedText(ObjectKind kind, int limit);

} // namespace zov::viewer3d
