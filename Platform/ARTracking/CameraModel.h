#pragma once
#include <array>

namespace ark
{
// A pin-hole camera without lens distortion: focal lengths and principal point in pixels.
struct CameraModel
{
    int width = 0;
    int height = 0;
    double fx = 0, fy = 0, cx = 0, cy = 0;

    // The camera of a frame of that size whose vertical field of view is the given angle.
    static CameraModel FromVerticalFieldOfView(int width, int height, double fovYDegrees);
    double VerticalFieldOfViewDegrees() const;
    // An OpenGL-style projection (column-major) for drawing over the frame: x right, y up, looking
    // along −z, so a camera-space point (x, y, z) of the kit's frame (y down, z forward) is drawn
    // at (x, −y, −z).
    std::array<float, 16> ProjectionMatrix(float nearPlane, float farPlane) const;
};
} // namespace ark
