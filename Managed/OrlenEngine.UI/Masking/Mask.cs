using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // Makes the graphic on its object write a stencil bit that every maskable graphic below it
    // tests; after the children the canvas draws the graphic once more with an unmask material
    // that clears the bit again. Nested masks are limited to eight levels.
    [ComponentMenu("UI/Mask", 13)]
    [NeedsComponents(typeof(RectTransform))]
    [SingleInstanceComponent]
    public class Mask : UIComponentBase, IRaycastFilter, IRenderMaterialModifier
    {
        private const int kMaxStencilDepth = 8;

        private RectTransform m_CachedRectTransform;
        [FormerlySerializedAs("m_ShowGraphic"), SerializeField] private bool m_ShowMaskGraphic = true;
        private Graphic m_Graphic;
        private Material m_StencilMaterial;
        private Material m_UnmaskMaterial;

        protected Mask() { }

        public RectTransform GetRectTransform()
        {
            if (ReferenceEquals(m_CachedRectTransform, null))
                m_CachedRectTransform = GetComponent<RectTransform>();
            return m_CachedRectTransform;
        }

        public RectTransform rectTransform { get { return GetRectTransform(); } }

        public Graphic graphic
        {
            get
            {
                if (ReferenceEquals(m_Graphic, null))
                    m_Graphic = GetComponent<Graphic>();
                return m_Graphic;
            }
        }

        public bool showMaskGraphic
        {
            get { return m_ShowMaskGraphic; }
            set
            {
                if (m_ShowMaskGraphic == value)
                    return;
                m_ShowMaskGraphic = value;
                if (graphic != null)
                    graphic.MarkMaterialDirty();
            }
        }

        // Retired.
        public virtual bool MaskEnabled() { throw new System.NotSupportedException("Ask whether the mask is active and has a graphic instead."); }

        // Retired.
        public virtual void OnSiblingGraphicEnabledDisabled() { }

        protected override void OnEnable()
        {
            base.OnEnable();
            if (graphic != null)
            {
                graphic.canvasRenderer.hasPopInstruction = true;
                graphic.MarkMaterialDirty();
            }
            MaskSearchPass.Invalidate();
            MaskNotices.StencilMaskChanged(this);
        }

        protected override void OnDisable()
        {
            base.OnDisable();
            if (graphic != null)
            {
                graphic.MarkMaterialDirty();
                graphic.canvasRenderer.hasPopInstruction = false;
                graphic.canvasRenderer.popMaterialCount = 0;
            }
            StencilMaterialCache.ReleaseStencilMaterial(m_StencilMaterial);
            m_StencilMaterial = null;
            StencilMaterialCache.ReleaseStencilMaterial(m_UnmaskMaterial);
            m_UnmaskMaterial = null;
            MaskSearchPass.Invalidate();
            MaskNotices.StencilMaskChanged(this);
        }

        protected override void OnTransformParentChanged()
        {
            base.OnTransformParentChanged();
            MaskSearchPass.Invalidate();
        }

        // Pointer events reach the masked children only inside the mask's rectangle.
        public virtual bool AcceptsRaycastAt(Vector2 sp, Camera eventCamera)
        {
            if (!isActiveAndEnabled)
                return true;
            return RectTransformUtility.RectangleContainsScreenPoint(GetRectTransform(), sp, eventCamera);
        }

        public virtual Material ModifyRenderMaterial(Material baseMaterial)
        {
            if (graphic == null)
                return baseMaterial;
            int stencilDepth = MaskSearch.StencilDepthOf(transform);
            if (stencilDepth >= kMaxStencilDepth)
            {
                Debug.LogError("Attempting to use a stencil mask with depth > 8", gameObject);
                return baseMaterial;
            }

            int colorMask = m_ShowMaskGraphic ? ColorWriteMask.All : ColorWriteMask.None;
            Material maskMaterial;
            Material unmaskMaterial;
            if (stencilDepth == 0)
            {
                maskMaterial = StencilMaterialCache.AcquireStencilMaterial(baseMaterial, 1, StencilOperation.Replace, CompareFunction.Always, colorMask);
                unmaskMaterial = StencilMaterialCache.AcquireStencilMaterial(baseMaterial, 1, StencilOperation.Zero, CompareFunction.Always, 0);
            }
            else
            {
                int bit = 1 << stencilDepth;
                maskMaterial = StencilMaterialCache.AcquireStencilMaterial(baseMaterial, bit | (bit - 1), StencilOperation.Replace, CompareFunction.Equal,
                                                                           colorMask, bit - 1, bit | (bit - 1));
                graphic.canvasRenderer.hasPopInstruction = true;
                unmaskMaterial = StencilMaterialCache.AcquireStencilMaterial(baseMaterial, bit - 1, StencilOperation.Replace, CompareFunction.Equal,
                                                                             0, bit - 1, bit | (bit - 1));
            }
            // Acquired before the old ones go, so an unchanged key keeps its entry alive.
            StencilMaterialCache.ReleaseStencilMaterial(m_StencilMaterial);
            m_StencilMaterial = maskMaterial;
            StencilMaterialCache.ReleaseStencilMaterial(m_UnmaskMaterial);
            m_UnmaskMaterial = unmaskMaterial;

            graphic.canvasRenderer.popMaterialCount = 1;
            graphic.canvasRenderer.SetPopMaterial(m_UnmaskMaterial, 0);
            return m_StencilMaterial;
        }
    }
}
