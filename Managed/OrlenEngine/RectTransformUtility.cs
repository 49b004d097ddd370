using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Screen points against UI rectangles, pixel snapping, and mirroring a layout.
    public sealed class RectTransformUtility
    {
        private RectTransformUtility() {}

        public static bool RectangleContainsScreenPoint(RectTransform rect, Vector2 screenPoint, Camera cam)
        {
            return INTERNAL_CALL_RectangleContainsScreenPoint(rect, ref screenPoint, cam);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern bool INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform rect, ref Vector2 screenPoint, Camera cam);

        public static Vector2 PixelAdjustPoint(Vector2 point, Transform elementTransform, Canvas canvas)
        {
            Vector2 output;
            INTERNAL_CALL_PixelAdjustPoint(ref point, elementTransform, canvas, out output);
            return output;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_PixelAdjustPoint(ref Vector2 point, Transform elementTransform, Canvas canvas, out Vector2 output);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Rect PixelAdjustRect(RectTransform rectTransform, Canvas canvas);

        // Without a camera, a ray along +z from 100 units in front of the screen point.
        public static Ray ScreenPointToRay(Camera cam, Vector2 screenPos)
        {
            if (cam != null)
                return cam.ScreenPointToRay(screenPos);
            Vector3 position = screenPos;
            position.z -= 100f;
            return new Ray(position, Vector3.forward);
        }

        public static bool ScreenPointToWorldPointInRectangle(RectTransform rect, Vector2 screenPoint, Camera cam, out Vector3 worldPoint)
        {
            worldPoint = Vector3.zero;
            Ray ray = ScreenPointToRay(cam, screenPoint);
            Plane plane = new Plane(rect.rotation * Vector3.back, rect.position);
            float distance;
            if (!plane.Raycast(ray, out distance))
                return false;
            worldPoint = ray.GetPoint(distance);
            return true;
        }

        public static bool ScreenPointToLocalPointInRectangle(RectTransform rect, Vector2 screenPoint, Camera cam, out Vector2 localPoint)
        {
            localPoint = Vector2.zero;
            Vector3 worldPoint;
            if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, out worldPoint))
                return false;
            localPoint = rect.InverseTransformPoint(worldPoint);
            return true;
        }

        // Mirrors the layout along one axis; children first, and always with their positioning.
        public static void FlipLayoutOnAxis(RectTransform rect, int axis, bool keepPositioning, bool recursive)
        {
            if (rect == null)
                return;
            if (recursive)
            {
                for (int i = 0; i < rect.childCount; i++)
                {
                    RectTransform child = rect.GetChild(i) as RectTransform;
                    if (child != null)
                        FlipLayoutOnAxis(child, axis, false, true);
                }
            }
            Vector2 pivot = rect.pivot;
            pivot[axis] = 1.0f - pivot[axis];
            rect.pivot = pivot;
            if (keepPositioning)
                return;
            Vector2 anchoredPosition = rect.anchoredPosition;
            anchoredPosition[axis] = -anchoredPosition[axis];
            rect.anchoredPosition = anchoredPosition;
            Vector2 anchorMin = rect.anchorMin;
            Vector2 anchorMax = rect.anchorMax;
            float oldMin = anchorMin[axis];
            anchorMin[axis] = 1.0f - anchorMax[axis];
            anchorMax[axis] = 1.0f - oldMin;
            rect.anchorMin = anchorMin;
            rect.anchorMax = anchorMax;
        }

        // Swaps the layout's x and y; children first, and always with their positioning.
        public static void FlipLayoutAxes(RectTransform rect, bool keepPositioning, bool recursive)
        {
            if (rect == null)
                return;
            if (recursive)
            {
                for (int i = 0; i < rect.childCount; i++)
                {
                    RectTransform child = rect.GetChild(i) as RectTransform;
                    if (child != null)
                        FlipLayoutAxes(child, false, true);
                }
            }
            rect.pivot = GetTransposed(rect.pivot);
            rect.sizeDelta = GetTransposed(rect.sizeDelta);
            if (keepPositioning)
                return;
            rect.anchoredPosition = GetTransposed(rect.anchoredPosition);
            rect.anchorMin = GetTransposed(rect.anchorMin);
            rect.anchorMax = GetTransposed(rect.anchorMax);
        }

        private static Vector2 GetTransposed(Vector2 input) { return new Vector2(input.y, input.x); }
    }
}
