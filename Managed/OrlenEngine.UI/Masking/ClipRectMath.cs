using System.Collections.Generic;

namespace OrlenEngine.UI
{
    public static class ClipRectMath
    {
        // Rectangles intersected, for the tests' step counts.
        private static long s_Intersections;

        // Touching rectangles give a rectangle of width or height 0; disjoint ones (0, 0, 0, 0).
        public static Rect IntersectRects(Rect a, Rect b)
        {
            s_Intersections++;
            float xMin = Mathf.Max(a.x, b.x);
            float xMax = Mathf.Min(a.x + a.width, b.x + b.width);
            float yMin = Mathf.Max(a.y, b.y);
            float yMax = Mathf.Min(a.y + a.height, b.y + b.height);
            if (xMax >= xMin && yMax >= yMin)
                return new Rect(xMin, yMin, xMax - xMin, yMax - yMin);
            return new Rect(0f, 0f, 0f, 0f);
        }

        // The common rectangle of a chain of masks; invalid when nothing of it is left.
        public static Rect IntersectMaskRects(List<RectMask2D> rectMaskParents, out bool validRect)
        {
            Canvas canvas = null;
            if (rectMaskParents.Count > 0)
            {
                List<Canvas> canvases = ScratchListPool<Canvas>.Get();
                rectMaskParents[0].gameObject.GetComponentsInParent(false, canvases);
                canvas = canvases.Count > 0 ? canvases[0] : null;
                ScratchListPool<Canvas>.Release(canvases);
            }
            return IntersectMaskRects(rectMaskParents, canvas, 0, out validRect);
        }

        // The chain's masks all lie at or below the canvas object it ends at, so that canvas is the
        // nearest of each; pass is the clipping pass whose rectangles may be reused, or 0.
        internal static Rect IntersectMaskRects(List<RectMask2D> rectMaskParents, Canvas canvas, int pass, out bool validRect)
        {
            if (rectMaskParents.Count == 0)
            {
                validRect = false;
                return new Rect();
            }
            Rect current = rectMaskParents[0].CanvasRectInPass(canvas, pass);
            for (int i = 0; i < rectMaskParents.Count; ++i)
                current = IntersectRects(current, rectMaskParents[i].CanvasRectInPass(canvas, pass));
            return Finished(current, out validRect);
        }

        // The same for a chain kept as links, each link's common rectangle kept for the pass.
        internal static Rect ChainRect(RectMaskLink chain, Canvas canvas, int pass, out bool validRect)
        {
            if (chain == null)
            {
                validRect = false;
                return new Rect();
            }
            return Finished(chain.CommonRect(canvas, pass), out validRect);
        }

        private static Rect Finished(Rect current, out bool validRect)
        {
            if (current.width <= 0 || current.height <= 0)
            {
                validRect = false;
                return new Rect();
            }
            validRect = true;
            return new Rect(current.x, current.y, (current.x + current.width) - current.x, (current.y + current.height) - current.y);
        }
    }

    // Takes a rect transform's rectangle into the space of a canvas.
    public class CanvasRectCalculator
    {
        private readonly Vector3[] m_WorldCorners = new Vector3[4];
        private readonly Vector3[] m_CanvasCorners = new Vector3[4];

        public Rect GetCanvasRect(RectTransform t, Canvas c)
        {
            t.GetWorldCorners(m_WorldCorners);
            Transform canvasTransform = c.transform;
            for (int i = 0; i < 4; ++i)
                m_CanvasCorners[i] = canvasTransform.InverseTransformPoint(m_WorldCorners[i]);
            return new Rect(m_CanvasCorners[0].x, m_CanvasCorners[0].y, m_CanvasCorners[2].x - m_CanvasCorners[0].x,
                            m_CanvasCorners[2].y - m_CanvasCorners[0].y);
        }
    }
}
