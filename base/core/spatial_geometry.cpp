#include "base/core/spatial_geometry.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "platform/ui_port.h"

#include <cmath>

namespace zov::base {

Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3 operator*(double s, const Vector3& a) {
    return {s * a.x, s * a.y, s * a.z};
}
double dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(const Vector3& a) {
    return std::sqrt(dot(a, a));
}

double distance3D(const Vector3& p, const Vector3& q) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    if (isUndefinedReal(p.z) || isUndefinedReal(q.z))
        return std::sqrt(dx * dx + dy * dy);
    const double dz = q.z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3 perpendicularFoot3D(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 d = b - a;
    const double dd = dot(d, d);
    if (dd == 0.0)
        return a;
    return a + (dot(p - a, d) / dd) * d;
}

bool closestPointsOfLines3D(const Vector3& a1, const Vector3& b1, const Vector3& a2,
                            const Vector3& b2, Vector3& p1, Vector3& p2) {
    const Vector3 d1 = b1 - a1;
    const Vector3 d2 = b2 - a2;
    const auto tiny = [](const Vector3& v) {
        return std::fabs(v.x) < realTolerance && std::fabs(v.y) < realTolerance &&
               std::fabs(v.z) < realTolerance;
    };
    if (tiny(d1) || tiny(d2))
        return false;
    const double a = dot(d1, d1);
    const double b = dot(d1, d2);
    const double c = dot(d2, d2);
    const double denominator = a * c - b * b;
    if (denominator < realTolerance)
        return false;
    const Vector3 r = a1 - a2;
    const double d = dot(d1, r);
    const double e = dot(d2, r);
    const double s = (b * e - c * d) / denominator;
    const double t = (a * e - b * d) / denominator;
    p1 = a1 + s * d1;
    p2 = a2 + t * d2;
    return true;
}

PlaneCoefficients planeCoefficients(const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    const Vector3 n = cross(p2 - p1, p3 - p1);
    return {n.x, n.y, n.z, -dot(n, p1)};
}

void linePlaneIntersection(const Vector3& p1, const Vector3& p2, const Vector3& p3,
                           const Vector3& a, const Vector3& b, Vector3& x, bool& parallel) {
    const PlaneCoefficients pc = planeCoefficients(p1, p2, p3);
    const Vector3 n{pc.a, pc.b, pc.c};
    const double denominator = dot(n, b - a);
    if (std::fabs(denominator) < realTolerance) {
        parallel = true;
        return;
    }
    const double t = (dot(n, b) + pc.d) / denominator;
    x = b + t * (a - b);
    parallel = false;
}

bool projectOntoPlane(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& q,
                      Vector3& x) {
    const PlaneCoefficients pc = planeCoefficients(p1, p2, p3);
    const Vector3 n{pc.a, pc.b, pc.c};
    const double nn = dot(n, n);
    if (nn == 0.0)
        return false;
    x = q - ((dot(n, q) + pc.d) / nn) * n;
    return true;
}

double triangleArea3D(const Vector3& a, const Vector3& b, const Vector3& c) {
    const double la = norm(b - c);
    const double lb = norm(a - c);
    const double lc = norm(a - b);
    const double s = (la + lb + lc) / 2;
    const double q = s * (s - la) * (s - lb) * (s - lc);
    return q > 0 ? std::sqrt(q) : 0.0;
}

bool insideTriangle3D(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const double area = triangleArea3D(a, b, c);
    if (area <= 0.0)
        return false;
    return (triangleArea3D(p, b, c) + triangleArea3D(p, a, c) + triangleArea3D(p, a, b)) / area <
           1.001;
}

double determinant(const Matrix4& m, int n) {
    if (n <= 1)
        return m[0][0];
    if (n == 2)
        return m[0][0] * m[1][1] - m[0][1] * m[1][0];
    double result = 0;
    for (int column = 0; column < n; ++column) {
        Matrix4 minor{};
        for (int r = 1; r < n; ++r) {
            int k = 0;
            for (int c = 0; c < n; ++c)
                if (c != column)
                    minor[r - 1][k++] = m[r][c];
        }
        const double sign = column % 2 == 0 ? 1.0 : -1.0;
        result += sign * m[0][column] * determinant(minor, n - 1);
    }
    return result;
}

bool sphereThroughPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                         Vector3& centre, double& radius) {
    const std::array<Vector3, 4> p{p1, p2, p3, p4};
    Matrix4 m11{}, m12{}, m13{}, m14{}, m15{};
    for (int i = 0; i < 4; ++i) {
        const double s = dot(p[i], p[i]);
        m11[i] = {p[i].x, p[i].y, p[i].z, 1};
        m12[i] = {s, p[i].y, p[i].z, 1};
        m13[i] = {p[i].x, s, p[i].z, 1};
        m14[i] = {p[i].x, p[i].y, s, 1};
        m15[i] = {s, p[i].x, p[i].y, p[i].z};
    }
    const double d11 = determinant(m11, 4);
    if (d11 == 0.0) {
        zov::platform::ui().showError("The points dont define a sphere!");
        return false;
    }
    const Vector3 c{determinant(m12, 4) / (2 * d11), determinant(m13, 4) / (2 * d11),
                    determinant(m14, 4) / (2 * d11)};
    const double r2 = dot(c, c) - determinant(m15, 4) / d11;
    centre = c;
    radius = r2 > 0 ? std::sqrt(r2) : 0.0;
    return true;
}

