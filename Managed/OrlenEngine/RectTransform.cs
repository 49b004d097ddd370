using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // What a layout component drives of a rect transform. Nothing is recorded here.
    public struct LayoutDriveTracker
    {
        public void Add(Object driver, RectTransform rectTransform, DrivenTransformProperties drivenProperties) { }
        public void Clear() { }
    }

    [System.Flags]
    public enum DrivenTransformProperties
    {
        None = 0,
        All = -1,
        AnchoredPositionX = 2,
        AnchoredPositionY = 4,
        AnchoredPositionZ = 8,
        Rotation = 16,
        ScaleX = 32,
        ScaleY = 64,
        ScaleZ = 128,
        AnchorMinX = 256,
        AnchorMinY = 512,
        AnchorMaxX = 1024,
        AnchorMaxY = 2048,
        SizeDeltaX = 4096,
        SizeDeltaY = 8192,
        PivotX = 16384,
        PivotY = 32768,
        AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
        AnchoredPosition3D = AnchoredPositionX | AnchoredPositionY | AnchoredPositionZ,
        Scale = ScaleX | ScaleY | ScaleZ,
        AnchorMin = AnchorMinX | AnchorMinY,
        AnchorMax = AnchorMaxX | AnchorMaxY,
        Anchors = AnchorMin | AnchorMax,
        SizeDelta = SizeDeltaX | SizeDeltaY,
        Pivot = PivotX | PivotY,
    }

    // The layout transform of everything on a canvas: anchors, anchored position, size delta and
    // pivot live in the engine, which recomputes the rectangle on every change; the corner offsets,
    // edge insets and axis sizes are worked out here from those values, one write at a time.
    public sealed class RectTransform : Transform
    {
        public enum Edge
        {
            Left = 0,
            Right = 1,
            Top = 2,
            Bottom = 3,
        }

        public enum Axis
        {
            Horizontal = 0,
            Vertical = 1,
        }

        public delegate void ReapplyDrivenProperties(RectTransform driven);

        public static event ReapplyDrivenProperties reapplyDrivenProperties;

        private RectTransform() { }

        public Rect rect
        {
            get { Rect value; INTERNAL_get_rect(out value); return value; }
        }

        public Vector2 anchorMin
        {
            get { Vector2 value; INTERNAL_get_anchorMin(out value); return value; }
            set { INTERNAL_set_anchorMin(ref value); }
        }

        public Vector2 anchorMax
        {
            get { Vector2 value; INTERNAL_get_anchorMax(out value); return value; }
            set { INTERNAL_set_anchorMax(ref value); }
        }

        public Vector2 anchoredPosition
        {
            get { Vector2 value; INTERNAL_get_anchoredPosition(out value); return value; }
            set { INTERNAL_set_anchoredPosition(ref value); }
        }

        public Vector2 sizeDelta
        {
            get { Vector2 value; INTERNAL_get_sizeDelta(out value); return value; }
            set { INTERNAL_set_sizeDelta(ref value); }
        }

        public Vector2 pivot
        {
            get { Vector2 value; INTERNAL_get_pivot(out value); return value; }
            set { INTERNAL_set_pivot(ref value); }
        }

        public Vector2 offsetMin
        {
            get { return anchoredPosition - Vector2.Scale(sizeDelta, pivot); }
            set { SetOffsetMin(value); }
        }

        public Vector2 offsetMax
        {
            get { return anchoredPosition + Vector2.Scale(sizeDelta, Vector2.one - pivot); }
            set { SetOffsetMax(value); }
        }

        public void SetOffsetMin(Vector2 value)
        {
            Vector2 delta = value - (anchoredPosition - Vector2.Scale(sizeDelta, pivot));
            sizeDelta = sizeDelta - delta;
            anchoredPosition = anchoredPosition + Vector2.Scale(delta, Vector2.one - pivot);
        }

        public void SetOffsetMax(Vector2 value)
        {
            Vector2 delta = value - (anchoredPosition + Vector2.Scale(sizeDelta, Vector2.one - pivot));
            sizeDelta = sizeDelta + delta;
            anchoredPosition = anchoredPosition + Vector2.Scale(delta, pivot);
        }

        public void SetInsetAndSizeFromEdge(Edge edge, float inset, float size)
        {
            int axis = (edge == Edge.Top || edge == Edge.Bottom) ? 1 : 0;
            bool end = edge == Edge.Top || edge == Edge.Right;
            float side = end ? 1 : 0;

            Vector2 anchor = anchorMin;
            anchor[axis] = side;
            anchorMin = anchor;
            anchor = anchorMax;
            anchor[axis] = side;
            anchorMax = anchor;

            Vector2 size2 = sizeDelta;
            size2[axis] = size;
            sizeDelta = size2;

            Vector2 position = anchoredPosition;
            position[axis] = end ? -inset - size * (1 - pivot[axis]) : inset + size * pivot[axis];
            anchoredPosition = position;
        }

        // An axis other than 0 or 1 raises the Vector2 indexer's IndexOutOfRangeException.
        public void SetSizeAlongAxis(Axis axis, float size)
        {
            int index = (int)axis;
            Vector2 parentSize = GetParentSize();
            Vector2 delta = sizeDelta;
            delta[index] = size - parentSize[index] * (anchorMax[index] - anchorMin[index]);
            sizeDelta = delta;
        }

        private Vector2 GetParentSize()
        {
            RectTransform parentRect = parent as RectTransform;
            if (parentRect == null)
                return Vector2.zero;
            return parentRect.rect.size;
        }

        public void GetLocalCorners(Vector3[] fourCornersArray)
        {
            if (fourCornersArray == null || fourCornersArray.Length < 4)
            {
                Debug.LogError("Calling GetLocalCorners with an array that is null or has less than 4 elements.");
                return;
            }
            Rect r = rect;
            fourCornersArray[0] = new Vector3(r.xMin, r.yMin, 0);
            fourCornersArray[1] = new Vector3(r.xMin, r.yMax, 0);
            fourCornersArray[2] = new Vector3(r.xMax, r.yMax, 0);
            fourCornersArray[3] = new Vector3(r.xMax, r.yMin, 0);
        }

        public void GetWorldCorners(Vector3[] fourCornersArray)
        {
            if (fourCornersArray == null || fourCornersArray.Length < 4)
            {
                Debug.LogError("Calling GetWorldCorners with an array that is null or has less than 4 elements.");
                return;
            }
            GetLocalCorners(fourCornersArray);
            for (int i = 0; i < 4; i++)
                fourCornersArray[i] = TransformPoint(fourCornersArray[i]);
        }

        // Called by the engine by name when a rect transform finishes loading or is deactivated.
        internal static void SendReapplyDrivenProperties(RectTransform driven)
        {
            ReapplyDrivenProperties handlers = reapplyDrivenProperties;
            if (handlers != null)
                handlers(driven);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_rect(out Rect value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_anchorMin(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_anchorMin(ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_anchorMax(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_anchorMax(ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_anchoredPosition(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_anchoredPosition(ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_sizeDelta(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_sizeDelta(ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_pivot(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_pivot(ref Vector2 value);
    }
}
