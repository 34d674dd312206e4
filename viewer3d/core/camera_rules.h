#pragma once
// The viewer's camera model: one camera that always aims at a target point, moved by
// the keys, the on-screen controls, the camera buttons and the 3D mouse. Positions are
// scene coordinates (y up). Angles of cameraTurnAngle are in the project's angle unit.

#include "viewer3d/core/scene_geometry.h"

#include <string>
#include <string_view>

namespace zov::viewer3d {

struct Camera {
    Vec3 eye;
    Vec3 target;
    double focalLength = 50;
    double cameraTurnAngle = 0; // project angle unit
};

// The camera's eye-space axes: forward towards the target, right, and up.
struct EyeAxes {
    Vec3 forward, right, up;
};
EyeAxes eyeAxes(const Camera& camera);

// Up and Down arrows: forward by s along the viewing direction, back to about the old
// height along the up direction; the target follows on X and Z.
void moveForward(Camera& camera, double s);
// Left and Right arrows: right by s in eye space; the target follows on all axes.
void slide(Camera& camera, double s);
// Alt with Up or Down: lift by s along the camera's up direction; the target follows.
void lift(Camera& camera, double s);
// Alt with Left or Right: the target turns about the camera by a (project unit).
void turnTarget(Camera& camera, double a, std::string_view angleUnit);
// SetCameraTurnAngle: the direction from camera to target, cosine with X, sine with Z.
void SetCameraTurnAngle(Camera& camera, std::string_view angleUnit);
// "N", "S", "Ø", "V": the camera to the same height at the plane distance from the target
// on +X, -X, +Z or -Z.
void compassView(Camera& camera, char side); // 'N', 'S', 'E' (Ø), 'W' (V)
// "<+>": camera and target exchange places.
void swapEyeAndTarget(Camera& camera);
// Closer (towards, true) or farther: 5 % of the camera-to-target vector.
void moveCloser(Camera& camera, bool towards);
// The factor of the move and rotation steps: 0.2 with Ctrl, else 5 with Shift.
double stepFactor(bool ctrl, bool shift);
// The wheel: towards the user lowers the focal length by 5 while above 20, away raises it.
void wheel(Camera& camera, bool towardsUser);
// The heading of the north arrow in degrees.
double northArrowAngle(const Camera& camera);

// The first view of a scene: the target at the bounds' centre, the camera 0.8 E back
// on the first axis and 0.8 E above, E the extent of the first axis (the second when
// below 0.01, 10 when that is below 0.01 too).
Camera firstView(const SceneBounds& bounds);

// The 3D mouse: one sensor event with the device's translation and rotation (axis and
// angle), as the main window turns it into camera moves.
void input3Dx(Camera& camera, const Vec3& translation, const Vec3& rotationAxis, double angle);

// "Øje- og sigte-punkt må ikke være ens!" when camera and target are closer than 0.01.
bool eyeAndTargetApart(const Camera& camera);

} // namespace zov::viewer3d