Vector3 rotateAboutAxis(const Vector3& v, const Vector3& k, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Rodrigues: v c + (k x v) s + k (k.v)(1 - c)
    return c * v + s * cross(k, v) + (dot(k, v) * (1 - c)) * k;
}

Vector3 perpendicularVector3D(const Vector3& a, const Vector3& b, double angle, double length) {
    const Vector3 d = b - a;
    const double length2 = norm(d);
    if (length2 < realTolerance)
        return {};
    // The helper direction (1,1,1) keeps the orientation of the angle the suite has always
    // used; for directions close to it, the coordinate axis least aligned with d takes over
    // so that the cross products never vanish.
    Vector3 helper{1, 1, 1};
    Vector3 n1 = cross(d, helper);
    if (norm(n1) < 0.1 * length2 * norm(helper)) {
        const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
        helper = (ax <= ay && ax <= az) ? Vector3{1, 0, 0}
                                        : (ay <= az ? Vector3{0, 1, 0} : Vector3{0, 0, 1});
        n1 = cross(d, helper);
    }
    const Vector3 n2 = cross(d, n1);
    const Vector3 u1 = (1 / norm(n1)) * n1;
    const Vector3 u2 = (1 / norm(n2)) * n2;
    return length * (std::cos(angle) * u1 + std::sin(angle) * u2);
}

int clipTriangleByPlane(ClipTriangle& tri, const Vector3& normal, const Vector3& point) {
    const double nn = norm(normal);
    if (nn == 0.0)
        return -1;
    const Vector3 n = (1 / nn) * normal;
    std::array<double, 3> d{};
    int positive = 0, negative = 0;
    for (int i = 0; i < 3; ++i) {
        d[i] = dot(n, tri.vertices[i] - point);
        positive += d[i] > 0;
        negative += d[i] < 0;
    }
    if (negative == 0)
        return 0;
    if (positive == 0)
        return 3;
    const auto cut = [&](int i, int j) {
        const Vector3& vi = tri.vertices[i];
        const Vector3& vj = tri.vertices[j];
        return vi - (d[i] / (d[j] - d[i])) * (vj - vi);
    };
    if (positive == 1 && negative == 2) {
        const int f = d[0] > 0 ? 0 : (d[1] > 0 ? 1 : 2);
        const int n1 = (f + 1) % 3;
        const int n2 = (f + 2) % 3;
        const Vector3 c1 = cut(f, n1);
        const Vector3 c2 = cut(f, n2);
        // Corners in order around the quadrilateral: c2, c1, n1, n2.
        const Vector3 behind1 = tri.vertices[n1];
        const Vector3 behind2 = tri.vertices[n2];
        tri.vertices = {c1, behind1, behind2};
        tri.fourth = c2;
        return 4;
    }
    if (negative == 1 && positive == 2) {
        const int b = d[0] < 0 ? 0 : (d[1] < 0 ? 1 : 2);
        const int f1 = (b + 1) % 3;
        const int f2 = (b + 2) % 3;
        const Vector3 c1 = cut(b, f1);
        const Vector3 c2 = cut(b, f2);
        tri.vertices[f1] = c1;
        tri.vertices[f2] = c2;
        return 3;
    }
    return -1;
}

} // namespace zov::base
