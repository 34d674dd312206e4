#pragma once
// The drawing tool ("Tegn") and the saving of every drawn and built object ("Gem data"):
// the points placed at the target, the records a finished drawing adds to the catalogue
// with their numbers and geometry digits, and the point catalogue of all objects with
// numbers 1, 2, 3 ... No Qt and no 3D kit.

#include "viewer3d/core/scene_geometry.h"
#include "viewer3d/core/scene_objects.h"

#include <string>
#include <vector>

namespace zov::viewer3d {

// The geometry digit of the points before the last and of the last point, by 3D type.
struct DrawnDigits {
    char middle = '1', last = '9';
};
DrawnDigits drawnDigitsOf(const std::string& type);
// Types whose points are drawn one by one (no line while drawing, no rubber band).
bool drawnAsPoints(const std::string& type);
// The codes of the drawing tool's list: "<code> | <type>" for the types it can draw.
bool drawableType(const std::string& type);

// The state of one drawing: the placed points in scene coordinates.
struct DrawingTool {
    bool drawing = false;
    std::string activeCode, activeType;
    double deltaZ = 0; // metres
    std::vector<Vec3> points;

    void start();
    // Appends the target lifted by deltaZ; false (nothing placed) while not drawing or when
    // the points the scene shares are all used.
    bool place(const Vec3& target, double dataHeightScale);
    // The status line: "Udpeg <n>. punkt".
    std::string prompt() const;
};

// "<code> | <type>" split into its trimmed halves.
void splitCodeChoice(const std::string& choice, std::string& code, std::string& type);

// The catalogue records of a finished drawing: numbers "<code><digit><i>" (K1.11, K1.12,
// K1.93 for a LINE of code K1), codes "<code>.<digit>", origin "NEW", the world points.
std::vector<std::string> drawnRecords(const std::vector<Vec3>& points, const std::string& code,
                                      const std::string& type, const SceneGeometry& geometry);

// The number after previous in "Gem data": its integer value plus one; "1" when it is none.
std::string nextNewPointNumber(const std::string& previous);
// A code with its geometry digit under the code system: appended directly for types 1 and 2,
// after "." for the others.
std::string codeWithDigit(const std::string& code, char digit, int codeSystemType);
// The code an object was built for, from its Hint ("pnr code opr" for eye points,
// "pnr,code" for symbols, else the code itself).
std::string codeOfHint(const std::string& hint, ObjectKind kind);

// "Gem data": areas, lines, point cubes (not snap cubes), spheres, pipes and symbols that
// are not deleted, numbered 1, 2, 3 ... over the whole file.
std::vector<std::string> saveDataRecords(const SceneObjects& objects, const SceneGeometry& geometry,
                                         int codeSystemType);

} // namespace zov::viewer3d
