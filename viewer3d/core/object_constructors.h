#pragma once
// The constructors the drawing tool turns its collected points (drawnPoints) into scene
// objects with: one object through points 1 to drawnPointCount, or one object per
// point. Each looks up its code in the 3D code table and keeps its table's capacity: a
// full table gets nothing more.

#include "viewer3d/core/code_table_3d.h"
#include "viewer3d/core/materials.h"
#include "viewer3d/core/scene_builder.h"
#include "viewer3d/core/scene_objects.h"

#include <string>
#include <vector>

namespace zov::viewer3d {

// The drawing tool's points, scene coordinates; at most 199999 (maxDrawnPoints of
// terrain_analysis.h less the unused slot 0).
struct DrawnPoints {
    std::vector<Vec3> points; // points 1..drawnPointCount at 0..count-1
    int count() const { return static_cast<int>(points.size()); }
};

class ObjectConstructors {
public:
    ObjectConstructors(SceneBuilder& builder, CodeTable3D& table, Materials& materials,
                       SceneObjects& objects, const SceneGeometry& geometry)
        : m_builder(builder), m_table(table), m_materials(materials), m_objects(objects),
          m_geometry(geometry) {}

    DrawnPoints drawnPoints;
    BuildResult* lists = nullptr; // where TPO and VPO points join their lists

    bool addLine3D(const std::string& pnr, const std::string& objkode, const std::string& opr);
    bool addPipe3D(const std::string& pnr, const std::string& objkode, const std::string& opr);
    // polyIdx: the polygon's number (count after adding), 0 when none was made.
    bool addPolygon3D(const std::string& pnr, const std::string& objkode, const std::string& opr,
                      int& polyIdx);
    bool addPlane3D(const std::string& pnr, const std::string& objkode, const std::string& opr,
                    bool front);
    bool addTempLine3D(const std::string& objkode);
    bool addTempPoints3D(const std::string& objkode);
    int addSphere3D(const std::string& pnr, const std::string& objkode, const std::string& opr);
    int addCube3D(const std::string& pnr, const std::string& objkode, const std::string& opr);
    int add3DS3D(const std::string& pnr, const std::string& objkode, const std::string& opr);

private:
    SceneObject* make(ObjectKind kind, int limit);
    void snapCubes(const std::string& pnr, int slot, const std::string& opr);

    SceneBuilder& m_builder;
    CodeTable3D& m_table;
    Materials& m_materials;
    SceneObjects& m_objects;
    const SceneGeometry& m_geometry;
};

} // namespace zov::viewer3d
