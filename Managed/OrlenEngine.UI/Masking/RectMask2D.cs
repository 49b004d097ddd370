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
        // The clippables in the order they came, a removed one leaving a hole until the holes are
        // half the list, so adding and removing n of them is linear in n.
        private readonly HoledList<IRectClippable> m_Clippables = new HoledList<IRectClippable>();
        private bool m_Clipping;
        private bool m_MaskChainDirty;
        // This mask's link of its chain; the links above it are those of the masks above.
        private RectMaskLink m_MaskChain;
        private Canvas m_ChainCanvas;
        private int m_CanvasRectPass;
        private Rect m_PassCanvasRect;
        private static long s_CanvasRectComputations;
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
        public int clippableCount
        {
            get
            {
                MaskNotices.FlushClipParents();
                return m_Clippables.MemberCount;
            }
        }

        // Without a canvas on or above the mask there is no space to clip in: the mask then clips
        // to nothing, so what it holds is hidden rather than shown unclipped.
        public Rect GetCanvasRect()
        {
            List<Canvas> canvases = ScratchListPool<Canvas>.Get();
            gameObject.GetComponentsInParent(false, canvases);
            Canvas c = canvases.Count > 0 ? canvases[0] : null;
            ScratchListPool<Canvas>.Release(canvases);
            return CanvasRectIn(c);
        }

        private Rect CanvasRectIn(Canvas c)
        {
            if (c == null)
                return new Rect();
            s_CanvasRectComputations++;
            return m_RectCalculator.GetCanvasRect(GetRectTransform(), c);
        }

        // The rectangle in the canvas its chain ends at, worked out once a clipping pass: every mask
        // of a chain of nested masks intersects the rectangles of those above it, and each of them
        // is taken into the canvas once, not once for every mask below it.
        internal Rect CanvasRectInPass(Canvas c, int pass)
        {
            if (pass == 0)
                return CanvasRectIn(c);
            if (m_CanvasRectPass != pass)
            {
                m_PassCanvasRect = CanvasRectIn(c);
                m_CanvasRectPass = pass;
            }
            return m_PassCanvasRect;
        }

        public Rect canvasRect { get { return GetCanvasRect(); } }

        protected override void OnEnable()
        {
            base.OnEnable();
            m_MaskChainDirty = true;
            MaskSearchPass.Invalidate();
            RectClipperRegistry.Register(this);
            MaskNotices.RectMaskChanged(this);
        }

        protected override void OnDisable()
        {
            base.OnDisable();
            MaskSearchPass.Invalidate();
            // Those this mask clipped are the ones whose clip parent it was: they look again.
            for (int i = 0; i < m_Clippables.Count; ++i)
            {
                if (m_Clippables[i] != null && MaskNotices.InHierarchy(m_Clippables[i]))
                    MaskNotices.ClipParentStale(m_Clippables[i]);
            }
            m_Clippables.Clear();
            m_MaskChain = null;
            m_ChainCanvas = null;
            RectClipperRegistry.Unregister(this);
        }

        protected override void OnTransformParentChanged()
        {
            base.OnTransformParentChanged();
            m_MaskChainDirty = true;
            MaskSearchPass.Invalidate();
        }

        protected override void OnCanvasHierarchyChanged()
        {
            base.OnCanvasHierarchyChanged();
            m_MaskChainDirty = true;
            MaskSearchPass.Invalidate();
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
                MaskSearchPass.Begin();
                try
                {
                    m_MaskChain = MaskSearchPass.ChainAt(transform, out m_ChainCanvas);
                }
                finally
                {
                    MaskSearchPass.End();
                }
                m_MaskChainDirty = false;
            }
            bool validRect;
            Rect clipRect = ClipRectMath.ChainRect(m_MaskChain, m_ChainCanvas, RectClipperRegistry.currentPass, out validRect);
            // A clippable told of its rectangle or cull may take itself or another away: the holes
            // are closed after the walk, so none is passed over.
            m_Clipping = true;
            try
            {
                TellClippables(clipRect, validRect);
            }
            finally
            {
                m_Clipping = false;
            }
            if (m_Clippables.Holes * 2 > m_Clippables.Count)
                m_Clippables.CloseHoles();
        }

        private void TellClippables(Rect clipRect, bool validRect)
        {
            if (clipRect.x != m_LastClipRect.x || clipRect.y != m_LastClipRect.y || clipRect.width != m_LastClipRect.width
                || clipRect.height != m_LastClipRect.height)
            {
                for (int i = 0; i < m_Clippables.Count; ++i)
                {
                    if (m_Clippables[i] != null)
                        m_Clippables[i].ApplyClipRect(clipRect, validRect);
                }
                m_LastClipRect = clipRect;
                m_LastClipRectValid = validRect;
            }
            for (int i = 0; i < m_Clippables.Count; ++i)
            {
                if (m_Clippables[i] != null)
                    m_Clippables[i].CullAgainst(m_LastClipRect, m_LastClipRectValid);
            }
        }

        // A clippable gets the last rectangle at once, before the next pass.
        public void AddClippable(IRectClippable clippable)
        {
            if (clippable == null)
                return;
            m_Clippables.Add(clippable);
            clippable.ApplyClipRect(m_LastClipRect, m_LastClipRectValid);
            clippable.CullAgainst(m_LastClipRect, m_LastClipRectValid);
        }

        public void RemoveClippable(IRectClippable clippable)
        {
            if (clippable == null)
                return;
            clippable.ApplyClipRect(new Rect(), false);
            if (!m_Clippables.Remove(clippable))
                return;
            if (m_Clippables.Holes * 2 > m_Clippables.Count && !m_Clipping)
                m_Clippables.CloseHoles();
        }
    }
}
