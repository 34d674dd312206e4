/*
 * Turns the lines of a catalogue into scene objects. GetPntFile resets the per-build state and
 * feeds each line to processLine, which places the point, looks up its code in the 3D code table
 * and appends it to m_group. The geometry digit of the code then decides: 0 handles a single
 * point, 9 ends a line, 8 ends an area, and other digits only collect. The end handlers read
 * m_group, create objects through make() and clear the group. A handler returning false, or make()
 * setting stopped, ends the read with what was built so far; the used codes are sorted last.
 */
#include "viewer3d/core/scene_builder.h"

#include "base/core/code_table.h"
#include "base/core/program_services.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "platform/cp1252.h"
#include "viewer3d/core/vec3_maths.h"

#include <cmath>

using namespace zov::platform::literals;

namespace zov::viewer3d {

namespace {

// When either height is undefined the difference in y is left out, so the two are compared in plan
// only: (0, 5, 0) and (3, undefined, 4) are 5 apart.
double distance3(const Vec3& a, bool aDefined, const Vec3& b, bool bDefined) {
    const double dx = a.x - b.x;
    const double dz = a.z - b.z;
    const double dy = aDefined && bDefined ? a.y - b.y : 0.0;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vec3 mid(const Vec3& a, const Vec3& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

// The code is 6 x alignment + layout, with both from 0 to 2: 8 gives alignment 1 and layout 2.
// Other codes leave the object's values as they are.
void applyJustification(SceneObject& text, int justification) {
    switch (justification) {
    case 0:
        text.alignment = 0, text.layout = 0;
        break;
    case 1:
        text.alignment = 0, text.layout = 1;
        break;
    case 2:
        text.alignment = 0, text.layout = 2;
        break;
    case 6:
        text.alignment = 1, text.layout = 0;
        break;
    case 7:
        text.alignment = 1, text.layout = 1;
        break;
    case 8:
        text.alignment = 1, text.layout = 2;
        break;
    case 12:
        text.alignment = 2, text.layout = 0;
        break;
    case 13:
        text.alignment = 2, text.layout = 1;
        break;
    case 14:
        text.alignment = 2, text.layout = 2;
        break;
    default:
        break;
    }
}

constexpr std::array<double, 10> defaultMeshCorners{0, 0, 0, 1, 1, 1, 1, 0, 1, 0};

} // namespace

// Sorts slots first to last by trimmed code, in place, by partitioning around the middle element.
// codeIdx moves along with its code, so it still names the right table entry; an empty list
// arrives as 1 to 0 and is left alone.
void QuickSortUsedCodes(std::vector<code_type>& usedCodes, int first, int last) {
    // Slots are 1-based as the callers count them.
    auto key = [&](int slot) {
        return zov::base::trimBlanks(usedCodes[static_cast<std::size_t>(slot - 1)].code);
    };
    while (first < last) {
        const std::string pivot = key((first + last) / 2);
        int i = first;
        int j = last;
        while (i <= j) {
            while (key(i) < pivot)
                ++i;
            while (pivot < key(j))
                --j;
            if (i <= j) {
                std::swap(usedCodes[static_cast<std::size_t>(i - 1)],
                          usedCodes[static_cast<std::size_t>(j - 1)]);
                ++i;
                --j;
            }
        }
        // The smaller part recursively, the larger in the loop: the depth stays logarithmic.
        if (j - first < last - i) {
            QuickSortUsedCodes(usedCodes, first, j);
            first = i;
        } else {
            QuickSortUsedCodes(usedCodes, i, last);
            last = j;
        }
    }
}

// Adds an object and treats a full table the same way for each kind: stopped is set, a message
// names the limit, and the caller gets null. counts rises only for objects that were really added.
// A negative limit stands for the kind's own capacity in the message.
SceneObject* SceneBuilder::make(ObjectKind kind, BuildResult& result, int limit) {
    SceneObject* object = m_objects.add(kind, limit);
    if (object == nullptr) {
        result.stopped = true;
        result.messages.push_back(
            capacityReachedText(kind, limit >= 0 ? limit : objectCapacity(kind)));
        return nullptr;
    }
    ++result.counts[static_cast<std::size_t>(kind)];
    return object;
}

// Adds a cube without going through make(), so it is not counted in a BuildResult and a full table
// does not stop the read. Returns the index in the cube table, or -1 when nothing was added. lists
// may be null; then target and eye points are not recorded.
int SceneBuilder::addPoint(const std::string& pnr, const std::string& objkode, const Vec3& p,
                           const std::string& opr, BuildResult* lists) {
    if (m_objects.count(ObjectKind::Cube) >= 99999)
        return -1;
    SceneObject* cube = m_objects.add(ObjectKind::Cube);
    if (cube == nullptr)
        return -1;
    const MaterialLookup m = m_materials.getMaterial(m_table, objkode);
    cube->Tag = m.slot;
    cube->position = p;
    if (m.found) {
        const table_data_3d& entry = m_table.entry(m.slot);
        cube->look = m_materials.setMaterial(entry);
        // A mat_scale up to 0.01 counts as not set: with pointSize 0.5 a scale of 0 gives 0.5 and
        // a scale of 3 gives 1.5.
        cube->size =
            entry.mat_scale <= 0.01f ? settings.pointSize : settings.pointSize * entry.mat_scale;
    } else {
        cube->look = Look{};
        cube->look.diffuse.a = 0.5f;
        cube->look.blending = true;
        cube->size = settings.pointSize;
    }
    cube->scaleY = 1;
    cube->Hint = objkode;
    cube->visible = !(objkode.find("SNP") != std::string::npos && !settings.showSnapPoints);
    const int index = m_objects.count(ObjectKind::Cube) - 1;
    if (lists != nullptr) {
        if (objkode.find("TPO") != std::string::npos)
            lists->targetPoints.push_back({pnr, index});
        if (objkode.find("VPO") != std::string::npos) {
            cube->Hint = pnr + " " + objkode + " " + opr;
            lists->eyePoints.push_back({pnr, index});
        }
    }
    return index;
}

// Marks each point of the finished group with a cube coded by slot, such as SNP+12, so it must run
// before m_group is cleared. A full cube table only leaves the remaining points unmarked, since
// addPoint's -1 is ignored.
void SceneBuilder::snapCubes(int slot, BuildResult& result) {
    (void)result;
    const std::string code = "SNP+" + std::to_string(slot);
    for (const GroupPoint& point : m_group)
        addPoint(point.number, code, point.p, point.origin, nullptr);
}

// Puts the code as text on an area just built, reading m_group, so it too must run before the
// clear. A full text table makes make() set stopped, which ends the read after this line even
// though the caller still returns true.
void SceneBuilder::codeLabel(const std::string& key, int slot, BuildResult& result) {
    const std::size_t n = m_group.size();
    if (n < 3)
        return;
    SceneObject* label = make(ObjectKind::FlatText, result);
    if (label == nullptr)
        return;
    const Vec3& p1 = m_group[0].p;
    const Vec3 u = normalised(sub(m_group[1].p, p1));
    // The group is closed, its last point repeating the first, so n - 2 is the last real corner:
    // with four corners n is 5 and v runs from corner 1 to corner 4.
    const Vec3 v = normalised(sub(m_group[n - 2].p, p1));
    label->text = key;
    label->lineColour = colourOfWindows(m_table.entry(slot).mat_color);
    label->alignment = label->layout = 1;
    label->direction = normalised(cross(u, v));
    label->up = v;
    label->twoSided = true;
    label->size = 0.1;
    // The text is lifted 0.1 along its normal, so it does not share the area's plane and flicker
    // with it.
    const Vec3 centre = mid(p1, m_group[2].p);
    label->position = {centre.x + 0.1 * label->direction.x, centre.y + 0.1 * label->direction.y,
                       centre.z + 0.1 * label->direction.z};
    label->Tag = slot;
    label->Pickable = false;
    label->visible = true;
}

// Registers key among the codes in use and hands back its table slot through slot; 0 on entry
// means that the code table has no entry for it. A code met before is answered from m_usedCodes at
// once. False means that a table is full, and the read ends there.
bool SceneBuilder::usedCode(const std::string& key, int& slot, BuildResult& result) {
    const std::string trimmed = zov::base::trimBlanks(key);
    for (const code_type& used : m_usedCodes)
        if (used.code == trimmed) {
            slot = used.codeIdx;
            return true;
        }
    if (slot == 0) {
        // An unknown code gets an entry of its own, a pickable CUBE at scale 1, so its points can
        // still be shown.
        table_data_3d entry = defaultEntry3D(m_table.count() + 1);
        entry.mat_type = "CUBE";
        entry.mat_code = trimmed;
        entry.mat_scale = 1.0f;
        entry.mat_direction[0] = 0;
        entry.mat_color = 255;
        entry.mat_pickable = true;
        if (!m_table.append(entry)) {
            result.messages.push_back(std::string("3D kodetabellen er fuld (højst "_cp) +
                                      std::to_string(maxCodeTable3DEntries) + " koder). Koden " +
                                      trimmed + " og resten af kataloget vises ikke.");
            return false;
        }
        slot = m_table.count();
        zov::base::writeDebugLog("Addcode: " + trimmed + " " + std::to_string(slot));
    }
    if (static_cast<int>(m_usedCodes.size()) >= maxUsedCodes) {
        result.messages.push_back(std::string("Der er flere end "_cp) +
                                  std::to_string(maxUsedCodes) +
                                  " forskellige koder i kataloget. Koden " + trimmed +
                                  " og resten af kataloget vises ikke.");
        return false;
    }
    m_usedCodes.push_back({trimmed, true, m_table.entry(slot).mat_pickable, slot});
    return true;
}

BuildResult SceneBuilder::GetPntFile(const std::vector<std::string>& inputList) {
    BuildResult result;
    m_objects.clearCapacityReached();
    m_materials.startBuild(m_table);
    m_usedCodes.clear();
    m_group.clear();
    // Slots are 1-based, hence the extra element; -1 means that the slot has no cloud or mesh
    // group yet. Without this reset a second build would use indices from the previous one.
    m_cloudOfSlot.assign(maxCodeTable3DEntries + 1, -1);
    m_meshGroupOfSlot.assign(maxCodeTable3DEntries + 1, -1);
    zov::base::writeDebugLog("inputList.Count " + std::to_string(inputList.size()));
    // Two things end the loop early: processLine returning false and make() having set stopped. A
    // group still open after the last line makes no object.
    for (std::size_t i = 0; i < inputList.size() && !result.stopped; ++i) {
        if (!processLine(inputList[i], static_cast<int>(i), result))
            result.stopped = true;
    }
    zov::base::writeDebugLog("QuickSortUsedCodes " + std::to_string(m_usedCodes.size()));
    QuickSortUsedCodes(m_usedCodes, 1, static_cast<int>(m_usedCodes.size()));
    return result;
}

// Handles one catalogue line. Returns true to go on, also for record types it passes over; false
// ends the whole read. Only parsed point and text lines count in linesRead.
bool SceneBuilder::processLine(const std::string& line, int index, BuildResult& result) {
    using namespace zov::base;
    GroupPoint point;
    const int record = catalogueRecordType(line);
    double first = undefinedReal;
    double second = undefinedReal;
    double height = undefinedReal;
    if (record == recordPoint) {
        PointRecord p;
        if (!parsePointRecord(line, p)) {
            result.messages.push_back("Data kan ikke vises, Kode = " + p.code +
                                      " Linje: " + std::to_string(index));
            return false;
        }
        point.number = p.number;
        point.code = p.code;
        point.origin = p.origin;
        point.group = p.group;
        first = p.first;
        second = p.second;
        height = p.height;
        // Without a grid an undefined height becomes the default height; with one it stays
        // undefined here, so that the terrain can supply it below.
        if (isUndefinedReal(height) && !gridLoaded)
            height = settings.defaultHeight;
    } else if (record == recordText || record == recordTextWithHeight) {
        TextRecord t;
        if (!parseTextRecord(line, t)) {
            result.messages.push_back("Data kan ikke vises, Kode = " + t.code +
                                      " Linje: " + std::to_string(index));
            return false;
        }
        point.code = t.code;
        point.origin = "Tekst";
        point.isText = true;
        point.text = t.text;
        point.rotation = isUndefinedReal(t.rotation) ? 0 : t.rotation;
        point.size = t.size;
        point.justification = t.justification;
        first = t.first;
        second = t.second;
        // A text record of the type without a height takes the default height even when a grid is
        // loaded; the other type can still get the terrain's height if its own is undefined.
        height = record == recordText ? settings.defaultHeight : t.height;
        if (isUndefinedReal(height) && !gridLoaded)
            height = settings.defaultHeight;
    } else {
        return true;
    }
    ++result.linesRead;
    if (static_cast<int>(m_group.size()) >= maxGroupPoints) {
        // A group of 200000 points loses its points and the line that overflowed it.
        m_group.clear();
        return true;
    }
    m_geometry.placePlane(first, second, point.p.x, point.p.z);
    if (isUndefinedReal(height)) {
        // The grid is centred on the origin: with 100 rows x must lie strictly between -50 and 50.
        // A point outside it, or one met while terrainHeight is not set, keeps an undefined
        // height.
        const bool inside =
            -m_geometry.rows / 2.0 < point.p.x && point.p.x < m_geometry.rows / 2.0 &&
            -m_geometry.columns / 2.0 < point.p.z && point.p.z < m_geometry.columns / 2.0;
        if (gridLoaded && inside && terrainHeight) {
            point.p.y = terrainHeight(point.p.x, point.p.z);
        } else {
            point.p.y = undefinedReal;
            point.heightDefined = false;
        }
    } else {
        point.p.y = height * m_geometry.dataHeightScale;
    }
    // undefinedReal must not reach the y bounds, so a point without a height widens only x and z.
    if (point.heightDefined)
        result.bounds.include(point.p.x, point.p.y, point.p.z);
    else {
        result.bounds.minX = std::min(result.bounds.minX, point.p.x);
        result.bounds.maxX = std::max(result.bounds.maxX, point.p.x);
        result.bounds.minZ = std::min(result.bounds.minZ, point.p.z);
        result.bounds.maxZ = std::max(result.bounds.maxZ, point.p.z);
    }
    const std::string code10 = point.code.substr(0, std::min<std::size_t>(point.code.size(), 10));
    point.digit = splitCodeSuffix(code10).geometryDigit;
    std::string key = codeTableKey(code10);
    if (!key.empty() && key[0] == '-')
        key = "101";
    // Appended before the switch, so the end handlers find the closing point in the group and
    // m_group.front() exists.
    m_group.push_back(point);

    MaterialLookup m = m_materials.getMaterial(m_table, key);
    int slot = m.found ? m.slot : 0;
    if (!usedCode(key, slot, result))
        return false;
    // usedCode may have added the entry or answered with another slot, so the material is looked
    // up again through that entry's code to make the lookup fit the slot.
    if (!m.found || m.slot != slot) {
        m.found = true;
        m.slot = slot;
        m = m_materials.getMaterial(m_table, m_table.entry(slot).mat_code);
    }
    switch (point.digit) {
    case '8':
        return areaEnd(m, key, result);
    case '0':
        return singlePoint(m, key, point, result);
    case '9':
        return lineEnd(m, key, result);
    default:
        return true;
    }
}

// Builds the object for a digit 0 point by the type of its code. The order of the tests matters: a
// text record whose type is SPHERE, FIRE or 3DS with bitmapMat becomes that object and not a text,
// and what no test takes ends as a cube.
bool SceneBuilder::singlePoint(const MaterialLookup& m, const std::string& key,
                               const GroupPoint& point, BuildResult& result) {
    // A single point after an unterminated group stands at its own place; the group is
    // dropped.
    m_group.clear();
    // point is processLine's local copy and not an element of m_group, so it outlives the clear
    // above.
    const table_data_3d& entry = m_table.entry(m.slot);
    const std::string& type = entry.mat_type;
    // These codes only set light positions: LS1 to LS3 fill lights[0] to lights[2] and no object
    // is made.
    if (key == "LS1" || key == "LS2" || key == "LS3") {
        result.lights[static_cast<std::size_t>(key[2] - '1')] = point.p;
        return true;
    }
    auto common = [&](SceneObject& o) {
        o.Tag = m.slot;
        o.Hint = key;
        o.Pickable = entry.mat_pickable;
        o.scaleY = m_geometry.geoFactor;
        o.position = point.p;
    };
    if (type == "3DS" && m.bitmapMat) {
        // Asked before make(), because make() on a full table would set stopped and end the read.
        if (m_objects.count(ObjectKind::Symbol) >= objectCapacity(ObjectKind::Symbol))
            return true; // symbols at their limit: the point is skipped, reading goes on
        SceneObject* o = make(ObjectKind::Symbol, result);
        common(*o);
        o->Hint = point.number + "," + key;
        o->direction = {entry.mat_direction[0], entry.mat_direction[1], entry.mat_direction[2]};
        o->up = {entry.mat_txtCoord[0], entry.mat_txtCoord[1], entry.mat_txtCoord[2]};
        o->size = entry.mat_scale;
        o->modelFile = entryFile(entry);
        o->look.kind = Look::Kind::Model;
        o->TagFloat = m_objects.count(ObjectKind::Symbol) - 1;
        o->visible = true;
        return true;
    }
    if (type == "SPHERE" || type == "FIRE") {
        const bool fire = type == "FIRE";
        SceneObject* o = make(fire ? ObjectKind::Fire : ObjectKind::Sphere, result);
        if (o == nullptr)
            return false;
        common(*o);
        if (fire) {
            o->size = 0.1 * entry.mat_scale;
            o->look = m_materials.setMaterial(entry);
            o->Pickable = false;
        } else {
            o->size = entry.mat_scale;
            o->look = m_materials.lookOf(entry, m.bitmapMat);
        }
        o->visible = true;
        return true;
    }
    if (point.isText) {
        const bool extruded = type == "3DTEXT";
        SceneObject* o = make(extruded ? ObjectKind::SpaceText : ObjectKind::FlatText, result);
        if (o == nullptr)
            return false;
        common(*o);
        o->text = point.text;
        o->Pickable = false;
        o->direction = {0, 1, 0};
        o->rollAngle = point.rotation + 90;
        if (extruded) {
            // Each kind of text has its own factor: size 200 at mat_scale 1 becomes 2 as 3DTEXT,
            // 0.5 as TEXT and 0.2 for another type, which ignores mat_scale.
            o->size = point.size * entry.mat_scale * 0.01;
            o->look = m_materials.lookOf(entry, m.bitmapMat && entry.mat_direction[2] > 0.01f);
        } else {
            o->Hint.clear();
            o->twoSided = true;
            o->size = type == "TEXT" ? point.size * entry.mat_scale * 0.0025 : point.size * 0.001;
            o->lineColour = type == "TEXT" ? colourOfWindows(entry.mat_color) : Colour{0, 0, 1, 1};
            applyJustification(*o, point.justification);
        }
        o->visible = true;
        return true;
    }
    if (type == "POINT") {
        // The single points of one slot share one cloud object. Its index is kept and not a
        // pointer, since the index stays usable when the table grows; the reference writes it
        // straight into m_cloudOfSlot.
        int& cloud = m_cloudOfSlot[static_cast<std::size_t>(m.slot)];
        if (cloud < 0) {
            SceneObject* o = make(ObjectKind::PointCloud, result);
            if (o == nullptr)
                return false;
            o->Tag = m.slot;
            o->Hint = key;
            o->Pickable = entry.mat_pickable;
            o->scaleY = m_geometry.geoFactor;
            o->lineColour = colourOfWindows(entry.mat_color);
            o->size = entry.mat_scale;
            o->visible = true;
            cloud = m_objects.count(ObjectKind::PointCloud) - 1;
        }
        m_objects.table(ObjectKind::PointCloud)[static_cast<std::size_t>(cloud)].nodes.push_back(
            point.p);
        return true;
    }
    SceneObject* o = make(ObjectKind::Cube, result);
    if (o == nullptr)
        return false;
    common(*o);
    o->size = entry.mat_scale <= 0.01f ? settings.pointSize : settings.pointSize * entry.mat_scale;
    o->look = m.bitmapMat && entry.mat_direction[2] > 0.01f ? m_materials.lookOf(entry, true)
                                                            : m_materials.setMaterial(entry);
    o->visible = true;
    const int index = m_objects.count(ObjectKind::Cube) - 1;
    if (key == "TPO")
        result.targetPoints.push_back({point.number, index});
    else if (key == "VPO") {
        o->Hint = point.number + " " + key + " " + point.origin;
        result.eyePoints.push_back({point.number, index});
    }
    return true;
}

bool SceneBuilder::lineEnd(const MaterialLookup& m, const std::string& key, BuildResult& result) {
    // A group that opens with digit 3 is a circle, which is not drawn: it is noted in
    // circleSkipped and reading goes on.
    if (m_group.front().digit == '3') {
        result.circleSkipped = true;
        m_group.clear();
        return true;
    }
    const table_data_3d& entry = m_table.entry(m.slot);
    const std::string& type = entry.mat_type;
    auto nodes = [&](SceneObject& o) {
        for (const GroupPoint& point : m_group)
            o.nodes.push_back(point.p);
    };
    bool ok = true;
    if (type == "PIPE" || type == "SPIPE") {
        SceneObject* o = make(ObjectKind::Pipe, result);
        if ((ok = o != nullptr)) {
            nodes(*o);
            o->Tag = m.slot;
            o->Hint = key;
            o->Pickable = entry.mat_pickable;
            o->scaleY = m_geometry.geoFactor;
            o->size = entry.mat_scale;
            o->spline = type == "SPIPE";
            o->look = m_materials.setMaterial(entry);
            o->visible = true;
        }
    } else if (type == "ARROW") {
        // Only the first two points shape the arrow; a group of one makes nothing and does not
        // stop the read.
        if (m_group.size() >= 2) {
            SceneObject* o = make(ObjectKind::Arrow, result);
            if ((ok = o != nullptr)) {
                const Vec3& p1 = m_group[0].p;
                const Vec3& p2 = m_group[1].p;
                const double length = distance3(p1, true, p2, true);
                o->Tag = m.slot;
                o->Hint = key;
                o->Pickable = entry.mat_pickable;
                o->scaleY = m_geometry.geoFactor;
                o->height = length;
                // From (0, 0, 0) to (0, 0, 4) the height is 4, the direction (0, 0, 1) and the
                // position (0, 0, 2); picking rebuilds both ends from these three. Equal points
                // would divide by zero, hence the fixed direction.
                o->direction = length > 0 ? scaled(sub(p2, p1), 1 / length) : Vec3{0, 0, 1};
                o->position = mid(p1, p2);
                o->size = entry.mat_scale;
                o->look = m_materials.setMaterial(entry);
                o->visible = true;
            }
        }
    } else if (type == "POINT") {
        // Each line of type POINT gets a cloud of its own, not entered in m_cloudOfSlot, so later
        // single points do not join it.
        SceneObject* o = make(ObjectKind::PointCloud, result);
        if ((ok = o != nullptr)) {
            nodes(*o);
            o->Tag = m.slot;
            o->Hint = key;
            o->Pickable = false;
            o->smoothPoints = true;
            o->size = entry.mat_scale;
            o->lineColour = colourOfWindows(entry.mat_color);
            o->visible = true;
        }
    } else {
        SceneObject* o = make(ObjectKind::Line, result);
        if ((ok = o != nullptr)) {
            nodes(*o);
            o->Tag = m.slot;
            o->Hint = key;
            o->Pickable = entry.mat_pickable;
            o->scaleY = m_geometry.geoFactor;
            o->lineColour = m.found ? colourOfWindows(entry.mat_color) : defaultDiffuse;
            o->size = entry.mat_scale <= 0.01f ? settings.lineWidthScale
                                               : settings.lineWidthScale * entry.mat_scale;
            o->spline = type == "SLINE";
            o->visible = true;
            snapCubes(m.slot, result);
        }
    }
    m_group.clear();
    return ok;
}

// Ends an area: closes the ring, then builds by type and point count. n includes the closing
// point, so four corners give n = 5. MESH and PLANE without bitmapMat, and PLANE or SHPLANE with
// another n than 5, fall through to polygonEnd.
bool SceneBuilder::areaEnd(const MaterialLookup& m, const std::string& key, BuildResult& result) {
    if (m_group.front().digit == '3') {
        result.circleSkipped = true;
        m_group.clear();
        return true;
    }
    {
        // The block ends both references before the group is used again, as push_back may move its
        // elements. A ring already closed to within 0.01 gets no second copy of its first point.
        const GroupPoint& firstPoint = m_group.front();
        const GroupPoint& last = m_group.back();
        if (distance3(last.p, last.heightDefined, firstPoint.p, firstPoint.heightDefined) > 0.01)
            m_group.push_back(firstPoint);
    }
    const std::size_t n = m_group.size();
    const table_data_3d& entry = m_table.entry(m.slot);
    const std::string& type = entry.mat_type;
    bool ok = true;
    auto texCorners = [&](std::array<double, 10>& tc) {
        bool small = true;
        // Only the first four values decide whether the entry has texture coordinates; if all are
        // below 0.01 the default corners replace all ten.
        for (int i = 0; i < 4; ++i)
            small = small && entry.mat_txtCoord[static_cast<std::size_t>(i)] < 0.01f;
        for (std::size_t i = 0; i < 10; ++i)
            tc[i] = small ? defaultMeshCorners[i] : entry.mat_txtCoord[i];
    };
    auto meshCorners = [&](SceneObject& o) {
        // Corners 1 to 3, plus 4 when n >= 5, plus 5 when n = 6.
        const std::size_t corners = n >= 6 ? 5 : (n >= 5 ? 4 : 3);
        // A triangle (n = 4) gives mode 3 and four corners (n = 5) mode 4; beyond five corners the
        // rest are left out.
        o.meshMode = n == 4 ? 3 : (n == 5 ? 4 : 5);
        return std::min(corners, n);
    };
    if (type == "MESH" && m.bitmapMat) {
        SceneObject* o = make(ObjectKind::Mesh, result);
        if ((ok = o != nullptr)) {
            std::array<double, 10> tc{};
            texCorners(tc);
            const std::size_t corners = meshCorners(*o);
            for (std::size_t i = 0; i < corners; ++i) {
                o->nodes.push_back(m_group[i].p);
                o->texCoords.push_back(static_cast<float>(tc[2 * i]));
                o->texCoords.push_back(static_cast<float>(tc[2 * i + 1]));
            }
            o->Tag = m.slot;
            o->Hint = key;
            o->Pickable = false;
            o->look = m_materials.textureLook(entry);
            o->visible = true;
        }
    } else if (type == "MESHGRP") {
        // The areas of one slot grow a single MeshGroup object. Its index is entered only once
        // make() has succeeded, so -1 keeps meaning that there is none.
        int& index = m_meshGroupOfSlot[static_cast<std::size_t>(m.slot)];
        SceneObject* o = nullptr;
        if (index < 0) {
            o = make(ObjectKind::MeshGroup, result);
            if (o != nullptr) {
                index = m_objects.count(ObjectKind::MeshGroup) - 1;
                o->Tag = m.slot;
                o->Hint = key;
                o->Pickable = entry.mat_pickable;
                o->twoSided = true;
                o->look =
                    m.bitmapMat ? m_materials.textureLook(entry) : m_materials.setMaterial(entry);
                o->visible = true;
                meshCorners(*o);
            }
        } else {
            o = &m_objects.table(ObjectKind::MeshGroup)[static_cast<std::size_t>(index)];
        }
        if ((ok = o != nullptr)) {
            // The probe takes the meshMode that meshCorners writes, so the mode set by the group's
            // first area stays.
            SceneObject probe;
            const std::size_t corners = meshCorners(probe);
            static constexpr std::array<double, 10> tcs = defaultMeshCorners;
            const Colour colour = colourOfWindows(entry.mat_color);
            static constexpr std::array<std::size_t, 5> reverseTc{4, 3, 0, 1, 2};
            // Each area is added twice, first in reverse order and then forward, so that it has a
            // face on both sides: corners 1 to 4 give 4, 3, 2, 1, 1, 2, 3, 4. For each node one
            // colour and two texture values are added, which keeps the three lists in step.
            for (std::size_t k = 0; k < corners; ++k) {
                const std::size_t i = corners - 1 - k;
                o->nodes.push_back(m_group[i].p);
                o->texCoords.push_back(static_cast<float>(tcs[2 * reverseTc[k]]));
                o->texCoords.push_back(static_cast<float>(tcs[2 * reverseTc[k] + 1]));
                o->nodeColours.push_back(colour);
            }
            for (std::size_t i = 0; i < corners; ++i) {
                o->nodes.push_back(m_group[i].p);
                o->texCoords.push_back(static_cast<float>(tcs[2 * i]));
                o->texCoords.push_back(static_cast<float>(tcs[2 * i + 1]));
                o->nodeColours.push_back(colour);
            }
        }
    } else if (n == 5 && ((m.bitmapMat && type == "PLANE") || type == "SHPLANE")) {
        ok = planeEnd(m, key, result);
    } else {
        ok = polygonEnd(m, key, result);
    }
    // Cleared only now, since planeEnd, polygonEnd and the label read the group.
    m_group.clear();
    return ok;
}

// Expects the closed group of four corners from areaEnd: corner 2 gives the width and its
// direction, corner 4 the height and its direction, and the middle of corners 1 and 3 the centre.
bool SceneBuilder::planeEnd(const MaterialLookup& m, const std::string& key, BuildResult& result) {
    const table_data_3d& entry = m_table.entry(m.slot);
    const std::string& type = entry.mat_type;
    bool ok = true;
    const Vec3& p1 = m_group[0].p;
    const double width = distance3(p1, true, m_group[1].p, true);
    const double height = distance3(p1, true, m_group[3].p, true);
    const Vec3 u = width > 0 ? scaled(sub(m_group[1].p, p1), 1 / width) : Vec3{1, 0, 0};
    const Vec3 v = height > 0 ? scaled(sub(m_group[3].p, p1), 1 / height) : Vec3{0, 1, 0};
    const Vec3 normal = cross(u, v);
    const bool shadow = type == "SHPLANE";
    // A PLANE becomes two planes in the same place with opposite normals, one for each side; only
    // the first can be picked, so a click does not hit the same area twice.
    const int planes = shadow ? 1 : 2;
    if (shadow) {
        // The scene's one shadow plane: a later SHPLANE area replaces it.
        auto& table = m_objects.table(ObjectKind::Plane);
        std::erase_if(table, [](const SceneObject& o) { return o.Hint == "SHPLANE"; });
    }
    for (int k = 0; k < planes && ok; ++k) {
        SceneObject* o = make(ObjectKind::Plane, result);
        if (!(ok = o != nullptr))
            break;
        o->Tag = m.slot;
        // The fixed hint is what the erase above looks for when the next SHPLANE arrives.
        o->Hint = shadow ? std::string("SHPLANE") : key;
        o->Pickable = k == 0 && !shadow && entry.mat_pickable;
        o->width = width;
        o->height = height;
        o->position = mid(p1, m_group[2].p);
        o->direction = k == 0 ? normal : scaled(normal, -1);
        o->up = v;
        o->look = m.bitmapMat ? m_materials.textureLook(entry) : m_materials.setMaterial(entry);
        // mat_scale is the length of one texture tile: a width of 10 at scale 2 repeats 5 times.
        // Up to 0.001 the look keeps its own repeats, which also avoids dividing by zero.
        if (entry.mat_scale > 0.001f) {
            o->look.repeatU = static_cast<float>(roundHalfEven(width / entry.mat_scale));
            o->look.repeatV = static_cast<float>(roundHalfEven(height / entry.mat_scale));
        }
        o->visible = true;
    }
    if (ok && settings.showObjectCodes && !shadow)
        codeLabel(key, m.slot, result);
    return ok;
}

bool SceneBuilder::polygonEnd(const MaterialLookup& m, const std::string& key,
                              BuildResult& result) {
    const std::size_t n = m_group.size();
    const table_data_3d& entry = m_table.entry(m.slot);
    bool ok = true;
    bool rings = false;
    for (const GroupPoint& point : m_group)
        rings = rings || point.digit == '6';
    SceneObject* o =
        rings ? make(ObjectKind::MultiPolygon, result, 10000) : make(ObjectKind::Polygon, result);
    if ((ok = o != nullptr)) {
        o->Tag = m.slot;
        o->Hint = key;
        o->Pickable = entry.mat_pickable;
        o->scaleY = m_geometry.geoFactor;
        if (m.found)
            o->look = m_materials.lookOf(entry, m.bitmapMat);
        if (rings) {
            // Rings end at points of digit 6; the last runs from after the last such
            // point to point n - 1 and is added first.
            std::vector<std::pair<std::size_t, std::size_t>> ringRanges;
            std::size_t start = 0;
            for (std::size_t i = 0; i < n; ++i)
                if (m_group[i].digit == '6') {
                    ringRanges.emplace_back(start, i);
                    start = i + 1;
                }
            // The group's last point repeats its first, which belongs to another ring, so the
            // range stops at n - 2. With 8 points and digit 6 at index 3 the ranges become 4 to 6,
            // then 0 to 3, and ringStarts holds 0 and 3.
            if (start + 1 < n)
                ringRanges.insert(ringRanges.begin(), {start, n - 2});
            else if (start < n)
                ringRanges.insert(ringRanges.begin(), {start, n - 1});
            for (const auto& [from, to] : ringRanges) {
                o->ringStarts.push_back(static_cast<int>(o->nodes.size()));
                for (std::size_t i = from; i <= to; ++i)
                    o->nodes.push_back(m_group[i].p);
            }
        } else {
            o->TagFloat = m_group[0].group;
            for (const GroupPoint& point : m_group)
                o->nodes.push_back(point.p);
            if (settings.showEdges) {
                // The outline is an object of its own and not pickable, so a click finds the
                // polygon; a full edge table ends the read.
                SceneObject* edge = make(ObjectKind::EdgeLine, result);
                if (edge != nullptr) {
                    // The polygon may have moved when the edge table grew apart from it;
                    // take its nodes from the group.
                    for (const GroupPoint& point : m_group)
                        edge->nodes.push_back(point.p);
                    edge->lineColour = Colour{0.753f, 0.753f, 0.753f, 1};
                    edge->size = settings.lineWidthScale;
                    edge->Pickable = false;
                    edge->Tag = m.slot;
                    edge->visible = true;
                } else {
                    ok = false;
                }
            }
        }
        o->visible = true;
        if (ok) {
            snapCubes(m.slot, result);
            if (settings.showObjectCodes)
                codeLabel(key, m.slot, result);
        }
    }
    return ok;
}

} // namespace zov::viewer3d
