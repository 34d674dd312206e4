#pragma once
// Spatial geometry: lines, planes, triangles, spheres and vectors in three dimensions.
// Degeneracy is tested against realTolerance and reported through results, never by NaN.

#include <array>

namespace zov::base {

struct Vector3 {
    double x = 0; // first coordinate
    double y = 0; // second coordinate
    double z = 0; // third coordinate
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(double s, const Vector3& a);
double dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
double norm(const Vector3& a);

// Spatial distance; the plane distance when either third coordinate is undefined.
double distance3D(const Vector3& p, const Vector3& q);
// Foot of the perpendicular from p onto the line a-b (a itself when a and b coincide).
Vector3 perpendicularFoot3D(const Vector3& p, const Vector3& a, const Vector3& b);
// The mutually closest points of two lines; false for a degenerate or parallel pair.
bool closestPointsOfLines3D(const Vector3& a1, const Vector3& b1, const Vector3& a2,
                            const Vector3& b2, Vector3& p1, Vector3& p2);

struct PlaneCoefficients {
    double a = 0, b = 0, c = 0, d = 0; // a x + b y + c z + d = 0
};
PlaneCoefficients planeCoefficients(const Vector3& p1, const Vector3& p2, const Vector3& p3);
// Intersection of the line a-b with the plane through p1, p2, p3; parallel set (x untouched)
// when the line runs along the plane.
void linePlaneIntersection(const Vector3& p1, const Vector3& p2, const Vector3& p3,
                           const Vector3& a, const Vector3& b, Vector3& x, bool& parallel);
// Projection of q onto the plane; false (x untouched) when the three points define no plane.
bool projectOntoPlane(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& q,
                      Vector3& x);
double triangleArea3D(const Vector3& a, const Vector3& b, const Vector3& c);
// p lies in the triangle (area test with 0.1 % slack); false for a degenerate triangle.
bool insideTriangle3D(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);

// Sphere through four points; shows "The points dont define a sphere!" and returns false
// (outputs untouched) when they lie in one plane.
bool sphereThroughPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                         Vector3& centre, double& radius);

using Matrix4 = std::array<std::array<double, 4>, 4>;
// Determinant of the leading n x n block (n 1 to 4).
double determinant(const Matrix4& m, int n);

// v rotated by `angle` (radians, right-handed) about the unit vector `axis`.
Vector3 rotateAboutAxis(const Vector3& v, const Vector3& axis, double angle);

// A vector of `length` perpendicular to b - a, turned by `angle` about it; the zero vector
// only when a and b coincide. Works for every direction, (1,1,1) included.
Vector3 perpendicularVector3D(const Vector3& a, const Vector3& b, double angle, double length);

// A triangle with room for a fourth corner (the clip may leave a quadrilateral).
struct ClipTriangle {
    std::array<Vector3, 3> vertices;
    Vector3 fourth;
};
// Keeps the part behind the plane (normal, point): 0 nothing behind (unchanged); 3 all
// behind (unchanged) or one vertex behind (the record holds that part); 4 two vertices
// behind (the record holds the quadrilateral, fourth corner included); -1 a vertex on the
// plane with the others on both sides (unchanged).
int clipTriangleByPlane(ClipTriangle& triangle, const Vector3& normal, const Vector3& point);

} // namespace zov::base
