/*
 * Converts between a vertical field of view and focal lengths in pixels, and turns a pin-hole
 * camera into a projection matrix for drawing over its frame.
 */
#include "Platform/ARTracking/CameraModel.h"
#include <cmath>

namespace ark
{
namespace
{
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
}

CameraModel CameraModel::FromVerticalFieldOfView(int width, int height, double fovYDegrees)
{
    CameraModel camera;
    camera.width = width;
    camera.height = height;
    // Half the height over the tangent of half the angle: 480 rows at 90 degrees give 240 / 1 =
    // 240 pixels.
    camera.fy = 0.5 * height / std::tan(0.5 * fovYDegrees * kDegreesToRadians);
    camera.fx = camera.fy;
    camera.cx = 0.5 * width;
    camera.cy = 0.5 * height;
    return camera;
}

double CameraModel::VerticalFieldOfViewDegrees() const
{
    return fy > 0 ? 2.0 * std::atan(0.5 * height / fy) / kDegreesToRadians : 0.0;
}

std::array<float, 16> CameraModel::ProjectionMatrix(float nearPlane, float farPlane) const
{
    std::array<float, 16> m{};
    // An unusable size, focal length or plane order yields the all-zero matrix.
    if (width <= 0 || height <= 0 || fx <= 0 || fy <= 0 || farPlane <= nearPlane)
        return m;
    m[0] = float(2.0 * fx / width);
    m[5] = float(2.0 * fy / height);
    // The principal point off the centre shifts the image; x grows right, y grows up on screen.
    m[8] = float(1.0 - 2.0 * cx / width);
    m[9] = float(2.0 * cy / height - 1.0);
    // Together with m[14] this maps z = -near to -1 and z = -far to 1 after the divide by w, which
    // m[11] makes -z.
    m[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m[11] = -1.0f;
    m[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    return m;
}
} // namespace ark
