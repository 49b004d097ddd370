using System;

namespace OrlenEngine.UI
{
    // A graphic that stencil masks and rectangular masks above it restrict. Images, raw images and
    // texts are maskable graphics.
    public abstract class MaskableGraphic : Graphic, IRenderMaterialModifier, IStencilMaskable, IRectClippable
    {
        [NonSerialized] protected bool m_StencilDirty = true;
        [NonSerialized] protected Material m_StencilMaterial;
        [NonSerialized] private RectMask2D m_ClipParent;
        [SerializeField] private CullStateChangedEvent m_CullStateChanged = new CullStateChangedEvent();
        [SerializeField] private bool m_Maskable = true;
        [NonSerialized] protected int m_StencilDepth;
        [NonSerialized] private readonly Vector3[] m_CornerScratch = new Vector3[4];

        [Obsolete("Not read any more.")]
        [NonSerialized] protected bool m_ShouldRecalculate = true;

        [Serializable]
        public class CullStateChangedEvent : OrlenEvent<bool>
        {
        }

        public CullStateChangedEvent onCullStateChanged
        {
            get { return m_CullStateChanged; }
            set { m_CullStateChanged = value; }
        }

        public bool maskable
        {
            get { return m_Maskable; }
            set
            {
                if (value == m_Maskable)
                    return;
                m_Maskable = value;
                m_StencilDirty = true;
                MarkMaterialDirty();
            }
        }

        public int stencilDepth { get { return m_StencilDepth; } }

        public RectMask2D clipParent
        {
            get
            {
                MaskNotices.FlushClipParents();
                return m_ClipParent;
            }
        }

        // A graphic under no stencil mask, or one that is a mask's own graphic, draws with its base
        // material and gives back any variant it held from a mask it has left.
        public virtual Material ModifyRenderMaterial(Material baseMaterial)
        {
            if (MaskNotices.stencilPending)
                MaskNotices.FlushStencil();
            if (m_StencilDirty)
            {
                m_StencilDepth = m_Maskable ? MaskSearch.StencilDepthOf(transform) : 0;
                m_StencilDirty = false;
            }

            if (m_StencilDepth <= 0 || GetComponent<Mask>() != null)
            {
                StencilMaterialCache.ReleaseStencilMaterial(m_StencilMaterial);
                m_StencilMaterial = null;
                return baseMaterial;
            }

            int desiredStencilBit = (1 << m_StencilDepth) - 1;
            Material maskMaterial = StencilMaterialCache.AcquireStencilMaterial(baseMaterial, desiredStencilBit, StencilOperation.Keep, CompareFunction.Equal,
                                                                                ColorWriteMask.All, desiredStencilBit, 0);
            StencilMaterialCache.ReleaseStencilMaterial(m_StencilMaterial);
            m_StencilMaterial = maskMaterial;
            return m_StencilMaterial;
        }

        public virtual void RefreshStencil()
        {
            m_StencilDirty = true;
            MarkMaterialDirty();
        }

        // Retired: masks tell the graphics below them through RefreshStencil.
        [Obsolete("Masks call RefreshStencil.")]
        public virtual void ParentMaskStateChanged() { }

        public virtual void RefreshClipParent()
        {
            RectMask2D newParent = m_Maskable && IsActive() ? MaskSearch.FindClipParent(this) : null;
            if (newParent != m_ClipParent && m_ClipParent != null)
                m_ClipParent.RemoveClippable(this);
            if (newParent != null)
                newParent.AddClippable(this);
            m_ClipParent = newParent;
        }

        public virtual void ApplyClipRect(Rect clipRect, bool validRect)
        {
            if (validRect)
                GetCanvasRenderer().EnableRectClipping(clipRect);
            else
                GetCanvasRenderer().DisableRectClipping();
        }

        // Only renderers that moved are looked at again; one that becomes visible is regenerated.
        public virtual void CullAgainst(Rect clipRect, bool validRect)
        {
            CanvasRenderer renderer = GetCanvasRenderer();
            if (!renderer.hasMoved)
                return;
            bool cull = !validRect || !clipRect.Overlaps(CanvasSpaceRect());
            bool previous = renderer.cull;
            renderer.cull = cull;
            if (cull != previous)
            {
                m_CullStateChanged.Invoke(cull);
                MarkGeometryDirty();
            }
        }

        private Rect CanvasSpaceRect()
        {
            GetRectTransform().GetWorldCorners(m_CornerScratch);
            Canvas c = GetCanvas();
            if (c != null)
            {
                Transform canvasTransform = c.transform;
                for (int i = 0; i < 4; ++i)
                    m_CornerScratch[i] = canvasTransform.InverseTransformPoint(m_CornerScratch[i]);
            }
            return new Rect(m_CornerScratch[0].x, m_CornerScratch[0].y, m_CornerScratch[2].x - m_CornerScratch[0].x,
                            m_CornerScratch[2].y - m_CornerScratch[0].y);
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            m_StencilDirty = true;
            MaskNotices.ClipParentStale(this);
            MarkMaterialDirty();
        }

        protected override void OnDisable()
        {
            base.OnDisable();
            m_StencilDirty = true;
            MarkMaterialDirty();
            RefreshClipParent();
            StencilMaterialCache.ReleaseStencilMaterial(m_StencilMaterial);
            m_StencilMaterial = null;
        }

        protected override void OnTransformParentChanged()
        {
            base.OnTransformParentChanged();
            m_StencilDirty = true;
            MaskSearchPass.Invalidate();
            MaskNotices.ClipParentStale(this);
            MarkMaterialDirty();
        }

        protected override void OnCanvasHierarchyChanged()
        {
            base.OnCanvasHierarchyChanged();
            m_StencilDirty = true;
            MaskSearchPass.Invalidate();
            MaskNotices.ClipParentStale(this);
            MarkMaterialDirty();
        }
    }
}
