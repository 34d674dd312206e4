/*
 * Moves a camera by editing its eye and target in place; nothing is remembered between calls
 * except what the Camera holds. Most moves derive the viewing axes or the plane distance from the
 * current eye and target, so each starts from where the previous one ended. The stored
 * cameraTurnAngle is the exception: turnTarget builds on it instead of on the actual direction.
 * SetCameraTurnAngle must therefore run after a move that changes the heading and before the next
 * turnTarget.
 */
#include "viewer3d/core/camera_rules.h"

#include "base/core/plane_geometry.h"
#include "viewer3d/core/vec3_maths.h"

#include <algorithm>
#include <cmath>

namespace zov::viewer3d {

namespace {

// Distance on X and Z with the height left out. Callers take it before they overwrite either
// point, since it is measured from both.
double planeDistance(const Camera& c) {
    return zov::base::distance2D(c.eye.x, c.eye.z, c.target.x, c.target.z);
}

} // namespace

EyeAxes eyeAxes(const Camera& camera) {
    EyeAxes axes;
    axes.forward = normalised(sub(camera.target, camera.eye));
    // Within about 0.8 degrees of vertical the cross product with Y almost vanishes and right
    // would have no stable direction, so X stands in for it. Looking along +X gives right = +Z and
    // up = +Y.
    Vec3 worldUp{0, 1, 0};
    if (std::abs(dot(axes.forward, worldUp)) > 0.9999)
        worldUp = {1, 0, 0};
    axes.right = normalised(cross(axes.forward, worldUp));
    axes.up = cross(axes.right, axes.forward);
    return axes;
}

void moveForward(Camera& camera, double s) {
    const Vec3 before = camera.eye;
    const EyeAxes axes = eyeAxes(camera);
    camera.eye = add(camera.eye, scaled(axes.forward, s));
    // The correction follows the tilted up axis, so it adds forward travel and restores the height
    // only partly. Looking 30 degrees down with s = 10, the first step gives 8.66 forward and -5
    // in height; adding 5 along up gives 11.16 forward and -0.67.
    camera.eye = add(camera.eye, scaled(axes.up, -(camera.eye.y - before.y)));
    camera.target.x += camera.eye.x - before.x;
    camera.target.z += camera.eye.z - before.z;
}

void slide(Camera& camera, double s) {
    const Vec3 before = camera.eye;
    camera.eye = add(camera.eye, scaled(eyeAxes(camera).right, s));
    camera.target = add(camera.target, sub(camera.eye, before));
}

// Eye and target get the same delta, so viewing direction and distance stay as they were. With a
// tilted view, up also has a horizontal part.
void lift(Camera& camera, double s) {
    const Vec3 delta = scaled(eyeAxes(camera).up, s);
    camera.eye = add(camera.eye, delta);
    camera.target = add(camera.target, delta);
}

// The new direction comes from the stored angle alone, so the target jumps if that angle no longer
// matches the view. compassView, swapEyeAndTarget and input3Dx can change the direction without
// updating it. The target keeps its height and plane distance; with the eye straight above or
// below it, that distance is 0 and nothing turns.
void turnTarget(Camera& camera, double a, std::string_view angleUnit) {
    camera.cameraTurnAngle += a;
    const double r = planeDistance(camera);
    const double t = zov::base::angleToRadians(camera.cameraTurnAngle, angleUnit);
    camera.target.x = camera.eye.x + r * std::cos(t);
    camera.target.z = camera.eye.z + r * std::sin(t);
}

void SetCameraTurnAngle(Camera& camera, std::string_view angleUnit) {
    double t = std::atan2(camera.target.z - camera.eye.z, camera.target.x - camera.eye.x);
    // atan2 gives -pi to pi; the shift makes it 0 to 2 pi, so a target towards -Z reads 270
    // degrees, not -90.
    if (t < 0)
        t += 2 * M_PI;
    camera.cameraTurnAngle = zov::base::radiansToAngle(t, angleUnit);
}

void compassView(Camera& camera, char side) {
    const double d = planeDistance(camera);
    camera.eye.x = camera.target.x;
    camera.eye.z = camera.target.z;
    switch (side) {
    case 'N':
        camera.eye.x = camera.target.x + d;
        break;
    case 'S':
        camera.eye.x = camera.target.x - d;
        break;
    case 'E':
        camera.eye.z = camera.target.z + d;
        break;
    // Any letter other than N, S and E lands here, not just W.
    default:
        camera.eye.z = camera.target.z - d;
        break;
    }
}

void swapEyeAndTarget(Camera& camera) {
    std::swap(camera.eye, camera.target);
}

void moveCloser(Camera& camera, bool towards) {
    // The step shrinks with the distance, so moving closer never reaches the target, and closer
    // then farther does not cancel out: 100 becomes 95, then 99.75.
    const Vec3 step = scaled(sub(camera.target, camera.eye), 0.05);
    camera.eye = towards ? add(camera.eye, step) : sub(camera.eye, step);
}

double stepFactor(bool ctrl, bool shift) {
    return ctrl ? 0.2 : (shift ? 5.0 : 1.0);
}

void wheel(Camera& camera, bool towardsUser) {
    if (!towardsUser)
        camera.focalLength += 5;
    else if (camera.focalLength > 20)
        camera.focalLength -= 5;
}

double northArrowAngle(const Camera& camera) {
    const double dx = camera.target.x - camera.eye.x;
    const double dz = camera.target.z - camera.eye.z;
    double a = dx != 0 ? std::atan(dz / dx) * 180 / M_PI : (dz >= 0 ? 90.0 : -90.0);
    // Turns atan's half circle into a full one, the viewing direction plus 180: towards +X gives
    // 180, +Z 270, -X 360 and -Z 90.
    if (dx >= 0)
        a += 180;
    else if (dz >= 0)
        a += 360;
    return a;
}

Camera firstView(const SceneBounds& bounds) {
    Camera camera;
    camera.target = {(bounds.minX + bounds.maxX) / 2, (bounds.minY + bounds.maxY) / 2,
                     (bounds.minZ + bounds.maxZ) / 2};
    double e = bounds.maxX - bounds.minX;
    if (e < 0.01)
        e = bounds.maxZ - bounds.minZ;
    if (e < 0.01)
        e = 10;
    // Equal offsets back and up look 45 degrees down along +X, which agrees with the default
    // cameraTurnAngle of 0. An extent of 200 puts the camera 160 back and 160 up.
    camera.eye = {camera.target.x - 0.8 * e, camera.target.y + 0.8 * e, camera.target.z};
    return camera;
}

void input3Dx(Camera& camera, const Vec3& translation, const Vec3& rotationAxis, double angle) {
    // Device axes to the scene: translation (Tx, Tz, -Ty), rotation axis (Rx, Rz, Ry).
    const double tx = translation.x;
    const double ty = translation.y;
    const double tz = translation.z;
    auto frame = [&]() {
        EyeAxes f;
        f.forward = normalised(sub(camera.target, camera.eye));
        const Vec3 reference = std::abs(f.forward.x) < 1e-12 && std::abs(f.forward.z) < 1e-12
                                   ? Vec3{1, 0, 0}
                                   : Vec3{0, 1, 0};
        f.up = normalised(sub(reference, scaled(f.forward, dot(reference, f.forward))));
        f.right = cross(f.up, f.forward);
        return f;
    };
    EyeAxes f = frame();
    // This frame's right is up x forward, opposite to the one in eyeAxes, hence the minus on tx.
    // Moving both points keeps the view direction.
    const Vec3 move = add(add(scaled(f.right, -0.01 * tx), scaled(f.up, 0.01 * tz)),
                          scaled(f.forward, 0.01 * ty));
    camera.eye = add(camera.eye, move);
    camera.target = add(camera.target, move);
    const double w = 0.01 * -ty;
    // Works out as 1 + 0.0001 * ty: a push of 100 divides the distance to the target by 1.01.
    const double divisor = 1 - 0.01 * w;
    const double factor = divisor != 0 ? 1 / divisor : 0;
    camera.eye = add(camera.target, scaled(sub(camera.eye, camera.target), factor));

    f = frame();
    const double turn = -0.02 * angle * rotationAxis.z * M_PI / 180;
    double pitch = -0.02 * angle * rotationAxis.x * M_PI / 180;
    const double d = length(sub(camera.target, camera.eye));
    const double dh = camera.target.y - camera.eye.y;
    // Rounding can make the difference slightly negative when the view is vertical, and sqrt would
    // then give NaN.
    const double h = std::sqrt(std::max(0.0, d * d - dh * dh));
    auto offset = [&](double p) {
        return add(
            add(scaled(f.right, std::sin(turn) * std::cos(p) * h), scaled(f.up, std::sin(p) * d)),
            // Along D towards the camera, so that a twist keeps the distance.
            scaled(f.forward, -(std::cos(turn) * std::cos(p) * h - h)));
    };
    auto notVertical = [&](const Vec3& eye) {
        const Vec3 v = normalised(sub(camera.target, eye));
        const double angleToVertical = std::acos(std::clamp(v.y, -1.0, 1.0)) * 180 / M_PI;
        return angleToVertical >= 1 && angleToVertical <= 179;
    };
    Vec3 delta = offset(pitch);
    // A pitch that would bring the view within 1 degree of vertical is dropped, while the turn
    // still applies.
    if (!notVertical(add(camera.eye, delta))) {
        pitch = 0;
        delta = offset(pitch);
    }
    camera.eye = add(camera.eye, delta);
}

bool eyeAndTargetApart(const Camera& camera) {
    return length(sub(camera.eye, camera.target)) >= 0.01;
}

} // namespace zov::viewer3d
