#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Plane.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"

class GfxDevice;
class VertexFormat;

// Small routines that cameras, render loops, blits and immediate drawing share. Main thread.

// Every pixel rectangle passes through here before it reaches the device; nothing to adjust on
// this platform.
RectInt AdjustDeviceRectNoOp(GfxDevice& device, const RectInt& rect);
// Edges rounded to the nearest pixel, negative left and bottom edges rounding down and right and
// top edges never below 0.
RectInt RectfToRectIntRounded(const Rectf& rect);
void SetViewportRect(GfxDevice& device, const Rectf& rect);
// Pixel space: (x, y) to (x + width, y + height), depth -1 ... 100.
void BuildPixelOrthoMatrix(const Rectf& rect, Matrix4x4f& out);

// (0.5, +0.5) with a render texture active and (0.5, -0.5) on the back buffer on devices that
// need the offset, else (0, 0).
Vector2f GetHalfTexelOffset();
void AddHalfTexelOffset(bool flipY, Matrix4x4f& projection);
// The unit square covers the viewport; the view becomes identity. Flags bit 0 skips the offset.
void LoadFullScreenOrthoMatrix(int flags, GfxDevice& device, float nearPlane, float farPlane);

// The device's clip planes from its projection and view into "orlen_CameraWorldClipPlanes0-5".
void UpdateCameraClipPlanes(GfxDevice& device);

// Left, right, bottom, top, near, far; inside where a·x + b·y + c·z + d >= 0, (a, b, c) of unit length.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Vector4f planes[6]);
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6]);

// Screen point (pixels, distance in front of the camera as z). False, with (0, 0, 0), on the
// camera plane.
bool ProjectWorldToScreen(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                          const RectInt& viewport, Vector3f& out);
// World point at distance screen.z in front of the camera under the screen point. False, with
// (0, 0, 0), for a degenerate projection.
bool UnprojectScreenToWorld(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                            const RectInt& viewport, Vector3f& out);

// Saves the device's world, view and projection matrices; puts them back (projection, view,
// world) and refreshes the clip planes when it ends.
class SavedDeviceMatrices
{
public:
    explicit SavedDeviceMatrices(GfxDevice& device);
    ~SavedDeviceMatrices();
    SavedDeviceMatrices(const SavedDeviceMatrices&) = delete;
    SavedDeviceMatrices& operator=(const SavedDeviceMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// The same for the view and projection only.
class SavedViewProjection
{
public:
    explicit SavedViewProjection(GfxDevice& device);
    ~SavedViewProjection();
    SavedViewProjection(const SavedViewProjection&) = delete;
    SavedViewProjection& operator=(const SavedViewProjection&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// Immediate drawers hold a CachedVertexFormat (VertexFormat.h) as a static value; position, colour
// and the first texture coordinate are mask 13.
