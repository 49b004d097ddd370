/*
 * Holds the rectangle, matrix and clip-plane arithmetic behind camera rendering, with two scope
 * guards that put device matrices back. Pixel rectangles are rounded edge by edge, then set as the
 * viewport. Points go between world and screen through matrices the caller supplies, while the
 * full-screen and clip-plane helpers read the device's present state and so must run after that
 * state is set. The guards end by refreshing the clip-plane shader values, which would otherwise
 * still describe the matrices used inside the scope.
 */
#include "Runtime/Camera/Core/CameraUtility.h"
#include <cmath>
#include <string>
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
// Just below 1: a negative edge plus a half rounds down instead of toward zero.
constexpr float kRoundDownBias = 0.99999994f;
constexpr float kProjectEpsilon = 1e-7f;
constexpr float kUnprojectDistanceEpsilon = 1e-6f;
// Depth of the unprojected point in clip space: inside the frustum for any sane near and far.
constexpr float kUnprojectClipDepth = 0.95f;

// The cast truncates toward zero, so negatives need the extra bias: -0.7 becomes -0.2, then about
// -1.2, and ends as -1. A positive 10.6 becomes 11.1 and ends as 11.
int RoundEdgeToNearestPixel(float value)
{
    float shifted = value + 0.5f;
    if (shifted < 0.0f)
        shifted -= kRoundDownBias;
    return static_cast<int>(shifted);
}

// A far edge of 10.5 gives 11, while -0.7 gives 0.
int RoundFarEdgeToNearestPixel(float value)
{
    const float shifted = value + 0.5f;
    return shifted < 0.0f ? 0 : static_cast<int>(shifted);
}

Vector4f ApplyMatrixRow(const Matrix4x4f& matrix, int row, const Vector3f& point)
{
    return Vector4f(matrix.Get(row, 0) * point.x, matrix.Get(row, 1) * point.y, matrix.Get(row, 2) * point.z, matrix.Get(row, 3));
}

float SumOfRow(const Matrix4x4f& matrix, int row, const Vector3f& point)
{
    const Vector4f terms = ApplyMatrixRow(matrix, row, point);
    return terms.x + terms.y + terms.z + terms.w;
}

// The offset is divided by the same length as the normal, which makes the plane equation yield a
// true distance: (0, 0, 2, 6) becomes (0, 0, 1, 3). The normal must not be zero.
Vector4f NormalizedPlane(const Vector4f& plane)
{
    const float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
    return Vector4f(plane.x / length, plane.y / length, plane.z / length, plane.w / length);
}
} // namespace

RectInt AdjustDeviceRectNoOp(GfxDevice& /*device*/, const RectInt& rect)
{
    return rect;
}

// Edges are rounded, not the size, so rectangles that share an edge at 10.4 meet at pixel 10. With
// x 0.4 and width 10.2 the edges are 0 and 11, giving a width of 11.
RectInt RectfToRectIntRounded(const Rectf& rect)
{
    const int xMin = RoundEdgeToNearestPixel(rect.x);
    const int yMin = RoundEdgeToNearestPixel(rect.y);
    const int xMax = RoundFarEdgeToNearestPixel(rect.x + rect.width);
    const int yMax = RoundFarEdgeToNearestPixel(rect.y + rect.height);
    return RectInt(xMin, yMin, xMax - xMin, yMax - yMin);
}

void SetViewportRect(GfxDevice& device, const Rectf& rect)
{
    device.SetViewport(AdjustDeviceRectNoOp(device, RectfToRectIntRounded(rect)));
}

void BuildPixelOrthoMatrix(const Rectf& rect, Matrix4x4f& out)
{
    out.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
}

// The answer depends on the active render texture, so ask after the target has been set.
Vector2f GetHalfTexelOffset()
{
    if (!gGraphicsCaps.needsHalfTexelOffset)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(0.5f, RenderTexture::GetActive() != nullptr ? 0.5f : -0.5f);
}

void AddHalfTexelOffset(bool flipY, Matrix4x4f& projection)
{
    Vector2f offset = GetHalfTexelOffset();
    if (flipY)
        offset.y = -offset.y;
    // Elements 12 and 13 hold the x and y translation, 0 and 5 the scales. For a pixel projection
    // 100 wide the scale is 0.02, so an offset of 0.5 shifts the result by 0.01, half a pixel in
    // clip space.
    projection[12] -= offset.x * projection[0];
    projection[13] -= offset.y * projection[5];
}

