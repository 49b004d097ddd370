/*
 * Tests screen points against UI rectangles, and rounds points and rectangle edges to a canvas's
 * pixels. Both adjusting functions take the same path: MakePixelGrid checks the conditions and
 * builds the matrices, AccumulatePixelOffset adds up what the ancestors contribute, and SnapToGrid
 * goes into canvas space, rounds there and comes back. A grid that is not valid ends that path
 * early and hands the input back as it was. Nothing is kept between calls.
 */
#include "Runtime/UI/RectTransformUtility.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
namespace RectTransformUtility
{
namespace
{
// Even-odd crossings of the quad's edges by the ray from the point towards +x.
bool PointInQuad(const Vector2f& point, const Vector2f (&quad)[4])
{
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const Vector2f& a = quad[i];
        const Vector2f& b = quad[j];
        // The first test is half-open, so a corner shared by two edges is not counted twice, and
        // it rejects a level edge before the division by b.y - a.y could be by zero. For the point
        // (5, 5) in a square from 0 to 10, only the edge at x = 10 lies to the right, and one
        // crossing means inside.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The distance from the point to the segment, the nearest point clamped to its ends.
float DistancePointSegment(const Vector2f& point, const Vector2f& a, const Vector2f& b)
{
    const Vector2f along = b - a;
    const float lengthSquared = Dot(along, along);
    // A segment of no length would divide by zero, so t stays 0 and the distance is the one to a.
    const float t = lengthSquared > 0.0f ? std::clamp(Dot(point - a, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Magnitude(point - (a + along * t));
}

// The matrix applied with the division by w; a w of magnitude 1e-7 or less gives the origin.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // Written as a negated comparison so that a NaN w also ends here.
    if (!(std::fabs(w) > 1e-7f))
        return Vector3f(0.0f, 0.0f, 0.0f);
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3);
    const float z = m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3);
    return Vector3f(x / w, y / w, z / w);
}

// What snapping a point of `transform` onto `canvas`'s pixel grid needs; valid only when every
// condition holds.
struct PixelGrid
{
    // Set last, once every other field is filled. An early return can leave scale or canvasRect
    // set while the matrices are not, so test this before reading the rest.
    bool valid = false;
    RectTransform* canvasRect = nullptr;
    float scale = 0.0f;
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    Vector2f origin;
};

PixelGrid MakePixelGrid(Transform* transform, Canvas* canvas)
{
    PixelGrid grid;
    if (transform == nullptr || canvas == nullptr || canvas->GetRenderMode() == kWorldSpace)
        return grid;
    grid.scale = canvas->GetScaleFactor();
    GameObject* canvasObject = canvas->GetGameObjectPtr();
    grid.canvasRect = canvasObject != nullptr ? AsRectTransform(canvasObject->GetTransformComponent()) : nullptr;
    if (grid.scale == 0.0f || grid.canvasRect == nullptr)
        return grid;
    // Applied right to left: the point goes from the transform's space to the world, then into the
    // canvas's space.
    grid.toCanvas = grid.canvasRect->GetWorldToLocalMatrix() * transform->GetLocalToWorldMatrix();
    InvertMatrix4x4Full(grid.toCanvas, grid.fromCanvas);
    const Rectf& canvasRect = grid.canvasRect->GetRect();
    grid.origin = Vector2f(canvasRect.x, canvasRect.y);
    grid.valid = true;
    return grid;
}

// Steps 4 to 6 of the snap: into the canvas, onto its pixels, and back.
Vector2f SnapToGrid(const PixelGrid& grid, const Vector3f& point)
{
    const Vector3f inCanvas = ProjectPoint(grid.toCanvas, point);
    const float s = grid.scale;
    // Rounds to whole pixels counted from the canvas rectangle's corner, so a fractional corner
    // keeps its fraction. With s = 2, origin.x = -50.5 and x = 3.3, floor(6.6 + 50.5 + 0.5) is 57,
    // and (-50.5 + 57) / 2 gives 3.25.
    const Vector3f snapped((grid.origin.x + std::floor(s * inCanvas.x - grid.origin.x + 0.5f)) / s,
                           (grid.origin.y + std::floor(s * inCanvas.y - grid.origin.y + 0.5f)) / s, inCanvas.z);
    const Vector3f back = ProjectPoint(grid.fromCanvas, snapped);
    return Vector2f(back.x, back.y);
}
} // namespace

bool RectangleContainsScreenPoint(RectTransform& rect, const Vector2f& point, const Camera* camera)
{
    const Rectf r = rect.GetRect();
    // The corners go round the rectangle in order. The edge tests join neighbours and the two
    // triangles share the diagonal from 0 to 2, so another order would break both.
    const Vector3f corners[4] = {rect.TransformPoint(Vector3f(r.x, r.y, 0.0f)), rect.TransformPoint(Vector3f(r.x, r.y + r.height, 0.0f)),
                                 rect.TransformPoint(Vector3f(r.x + r.width, r.y + r.height, 0.0f)),
                                 rect.TransformPoint(Vector3f(r.x + r.width, r.y, 0.0f))};
    if (camera == nullptr)
    {
        const Vector2f quad[4] = {Vector2f(corners[0].x, corners[0].y), Vector2f(corners[1].x, corners[1].y),
                                  Vector2f(corners[2].x, corners[2].y), Vector2f(corners[3].x, corners[3].y)};
        if (PointInQuad(point, quad))
            return true;
        // PointInQuad leaves out points on some edges: for a square from 0 to 10 it rejects (10,
        // 5). A distance of exactly zero to an edge brings those back in.
        float nearest = DistancePointSegment(point, quad[1], quad[0]);
        nearest = std::min(nearest, DistancePointSegment(point, quad[2], quad[1]));
        nearest = std::min(nearest, DistancePointSegment(point, quad[3], quad[2]));
        nearest = std::min(nearest, DistancePointSegment(point, quad[0], quad[3]));
        return nearest == 0.0f;
    }
    const Ray ray = camera->ScreenPointToRay(point);
    float t = 0.0f;
    return IntersectRayTriangle(ray, corners[0], corners[1], corners[2], t) || IntersectRayTriangle(ray, corners[0], corners[2], corners[3], t);
}

Vector3f AccumulatePixelOffset(const Transform& transform, const Transform* canvasTransform, float scale)
{
    float x = 0.0f;
    float y = 0.0f;
    // Starts at the parent, as the transform's own position is not part of the offset. If
    // canvasTransform is not among the ancestors, the walk runs on to the root.
    for (const Transform* ancestor = transform.GetParent(); ancestor != nullptr && ancestor != canvasTransform; ancestor = ancestor->GetParent())
    {
        const float d = ancestor->GetLocalPosition().x * scale;
        const float e = ancestor->GetLocalPosition().y * scale;
        // Adding 0.4999 sends an exact half down, unlike the 0.5 in SnapToGrid. A local x of 1.15
        // at scale 2 gives d = 2.3, which rounds to 2 and adds -0.3, or -0.15 after the division
        // by scale.
        x += std::floor(d + 0.4999f) - d;
        y += std::floor(e + 0.4999f) - e;
    }
    // The scale must not be zero here; MakePixelGrid turns such a canvas away before this is
    // called.
    return Vector3f(x / scale, y / scale, 0.0f);
}

Vector2f PixelAdjustPoint(const Vector2f& point, Transform* transform, Canvas* canvas)
{
    const PixelGrid grid = MakePixelGrid(transform, canvas);
    if (!grid.valid)
        return point;
    const Vector3f offset = AccumulatePixelOffset(*transform, grid.canvasRect, grid.scale);
    return SnapToGrid(grid, Vector3f(point.x, point.y, 0.0f) + offset);
}

Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas)
{
    if (rect == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const Rectf r = rect->GetRect();
    const PixelGrid grid = MakePixelGrid(rect, canvas);
    if (!grid.valid)
        return r;
    const Vector3f offset = AccumulatePixelOffset(*rect, grid.canvasRect, grid.scale);
    // Each edge is snapped through its midpoint, and only the coordinate across that edge is used
    // below. Width and height come from the snapped edges, so they can differ from the original
    // size by the rounding of both sides.
    const Vector2f left = SnapToGrid(grid, Vector3f(r.x, r.y + r.height * 0.5f, 0.0f) + offset);
    const Vector2f bottom = SnapToGrid(grid, Vector3f(r.x + r.width * 0.5f, r.y, 0.0f) + offset);
    const Vector2f right = SnapToGrid(grid, Vector3f(r.x + r.width, r.y + r.height * 0.5f, 0.0f) + offset);
    const Vector2f top = SnapToGrid(grid, Vector3f(r.x + r.width * 0.5f, r.y + r.height, 0.0f) + offset);
    return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}
} // namespace RectTransformUtility
} // namespace UI
