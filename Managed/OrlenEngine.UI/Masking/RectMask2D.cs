using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Clips every maskable graphic below it to its rectangle, intersected with those of the rect
    // masks above it up to the canvas, without the stencil: the rectangle goes to each clipped
    // element's canvas renderer, and elements wholly outside it are culled.
    [ComponentMenu("UI/2D Rect Mask", 13)]
    [NeedsComponents(typeof(RectTransform))]
    [SingleInstanceComponent]
    public class RectMask2D : UIComponentBase, IRectClipper, IRaycastFilter
    {
        private readonly CanvasRectCalculator m_RectCalculator = new CanvasRectCalculator();
        private RectTransform m_CachedRectTransform;
        private readonly List<IRectClippable> m_Clippables = new List<IRectClippable>();
        private bool m_MaskChainDirty;
        private readonly List<RectMask2D> m_MaskChain = new List<RectMask2D>();
        private Rect m_LastClipRect;
        private bool m_LastClipRectValid;

        protected RectMask2D() { }

        public RectTransform GetRectTransform()
        {
            if (ReferenceEquals(m_CachedRectTransform, null))
                m_CachedRectTransform = GetComponent<RectTransform>();
            return m_CachedRectTransform;
        }

        public RectTransform rectTransform { get { return GetRectTransform(); } }

        public Rect lastClipRect { get { return m_LastClipRect; } }
        public bool lastClipRectValid { get { return m_LastClipRectValid; } }
        public int clippableCount { get { return m_Clippables.Count; } }

        // Without a canvas on or above the mask there is no space to clip in: the mask then clips
        // to nothing, so what it holds is hidden rather than shown unclipped.
        public Rect GetCanvasRect()
        {
            List<Canvas> canvases = ScratchListPool<Canvas>.Get();
            gameObject.GetComponentsInParent(false, canvases);
            Canvas c = canvases.Count > 0 ? canvases[0] : null;
            ScratchListPool<Canvas>.Release(canvases);
            if (c == null)
                return new Rect();
            return m_RectCalculator.GetCanvasRect(GetRectTransform(), c);
        }

        public Rect canvasRect { get { return GetCanvasRect(); } }

        protected override void OnEnable()
        {
            base.OnEnable();
            m_MaskChainDirty = true;
            RectClipperRegistry.Register(this);
            MaskSearch.NotifyRectMaskChanged(this);
        }

        protected override void OnDisable()
        {
            base.OnDisable();
            m_Clippables.Clear();
            m_MaskChain.Clear();
            RectClipperRegistry.Unregister(this);
            MaskSearch.NotifyRectMaskChanged(this);
        }

        protected override void OnTransformParentChanged()
        {
            base.OnTransformParentChanged();
            m_MaskChainDirty = true;
        }

        protected override void OnCanvasHierarchyChanged()
        {
            base.OnCanvasHierarchyChanged();
            m_MaskChainDirty = true;
        }

        public virtual bool AcceptsRaycastAt(Vector2 sp, Camera eventCamera)
        {
            if (!isActiveAndEnabled)
                return true;
            return RectTransformUtility.RectangleContainsScreenPoint(GetRectTransform(), sp, eventCamera);
        }

        // The rectangle goes out only when it changed; culling is looked at every pass.
        public virtual void ApplyClipping()
        {
            if (m_MaskChainDirty)
            {
                MaskSearch.CollectRectMasks(this, m_MaskChain);
                m_MaskChainDirty = false;
            }
            bool validRect;
            Rect clipRect = ClipRectMath.IntersectMaskRects(m_MaskChain, out validRect);
            if (clipRect.x != m_LastClipRect.x || clipRect.y != m_LastClipRect.y || clipRect.width != m_LastClipRect.width
                || clipRect.height != m_LastClipRect.height)
            {
                for (int i = 0; i < m_Clippables.Count; ++i)
                    m_Clippables[i].ApplyClipRect(clipRect, validRect);
                m_LastClipRect = clipRect;
                m_LastClipRectValid = validRect;
            }
            for (int i = 0; i < m_Clippables.Count; ++i)
                m_Clippables[i].CullAgainst(m_LastClipRect, m_LastClipRectValid);
        }

        // A clippable gets the last rectangle at once, before the next pass.
        public void AddClippable(IRectClippable clippable)
        {
            if (clippable == null)
                return;
            if (!m_Clippables.Contains(clippable))
                m_Clippables.Add(clippable);
            clippable.ApplyClipRect(m_LastClipRect, m_LastClipRectValid);
            clippable.CullAgainst(m_LastClipRect, m_LastClipRectValid);
        }

        public void RemoveClippable(IRectClippable clippable)
        {
            if (clippable == null)
                return;
            clippable.ApplyClipRect(new Rect(), false);
            m_Clippables.Remove(clippable);
        }
    }
}