void LoadFullScreenOrthoMatrix(int flags, GfxDevice& device, float nearPlane, float farPlane)
{
    float dx = 0.0f;
    float dy = 0.0f;
    if (gGraphicsCaps.needsHalfTexelOffset && (flags & 1) == 0)
    {
        const RectInt viewport = device.GetViewport();
        // Half a pixel as a share of the unit square: 0.0025 for a viewport 200 wide. An empty
        // viewport gets no offset, which avoids a division by zero.
        dx = viewport.width != 0 ? 0.5f / float(viewport.width) : 0.0f;
        dy = viewport.height != 0 ? 0.5f / float(viewport.height) : 0.0f;
        if (RenderTexture::GetActive() == nullptr)
            dy = -dy;
    }
    Matrix4x4f projection;
    projection.SetOrtho(dx, dx + 1.0f, dy, dy + 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
}

void UpdateCameraClipPlanes(GfxDevice& device)
{
    // The world matrix is left out, so the planes come out in world space.
    const Matrix4x4f worldToClip = device.GetDeviceProjectionMatrix() * device.GetViewMatrix();
    Vector4f planes[6];
    ExtractProjectionPlanes(worldToClip, planes);
    static int sClipPlaneIDs[6] = {-1, -1, -1, -1, -1, -1};
    // The IDs are looked up once and kept for later calls; the search repeats as long as the first
    // one is still negative. A name without an ID is skipped when the planes are written.
    if (sClipPlaneIDs[0] < 0)
    {
        for (int i = 0; i < 6; ++i)
        {
            const std::string name = "orlen_CameraWorldClipPlanes" + std::to_string(i);
            FindBuiltinVector(name.c_str(), &sClipPlaneIDs[i]);
        }
    }
    BuiltinParamBlock& params = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
    {
        if (sClipPlaneIDs[i] >= 0)
            params.GetVector(sClipPlaneIDs[i]) = planes[i];
    }
}

// A point is inside when -w <= x <= w, and likewise for y and z. The left bound rewritten is row 3
// plus row 0 >= 0, the right one row 3 minus row 0 >= 0. For an identity matrix the left plane is
// (1, 0, 0, 1), that is x >= -1.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Vector4f planes[6])
{
    const Vector4f r0 = matrix.GetRow(0);
    const Vector4f r1 = matrix.GetRow(1);
    const Vector4f r2 = matrix.GetRow(2);
    const Vector4f r3 = matrix.GetRow(3);
    const auto add = [](const Vector4f& a, const Vector4f& b) { return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); };
    const auto sub = [](const Vector4f& a, const Vector4f& b) { return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); };
    planes[0] = NormalizedPlane(add(r3, r0));
    planes[1] = NormalizedPlane(sub(r3, r0));
    planes[2] = NormalizedPlane(add(r3, r1));
    planes[3] = NormalizedPlane(sub(r3, r1));
    planes[4] = NormalizedPlane(add(r3, r2));
    planes[5] = NormalizedPlane(sub(r3, r2));
}

void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6])
{
    Vector4f extracted[6];
    ExtractProjectionPlanes(matrix, extracted);
    for (int i = 0; i < 6; ++i)
        planes[i] = Plane(Vector3f(extracted[i].x, extracted[i].y, extracted[i].z), extracted[i].w);
}

bool ProjectWorldToScreen(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                          const RectInt& viewport, Vector3f& out)
{
    // The perspective divide needs w away from zero. A point behind a perspective camera has a
    // negative w and still succeeds, so callers tell it by the negative out.z.
    const float w = SumOfRow(worldToClip, 3, point);
    if (std::fabs(w) <= kProjectEpsilon)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    const float clipX = SumOfRow(worldToClip, 0, point);
    const float clipY = SumOfRow(worldToClip, 1, point);
    // Maps -1...1 onto the viewport: with x 0 and width 800, a centred point gives (0 + 1) * 800 *
    // 0.5 = 400.
    out.x = float(viewport.x) + (clipX / w + 1.0f) * float(viewport.width) * 0.5f;
    out.y = float(viewport.y) + (clipY / w + 1.0f) * float(viewport.height) * 0.5f;
    // The camera looks along its negative z axis, hence the minus sign.
    out.z = -Dot(point - cameraToWorld.GetPosition(), cameraToWorld.GetAxisZ());
    return true;
}

bool UnprojectScreenToWorld(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                            const RectInt& viewport, Vector3f& out)
{
    // The inverse of the mapping in ProjectWorldToScreen: 400 in a viewport 800 wide gives 0. The
    // viewport must have a non-zero width and height.
    const float ndcX = (screen.x - float(viewport.x)) * 2.0f / float(viewport.width) - 1.0f;
    const float ndcY = (screen.y - float(viewport.y)) * 2.0f / float(viewport.height) - 1.0f;
    const Vector3f ndc(ndcX, ndcY, kUnprojectClipDepth);
    const float w = SumOfRow(clipToWorld, 3, ndc);
    if (std::fabs(w) <= kProjectEpsilon)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    const Vector3f point(SumOfRow(clipToWorld, 0, ndc) / w, SumOfRow(clipToWorld, 1, ndc) / w, SumOfRow(clipToWorld, 2, ndc) / w);
    const Vector3f cameraPosition = cameraToWorld.GetPosition();
    const Vector3f cameraZ = cameraToWorld.GetAxisZ();
    const Vector3f offset = point - cameraPosition;
    const float along = -Dot(offset, cameraZ);
    // The perspective case below divides by this distance.
    if (std::fabs(along) < kUnprojectDistanceEpsilon)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    // A bottom row of exactly (0, 0, 0, 1) keeps w at 1 for any point, which means the view rays
    // are parallel.
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f && clipToWorld.Get(3, 2) == 0.0f &&
                              clipToWorld.Get(3, 3) == 1.0f;
    // Parallel rays slide the point along the view direction: at distance 95 with screen.z 10 it
    // moves 85 back toward the camera. Perspective rays all start at the camera, so the offset is
    // scaled instead, here by 10 / 95.
    if (orthographic)
        out = point - (-cameraZ) * (along - screen.z);
    else
        out = cameraPosition + offset * (screen.z / along);
    return true;
}

// The device is held by reference and must outlive the guard.
SavedDeviceMatrices::SavedDeviceMatrices(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

SavedDeviceMatrices::~SavedDeviceMatrices()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    // Comes last because it reads the projection and view just put back.
    UpdateCameraClipPlanes(m_Device);
}

SavedViewProjection::SavedViewProjection(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

// The world matrix is not saved here; code that changes it inside the scope needs
// SavedDeviceMatrices.
SavedViewProjection::~SavedViewProjection()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    UpdateCameraClipPlanes(m_Device);
}

