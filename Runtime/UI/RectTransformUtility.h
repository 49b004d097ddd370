#pragma once
// Screen-point tests and pixel snapping of UI rectangles, for input and pixel-perfect layout.
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Camera;
class RectTransform;
class Transform;

namespace UI
{
class Canvas;

namespace RectTransformUtility
{
// Whether the screen point lies on the rectangle: without a camera in the rectangle's world x and
// y (its edges count), with one where the camera's ray through the point meets it.
bool RectangleContainsScreenPoint(RectTransform& rect, const Vector2f& point, const Camera* camera);
// The sub-pixel part of the positions of the transform's ancestors below the canvas transform,
// in the transform's units, that snapping the transform alone would leave out.
Vector3f AccumulatePixelOffset(const Transform& transform, const Transform* canvasTransform, float scale);
// The point, in the transform's space, moved onto the canvas's pixel grid; unchanged on a world
// canvas, a canvas without scale or without its own rectangle, or without transform or canvas.
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* transform, Canvas* canvas);
// The rectangle with its edges on the canvas's pixel grid (the same conditions); (0, 0, 0, 0)
// without a rectangle.
Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas);
} // namespace RectTransformUtility
} // namespace UI
