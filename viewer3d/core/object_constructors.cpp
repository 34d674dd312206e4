/*
 * Fills new scene objects from the drawn points and a code's table entry. The methods first call
 * getMaterial, which gives the slot and registers a picture so that a texture look can name it,
 * then ask make for an object and fill it in. Lines, pipes, polygons and planes make one object
 * from the points; spheres, cubes and symbols make one per point and return how many were made. An
 * unknown code has slot 0, so where found is not tested the values come from entry 0. Lines and
 * polygons also get snap cubes at their points.
 */
#include "viewer3d/core/object_constructors.h"

#include "base/core/program_services.h"
#include "viewer3d/core/vec3_maths.h"

#include <cmath>

namespace zov::viewer3d {

namespace {

// Straight-line length between two points; addPlane3D measures its two sides with it.
double distance(const Vec3& a, const Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

} // namespace

// Callers must test the result for nullptr before writing to it, and give up or stop their loop
// when nothing was added.
SceneObject* ObjectConstructors::make(ObjectKind kind, int limit) {
    // The drawing tool's limits lie one below the tables' capacities.
    return m_objects.add(kind, limit);
}

// The code has the form snapCubeSlot reads: "SNP+7" gives slot 7 back. An unknown code gives
// "SNP+0", and showSnapCubes does not show slot 0.
void ObjectConstructors::snapCubes(const std::string& pnr, int slot, const std::string& opr) {
    const std::string code = "SNP+" + std::to_string(slot);
    for (const Vec3& p : drawnPoints.points)
        m_builder.addPoint(pnr, code, p, opr, nullptr);
}

bool ObjectConstructors::addLine3D(const std::string& pnr, const std::string& objkode,
                                   const std::string& opr) {
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    SceneObject* line = make(ObjectKind::Line, 49999);
    // Returning here also skips the snap cubes, so a line that was not made leaves no cubes
    // behind.
    if (line == nullptr)
        return false;
    const table_data_3d& entry = m_table.entry(m.slot);
    line->Tag = m.slot;
    line->Hint = objkode;
    line->nodes = drawnPoints.points;
    line->lineColour = m.found ? colourOfWindows(entry.mat_color) : defaultDiffuse;
    // Drawn lines with a scale of at most 0.01 are twice the line width.
    line->size = m.found && entry.mat_scale > 0.01f
                     ? entry.mat_scale * m_builder.settings.lineWidthScale
                     : 2.0 * m_builder.settings.lineWidthScale;
    line->scaleY = 1;
    // The nodes are the same either way; the entry type "SLINE" only sets the flag that marks the
    // line as a curve.
    line->spline = m.found && entry.mat_type == "SLINE";
    line->visible = true;
    snapCubes(pnr, m.slot, opr);
    return true;
}

bool ObjectConstructors::addPipe3D(const std::string&, const std::string& objkode,
                                   const std::string&) {
    // There is no test of found here: an unknown code takes colour, scale and pickability from
    // entry 0. Unlike a line, the pipe's size is the entry's scale itself, without the line width
    // scale, and no snap cubes are added.
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    SceneObject* pipe = make(ObjectKind::Pipe, 49999);
    if (pipe == nullptr)
        return false;
    const table_data_3d& entry = m_table.entry(m.slot);
    pipe->Pickable = entry.mat_pickable;
    pipe->Tag = m.slot;
    pipe->nodes = drawnPoints.points;
    pipe->look = m_materials.setMaterial(entry);
    pipe->size = entry.mat_scale;
    // Pipes and cubes take geoFactor as their Y scale, while drawn lines, polygons, planes and
    // spheres take 1.
    pipe->scaleY = m_geometry.geoFactor;
    pipe->spline = entry.mat_type == "SPIPE";
    pipe->Hint = objkode;
    pipe->visible = true;
    return true;
}

bool ObjectConstructors::addPolygon3D(const std::string& pnr, const std::string& objkode,
                                      const std::string& opr, int& polyIdx) {
    // Set before anything can fail, so the caller reads 0 when no polygon was made.
    polyIdx = 0;
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    SceneObject* polygon = make(ObjectKind::Polygon, 99999);
    if (polygon == nullptr)
        return false;
    // Counted after adding, so numbers start at 1 and 0 stays free to mean none.
    polyIdx = m_objects.count(ObjectKind::Polygon);
    const table_data_3d& entry = m_table.entry(m.slot);
    polygon->Tag = m.slot;
    polygon->nodes = drawnPoints.points;
    polygon->Hint = objkode;
    if (m.found) {
        polygon->look = m_materials.lookOf(entry, m.bitmapMat);
        polygon->look.textureOn = m.bitmapMat;
    } else {
        polygon->look = Look{}; // the default colours, without the alpha of addPoint
    }
    polygon->scaleY = 1;
    polygon->visible = true;
    snapCubes(pnr, m.slot, opr);
    return true;
}

// The points must go round the rectangle in order: 0 to 1 is the width, 0 to 3 the height, and 2
// is the corner opposite 0. Points after the fourth are not used.
bool ObjectConstructors::addPlane3D(const std::string&, const std::string& objkode,
                                    const std::string&, bool front) {
    // Checked before make, so too few points leave no half-filled plane in the table.
    if (drawnPoints.count() < 4)
        return false;
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    SceneObject* plane = make(ObjectKind::Plane, 49999);
    if (plane == nullptr)
        return false;
    const table_data_3d& entry = m_table.entry(m.slot);
    const auto& p = drawnPoints.points;
    const double width = distance(p[0], p[1]);
    const double height = distance(p[0], p[3]);
    // Side directions are scaled to length 1. A side of length 0 would divide by zero, so the X
    // axis stands in for the width and the Y axis for the height.
    const Vec3 u = width > 0 ? Vec3{(p[1].x - p[0].x) / width, (p[1].y - p[0].y) / width,
                                    (p[1].z - p[0].z) / width}
                             : Vec3{1, 0, 0};
    const Vec3 v = height > 0 ? Vec3{(p[3].x - p[0].x) / height, (p[3].y - p[0].y) / height,
                                     (p[3].z - p[0].z) / height}
                              : Vec3{0, 1, 0};
    // The normal stands at right angles to both sides. With corners (0,0,0), (4,0,0), (4,2,0) and
    // (0,2,0), u is (1,0,0), v is (0,1,0) and the normal is (0,0,1); with front false the plane
    // faces (0,0,-1).
    const Vec3 normal = cross(u, v);
    plane->Tag = m.slot;
    plane->width = width;
    plane->height = height;
    // The centre is the middle of the diagonal from corner 0 to corner 2; (0,0,0) and (4,2,0) give
    // (2,1,0).
    plane->position = {(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2, (p[0].z + p[2].z) / 2};
    plane->direction = front ? normal : Vec3{-normal.x, -normal.y, -normal.z};
    plane->up = v;
    // Planes take the texture look without asking bitmapMat, as replaceMaterial does for them.
    plane->look = m_materials.textureLook(entry);
    zov::base::writeDebugLog(std::to_string(m.slot));
    plane->scaleY = 1;
    // Number of pictures along each side, halves rounded to even: width 5 at scale 2 is 2.5 and
    // gives 2, width 7 is 3.5 and gives 4. With a smaller scale the repetitions stay as the look
    // had them.
    if (entry.mat_scale > 0.001f) {
        plane->look.repeatU = static_cast<float>(roundHalfEven(width / entry.mat_scale));
        plane->look.repeatV = static_cast<float>(roundHalfEven(height / entry.mat_scale));
    }
    plane->Hint = objkode;
    plane->visible = true;
    return true;
}

// Works like addLine3D on the TempLine table, with differences: no snap cubes are added, and
// without a usable scale the width is the line width scale once, not twice.
bool ObjectConstructors::addTempLine3D(const std::string& objkode) {
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    SceneObject* line = make(ObjectKind::TempLine, 99);
    if (line == nullptr)
        return false;
    const table_data_3d& entry = m_table.entry(m.slot);
    line->Tag = m.slot;
    line->Hint = objkode;
    line->nodes = drawnPoints.points;
    line->lineColour = m.found ? colourOfWindows(entry.mat_color) : defaultDiffuse;
    line->size = m.found && entry.mat_scale > 0.01f
                     ? entry.mat_scale * m_builder.settings.lineWidthScale
                     : m_builder.settings.lineWidthScale;
    // Pipe codes are drawn here as lines too, so "SPIPE" must count as a curve beside "SLINE".
    line->spline = m.found && (entry.mat_type == "SLINE" || entry.mat_type == "SPIPE");
    line->visible = true;
    return true;
}

bool ObjectConstructors::addTempPoints3D(const std::string& objkode) {
    // The marker is placed at the last point, and back() on an empty vector is undefined, so this
    // test must come first.
    if (drawnPoints.count() == 0)
        return false;
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    SceneObject* marker = make(ObjectKind::TempPoint, 99);
    if (marker == nullptr)
        return false;
    const table_data_3d& entry = m_table.entry(m.slot);
    marker->Pickable = entry.mat_pickable;
    marker->Tag = m.slot;
    marker->position = drawnPoints.points.back();
    const double pointSize = m_builder.settings.pointSize;
    if (m.found) {
        // A picture is used only when direction value 3 is above 0.01, which makes lookOf choose
        // the cube map. An entry with an ordinary picture gives the marker its plain colour.
        marker->look = m.bitmapMat && entry.mat_direction[2] > 0.01f
                           ? m_materials.lookOf(entry, true)
                           : m_materials.setMaterial(entry);
        marker->size = entry.mat_scale <= 0.01f ? pointSize : pointSize * entry.mat_scale;
    } else {
        marker->size = pointSize;
    }
    marker->visible = true;
    return true;
}

// The code is looked up once, but the look is made anew for each sphere, so cube-mapped spheres
// each count towards the limit in cubeMapLoad.
int ObjectConstructors::addSphere3D(const std::string&, const std::string& objkode,
                                    const std::string&) {
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    const table_data_3d& entry = m_table.entry(m.slot);
    int made = 0;
    for (const Vec3& p : drawnPoints.points) {
        SceneObject* sphere = make(ObjectKind::Sphere, 9999);
        // A full table ends the loop: the spheres already made stay, the remaining points get
        // none, and the result tells how many were made.
        if (sphere == nullptr)
            break;
        sphere->Tag = m.slot;
        sphere->position = p;
        sphere->look = m_materials.lookOf(entry, m.bitmapMat);
        // The entry's scale is the size itself; the point size has no part in it, unlike for
        // cubes.
        sphere->size = entry.mat_scale;
        sphere->scaleY = 1;
        sphere->Hint = objkode;
        sphere->visible = true;
        ++made;
    }
    return made;
}

int ObjectConstructors::addCube3D(const std::string&, const std::string& objkode,
                                  const std::string&) {
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    const table_data_3d& entry = m_table.entry(m.slot);
    const double pointSize = m_builder.settings.pointSize;
    int made = 0;
    for (const Vec3& p : drawnPoints.points) {
        SceneObject* cube = make(ObjectKind::Cube, 99999);
        if (cube == nullptr)
            break;
        cube->Pickable = entry.mat_pickable;
        cube->Tag = m.slot;
        cube->position = p;
        if (m.found) {
            // The same choice as for point markers: cube map when direction value 3 is above 0.01,
            // otherwise colour, never a flat texture.
            cube->look = m.bitmapMat && entry.mat_direction[2] > 0.01f
                             ? m_materials.lookOf(entry, true)
                             : m_materials.setMaterial(entry);
            // Point size 0.5 at scale 3 gives 1.5; a scale of 0.01 or less counts as unset and
            // leaves 0.5.
            cube->size = entry.mat_scale <= 0.01f ? pointSize : pointSize * entry.mat_scale;
        } else {
            cube->size = pointSize;
        }
        cube->scaleY = m_geometry.geoFactor;
        cube->Hint = objkode;
        cube->visible = true;
        ++made;
    }
    return made;
}

// For symbols the entry's fields have another use: mat_direction is the model's direction and
// mat_txtCoord its up vector, not transparency and texture values. setMaterial must therefore not
// be applied to them.
int ObjectConstructors::add3DS3D(const std::string&, const std::string& objkode,
                                 const std::string&) {
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    const table_data_3d& entry = m_table.entry(m.slot);
    int made = 0;
    for (const Vec3& p : drawnPoints.points) {
        SceneObject* symbol = make(ObjectKind::Symbol, 499);
        if (symbol == nullptr)
            break;
        symbol->Pickable = false;
        symbol->Tag = m.slot;
        // The symbol's index in its table, counted from 0: the count already includes the new one,
        // so the first symbol gets 0.
        symbol->TagFloat = m_objects.count(ObjectKind::Symbol) - 1;
        symbol->position = p;
        symbol->direction = {entry.mat_direction[0], entry.mat_direction[1],
                             entry.mat_direction[2]};
        symbol->up = {entry.mat_txtCoord[0], entry.mat_txtCoord[1], entry.mat_txtCoord[2]};
        symbol->size = entry.mat_scale;
        // Empty when the entry names no file that exists; the symbol is still added and counted.
        symbol->modelFile = entryFile(entry);
        symbol->look.kind = Look::Kind::Model;
        symbol->Hint = objkode;
        symbol->visible = true;
        ++made;
    }
    return made;
}

} // namespace zov::viewer3d
