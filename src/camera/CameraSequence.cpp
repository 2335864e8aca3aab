/*
 * Scripts camera motion as a function of a frame counter. Each animated case advances the counter,
 * computes the whole view from it and resets the lens values it does not animate, so switching
 * sequences leaves nothing behind from the last one. The keyboard case instead adds to the
 * camera's current state. Names are matched and reports printed separately.
 */
#include "camera/CameraSequence.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "math/Constants.h"
#include "math/Transforms.h"

namespace {

// The eye goes first because setLookAt measures the direction from it.
void aim(Camera& camera, const Point3& eye, const Point3& focus, const Vector3& up, double zoomDegrees) {
    camera.setEye(eye);
    camera.setLookAt(focus);
    camera.setUp(up);
    camera.setZoom(zoomDegrees);
}

void restoreImagePlane(Camera& camera) {
    camera.setCenterOfProjection(Point3(0, 0, 0));
    camera.setSkew(0);
    camera.setAspectRatio(1);
}

void restoreDefaults(Camera& camera) {
    restoreImagePlane(camera);
    camera.setNearFar(0.1, 30);
}

// "Near-Far", "near far" and "NEAR_FAR" all fold to "nearfar". The cast to unsigned char is needed
// because tolower is undefined for negative values other than EOF.
std::string folded(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Runs 0 to 249, then back to 0. Callers advance before using the frame, so a sequence entered at
// 0 first shows frame 1.
void advance(int& frame) { frame = (frame + 1) % kSequenceFrames; }

void printMatrix(std::ostream& out, const Matrix4& m) {
    for (int r = 0; r < 4; ++r) {
        out << "(" << m(r, 0) << ", " << m(r, 1) << ", " << m(r, 2) << ", " << m(r, 3) << ")\n";
    }
}
}  // namespace

int sequenceFromName(const std::string& name) {
    const std::string wanted = folded(name);
    for (int i = 0; i < kSequenceCount; ++i)
        if (folded(kSequenceNames[i]) == wanted) return i;
    return -1;
}

// Leaves skew, aspect ratio and center of projection as they are.
void placeAtStart(Camera& camera) {
    camera.setEye(Point3(3, 2, 6));
    camera.setLookAt(Point3(0, 0, 0));
    camera.setUp(Vector3(0, 1, 0));
    camera.setZoom(90);
    camera.setNearFar(0.1, 30);
}

void stepSequence(int sequence, int& frame, Camera& camera, const HeldKeys& keys) {
    const Point3 origin(0, 0, 0);
    const Point3 start(3, 2, 6);
    const Vector3 yAxis(0, 1, 0);
    switch (sequence) {
        case kSequenceFixed:
            frame = 0;
            aim(camera, start, origin, yAxis, 90);
            restoreDefaults(camera);
            break;
        case kSequenceEyePosition: {
            advance(frame);
            // 250 frames make one full turn of 2 pi, so the wrap is seamless; the height swings
            // four times per turn.
            const double a = frame * kPi / 125;
            aim(camera, Point3(6 * std::cos(a), std::sin(4 * a), 6 * std::sin(a)), origin, yAxis, 90);
            restoreDefaults(camera);
            break;
        }
        case kSequenceFocusPoint: {
            advance(frame);
            const double a = frame * kPi / 125;
            aim(camera, Point3(0, 2, 0), Point3(3.5 * std::cos(a), 0, 3.5 * std::sin(a)), yAxis, 90);
            restoreDefaults(camera);
            break;
        }
        case kSequenceZoom: {
            advance(frame);
            const double s = frame / 250.0;
            // A parabola in degrees: 5 at s = 0, 120 at s = 0.5, and back towards 5.
            aim(camera, start, origin, yAxis, (1 - s) * 460 * s + 5);
            restoreDefaults(camera);
            break;
        }
        case kSequenceRoll: {
            advance(frame);
            const double a = frame * kPi / 125;
            // Up turns about the world z axis, not about the viewing direction.
            aim(camera, start, origin, rotationZ(a) * yAxis, 90);
            restoreDefaults(camera);
            break;
        }
        case kSequenceNearFar: {
            advance(frame);
            const double s = frame / 250.0;
            aim(camera, start, origin, yAxis, 90);
            restoreImagePlane(camera);
            // First the near plane sweeps out towards the far one and back, then the far plane in and back.
            if (s < 0.5) {
                const double d = 2 * s;
                // The peak at d = 0.5 adds 14.4, so near reaches 14.9 and stays below the far
                // plane at 15.
                camera.setNearFar(0.5 + (1 - d) * 57.6 * d, 15);
            } else {
                const double d = 2 * (s - 0.5);
                // Likewise far comes in to 0.6 at its closest, still beyond the near plane at 0.5.
                camera.setNearFar(0.5, 15 - (1 - d) * 57.6 * d);
            }
            break;
        }
        case kSequenceKeyboard:
            frame = 0;
            camera.handleKeys(keys);
            break;
        // The IBar and -1 leave both camera and frame untouched.
        default:
            break;
    }
}

std::string cameraReport(const Camera& camera, int frame, int sequence) {
    const std::string rule(47, '-');
    std::ostringstream out;
    out << rule << "\n";
    out << "Frame # " << frame << " of sequence " << sequence << ":\n";
    out << "Projection matrix\n";
    printMatrix(out, camera.getProjection());
    out << "\n";
    out << "World to Camera\n";
    printMatrix(out, camera.getWorldToCamera());
    out << "\n";
    out << rule << "\n\n";
    return out.str();
}
